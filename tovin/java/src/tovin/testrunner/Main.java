package tovin.testrunner;

import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * Starts the test runner: Tovin runs it as "java -cp <runner>:<JUnit jars> tovin.testrunner.Main
 * <folder>" in the student's folder, where the compiled classes are. It loads the JUnit Platform
 * Launcher once, says "ready", and then runs each request it reads, each with the folder's
 * classes loaded afresh, so a class compiled since the last run is the one that runs. This
 * class links nothing of JUnit, so a class path without it gets a plain "unavailable" line.
 */
public final class Main {
    static final int EXIT_UNAVAILABLE = 2;

    private Main() {}

    public static void main(String[] args) throws Exception {
        Lines lines = Lines.standardChannels();
        Capture capture = Capture.install();
        Path folder = Paths.get(args.length > 0 ? args[0] : ".").toAbsolutePath();
        try {
            Runner.serve(lines, capture, folder);
        } catch (LinkageError e) {
            lines.send("unavailable", "JUnit is not on the runner's class path: " + e);
            System.exit(EXIT_UNAVAILABLE);
        }
    }
}
