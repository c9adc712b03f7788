package tovin.shell;

import java.lang.ref.ReferenceQueue;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The identity of each object the Memory view has drawn, the same number for as long as the
 * object lives, as the debugger's object ids are; the objects themselves are held weakly, so
 * looking at memory never keeps an object alive.
 */
final class Identities {
    private static final class Entry extends WeakReference<Object> {
        final long id;
        final int hash;

        Entry(Object object, long id, ReferenceQueue<Object> queue) {
            super(object, queue);
            this.id = id;
            this.hash = System.identityHashCode(object);
        }
    }

    private final Map<Integer, List<Entry>> byHash = new HashMap<>();
    private final ReferenceQueue<Object> gone = new ReferenceQueue<>();
    private long next = 1;

    long of(Object object) {
        forgetCollected();
        int hash = System.identityHashCode(object);
        List<Entry> entries = byHash.computeIfAbsent(hash, h -> new ArrayList<>(1));
        for (Entry entry : entries) {
            if (entry.get() == object)
                return entry.id;
        }
        Entry entry = new Entry(object, next++, gone);
        entries.add(entry);
        return entry.id;
    }

    private void forgetCollected() {
        for (Object cleared; (cleared = gone.poll()) != null;) {
            Entry entry = (Entry) cleared;
            List<Entry> entries = byHash.get(entry.hash);
            if (entries != null) {
                entries.remove(entry);
                if (entries.isEmpty())
                    byHash.remove(entry.hash);
            }
        }
    }
}
