package tovin.shell;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * The folder's compiled classes as the shell can use them. A student's classes lie in the
 * unnamed package, which Java lets no class of a named package see, and the shell compiles
 * every snippet in its package REPL: so a copy of each class of the folder's top level is put
 * into package REPL (its name and every reference to the folder's classes rewritten in the
 * class file's constant pool, nothing else touched, its source file and lines kept), where a
 * snippet sees it by its plain name. A frame of such a class still names Dog.java and its line.
 */
final class FolderClasses {
    static final String PACKAGE = "REPL";
    private static final Pattern DESCRIPTOR_NAME = Pattern.compile("L([\\p{L}\\p{N}_$]+)([;<])");

    private FolderClasses() {}

    /** A new temporary folder holding the copies (under REPL/); the caller deletes it. */
    static Path copy(Path folder) throws IOException {
        Set<String> names = new HashSet<>();
        List<Path> files = new ArrayList<>();
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(folder, "*.class")) {
            for (Path file : entries) {
                if (!Files.isRegularFile(file))
                    continue;
                String name = file.getFileName().toString();
                names.add(name.substring(0, name.length() - ".class".length()));
                files.add(file);
            }
        }
        Path copies = Files.createTempDirectory("tovin-shell-classes");
        Path into = Files.createDirectory(copies.resolve(PACKAGE));
        for (Path file : files) {
            try {
                byte[] moved = rewrite(Files.readAllBytes(file), names);
                Files.write(into.resolve(file.getFileName()), moved);
            } catch (IOException | RuntimeException e) {
                // A class file that is not one (half written, another format) is left out.
            }
        }
        return copies;
    }

    static void delete(Path copies) {
        if (copies == null)
            return;
        try (Stream<Path> all = Files.walk(copies)) {
            all.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        } catch (IOException e) {
            // A copy left in the temporary folder is small, and the system clears it.
        }
    }

    /**
     * The class file with the folder's class names moved into REPL: each class entry gets a
     * new name entry, each string constant keeps its text in a new entry of its own, and then
     * the descriptors and signatures that name a folder class ("LDog;") are rewritten in place.
     */
    static byte[] rewrite(byte[] classFile, Set<String> names) throws IOException {
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(classFile));
        if (in.readInt() != 0xCAFEBABE)
            throw new IOException("not a class file");
        int minor = in.readUnsignedShort();
        int major = in.readUnsignedShort();
        int count = in.readUnsignedShort();
        Object[] pool = new Object[count];
        int[] tags = new int[count];
        List<String> added = new ArrayList<>();
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            tags[i] = tag;
            switch (tag) {
                case 1: pool[i] = in.readUTF(); break;
                case 3: case 4: pool[i] = in.readNBytes(4); break;
                case 5: case 6: pool[i] = in.readNBytes(8); i++; break;
                case 7: case 8: case 16: case 19: case 20: pool[i] = new int[] {in.readUnsignedShort()}; break;
                case 15: pool[i] = in.readNBytes(3); break;
                case 9: case 10: case 11: case 12: case 17: case 18: pool[i] = in.readNBytes(4); break;
                default: throw new IOException("unknown constant " + tag);
            }
        }
        byte[] rest = in.readAllBytes();
        for (int i = 1; i < count; i++) {
            if (tags[i] == 7 || tags[i] == 8) {
                int[] index = (int[]) pool[i];
                String text = (String) pool[index[0]];
                String now = tags[i] == 7 ? className(text, names) : text;
                added.add(now);
                index[0] = count + added.size() - 1;
            }
        }
        for (int i = 1; i < count; i++) {
            if (tags[i] == 1)
                pool[i] = descriptors((String) pool[i], names);
        }
        ByteArrayOutputStream bytes = new ByteArrayOutputStream(classFile.length + 64);
        DataOutputStream out = new DataOutputStream(bytes);
        out.writeInt(0xCAFEBABE);
        out.writeShort(minor);
        out.writeShort(major);
        out.writeShort(count + added.size());
        for (int i = 1; i < count; i++) {
            out.writeByte(tags[i]);
            if (tags[i] == 1)
                out.writeUTF((String) pool[i]);
            else if (pool[i] instanceof int[])
                out.writeShort(((int[]) pool[i])[0]);
            else
                out.write((byte[]) pool[i]);
            if (tags[i] == 5 || tags[i] == 6)
                i++;
        }
        for (String text : added) {
            out.writeByte(1);
            out.writeUTF(text);
        }
        out.write(rest);
        return bytes.toByteArray();
    }

    /** A class entry's name: a folder class, or an array of one, in REPL. */
    private static String className(String name, Set<String> names) {
        if (name.startsWith("["))
            return descriptors(name, names);
        return names.contains(name) ? PACKAGE + "/" + name : name;
    }

    private static String descriptors(String text, Set<String> names) {
        if (text.indexOf('L') < 0 || (text.indexOf(';') < 0 && text.indexOf('<') < 0))
            return text;
        Matcher found = DESCRIPTOR_NAME.matcher(text);
        StringBuilder out = new StringBuilder();
        while (found.find()) {
            String name = found.group(1);
            String replaced = names.contains(name) ? "L" + PACKAGE + "/" + name + found.group(2) : found.group();
            found.appendReplacement(out, Matcher.quoteReplacement(replaced));
        }
        found.appendTail(out);
        return out.toString();
    }
}
