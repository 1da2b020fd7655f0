package tool;

import helper.Helper;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;

// A stand-in for an installer processor. After an optional "--task NAME", the first argument
// says what it does:
//   record FILE ARGS...       writes ARGS, one a line, to FILE
//   copy IN OUT               copies IN to OUT
//   exit CODE OUT ERR         prints OUT and ERR to the two streams, then exits with CODE
//   loud CODE                 writes 2 MiB to each stream, alternating, then exits with CODE
public final class Tool {
    public static void main(String[] args) throws Exception {
        if (args.length >= 2 && args[0].equals("--task")) args = Arrays.copyOfRange(args, 2, args.length);
        switch (args[0]) {
            case "record": {
                String lines = String.join("\n", Arrays.asList(args).subList(2, args.length)) + "\n";
                Helper.write(Path.of(args[1]), lines.getBytes(StandardCharsets.UTF_8));
                return;
            }
            case "copy":
                Helper.write(Path.of(args[2]), Files.readAllBytes(Path.of(args[1])));
                return;
            case "exit":
                System.out.print(args[2]);
                System.out.flush();
                System.err.print(args[3]);
                System.err.flush();
                System.exit(Integer.parseInt(args[1]));
                return;
            case "loud": {
                byte[] chunk = new byte[64 * 1024];
                Arrays.fill(chunk, (byte) 'o');
                OutputStream out = System.out;
                OutputStream err = System.err;
                for (int i = 0; i < 32; ++i) {
                    out.write(chunk);
                    err.write(chunk);
                }
                out.flush();
                err.flush();
                System.exit(Integer.parseInt(args[1]));
                return;
            }
            default:
                System.exit(64);
        }
    }
}
