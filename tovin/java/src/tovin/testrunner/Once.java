package tovin.testrunner;

import static org.junit.platform.launcher.core.LauncherDiscoveryRequestBuilder.request;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.List;
import org.junit.platform.engine.TestExecutionResult;
import org.junit.platform.launcher.Launcher;
import org.junit.platform.launcher.TestExecutionListener;
import org.junit.platform.launcher.TestIdentifier;
import org.junit.platform.launcher.core.LauncherFactory;

/**
 * One run and out, for a test run under the debugger ("--once <folder> SELECTOR..."): the tests
 * write to the console as a program does, and each test's end is one plain line there
 * ("depositTwice() failed: expected: <4> but was: <5>"). The exit status is 0 when every test
 * passed or was skipped, else 1.
 */
final class Once {
    private Once() {}

    static int run(Path folder, List<String> selectors) throws Exception {
        Launcher launcher = LauncherFactory.create();
        boolean[] allPassed = {true};
        try (URLClassLoader classes = new URLClassLoader(
                 new URL[] {folder.toUri().toURL()}, Once.class.getClassLoader())) {
            Thread.currentThread().setContextClassLoader(classes);
            launcher.execute(request().selectors(Runner.selectorsOf(selectors)).build(),
                new TestExecutionListener() {
                    @Override
                    public void executionSkipped(TestIdentifier test, String reason) {
                        System.out.println(test.getDisplayName() + " skipped: " + reason);
                    }

                    @Override
                    public void executionFinished(TestIdentifier test, TestExecutionResult result) {
                        Throwable thrown = result.getThrowable().orElse(null);
                        if (!test.isTest() && thrown == null)
                            return;
                        if (result.getStatus() == TestExecutionResult.Status.FAILED)
                            allPassed[0] = false;
                        System.out.println(test.getDisplayName() + " " + word(result.getStatus())
                            + (thrown == null ? "" : ": " + thrown));
                    }
                });
        }
        return allPassed[0] ? 0 : 1;
    }

    private static String word(TestExecutionResult.Status status) {
        switch (status) {
            case SUCCESSFUL:
                return "passed";
            case ABORTED:
                return "skipped";
            default:
                return "failed";
        }
    }
}
