// A processor of the test installer: its steps come from the class path's support jar.
package net.fixture.installer;

public final class Patcher {
    public static void main(String[] args) throws Exception {
        net.fixture.steps.Steps.run("patcher", args);
    }
}
