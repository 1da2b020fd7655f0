package helper;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

// On the processors' class path only: a processor that finds it was given its class path.
public final class Helper {
    private Helper() {}

    public static void write(Path file, byte[] bytes) throws IOException {
        Path parent = file.toAbsolutePath().getParent();
        if (parent != null) Files.createDirectories(parent);
        Files.write(file, bytes);
    }
}
