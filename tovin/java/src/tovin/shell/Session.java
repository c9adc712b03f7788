package tovin.shell;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.nio.file.Path;
import java.io.PrintStream;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.stream.Collectors;
import jdk.jshell.DeclarationSnippet;
import jdk.jshell.Diag;
import jdk.jshell.EvalException;
import jdk.jshell.ExpressionSnippet;
import jdk.jshell.ImportSnippet;
import jdk.jshell.JShell;
import jdk.jshell.JShellException;
import jdk.jshell.MethodSnippet;
import jdk.jshell.Snippet;
import jdk.jshell.SnippetEvent;
import jdk.jshell.SourceCodeAnalysis;
import jdk.jshell.TypeDeclSnippet;
import jdk.jshell.UnresolvedReferenceException;
import jdk.jshell.VarSnippet;
import jdk.jshell.spi.ExecutionControl;

/**
 * One JShell at a time, its snippets run in a JVM of their own (the JDK's remote execution,
 * with our Agent): System.exit in a snippet ends only that JVM, after which a fresh shell is
 * made here; a snippet's output comes back on the execution's own streams, apart from the
 * protocol; and the JDK's Stop reaches a snippet through its debug connection. Everything but
 * stop runs on the caller's one thread, in the order asked.
 */
final class Session {
    /** What the student gets without an import, as in the JDK's own shell. */
    static final String[] IMPORTS = {
        "java.io.*", "java.math.*", "java.net.*", "java.nio.file.*", "java.util.*",
        "java.util.concurrent.*", "java.util.function.*", "java.util.regex.*", "java.util.stream.*",
    };
    /** Method names whose parameter lists a completion lists at most; more would take long. */
    static final int MAX_SIGNATURES = 40;

    private final Lines lines;
    private final List<String> remoteOptions;
    private final Output out;
    private final Output err;
    private volatile JShell shell;
    /** The engine of the current shell, for the memory command. */
    private volatile ExecutionControl control;
    private String folder = "";
    /** The folder's classes moved into the shell's package, while a shell uses them. */
    private Path copies;
    private volatile boolean evaluating;
    private volatile boolean stopAsked;
    /** Evaluations asked for and not yet over, the one that runs among them. */
    private final AtomicInteger evaluations = new AtomicInteger();
    private volatile boolean ended;

    Session(Lines lines, List<String> remoteOptions) {
        this.lines = lines;
        this.remoteOptions = remoteOptions;
        this.out = new Output(lines, "out");
        this.err = new Output(lines, "err");
    }

    /** Makes a fresh shell (the old one, if any, closed) and says why. */
    void fresh(String reason) {
        close();
        ended = false;
        JShell made = JShell.builder()
                .executionEngine(Engine.provider(engine -> control = engine), Map.of())
                .remoteVMOptions(remoteOptions.toArray(new String[0]))
                .in(new ByteArrayInputStream(new byte[0]))
                .out(new PrintStream(out, true))
                .err(new PrintStream(err, true))
                .build();
        made.onShutdown(closed -> ended = true);
        shell = made;
        useFolder();
        for (String imported : IMPORTS)
            shell.eval("import " + imported + ";");
        lines.send("fresh", reason);
    }

    void close() {
        FolderClasses.delete(copies);
        copies = null;
        if (shell != null) {
            JShell old = shell;
            shell = null;
            old.close();
        }
    }

    /** The folder whose classes the snippets use; another folder than before needs a fresh shell. */
    void folder(String path) {
        if (path.equals(folder))
            return;
        boolean hadOne = !folder.isEmpty();
        folder = path;
        if (hadOne || path.isEmpty())
            fresh("folder");
        else
            useFolder();
    }

    /** The folder's classes on the shell's class path: their copies in its package first. */
    private void useFolder() {
        if (folder.isEmpty())
            return;
        try {
            copies = FolderClasses.copy(Path.of(folder));
            shell.addToClasspath(copies.toString());
        } catch (IOException | RuntimeException e) {
            lines.send("failed", "", "The folder's classes could not be read: " + e.getMessage());
        }
        shell.addToClasspath(folder);
    }

    /** Asked from the reader's thread while a snippet runs. */
    void stop() {
        if (evaluations.get() == 0)
            return;
        // For the evaluation that runs, or the one waiting its turn: a stop that comes before its
        // snippet runs holds for it.
        stopAsked = true;
        JShell running = shell;
        if (running != null && evaluating)
            running.stop();
    }

    /** An evaluation has been asked for; it runs in turn (evaluate). */
    void evaluationAsked() {
        evaluations.incrementAndGet();
    }

    /** Evaluates input, one complete snippet after another, and says how it ended. */
    void evaluate(long id, String input) {
        out.begin(id);
        err.begin(id);
        try {
            evaluateAll(id, input);
        } finally {
            stopAsked = false;
            evaluations.decrementAndGet();
        }
        if (ended)
            fresh("exit");
    }

    private void evaluateAll(long id, String input) {
        SourceCodeAnalysis analysis = shell.sourceCodeAnalysis();
        String rest = input;
        int offset = 0;
        String how = "ok";
        while (!rest.isBlank()) {
            SourceCodeAnalysis.CompletionInfo info = analysis.analyzeCompletion(rest);
            String source = info.completeness().isComplete() ? info.source() : rest;
            String remaining = info.completeness().isComplete() ? info.remaining() : "";
            int consumed = rest.length() - remaining.length();
            // Where the snippet's own positions start in the input: its text stands in rest,
            // with or without the blanks before it.
            int start = offset + firstNonBlank(rest) - firstNonBlank(source);
            List<SnippetEvent> events;
            // A stop of an evaluation before that came as it ended is void; one of this
            // evaluation's that came before now is in stopAsked, one from now on reaches the
            // engine, which throws it in the snippet once it runs.
            evaluating = true;
            forgetEngineStop();
            try {
                events = stopAsked ? List.of() : shell.eval(source);
            } catch (IllegalStateException e) {
                events = List.of();
            } finally {
                evaluating = false;
                forgetEngineStop();
            }
            out.flush();
            err.flush();
            for (SnippetEvent event : events) {
                if (event.causeSnippet() == null)
                    report(id, event, events, input, start);
            }
            if (ended) {
                how = "ended";
                break;
            }
            if (stopAsked) {
                how = "stopped";
                break;
            }
            if (events.stream().anyMatch(e -> e.causeSnippet() == null && e.exception() != null
                                               || e.status() == Snippet.Status.REJECTED))
                break;
            offset += consumed;
            rest = remaining;
        }
        lines.send("done", id, how);
    }

    private void forgetEngineStop() {
        if (control instanceof Engine)
            ((Engine) control).forgetStop();
    }

    private static int firstNonBlank(String text) {
        int i = 0;
        while (i < text.length() && Character.isWhitespace(text.charAt(i)))
            i++;
        return i;
    }

    private void report(long id, SnippetEvent event, List<SnippetEvent> events, String input,
                        int start) {
        Snippet snippet = event.snippet();
        if (event.status() == Snippet.Status.REJECTED) {
            for (Diag diag : shell.diagnostics(snippet).collect(Collectors.toList()))
                error(id, diag, input, start);
            return;
        }
        String action = events.stream().anyMatch(e -> e.causeSnippet() == snippet
                                                      && e.status() == Snippet.Status.OVERWRITTEN)
                                ? "replaced" : "created";
        // An expression that threw has no value to show: the exception says what happened.
        boolean threw = event.exception() instanceof EvalException;
        if (snippet instanceof VarSnippet) {
            VarSnippet variable = (VarSnippet) snippet;
            boolean temporary = variable.subKind() == Snippet.SubKind.TEMP_VAR_EXPRESSION_SUBKIND;
            if (!(temporary && threw))
                lines.send("value", id, temporary ? "temporary" : "variable", variable.name(),
                           Fields.shownName(variable.typeName()), valueOrEmpty(event), action,
                           unresolved(variable));
        } else if (snippet instanceof ExpressionSnippet) {
            ExpressionSnippet expression = (ExpressionSnippet) snippet;
            if (!threw)
                lines.send("value", id, "expression", expression.name(),
                           Fields.shownName(expression.typeName()), valueOrEmpty(event), action,
                           "");
        } else if (snippet instanceof MethodSnippet) {
            MethodSnippet method = (MethodSnippet) snippet;
            lines.send("declared", id, "method", method.name(),
                       Fields.shownName(method.parameterTypes()), action,
                       unresolved(method));
        } else if (snippet instanceof TypeDeclSnippet) {
            TypeDeclSnippet type = (TypeDeclSnippet) snippet;
            String kind = type.subKind().name().replace("_SUBKIND", "").replace("_TYPE", "")
                                  .toLowerCase(Locale.ROOT);
            lines.send("declared", id, kind, type.name(), "", action, unresolved(type));
        } else if (snippet instanceof ImportSnippet) {
            ImportSnippet imported = (ImportSnippet) snippet;
            lines.send("declared", id, "import", imported.fullname(), "", action, "");
        } else {
            lines.send("statement", id);
        }
        JShellException exception = event.exception();
        if (exception instanceof UnresolvedReferenceException) {
            DeclarationSnippet missing = ((UnresolvedReferenceException) exception).getSnippet();
            lines.send("unresolved", id, missing.name(), unresolved(missing));
        } else if (exception instanceof EvalException) {
            EvalException thrown = (EvalException) exception;
            lines.send("exception", id, Fields.shownName(thrown.getExceptionClassName()),
                       thrown.getMessage() == null ? "" : thrown.getMessage(), trace(thrown));
        }
    }

    private static String valueOrEmpty(SnippetEvent event) {
        return event.value() == null ? "" : event.value();
    }

    private String unresolved(DeclarationSnippet snippet) {
        return shell.unresolvedDependencies(snippet).collect(Collectors.joining(","));
    }

    /** The trace as Java prints it: "\tat ..." lines, then each cause with its own. */
    private static String trace(JShellException thrown) {
        StringBuilder text = new StringBuilder();
        for (Throwable link = thrown; link != null; link = link.getCause()) {
            if (link != thrown) {
                String name = link instanceof EvalException
                                      ? ((EvalException) link).getExceptionClassName() : link.getClass().getName();
                text.append("Caused by: ").append(Fields.shownName(name));
                if (link.getMessage() != null)
                    text.append(": ").append(link.getMessage());
                text.append('\n');
            }
            for (StackTraceElement frame : link.getStackTrace())
                text.append("\tat ").append(Fields.shownName(frame.toString())).append('\n');
        }
        return text.toString();
    }

    /** A compiler message at its line and column (from 1) of the input. */
    private void error(long id, Diag diag, String input, int start) {
        long position = diag.getPosition() == Diag.NOPOS ? diag.getStartPosition() : diag.getPosition();
        int at = start + (int) Math.max(0, position);
        at = Math.min(at, input.length());
        int line = 1;
        int lineStart = 0;
        for (int i = 0; i < at; i++) {
            if (input.charAt(i) == '\n') {
                line++;
                lineStart = i + 1;
            }
        }
        long length = Math.max(1, diag.getEndPosition() - Math.max(0, position));
        lines.send("error", id, diag.isError() ? "error" : "warning", line, at - lineStart + 1,
                   length, diag.getMessage(Locale.ROOT));
    }

    /** How far input is: COMPLETE, DEFINITELY_INCOMPLETE, EMPTY, ... of the JDK's analysis. */
    void completeness(long id, String input) {
        SourceCodeAnalysis analysis = shell.sourceCodeAnalysis();
        String rest = input;
        SourceCodeAnalysis.Completeness last = SourceCodeAnalysis.Completeness.EMPTY;
        while (!rest.isBlank()) {
            SourceCodeAnalysis.CompletionInfo info = analysis.analyzeCompletion(rest);
            last = info.completeness();
            if (!last.isComplete())
                break;
            rest = info.remaining();
        }
        lines.send("completeness", id, last.name().toLowerCase(Locale.ROOT));
    }

    /** What may follow at caret, with each method's parameter lists. */
    void suggest(long id, String input, int caret) {
        SourceCodeAnalysis analysis = shell.sourceCodeAnalysis();
        int[] anchor = new int[1];
        List<SourceCodeAnalysis.Suggestion> suggestions =
                analysis.completionSuggestions(input, caret, anchor);
        List<SourceCodeAnalysis.Suggestion> unique = new ArrayList<>();
        List<String> seen = new ArrayList<>();
        for (SourceCodeAnalysis.Suggestion suggestion : suggestions) {
            if (!seen.contains(suggestion.continuation())) {
                seen.add(suggestion.continuation());
                unique.add(suggestion);
            }
        }
        lines.send("suggestions", id, anchor[0], unique.size());
        int signatures = 0;
        for (SourceCodeAnalysis.Suggestion suggestion : unique) {
            String continuation = suggestion.continuation();
            String lists = "";
            if (continuation.endsWith("(") && signatures++ < MAX_SIGNATURES) {
                String call = input.substring(0, anchor[0]) + continuation;
                lists = analysis.documentation(call, call.length(), false).stream()
                                .map(SourceCodeAnalysis.Documentation::signature)
                                .map(Fields::shownName)
                                .collect(Collectors.joining("\n"));
            }
            lines.send("suggestion", id, continuation, suggestion.matchesType() ? 1 : 0, lists);
        }
    }

    /** The shell's variables and the objects they reach, as the debugger's memory lines. */
    void memory(long id) {
        List<String> pairs = new ArrayList<>();
        shell.variables().filter(v -> shell.status(v).isActive()).forEach(v -> {
            pairs.add(v.name());
            pairs.add(Fields.shownName(v.typeName()));
        });
        StringBuilder memory = new StringBuilder();
        try {
            String part = control.varValue(Agent.MEMORY, Fields.join(pairs.toArray()));
            while (!part.isEmpty()) {
                memory.append(part);
                part = control.varValue(Agent.MEMORY, Agent.MORE);
            }
        } catch (ExecutionControl.ExecutionControlException | RuntimeException e) {
            memory.setLength(0);
            memory.append(Fields.join("memory", 0)).append('\n');
        }
        lines.send("snapshot", id);
        lines.sendRaw(memory.toString());
        lines.send("end");
    }
}
