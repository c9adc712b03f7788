package tovin.testrunner;

import java.io.ByteArrayInputStream;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import tovin.compiler.Lines;

/**
 * Starts the test runner: Tovin runs it as "java -cp <runner>:<resident compiler>:<JUnit jars>
 * tovin.testrunner.Main <folder>" in the student's folder, where the compiled classes are. It
 * speaks the resident compiler's line format (tovin.compiler.Lines), made here before a test can
 * replace System.out or System.in. It loads the JUnit Platform Launcher once, says "ready", and
 * then runs each request it reads, each with the folder's classes loaded afresh, so a class
 * compiled since the last run is the one that runs. This class links nothing of JUnit, so a class
 * path without it gets a plain "unavailable" line. With "--once <folder> SELECTOR..." it runs those
 * tests once, for the debugger (see Once).
 */
public final class Main {
    static final int EXIT_UNAVAILABLE = 2;

    private Main() {}

    public static void main(String[] args) throws Exception {
        if (args.length >= 2 && args[0].equals("--once")) {
            System.exit(Once.run(
                Paths.get(args[1]).toAbsolutePath(), Arrays.asList(args).subList(2, args.length)));
            return;
        }
        Lines lines = Lines.standardOutput();
        Capture capture = Capture.install();
        // A test that reads System.in gets an empty input, never the requests meant for us.
        System.setIn(new ByteArrayInputStream(new byte[0]));
        Path folder = Paths.get(args.length > 0 ? args[0] : ".").toAbsolutePath();
        try {
            Runner.serve(lines, capture, folder);
        } catch (LinkageError e) {
            lines.send("unavailable", "JUnit is not on the runner's class path: " + e);
            System.exit(EXIT_UNAVAILABLE);
        }
    }
}
