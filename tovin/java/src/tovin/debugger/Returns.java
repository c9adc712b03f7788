package tovin.debugger;

import com.sun.jdi.IncompatibleThreadStateException;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.VirtualMachine;
import com.sun.jdi.VoidValue;
import com.sun.jdi.event.MethodExitEvent;
import com.sun.jdi.request.EventRequest;
import com.sun.jdi.request.EventRequestManager;
import com.sun.jdi.request.MethodExitRequest;

/**
 * What the student's calls return while a Step Over or a Step Out runs, so that the stop after
 * it can say "average returned 59.0". Only the stepping thread and the student's classes are
 * watched, and of their calls only those one level in from the frame the step began in (the
 * calls the line makes) and that frame's own return: a call's own inner calls do not count.
 * The last such value wins. Every watched return costs a round trip, so a step over a call
 * that makes very many calls of the student's stops watching after a bound and says nothing.
 */
final class Returns {
    /** Method exits looked at per step; beyond it the step says no returned value. */
    static final int MAX_EXITS = 5000;

    /** A method's name and the value it returned. */
    static final class Value {
        final String method;
        final com.sun.jdi.Value value;

        Value(String method, com.sun.jdi.Value value) {
            this.method = method;
            this.value = value;
        }
    }

    private MethodExitRequest request;
    private int lowest;
    private int highest;
    private int exitsLeft;
    private Value last;

    /**
     * Starts watching the returns of a step of thread: over (the line's calls and the frame's
     * own return) or out (the frame's own return).
     */
    void watch(VirtualMachine vm, ThreadReference thread, boolean over)
            throws IncompatibleThreadStateException {
        stop();
        if (!vm.canGetMethodReturnValues()) {
            return;
        }
        int frames = thread.frameCount();
        lowest = frames;
        highest = over ? frames + 1 : frames;
        exitsLeft = MAX_EXITS;
        EventRequestManager requests = vm.eventRequestManager();
        request = requests.createMethodExitRequest();
        request.addThreadFilter(thread);
        for (String pattern : StudentCode.SYSTEM_PATTERNS) {
            request.addClassExclusionFilter(pattern);
        }
        // The thread alone waits while its frame count is read.
        request.setSuspendPolicy(EventRequest.SUSPEND_EVENT_THREAD);
        request.enable();
    }

    /** A method of the student's returned; the event's set is resumed by the caller. */
    void exited(MethodExitEvent event) throws IncompatibleThreadStateException {
        if (request == null || event.request() != request) {
            return;
        }
        if (--exitsLeft < 0) {
            stop();
            return;
        }
        int depth = event.thread().frameCount();
        com.sun.jdi.Value value = event.returnValue();
        if (depth < lowest || depth > highest || value instanceof VoidValue) {
            return;
        }
        release();
        if (value instanceof ObjectReference) {
            // Nothing may hold it once the call's frame is gone: kept until it is sent.
            disableCollection((ObjectReference) value);
        }
        last = new Value(event.method().name(), value);
    }

    /** What the step's calls returned (null: nothing), and watching ends. */
    Value take() {
        Value taken = request == null ? null : last;
        deleteRequest();
        return taken;
    }

    /** Watching ends and the value kept is let go. */
    void stop() {
        deleteRequest();
        release();
    }

    /** After the stop was sent: the returned object may be collected again. */
    void release() {
        if (last != null && last.value instanceof ObjectReference) {
            try {
                ((ObjectReference) last.value).enableCollection();
            } catch (RuntimeException e) {
                // Collected or the program ended: nothing to let go.
            }
        }
        last = null;
    }

    private void deleteRequest() {
        if (request != null) {
            try {
                request.virtualMachine().eventRequestManager().deleteEventRequest(request);
            } catch (RuntimeException e) {
                // The program ended meanwhile.
            }
        }
        request = null;
    }

    private static void disableCollection(ObjectReference object) {
        try {
            object.disableCollection();
        } catch (RuntimeException e) {
            // Collected already: it is then left out of the stop.
        }
    }
}
