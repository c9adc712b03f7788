package tovin.debugger;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;

/**
 * Whether a TCP connection to the helper comes from a process in the tree under a given pid,
 * read from Linux's /proc: the connecting socket is found in /proc/net/tcp (or tcp6) by its
 * ports, which gives its inode, and a process of the tree must hold "socket:[inode]" among
 * its open files. Anything that cannot be read counts as "not from the tree".
 */
final class ProcessTree {
    /** The hex forms of 127.0.0.1 in /proc/net/tcp and, mapped into IPv6, in tcp6. */
    private static final String LOOPBACK_V4 = "0100007F";
    private static final String LOOPBACK_MAPPED = "0000000000000000FFFF00000100007F";

    private ProcessTree() {}

    /**
     * True when the socket whose local port is peerPort and which is connected to our
     * 127.0.0.1:ourPort is held by root or a process below it.
     */
    static boolean connectionComesFrom(long root, int peerPort, int ourPort) {
        long inode = socketInode(peerPort, ourPort);
        if (inode <= 0) {
            return false;
        }
        String wanted = "socket:[" + inode + "]";
        // Usually the program is the process Tovin named; reading the whole tree is the rest.
        if (holdsFile(root, wanted)) {
            return true;
        }
        for (long pid : processesUnder(root)) {
            if (holdsFile(pid, wanted)) {
                return true;
            }
        }
        return false;
    }

    /** Reads what a check reads, so that the first real check finds its code loaded. */
    static void warmUp() {
        long self = ProcessHandle.current().pid();
        socketInode(0, 0);
        processesUnder(self);
        holdsFile(self, "");
    }

    /** The inode of the peer's socket, or 0 when no table lists it. */
    static long socketInode(int peerPort, int ourPort) {
        for (String table : new String[] {"/proc/net/tcp", "/proc/net/tcp6"}) {
            List<String> lines;
            try {
                lines = Files.readAllLines(Paths.get(table), StandardCharsets.US_ASCII);
            } catch (IOException e) {
                continue;
            }
            for (String line : lines) {
                long inode = inodeOfRow(line.trim().split("\\s+"), peerPort, ourPort);
                if (inode > 0) {
                    return inode;
                }
            }
        }
        return 0;
    }

    /** A row is "sl local remote st tx:rx tr:when retrnsmt uid timeout inode ...". */
    private static long inodeOfRow(String[] row, int peerPort, int ourPort) {
        if (row.length < 10 || !row[0].endsWith(":")) {
            return 0;
        }
        String local = row[1].toUpperCase(Locale.ROOT);
        String remote = row[2].toUpperCase(Locale.ROOT);
        if (!isLoopback(local, peerPort) || !isLoopback(remote, ourPort)) {
            return 0;
        }
        try {
            return Long.parseLong(row[9]);
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    private static boolean isLoopback(String address, int port) {
        int colon = address.indexOf(':');
        if (colon < 0) {
            return false;
        }
        String host = address.substring(0, colon);
        String portHex = address.substring(colon + 1);
        boolean loopback = host.equals(LOOPBACK_V4) || host.equals(LOOPBACK_MAPPED);
        try {
            return loopback && Integer.parseInt(portHex, 16) == port;
        } catch (NumberFormatException e) {
            return false;
        }
    }

    /** root and every process whose chain of parents leads to it. */
    static Set<Long> processesUnder(long root) {
        Map<Long, Long> parents = new HashMap<>();
        try (DirectoryStream<Path> proc = Files.newDirectoryStream(Paths.get("/proc"), "[0-9]*")) {
            for (Path folder : proc) {
                long parent = parentOf(folder);
                if (parent >= 0) {
                    parents.put(Long.parseLong(folder.getFileName().toString()), parent);
                }
            }
        } catch (IOException | NumberFormatException e) {
            return Set.of();
        }
        Set<Long> tree = new HashSet<>();
        for (long pid : parents.keySet()) {
            // A chain is never longer than the table; the bound also stops a loop of a reused pid.
            long step = pid;
            for (int hops = 0; hops <= parents.size() && step > 0; hops++) {
                if (step == root) {
                    tree.add(pid);
                    break;
                }
                step = parents.getOrDefault(step, 0L);
            }
        }
        return tree;
    }

    /** The parent pid from /proc/PID/stat, or -1; the name may hold spaces and parentheses. */
    private static long parentOf(Path folder) {
        try {
            String stat = new String(Files.readAllBytes(folder.resolve("stat")),
                                     StandardCharsets.UTF_8);
            String[] after = stat.substring(stat.lastIndexOf(')') + 2).split(" ");
            return Long.parseLong(after[1]);
        } catch (IOException | RuntimeException e) {
            return -1;
        }
    }

    private static boolean holdsFile(long pid, String target) {
        try (DirectoryStream<Path> fds = Files.newDirectoryStream(Paths.get("/proc", pid + "", "fd"))) {
            for (Path fd : fds) {
                try {
                    if (Files.readSymbolicLink(fd).toString().equals(target)) {
                        return true;
                    }
                } catch (IOException e) {
                    // The file was closed meanwhile; look at the next.
                }
            }
        } catch (IOException e) {
            // Another user's process, or one that has ended.
        }
        return false;
    }
}
