/*
 * Checks how KnownDiskCopy reports what happened to a file between remember and changeOf. Each row
 * writes the same ten bytes with the same modification time, remembers them, applies one change
 * and compares the answer, so no row depends on what an earlier one left behind.
 */
#include "disk_copy.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "text_files.h"
#include "temp_folder.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;

/// Sets path's modification time to seconds after the epoch.
void setModified(const std::string& path, long seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(KnownDiskCopy, seesEveryKindOfChangeByAnotherProgram) {
    const tovin::testing::TempFolder temp("tovin-disk-copy");
    const fs::path dir = temp.path();
    const std::string file = (dir / "Hello.java").string();
    const std::string other = (dir / "Other.java").string();
    struct Case {
        const char* what;
        std::function<void()> change;
        DiskChange seen;
    } cases[] = {
        {"nothing", [] {}, DiskChange::Unchanged},
        {"same size, new time",
         [&] {
             writeFileBytes(file, "class B {}");
             setModified(file, 1000000);
         },
         DiskChange::Changed},
        {"new length", [&] { writeFileBytes(file, "class A { int x; }"); }, DiskChange::Changed},
        {"replaced by a rename, same time",
         [&] {
             // The newcomer matches the remembered file in length (ten bytes) and in time, so
             // comparing size and modification time alone would miss the swap.
             writeFileBytes(other, "class C {}");
             setModified(other, 500000);
             fs::rename(other, file);
         },
         DiskChange::Changed},
        {"deleted", [&] { fs::remove(file); }, DiskChange::Gone},
    };
    for (const auto& c : cases) {
        writeFileBytes(file, "class A {}");
        setModified(file, 500000);
        KnownDiskCopy known;
        known.remember(file);
        c.change();
        EXPECT_EQ(known.changeOf(file), c.seen) << c.what;
        // No row leaves a file named other on disk here, yet the answer is Unchanged and not Gone:
        // a name that was not remembered has nothing to differ from.
        EXPECT_EQ(known.changeOf(other), DiskChange::Unchanged) << "another name: " << c.what;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tovin
