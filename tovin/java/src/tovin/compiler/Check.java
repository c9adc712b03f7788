package tovin.compiler;

import java.io.File;
import java.io.IOException;
import java.net.URI;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.FileObject;
import javax.tools.ForwardingJavaFileManager;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.SimpleJavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.StandardLocation;
import javax.tools.ToolProvider;
import com.sun.source.util.JavacTask;

/**
 * Checks a source's text as typed: parsed and attributed in memory, nothing written. The other
 * classes of its folder come from the open texts Tovin sends, else from the files on disk.
 * Answers the checked text's own problems, columns counted in UTF-16 units of their line.
 */
final class Check {
    private Check() {}

    /** fields: "check", id, path, lint ("1" or "0"), text, then pairs of path and text. */
    static void run(List<String> fields, Lines lines) {
        String id = fields.get(1);
        try {
            Path path = Path.of(fields.get(2)).toAbsolutePath().normalize();
            String text = fields.get(4);
            Map<Path, Source> open = new HashMap<>();
            Source checked = new Source(path, text);
            open.put(path, checked);
            for (int i = 5; i + 1 < fields.size(); i += 2) {
                Path sibling = Path.of(fields.get(i)).toAbsolutePath().normalize();
                open.putIfAbsent(sibling, new Source(sibling, fields.get(i + 1)));
            }
            List<String> answer = new ArrayList<>(List.of("checked", id));
            for (Diagnostic<? extends JavaFileObject> d : diagnostics(path, checked, open, fields.get(3).equals("1")))
                if (d.getSource() == checked && d.getPosition() != Diagnostic.NOPOS)
                    addProblem(d, text, answer);
            lines.send(answer.toArray(new String[0]));
        } catch (Throwable e) {
            lines.send("refused", id, String.valueOf(e));
        } finally {
            Server.tidyUp();
        }
    }

    private static List<Diagnostic<? extends JavaFileObject>> diagnostics(
            Path path, Source checked, Map<Path, Source> open, boolean lint) throws IOException {
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        DiagnosticCollector<JavaFileObject> found = new DiagnosticCollector<>();
        String folder = path.getParent() == null ? "/" : path.getParent().toString();
        // Tovin names the libraries a check sees besides the folder (JUnit's API, for tests).
        String libraries = System.getenv("TOVIN_CHECK_CLASS_PATH");
        String classPath = libraries == null || libraries.isEmpty() ? folder
                                                                     : folder + File.pathSeparator + libraries;
        List<String> options = new ArrayList<>(List.of("-proc:none", "-Xprefer:source",
                                                       "-sourcepath", folder, "-classpath", classPath));
        if (lint)
            options.add("-Xlint");
        try (StandardJavaFileManager disk = compiler.getStandardFileManager(found, Locale.getDefault(), null);
             OpenTexts files = new OpenTexts(disk, open)) {
            JavacTask task = (JavacTask) compiler.getTask(null, files, found, options, null, List.of(checked));
            task.analyze();
        }
        return found.getDiagnostics();
    }

    private static void addProblem(Diagnostic<? extends JavaFileObject> d, String text, List<String> answer) {
        int position = (int) d.getPosition();
        int lineStart = position;
        while (lineStart > 0 && text.charAt(lineStart - 1) != '\n' && text.charAt(lineStart - 1) != '\r')
            lineStart--;
        int lineEnd = position;
        while (lineEnd < text.length() && text.charAt(lineEnd) != '\n' && text.charAt(lineEnd) != '\r')
            lineEnd++;
        long start = d.getStartPosition();
        long end = d.getEndPosition();
        int column = (int) (start >= lineStart && start <= position ? start : position) - lineStart + 1;
        int endColumn = (int) (end > position && end <= lineEnd ? end : position + 1) - lineStart + 1;
        if (endColumn <= column)
            endColumn = column + 1;
        // Whole: the lines after the first ("symbol: variable y") are what the hints read.
        String message = d.getMessage(Locale.getDefault());
        answer.add(d.getKind() == Diagnostic.Kind.ERROR ? "error" : "warning");
        answer.add(Long.toString(d.getLineNumber()));
        answer.add(Integer.toString(column));
        answer.add(Integer.toString(endColumn));
        answer.add(message);
    }

    /** A source's text held in memory under its file's name. */
    static final class Source extends SimpleJavaFileObject {
        final Path path;
        private final String text;

        Source(Path path, String text) {
            super(path.toUri(), Kind.SOURCE);
            this.path = path;
            this.text = text;
        }

        @Override
        public CharSequence getCharContent(boolean ignoreEncodingErrors) {
            return text;
        }
    }

    /** The disk's files, but the open texts in place of their files and beside them. */
    static final class OpenTexts extends ForwardingJavaFileManager<StandardJavaFileManager> {
        private final Map<Path, Source> open;

        OpenTexts(StandardJavaFileManager disk, Map<Path, Source> open) {
            super(disk);
            this.open = open;
        }

        @Override
        public Iterable<JavaFileObject> list(Location location, String packageName,
                                             Set<JavaFileObject.Kind> kinds, boolean recurse) throws IOException {
            Iterable<JavaFileObject> listed = super.list(location, packageName, kinds, recurse);
            if (location != StandardLocation.SOURCE_PATH || !kinds.contains(JavaFileObject.Kind.SOURCE))
                return listed;
            List<JavaFileObject> files = new ArrayList<>();
            List<Path> seen = new ArrayList<>();
            for (JavaFileObject file : listed) {
                Path onDisk = pathOf(file);
                Source text = onDisk == null ? null : open.get(onDisk);
                files.add(text != null ? text : file);
                if (onDisk != null)
                    seen.add(onDisk);
            }
            // An open text never saved yet counts as a file of its folder's unnamed package.
            if (packageName.isEmpty())
                for (Path folder : fileManager.getLocationAsPaths(location))
                    for (Source text : open.values())
                        if (!seen.contains(text.path) && folder.toAbsolutePath().normalize().equals(text.path.getParent()))
                            files.add(text);
            return files;
        }

        @Override
        public String inferBinaryName(Location location, JavaFileObject file) {
            if (!(file instanceof Source))
                return super.inferBinaryName(location, file);
            Path path = ((Source) file).path;
            if (Files.exists(path))
                for (JavaFileObject onDisk : fileManager.getJavaFileObjects(path))
                    return super.inferBinaryName(location, onDisk);
            String name = path.getFileName().toString();
            return name.endsWith(".java") ? name.substring(0, name.length() - ".java".length()) : name;
        }

        @Override
        public boolean isSameFile(FileObject a, FileObject b) {
            if (a instanceof Source || b instanceof Source)
                return a.toUri().equals(b.toUri());
            return super.isSameFile(a, b);
        }

        private static Path pathOf(JavaFileObject file) {
            URI uri = file.toUri();
            return "file".equals(uri.getScheme()) ? Path.of(uri).toAbsolutePath().normalize() : null;
        }
    }
}
