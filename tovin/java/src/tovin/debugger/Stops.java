package tovin.debugger;

import com.sun.jdi.AbsentInformationException;
import com.sun.jdi.ClassType;
import com.sun.jdi.Field;
import com.sun.jdi.IncompatibleThreadStateException;
import com.sun.jdi.LocalVariable;
import com.sun.jdi.Location;
import com.sun.jdi.Method;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.StackFrame;
import com.sun.jdi.StringReference;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.Value;
import com.sun.jdi.event.BreakpointEvent;
import com.sun.jdi.event.Event;
import com.sun.jdi.event.EventSet;
import com.sun.jdi.event.ExceptionEvent;
import com.sun.jdi.event.StepEvent;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * What a stop sends: the stop, every frame of its thread, the variables of one frame, and the
 * memory every frame reaches.
 */
final class Stops {
    /** Why the program stops, in the order one reason wins over another in one event set. */
    private static final List<String> REASONS = List.of("exception", "step", "breakpoint", "main");

    /** A stop an event asks for: its reason, thread, the frame it names and the exception. */
    static final class Candidate {
        final String reason;
        final ThreadReference thread;
        final int frame;
        final ObjectReference exception;

        Candidate(String reason, ThreadReference thread, int frame, ObjectReference exception) {
            this.reason = reason;
            this.thread = thread;
            this.frame = frame;
            this.exception = exception;
        }
    }

    private final Lines out;
    private final Calls calls = new Calls();
    private final Values values;
    private final Memory memory;

    Stops(Lines out) {
        this.out = out;
        this.values = new Values(out, calls);
        this.memory = new Memory(out, values);
    }

    static Candidate better(Candidate a, Candidate b) {
        if (a == null || b == null) {
            return a == null ? b : a;
        }
        return REASONS.indexOf(b.reason) < REASONS.indexOf(a.reason) ? b : a;
    }

    static boolean wouldStop(EventSet set) {
        for (Event event : set) {
            if (event instanceof StepEvent || event instanceof BreakpointEvent
                    || event instanceof ExceptionEvent) {
                return true;
            }
        }
        return false;
    }

    /** The index of the innermost frame in the student's code, or -1 when there is none. */
    static int innermostStudentFrame(ThreadReference thread)
            throws IncompatibleThreadStateException {
        List<StackFrame> frames = thread.frames();
        for (int i = 0; i < frames.size(); i++) {
            if (StudentCode.isStudentLine(frames.get(i).location())) {
                return i;
            }
        }
        return -1;
    }

    /**
     * stopped, the frames, the variables of the frame the stop names (frame 0 but for an
     * exception thrown inside the Java system), what a call just returned, the memory, end; an
     * exception's line comes first.
     */
    void report(Candidate stop, Returns.Value returned) throws IncompatibleThreadStateException {
        values.newStop(stop.thread);
        if (stop.exception != null) {
            out.send("exception", stop.exception.referenceType().name(),
                     messageOf(stop.exception, stop.thread));
        }
        List<StackFrame> frames = shownFrames(stop.thread.frames());
        Location at = frames.get(stop.frame).location();
        out.send("stopped", stop.reason, sourceOf(at), lineOf(at), at.declaringType().name(),
                 at.method().name());
        List<List<Named>> variables = new ArrayList<>();
        for (int i = 0; i < frames.size(); i++) {
            Location location = frames.get(i).location();
            out.send("frame", i, location.declaringType().name(), location.method().name(),
                     sourceOf(location), lineOf(location));
            if (i < Memory.MAX_FRAMES) {
                variables.add(variablesOf(frames.get(i)));
            }
        }
        sendVariables(stop.frame < variables.size() ? variables.get(stop.frame)
                                                    : variablesOf(frames.get(stop.frame)),
                      stop.frame);
        memory.send(variables, returned);
        out.send("end");
    }

    /**
     * The frames a student sees: under a test, the calls end at the test method; JUnit's frames
     * that called it, and the reflection between, are not the student's program.
     */
    static List<StackFrame> shownFrames(List<StackFrame> frames) {
        int lastStudent = -1;
        for (int i = 0; i < frames.size(); i++) {
            String type = frames.get(i).location().declaringType().name();
            if (type.startsWith("org.junit.") || type.startsWith("tovin.testrunner.")) {
                return lastStudent < 0 ? frames : frames.subList(0, lastStudent + 1);
            }
            if (StudentCode.isStudentClass(type)) {
                lastStudent = i;
            }
        }
        return frames;
    }

    /** The answer to "frame N": its variables, or an error for a frame the thread lacks. */
    void sendFrame(ThreadReference thread, int index) throws IncompatibleThreadStateException {
        if (index >= thread.frameCount()) {
            out.send("error", "bad-frame", "There is no frame " + index + ".");
            return;
        }
        sendVariables(variablesOf(thread.frame(index)), index);
        out.send("end");
    }

    /** The insides of an object left out of this stop's values ("open REF"). */
    void sendInsides(long ref) {
        values.sendInsides(ref);
    }

    /** A frame's variable: its name, its declared type and its value. */
    static final class Named {
        final String name;
        final String declared;
        final Value value;

        Named(String name, String declared, Value value) {
            this.name = name;
            this.declared = declared;
            this.value = value;
        }
    }

    /**
     * The frame's locals, this, and the static fields of the student's class it runs in, named
     * "Class.field" as Java's own messages name them. They are read before the first value is
     * sent: a toString call resumes the thread for a moment, and the frame read before it is
     * then no longer valid (the values themselves stay valid).
     */
    static List<Named> variablesOf(StackFrame frame) {
        List<LocalVariable> locals = List.of();
        Map<LocalVariable, Value> known = Map.of();
        try {
            locals = frame.visibleVariables();
            known = frame.getValues(locals);
        } catch (AbsentInformationException e) {
            // Compiled without -g, or the Java system's own code: no names to show.
        }
        Method method = frame.location().method();
        ObjectReference self = method.isStatic() || method.isNative() ? null : frame.thisObject();
        ReferenceType declaring = frame.location().declaringType();
        List<Field> statics = new ArrayList<>();
        if (StudentCode.isStudentClass(declaring.name())) {
            for (Field field : declaring.fields()) {
                if (field.isStatic() && !field.isSynthetic()) {
                    statics.add(field);
                }
            }
        }
        Map<Field, Value> staticValues = statics.isEmpty() ? Map.of() : declaring.getValues(statics);
        List<Named> named = new ArrayList<>();
        for (LocalVariable local : locals) {
            named.add(new Named(local.name(), local.typeName(), known.get(local)));
        }
        if (self != null) {
            named.add(new Named("this", self.referenceType().name(), self));
        }
        String owner = simpleName(declaring.name());
        for (Field field : statics) {
            named.add(new Named(owner + "." + field.name(), field.typeName(),
                                staticValues.get(field)));
        }
        return named;
    }

    private void sendVariables(List<Named> variables, int index) {
        out.send("vars", index);
        for (Named variable : variables) {
            values.send(0, variable.name, variable.declared, variable.value);
        }
    }

    /** "Outer$Inner" and "pkg.Outer" as Java's messages name a class: "Inner", "Outer". */
    private static String simpleName(String className) {
        String name = className.substring(className.lastIndexOf('.') + 1);
        return name.substring(name.lastIndexOf('$') + 1);
    }

    /**
     * The exception's own message: its getMessage, run in the stopped thread with a time
     * bound, so that a NullPointerException tells what was null; the message field when the
     * call cannot run.
     */
    private String messageOf(ObjectReference exception, ThreadReference thread) {
        Value asked = calls.call(thread, exception, "getMessage", "()Ljava/lang/String;");
        if (asked instanceof StringReference) {
            return ((StringReference) asked).value();
        }
        ReferenceType type = exception.referenceType();
        while (type instanceof ClassType && !type.name().equals("java.lang.Throwable")) {
            type = ((ClassType) type).superclass();
        }
        Field message = type == null ? null : type.fieldByName("detailMessage");
        Value value = message == null ? null : exception.getValue(message);
        return value instanceof StringReference ? ((StringReference) value).value() : "";
    }

    static String sourceOf(Location location) {
        try {
            return location.sourceName();
        } catch (AbsentInformationException e) {
            return "";
        }
    }

    static int lineOf(Location location) {
        return Math.max(location.lineNumber(), 0);
    }
}
