// The text a large file goes into the editor from gives its memory back as it is used up.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "page_releasing_text.h"

namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// Whether the page at address is mapped: msync fails with ENOMEM on memory that is not.
bool mapped(const char* address) {
    auto* page = const_cast<char*>(address - reinterpret_cast<std::uintptr_t>(address) % kPage);
    return ::msync(page, kPage, MS_ASYNC) == 0 || errno != ENOMEM;
}

TEST(PageReleasingText, thePagesTheFrontHasPassedAreGivenBackAndTheRestStays) {
    std::string text(64 * kPage + 100, 'x');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    PageReleasingText rest(text);
    const char* start = rest.rest().data();
    EXPECT_EQ(rest.rest(), text);
    EXPECT_EQ(rest.heldBytes(), 65 * kPage);

    rest.useUp(10 * kPage + 5);
    EXPECT_EQ(rest.rest(), std::string_view(text).substr(10 * kPage + 5));
    EXPECT_FALSE(mapped(start));
    EXPECT_FALSE(mapped(start + 9 * kPage));
    EXPECT_TRUE(mapped(start + 10 * kPage)) << "the page the front is in stays";
    EXPECT_EQ(rest.heldBytes(), 55 * kPage);

    rest.useUp(kPage - 5);  // just onto the next page: one more goes
    EXPECT_FALSE(mapped(start + 10 * kPage));
    EXPECT_EQ(rest.heldBytes(), 54 * kPage);

    rest.useUp(text.size());  // past the end: all of it, and every page goes
    EXPECT_TRUE(rest.rest().empty());
    EXPECT_EQ(rest.heldBytes(), 0U);
    EXPECT_FALSE(mapped(start + 64 * kPage));
}

TEST(PageReleasingText, anEmptyTextHoldsNothing) {
    PageReleasingText rest("");
    EXPECT_TRUE(rest.rest().empty());
    EXPECT_EQ(rest.heldBytes(), 0U);
    rest.useUp(3);
    EXPECT_TRUE(rest.rest().empty());
}

}  // namespace
