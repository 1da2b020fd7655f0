// What the installer's processors do, shared through their class path: each appends one line
// to the trail file it is given (its name and its arguments, tab-separated) so that a test can
// tell which ran and with what, then copies the files it is told to. A missing input fails it.
package net.fixture.steps;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.List;

public final class Steps {
    private Steps() {}

    public static void run(String name, String[] args) throws IOException {
        String trail = null;
        List<String[]> copies = new ArrayList<>();
        for (int i = 0; i < args.length; ++i) {
            if (args[i].equals("--trail") && i + 1 < args.length) {
                trail = args[++i];
            } else if (args[i].equals("--copy") && i + 2 < args.length) {
                copies.add(new String[] {args[i + 1], args[i + 2]});
                i += 2;
            }
        }
        if (trail != null) {
            String line = name + "\t" + String.join("\t", args) + "\n";
            Files.write(Path.of(trail), line.getBytes(StandardCharsets.UTF_8),
                    StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        }
        for (String[] copy : copies) {
            Path to = Path.of(copy[1]);
            if (to.getParent() != null) Files.createDirectories(to.getParent());
            Files.copy(Path.of(copy[0]), to, StandardCopyOption.REPLACE_EXISTING);
        }
    }
}
