package tovin.shell;

import com.sun.jdi.BooleanValue;
import com.sun.jdi.Field;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.StackFrame;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.VirtualMachine;
import java.io.IOException;
import java.io.InputStream;
import java.io.ObjectInput;
import java.io.ObjectOutput;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.Base64;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import jdk.jshell.execution.JdiExecutionControl;
import jdk.jshell.execution.JdiInitiator;
import jdk.jshell.execution.Util;
import jdk.jshell.spi.ExecutionControl;
import jdk.jshell.spi.ExecutionControlProvider;
import jdk.jshell.spi.ExecutionEnv;

/**
 * The JVM the snippets run in, started and stopped through the JDK's debug interface as the
 * JDK's own remote execution does, with two differences that matter to a student: its command
 * socket sends each write at once (the JDK's waits for the other side's delayed acknowledgement,
 * a fifth of a second a snippet), and its agent is ours (see Agent).
 */
final class Engine extends JdiExecutionControl {
    /** How long the snippets' JVM may take to come up and connect. */
    static final int CONNECT_MILLIS = 20000;

    /** How often a stop that came before its snippet ran tries again. */
    static final int STOP_RETRY_MILLIS = 10;

    private final Object stopLock = new Object();
    private VirtualMachine vm;
    private Process process;
    private boolean running;
    /** A stop asked for the snippet being evaluated and not yet thrown in it. */
    private boolean stopWanted;
    /** Whether a thread of stopWhenRunning is at work. */
    private boolean stopping;

    /** The provider JShell's builder takes; made is told each engine it makes. */
    static ExecutionControlProvider provider(java.util.function.Consumer<ExecutionControl> made) {
        return new ExecutionControlProvider() {
            @Override
            public String name() {
                return "tovin";
            }

            @Override
            public ExecutionControl generate(ExecutionEnv env, Map<String, String> parameters)
                    throws Throwable {
                ExecutionControl control = start(env);
                made.accept(control);
                return control;
            }
        };
    }

    private Engine(ObjectOutput out, ObjectInput in, VirtualMachine vm, Process process) {
        super(out, in);
        this.vm = vm;
        this.process = process;
    }

    private static ExecutionControl start(ExecutionEnv env) throws IOException {
        Process started = null;
        try (ServerSocket listener = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            listener.setSoTimeout(CONNECT_MILLIS);
            JdiInitiator initiator = new JdiInitiator(-1, env.extraRemoteVMOptions(),
                    Agent.class.getName(), false, null, CONNECT_MILLIS, Map.of());
            VirtualMachine vm = initiator.vm();
            started = initiator.process();
            // The agent learns where to connect, and a secret that proves it is ours.
            byte[] secret = new byte[64];
            new SecureRandom().nextBytes(secret);
            OutputStream toAgent = started.getOutputStream();
            toAgent.write((listener.getLocalPort() + "\n" + Base64.getEncoder().encodeToString(secret) + "\n").getBytes());
            toAgent.flush();
            CompletableFuture<String> gone = new CompletableFuture<>();
            Util.detectJdiExitEvent(vm, gone::complete);
            started.onExit().thenRun(() -> gone.complete("ended"));
            Socket socket = listener.accept();
            socket.setTcpNoDelay(true);
            OutputStream out = socket.getOutputStream();
            InputStream in = socket.getInputStream();
            socket.setSoTimeout(CONNECT_MILLIS);
            if (!Arrays.equals(secret, in.readNBytes(secret.length)))
                throw new IOException("The snippets' JVM did not prove itself.");
            socket.setSoTimeout(0);
            Map<String, OutputStream> outputs = new HashMap<>();
            outputs.put("out", env.userOut());
            outputs.put("err", env.userErr());
            Map<String, InputStream> inputs = new HashMap<>();
            inputs.put("in", env.userIn());
            Process process = started;
            ExecutionControl control = Util.remoteInputOutput(in, out, outputs, inputs,
                    (objectIn, objectOut) -> new Engine(objectOut, objectIn, vm, process));
            // Its end (System.exit in a snippet, say) ends the shell, which the session replaces.
            gone.thenAccept(why -> {
                env.closeDown();
                ((Engine) control).dispose();
            });
            started = null;
            return control;
        } finally {
            if (started != null)
                started.destroyForcibly();
        }
    }

    @Override
    public String invoke(String className, String methodName)
            throws RunException, EngineTerminationException, InternalException {
        synchronized (stopLock) {
            running = true;
        }
        try {
            return super.invoke(className, methodName);
        } finally {
            synchronized (stopLock) {
                running = false;
                stopWanted = false;
                stopLock.notifyAll();
            }
        }
    }

    /** The snippet's evaluation has ended: a stop still waiting for it is void. */
    void forgetStop() {
        synchronized (stopLock) {
            stopWanted = false;
            stopLock.notifyAll();
        }
    }

    /**
     * Throws the agent's stop exception in the thread that runs the snippet, found by the
     * agent's invoke frame, as the JDK's own execution does; a snippet that catches it runs on,
     * and Tovin ends the shell after a grace time. A stop that comes while the snippet is still
     * being compiled, or on its way to the agent, waits here for it to run: a student's Stop
     * right after Enter stops the loop too, instead of being lost and the shell killed.
     */
    @Override
    public void stop() {
        synchronized (stopLock) {
            stopWanted = true;
            stopLock.notifyAll();
            if (stopping)
                return;
            stopping = true;
        }
        // Not on the caller's thread, which reads the shell's next commands meanwhile.
        Thread stopper = new Thread(this::stopWhenRunning, "tovin-shell-stop");
        stopper.setDaemon(true);
        stopper.start();
    }

    private void stopWhenRunning() {
        synchronized (stopLock) {
            try {
                while (stopWanted) {
                    if (running && throwStop()) {
                        stopWanted = false;
                        break;
                    }
                    stopLock.wait(STOP_RETRY_MILLIS);
                }
            } catch (InterruptedException | EngineTerminationException | InternalException e) {
                // The snippets' JVM has gone, or would not be stopped: Tovin's grace time ends it.
                stopWanted = false;
            } finally {
                stopping = false;
            }
        }
    }

    /** Whether the stop exception was thrown in the snippet's thread. */
    private boolean throwStop() throws EngineTerminationException, InternalException {
        VirtualMachine machine = vm();
        machine.suspend();
        try {
            for (ThreadReference thread : machine.allThreads()) {
                Boolean thrown = stopIn(machine, thread);
                if (thrown != null)
                    return thrown;
            }
            return false;
        } catch (Exception e) {
            throw new InternalException("stop: " + e);
        } finally {
            machine.resume();
        }
    }

    /**
     * Null when thread is not the agent's; else whether the stop was thrown there (not while
     * the agent is on its way into the snippet or out of it).
     */
    private static Boolean stopIn(VirtualMachine machine, ThreadReference thread) throws Exception {
        List<StackFrame> frames;
        try {
            frames = thread.frames();
        } catch (com.sun.jdi.IncompatibleThreadStateException e) {
            return null;
        }
        for (StackFrame frame : frames) {
            if (!Agent.class.getName().equals(frame.location().declaringType().name())
                || !"invoke".equals(frame.location().method().name()))
                continue;
            ObjectReference agent = frame.thisObject();
            Field inClientCode = agent.referenceType().fieldByName("inClientCode");
            Field expectingStop = agent.referenceType().fieldByName("expectingStop");
            Field stopException = agent.referenceType().fieldByName("stopException");
            if (!((BooleanValue) agent.getValue(inClientCode)).value())
                return false;
            agent.setValue(expectingStop, machine.mirrorOf(true));
            ObjectReference thrown = (ObjectReference) agent.getValue(stopException);
            machine.resume();
            thread.stop(thrown);
            agent.setValue(expectingStop, machine.mirrorOf(false));
            return true;
        }
        return null;
    }

    @Override
    public void close() {
        super.close();
        dispose();
    }

    private synchronized void dispose() {
        try {
            if (vm != null)
                vm.dispose();
        } catch (RuntimeException e) {
            // Gone already.
        } finally {
            vm = null;
            if (process != null)
                process.destroy();
            process = null;
        }
    }

    @Override
    protected synchronized VirtualMachine vm() throws EngineTerminationException {
        if (vm == null)
            throw new EngineTerminationException("The snippets' JVM has ended.");
        return vm;
    }
}
