// Stands for a loader's bootstrap, which builds a module layer of the class path: every entry
// whose file name begins with a value of the ignoreList system property stays out, every other
// entry becomes a module. The game's own client jar must be ignored, since the loader builds a
// patched game module itself and two modules holding one package stop the game at start; so
// this stand-in stops as the bootstrap would when an entry holding the game's main class is not
// ignored, and otherwise starts the game.
package net.fixture.loader;

import java.io.File;
import java.io.IOException;
import java.nio.file.Path;
import java.util.jar.JarFile;

public final class Bootstrap {
    private static final String GAME_CLASS = "net/fixture/Child.class";

    public static void main(String[] args) throws Exception {
        String list = System.getProperty("ignoreList", "");
        String[] ignored = list.isEmpty() ? new String[0] : list.split(",");
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
            String name = Path.of(entry).getFileName().toString();
            boolean skip = false;
            for (String prefix : ignored) skip |= name.startsWith(prefix);
            if (skip || !holdsGame(entry)) continue;
            System.err.println("bootstrap: the game's jar " + entry + " is not in ignoreList " + list);
            System.exit(70);
        }
        Class.forName("net.fixture.Child").getMethod("main", String[].class)
                .invoke(null, (Object) args);
    }

    private static boolean holdsGame(String entry) {
        try (JarFile jar = new JarFile(entry)) {
            return jar.getEntry(GAME_CLASS) != null;
        } catch (IOException notAJar) {
            return false;
        }
    }
}
