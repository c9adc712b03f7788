package tovin.compiler;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.jar.JarFile;
import java.util.jar.Manifest;

/**
 * Whether javac would find annotation processors on a compile's class path: their code runs
 * inside the compiler, so such a compile is left to the javac process, never run here.
 */
final class Processors {
    private static final String SERVICE = "META-INF/services/javax.annotation.processing.Processor";

    private Processors() {}

    /** The class path entry offering a processor (itself or through the jars its manifest
     *  names), else null. */
    static String onClassPath(List<String> arguments) {
        for (String entry : classPath(arguments).split(File.pathSeparator, -1)) {
            if (entry.isEmpty())
                entry = ".";
            if (offersProcessor(Path.of(entry), new HashSet<>()))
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

    private static boolean offersProcessor(Path entry, Set<Path> seen) {
        if (!seen.add(entry.toAbsolutePath().normalize()))
            return false;
        if (Files.isDirectory(entry))
            return Files.exists(entry.resolve(SERVICE));
        if (!Files.isRegularFile(entry))
            return false;
        try (JarFile jar = new JarFile(entry.toFile())) {
            if (jar.getEntry(SERVICE) != null)
                return true;
            // A jar's manifest adds further jars to the class path (Debian's library jars name
            // their dependencies so): javac follows them as here, URLs relative to the jar.
            Manifest manifest = jar.getManifest();
            String more = manifest == null ? null : manifest.getMainAttributes().getValue("Class-Path");
            if (more == null)
                return false;
            URI base = entry.toAbsolutePath().toUri();
            for (String name : more.trim().split("\\s+")) {
                if (name.isEmpty())
                    continue;
                URI next = base.resolve(new URI(null, null, name, null).getRawPath());
                if (!"file".equals(next.getScheme()))
                    return true;  // not a file javac would read: not ours to judge
                if (offersProcessor(Path.of(next), seen))
                    return true;
            }
            return false;
        } catch (IOException e) {
            // javac warns about a class path entry it cannot read; no processor comes from it.
            return false;
        } catch (URISyntaxException | IllegalArgumentException e) {
            // A name javac would not resolve either: left to the process all the same.
            return true;
        }
    }
}
