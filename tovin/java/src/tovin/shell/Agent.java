package tovin.shell;

import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.PrintStream;
import java.io.Reader;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.Socket;
import java.util.ArrayList;
import java.util.Base64;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;
import jdk.jshell.execution.RemoteExecutionControl;
import jdk.jshell.execution.Util;

/**
 * The side of the shell that runs the snippets, in a JVM of its own that the shell's helper
 * starts (the JDK's remote execution, with its debug connection for Stop). It is the JDK's
 * remote agent with two things more: a snippet's value comes back as the fields ValueText
 * makes (so Tovin, not the JDK, writes the transcript's text), and the command "memory" gives
 * the shell's variables and what they reach as the debugger's memory lines.
 *
 * The JDK stops a running snippet by finding this class's "invoke" frame by the agent's name,
 * so invoke and varValue are declared here.
 */
public final class Agent extends RemoteExecutionControl {
    /** The shell's wrapper classes in the order they were loaded: a newer one holds a redeclared variable. */
    private final List<String> loaded = new ArrayList<>();
    private final Identities identities = new Identities();
    /** What the memory command has still to give. */
    private String memory = "";

    /** The class name that asks for memory rather than a variable's value. */
    static final String MEMORY = "tovin.shell.memory";
    static final String MORE = "more";
    /** Below the remote protocol's bound on one answer. */
    static final int PART = 16000;

    public static void main(String[] args) throws Exception {
        // As the JDK's own agent does: the port and a secret come on standard input.
        Reader input = new InputStreamReader(System.in);
        int port = Integer.parseInt(readLine(input));
        byte[] secret = Base64.getDecoder().decode(readLine(input));
        Socket socket = new Socket((String) null, port);
        // An answer goes out in several small writes: without this, each waits for the
        // other side's delayed acknowledgement, a fifth of a second a snippet.
        socket.setTcpNoDelay(true);
        InputStream in = socket.getInputStream();
        OutputStream out = socket.getOutputStream();
        out.write(secret);
        out.flush();
        Map<String, Consumer<OutputStream>> outputs = new HashMap<>();
        outputs.put("out", stream -> System.setOut(new PrintStream(stream, true)));
        outputs.put("err", stream -> System.setErr(new PrintStream(stream, true)));
        Map<String, Consumer<InputStream>> inputs = new HashMap<>();
        inputs.put("in", System::setIn);
        Util.forwardExecutionControlAndIO(new Agent(), in, out, outputs, inputs);
    }

    private static String readLine(Reader input) throws java.io.IOException {
        StringBuilder line = new StringBuilder();
        for (int c; (c = input.read()) != -1 && c != '\n';)
            line.append((char) c);
        return line.toString();
    }

    @Override
    public void load(ClassBytecodes[] classes)
            throws ClassInstallException, NotImplementedException, EngineTerminationException {
        super.load(classes);
        for (ClassBytecodes bytecodes : classes)
            loaded.add(bytecodes.name());
    }

    @Override
    protected String invoke(Method doitMethod) throws Exception {
        Object value = doitMethod.invoke(null, new Object[0]);
        try {
            return ValueText.of(value);
        } catch (RuntimeException | Error e) {
            // A toString of the student's that throws is the snippet's exception.
            throw new InvocationTargetException(e);
        }
    }

    /**
     * The shell's memory goes by the standard variable-value command, whose answer is bounded
     * in length: "varValue(MEMORY, NAME\tTYPE...)" walks the variables and gives the first
     * part of the lines, "varValue(MEMORY, MORE)" each next part, an empty one the end.
     */
    @Override
    public String varValue(String className, String varName)
            throws RunException, EngineTerminationException, InternalException {
        if (!MEMORY.equals(className))
            return super.varValue(className, varName);
        if (!MORE.equals(varName)) {
            List<String> pairs = Fields.split(varName);
            List<MemoryWalk.Variable> variables = new ArrayList<>();
            for (int i = 0; i + 1 < pairs.size(); i += 2) {
                Field field = newestField(pairs.get(i));
                if (field == null)
                    continue;
                try {
                    field.setAccessible(true);
                    variables.add(new MemoryWalk.Variable(pairs.get(i), pairs.get(i + 1), field.get(null)));
                } catch (ReflectiveOperationException | RuntimeException e) {
                    // A variable whose class could not be read is left out of the picture.
                }
            }
            try {
                memory = new MemoryWalk(identities).lines(variables);
            } catch (RuntimeException e) {
                throw new InternalException("memory: " + e);
            }
        }
        String part = Fields.cut(memory, PART);
        memory = memory.substring(part.length());
        return part;
    }

    /** The static field of that name in the newest wrapper class that declares one. */
    private Field newestField(String name) {
        for (int i = loaded.size() - 1; i >= 0; i--) {
            try {
                Field field = findClass(loaded.get(i)).getDeclaredField(name);
                if (Modifier.isStatic(field.getModifiers()))
                    return field;
            } catch (ClassNotFoundException | NoSuchFieldException | LinkageError e) {
                // Not this one.
            }
        }
        return null;
    }
}
