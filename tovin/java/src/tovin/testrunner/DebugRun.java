package tovin.testrunner;

import static org.junit.platform.engine.discovery.DiscoverySelectors.selectClass;
import static org.junit.platform.engine.discovery.DiscoverySelectors.selectMethod;
import static org.junit.platform.launcher.core.LauncherDiscoveryRequestBuilder.request;

import org.junit.platform.engine.TestExecutionResult;
import org.junit.platform.launcher.Launcher;
import org.junit.platform.launcher.TestExecutionListener;
import org.junit.platform.launcher.TestIdentifier;
import org.junit.platform.launcher.core.LauncherFactory;

/**
 * Runs one test as a program, for the debugger: "java ... tovin.testrunner.DebugRun
 * AccountTest#testDeposit" with the student's folder on the class path. The test prints to the
 * console as a program does, and its result is said there in words at the end; JUnit's time
 * limits are off, since a test stopped at a breakpoint is not stuck.
 */
public final class DebugRun {
    private DebugRun() {}

    public static void main(String[] args) {
        if (args.length != 1) {
            System.err.println("usage: DebugRun CLASS#METHOD");
            System.exit(2);
        }
        String selector = args[0];
        Launcher launcher = LauncherFactory.create();
        launcher.execute(
            request()
                .selectors(selector.contains("#") ? selectMethod(selector) : selectClass(selector))
                .configurationParameter("junit.jupiter.execution.timeout.mode", "disabled")
                .build(),
            new Said());
    }

    /** Says each test's end in the console. */
    private static final class Said implements TestExecutionListener {
        @Override
        public void executionSkipped(TestIdentifier test, String reason) {
            if (test.isTest())
                System.out.println(test.getDisplayName() + ": skipped: " + reason);
        }

        @Override
        public void executionFinished(TestIdentifier test, TestExecutionResult result) {
            if (!test.isTest())
                return;
            Throwable thrown = result.getThrowable().orElse(null);
            String words;
            if (result.getStatus() == TestExecutionResult.Status.SUCCESSFUL)
                words = "passed";
            else if (thrown instanceof AssertionError)
                words = "failed: " + thrown.getMessage();
            else
                words = "error: " + thrown;
            System.out.println(test.getDisplayName() + ": " + words);
        }
    }
}
