package tovin.compiler;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.jar.JarFile;
import java.util.jar.Manifest;

/**
 * Whether javac would find annotation processors on a compile's class path: their code runs
 * inside the compiler, so such a compile is left to the javac process, never run here.
 */
final class Processors {
    private static final String SERVICE = "META-INF/services/javax.annotation.processing.Processor";

    private Processors() {}

    /** The class path entry offering a processor (or one that may lead to more), else null. */
    static String onClassPath(List<String> arguments) {
        for (String entry : classPath(arguments).split(File.pathSeparator, -1)) {
            if (entry.isEmpty())
                entry = ".";
            if (offersProcessor(Path.of(entry)))
                return entry;
        }
        return null;
    }

    /** The class path javac uses: the option's value, else CLASSPATH, else the current folder. */
    static String classPath(List<String> arguments) {
        String found = null;
        for (int i = 0; i + 1 < arguments.size(); i++) {
            String option = arguments.get(i);
            if (option.equals("-classpath") || option.equals("-cp") || option.equals("--class-path"))
                found = arguments.get(i + 1);
        }
        if (found != null)
            return found;
        String fromEnvironment = System.getProperty("env.class.path");
        return fromEnvironment != null ? fromEnvironment : ".";
    }

    private static boolean offersProcessor(Path entry) {
        if (Files.isDirectory(entry))
            return Files.exists(entry.resolve(SERVICE));
        if (!Files.isRegularFile(entry))
            return false;
        try (JarFile jar = new JarFile(entry.toFile())) {
            if (jar.getEntry(SERVICE) != null)
                return true;
            // A jar's manifest may add further jars to the class path; those are not followed.
            Manifest manifest = jar.getManifest();
            return manifest != null && manifest.getMainAttributes().getValue("Class-Path") != null;
        } catch (IOException e) {
            // javac warns about a class path entry it cannot read; no processor comes from it.
            return false;
        }
    }
}
