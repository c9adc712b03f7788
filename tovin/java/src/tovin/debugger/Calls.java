package tovin.debugger;

import com.sun.jdi.Method;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Value;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

/**
 * Runs a method of the paused program (toString, getMessage) in the stopped thread alone, so
 * that no other thread of the program moves on meanwhile, and waits for it a bounded time. A
 * call that does not return in time (it waits for a lock, or reaches a breakpoint) leaves its
 * thread busy: no further call is made in this session, and values fall back to their type.
 */
final class Calls {
    static final long BOUND_MS = 2000;

    private final ExecutorService caller = Executors.newSingleThreadExecutor(runnable -> {
        Thread thread = new Thread(runnable, "tovin-debugger-calls");
        thread.setDaemon(true);
        return thread;
    });
    private boolean stuck;

    /** The method name (with its signature) of object called in thread; null when it fails. */
    Value call(ThreadReference thread, ObjectReference object, String name, String signature) {
        if (stuck) {
            return null;
        }
        List<Method> methods = object.referenceType().methodsByName(name, signature);
        if (methods.isEmpty()) {
            return null;
        }
        Method method = methods.get(0);
        Future<Value> result = caller.submit(() -> object.invokeMethod(
                thread, method, List.of(), ObjectReference.INVOKE_SINGLE_THREADED));
        try {
            return result.get(BOUND_MS, TimeUnit.MILLISECONDS);
        } catch (java.util.concurrent.TimeoutException e) {
            stuck = true;
            return null;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        } catch (java.util.concurrent.ExecutionException | RuntimeException e) {
            // The method threw, or the thread was not paused by an event: no text.
            return null;
        }
    }
}
