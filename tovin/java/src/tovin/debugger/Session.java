package tovin.debugger;

import com.sun.jdi.Bootstrap;
import com.sun.jdi.IncompatibleThreadStateException;
import com.sun.jdi.Method;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.VMDisconnectedException;
import com.sun.jdi.VirtualMachine;
import com.sun.jdi.event.BreakpointEvent;
import com.sun.jdi.event.ClassPrepareEvent;
import com.sun.jdi.event.Event;
import com.sun.jdi.event.EventSet;
import com.sun.jdi.event.ExceptionEvent;
import com.sun.jdi.event.MethodExitEvent;
import com.sun.jdi.event.StepEvent;
import com.sun.jdi.event.VMDeathEvent;
import com.sun.jdi.event.VMDisconnectEvent;
import com.sun.jdi.event.VMStartEvent;
import com.sun.jdi.request.BreakpointRequest;
import com.sun.jdi.request.ClassPrepareRequest;
import com.sun.jdi.request.EventRequest;
import com.sun.jdi.request.EventRequestManager;
import com.sun.jdi.request.ExceptionRequest;
import com.sun.jdi.request.StepRequest;
import java.io.IOException;
import java.net.Socket;
import java.util.ArrayDeque;
import java.util.List;
import java.util.Queue;
import java.util.concurrent.BlockingQueue;

/**
 * One debugging session: Tovin's commands and the program's events, handled one at a time
 * on the helper's main thread. The program is either running or stopped at one thread; while
 * it is stopped, further stopping events (another thread reaching a breakpoint) wait their
 * turn, still suspended, and come up after the next continue or step.
 */
final class Session {
    private static final String STEP_MARK = "tovin.step";

    private final Lines out;
    private final BlockingQueue<Runnable> tasks;
    private final Breakpoints breakpoints;
    private final Stops stops;
    /** What the student's calls return during a Step Over or Step Out. */
    private final Returns returns = new Returns();
    private Listener listener;
    private boolean expected;
    private VirtualMachine vm;  // Null until the program has connected.
    /** From "start": the main class, and whether to stop at main's first line. */
    private String mainClass;
    private boolean stopInMain;
    private BreakpointRequest mainStop;
    /** The stop the program is in (null while it runs): its event set and thread. */
    private EventSet stopSet;
    private ThreadReference stopThread;
    /** Stopping event sets that came while the program was stopped already. */
    private final Queue<EventSet> waiting = new ArrayDeque<>();

    Session(Lines out, BlockingQueue<Runnable> tasks) {
        this.out = out;
        this.tasks = tasks;
        this.breakpoints = new Breakpoints(out);
        this.stops = new Stops(out);
    }

    void listenWith(Listener listener) {
        this.listener = listener;
    }

    void command(String line) {
        Command command;
        try {
            command = Command.parse(line);
        } catch (Command.BadCommand e) {
            out.send("error", "bad-command", e.getMessage());
            return;
        }
        try {
            obey(command);
        } catch (VMDisconnectedException e) {
            programEnded();
        } catch (RuntimeException | IncompatibleThreadStateException e) {
            out.send("error", "internal", String.valueOf(e));
        }
    }

    private void obey(Command command) throws IncompatibleThreadStateException {
        switch (command.kind) {
            case EXPECT:
                if (expected || listener == null || !listener.expect(command.number)) {
                    out.send("error", "bad-command", "expect was given already");
                }
                expected = true;
                break;
            case BREAK: breakpoints.add(command.text, (int) command.number); break;
            case CLEAR: breakpoints.clear(command.text, (int) command.number); break;
            case START:
                if (mainClass != null) {
                    out.send("error", "bad-command", "start was given already");
                    return;
                }
                mainClass = command.text;
                stopInMain = command.number == 1;
                if (vm != null) {
                    letGo();
                }
                break;
            case OVER: step(StepRequest.STEP_OVER); break;
            case INTO: step(StepRequest.STEP_INTO); break;
            case OUT: step(StepRequest.STEP_OUT); break;
            case CONTINUE:
                if (isStopped()) {
                    resume();
                }
                break;
            case FRAME:
                if (isStopped()) {
                    stops.sendFrame(stopThread, (int) command.number);
                }
                break;
            case OPEN:
                if (isStopped()) {
                    stops.sendInsides(command.number);
                }
                break;
            case STOP: finish(); break;
            default: break;
        }
    }

    private boolean isStopped() {
        if (stopSet == null) {
            out.send("error", "not-stopped", "The program is not stopped.");
        }
        return stopSet != null;
    }

    /** Takes over the program's socket: handshake, the debug interface, the first requests. */
    void connect(Socket socket) {
        try {
            vm = Bootstrap.virtualMachineManager().createVirtualMachine(
                    JdwpConnection.handshake(socket));
        } catch (IOException e) {
            fail("connect-failed", "The program's debug connection failed: " + e.getMessage());
            return;
        }
        out.send("connected");
        EventRequestManager requests = vm.eventRequestManager();
        ClassPrepareRequest prepared = requests.createClassPrepareRequest();
        for (String pattern : StudentCode.SYSTEM_PATTERNS) {
            prepared.addClassExclusionFilter(pattern);
        }
        // Only the loading thread waits while the breakpoints of the class are placed.
        prepared.setSuspendPolicy(EventRequest.SUSPEND_EVENT_THREAD);
        prepared.enable();
        ExceptionRequest uncaught = requests.createExceptionRequest(null, false, true);
        uncaught.setSuspendPolicy(EventRequest.SUSPEND_ALL);
        uncaught.enable();
        breakpoints.attach(requests);
        VirtualMachine events = vm;
        Helper.daemon("tovin-debugger-events", () -> readEvents(events)).start();
        if (mainClass != null) {
            letGo();
        }
    }

    private void readEvents(VirtualMachine events) {
        try {
            for (;;) {
                EventSet set = events.eventQueue().remove();
                tasks.add(() -> handleLater(set));
            }
        } catch (VMDisconnectedException | InterruptedException e) {
            tasks.add(this::programEnded);
        }
    }

    /** The program waits at its start (suspend=y) until Tovin has said "start". */
    private void letGo() {
        vm.resume();
    }

    private void handleLater(EventSet set) {
        try {
            if (stopSet != null && Stops.wouldStop(set)) {
                waiting.add(set);
            } else {
                handle(set);
            }
        } catch (VMDisconnectedException e) {
            programEnded();
        } catch (RuntimeException | IncompatibleThreadStateException e) {
            out.send("error", "internal", String.valueOf(e));
        }
    }

    private void handle(EventSet set) throws IncompatibleThreadStateException {
        Stops.Candidate best = null;
        boolean atStart = false;
        for (Event event : set) {
            if (event instanceof VMDeathEvent || event instanceof VMDisconnectEvent) {
                programEnded();
                return;
            } else if (event instanceof VMStartEvent) {
                atStart = true;
            } else if (event instanceof ClassPrepareEvent) {
                classPrepared(((ClassPrepareEvent) event).referenceType());
            } else if (event instanceof MethodExitEvent) {
                returns.exited((MethodExitEvent) event);
            } else {
                best = Stops.better(best, candidate(event));
            }
        }
        if (best == null) {
            // The start event's suspension is the one "start" lifts, whenever it comes.
            if (!atStart) {
                set.resume();
            }
            return;
        }
        deleteSteps();
        if (best.reason.equals("main") && mainStop != null) {
            vm.eventRequestManager().deleteEventRequest(mainStop);
            mainStop = null;
        }
        stopSet = set;
        stopThread = best.thread;
        // Only a step's own end says what its calls returned: a breakpoint inside them wins.
        Returns.Value returned = returns.take();
        stops.report(best, best.reason.equals("step") ? returned : null);
        returns.release();
    }

    /** What an event asks for; null for one that ends in no stop of its own. */
    private Stops.Candidate candidate(Event event) throws IncompatibleThreadStateException {
        if (event instanceof StepEvent) {
            StepEvent step = (StepEvent) event;
            if (!StudentCode.isStudentLine(step.location())) {
                // A step that ended in the Java system's code goes on out to the student's.
                newStep(step.thread(), StepRequest.STEP_OUT);
                return null;
            }
            return new Stops.Candidate("step", step.thread(), 0, null);
        } else if (event instanceof BreakpointEvent) {
            BreakpointEvent hit = (BreakpointEvent) event;
            boolean user = hit.request().getProperty(Breakpoints.MARK) != null;
            return new Stops.Candidate(user ? "breakpoint" : "main", hit.thread(), 0, null);
        } else if (event instanceof ExceptionEvent) {
            ExceptionEvent thrown = (ExceptionEvent) event;
            int frame = Stops.innermostStudentFrame(thrown.thread());
            return frame < 0 ? null
                             : new Stops.Candidate("exception", thrown.thread(), frame,
                                                   thrown.exception());
        }
        return null;
    }

    private void classPrepared(ReferenceType type) {
        breakpoints.classPrepared(type);
        // "AccountTest#testDeposit" names a test that runs in place of a main: the first stop is
        // at its first line.
        int hash = mainClass == null ? -1 : mainClass.indexOf('#');
        String stopClass = hash < 0 ? mainClass : mainClass.substring(0, hash);
        if (stopInMain && mainStop == null && type.name().equals(stopClass)) {
            List<Method> starts = hash < 0 ? type.methodsByName("main", "([Ljava/lang/String;)V")
                                           : type.methodsByName(mainClass.substring(hash + 1));
            for (Method method : starts) {
                if ((hash >= 0 || method.isStatic()) && method.location() != null && mainStop == null) {
                    mainStop = vm.eventRequestManager().createBreakpointRequest(method.location());
                    mainStop.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                    mainStop.enable();
                }
            }
        }
    }

    private void step(int depth) throws IncompatibleThreadStateException {
        if (isStopped()) {
            if (depth == StepRequest.STEP_INTO) {
                returns.stop();
            } else {
                returns.watch(vm, stopThread, depth == StepRequest.STEP_OVER);
            }
            newStep(stopThread, depth);
            resume();
        }
    }

    private void newStep(ThreadReference thread, int depth) {
        deleteSteps();
        EventRequestManager requests = vm.eventRequestManager();
        StepRequest step = requests.createStepRequest(thread, StepRequest.STEP_LINE, depth);
        for (String pattern : StudentCode.SYSTEM_PATTERNS) {
            step.addClassExclusionFilter(pattern);
        }
        step.addCountFilter(1);
        step.setSuspendPolicy(EventRequest.SUSPEND_ALL);
        step.putProperty(STEP_MARK, Boolean.TRUE);
        step.enable();
    }

    /** A stop ends any step in progress: a breakpoint reached during a step wins. */
    private void deleteSteps() {
        EventRequestManager requests = vm.eventRequestManager();
        requests.deleteEventRequests(requests.stepRequests());
    }

    private void resume() throws IncompatibleThreadStateException {
        EventSet set = stopSet;
        stopSet = null;
        stopThread = null;
        set.resume();
        while (stopSet == null && !waiting.isEmpty()) {
            handle(waiting.poll());
        }
    }

    /** "stop" or the end of Tovin's input: the program must not be left suspended. */
    private void finish() {
        listener.close();
        if (vm != null) {
            try {
                vm.exit(1);
            } catch (VMDisconnectedException e) {
                // It has ended already.
            }
        }
        programEnded();
    }

    void inputEnded() {
        finish();
    }

    void programEnded() {
        out.send("ended");
        out.flush();
        System.exit(0);
    }

    void fail(String code, String text) {
        out.send("error", code, text);
        out.flush();
        System.exit(Main.EXIT_FAILED);
    }
}
