// The game the launch tests start: it tells what it was given and does what its system
// properties ask. All of standard output goes out in one write before standard error, so a
// test can cut the one error line out of the log and compare the rest exactly.
package net.fixture;

import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

public final class Child {
    public static void main(String[] args) throws Exception {
        StringBuilder out = new StringBuilder();
        out.append("cwd=").append(System.getProperty("user.dir")).append('\n');
        for (String a : ManagementFactory.getRuntimeMXBean().getInputArguments())
            out.append("jvm=").append(a).append('\n');
        for (String a : args) out.append("arg=").append(a).append('\n');
        out.append("done\n");
        System.out.print(out);
        System.out.flush();
        System.err.println("fixture: a line on standard error");
        System.err.flush();

        String trail = System.getProperty("fixture.trail");
        if (trail != null)
            Files.write(Path.of(trail), "game\n".getBytes(StandardCharsets.UTF_8),
                    StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        long sleep = Long.getLong("fixture.sleep_ms", 0L);
        if (sleep > 0) Thread.sleep(sleep);
        System.exit(Integer.getInteger("fixture.exit", 0));
    }
}
