#include "reader_bus.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

TEST(ReaderBus, anyOtherConnectionThanOursAndTheRegistrysMayBeAReader) {
    struct Case {
        std::string_view name;
        std::string_view registryOwner;
        bool mayRead;
    } cases[] = {
        {":1.7", ":1.2", true},
        {":1.4", ":1.2", false},  // Tovin itself
        {":1.2", ":1.2", false},  // the registry
        {":1.2", "", true},       // before the registry has shown, its connection is unknown
        {"org.a11y.atspi.Registry", ":1.2", false},
        {"org.freedesktop.DBus", ":1.2", false},
        {":", ":1.2", false},
        {"", ":1.2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayBeAReader(c.name, ":1.4", c.registryOwner), c.mayRead) << c.name;
}

}  // namespace
}  // namespace tovin
