// The Java system's maps and sets in the Variables with JDK 17: by their contents, as the
// Memory view shows them, never by their insides; one beyond the depth opens to its entries.
#include "debug_e2e_fixture.h"

namespace {

const std::string kScores =
    "import java.util.*;\n"
    "public class Scores {\n"
    "    static class Box { Box inner; Map<Integer, Integer> map; }\n"
    "    public static void main(String[] args) {\n"
    "        HashMap<Integer, Integer> squares = new HashMap<>();\n"
    "        squares.put(0, 0);\n"
    "        squares.put(1, 10);\n"
    "        TreeSet<String> names = new TreeSet<>(List.of(\"Bo\", \"Ada\"));\n"
    "        Box box = new Box();\n"
    "        box.inner = new Box();\n"
    "        box.inner.inner = new Box();\n"
    "        box.inner.inner.map = squares;\n"
    "        System.out.println(squares.size() + names.size());\n"  // 13
    "    }\n"
    "}\n";

/// The rows under item as "name = value".
std::vector<std::string> children(const QTreeWidgetItem* item) {
    // The loop tests item before asking for its children, so a null item gives an empty list. A
    // row that is absent then fails a comparison below instead of crashing the test.
    std::vector<std::string> rows;
    for (int row = 0; item && row < item->childCount(); ++row)
        rows.push_back(item->child(row)->text(0).toStdString() + " = " +
                       item->child(row)->text(1).toStdString());
    return rows;
}

using DebugLibraryValues = DebugEndToEnd;

TEST_F(DebugLibraryValues, aHashMapRowShowsItsEntriesAndASetItsElements) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Scores", kScores));
    form->EditWin->toggleBreakpoint(13);
    std::string squares, names, deepBefore, deepAfter;
    std::vector<std::string> squareRows, nameRows, deepRows;
    const auto seen = debugWith({[&] {
        squares = row({"squares"}) ? row({"squares"})->text(1).toStdString() : "(no row)";
        names = row({"names"}) ? row({"names"})->text(1).toStdString() : "(no row)";
        squareRows = children(row({"squares"}));
        nameRows = children(row({"names"}));
        // box.inner.inner.map lies beyond the depth sent with the stop: it opens from the
        // paused program.
        for (const std::vector<QString>& path :
             {std::vector<QString>{"box"}, {"box", "inner"}, {"box", "inner", "inner"}})
            if (QTreeWidgetItem* item = row(path))
                item->setExpanded(true);
        QTreeWidgetItem* deep = row({"box", "inner", "inner", "map"});
        ASSERT_NE(deep, nullptr);
        deepBefore = deep->text(1).toStdString();
        deep->setExpanded(true);
        // The entries may arrive some time after the row is expanded, so the row is looked up
        // afresh on each try. The two puts make two children, the first named by its key, 0.
        EXPECT_TRUE(eventually([&] {
            QTreeWidgetItem* now = row({"box", "inner", "inner", "map"});
            return now && now->childCount() == 2 && now->child(0)->text(0) == "0";
        }));
        deepRows = children(row({"box", "inner", "inner", "map"}));
        deepAfter = row({"box", "inner", "inner", "map"})->text(1).toStdString();
        form->debugger().stop();
    }});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(squares, "HashMap size 2 {0: 0, 1: 10}");
    EXPECT_EQ(squareRows, (std::vector<std::string>{"0 = 0", "1 = 10"}))
        << "a HashMap opens to its entries, not table, modCount, threshold";
    EXPECT_EQ(names, "TreeSet size 2 [\"Ada\", \"Bo\"]");
    EXPECT_EQ(nameRows, (std::vector<std::string>{"[0] = \"Ada\"", "[1] = \"Bo\""}));
    // This is the same map object as squares, yet before it is opened only its type and an
    // ellipsis show. Opening it must fill in the size and entries in the row's own text too.
    EXPECT_EQ(deepBefore, "HashMap {\u2026}");
    EXPECT_EQ(deepRows, (std::vector<std::string>{"0 = 0", "1 = 10"}));
    EXPECT_EQ(deepAfter, "HashMap size 2 {0: 0, 1: 10}");
    expectSessionOver();
}

}  // namespace
