// Fuzz target for the re-indenter: any input must end normally or with a literal beyond the
// limit, and the output must hold the input's text apart from layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content_check.hpp"
#include "reindent.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the options, so widths and tabs are explored too.
    strell::Options options;
    options.indent_width = 1 + data[0] % 8;
    options.use_tabs = (data[0] & 0x80) != 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string output;
    std::string console;
    strell::MemorySource source(input);
    strell::StringSink sink(output);
    strell::StringSink messages(console);
    const strell::ReindentResult result = strell::reindent(source, sink, messages, options);
    if (result.read_failed || result.write_failed) {
        std::abort();
    }
    switch (result.end) {
        case strell::EngineEnd::end_mark:
            if (!strell::testing::same_content(input, output) || !console.empty()) {
                std::abort();
            }
            break;
        case strell::EngineEnd::literal_too_long:
            if (!strell::testing::content_prefix(input, output) ||
                console.find("String exceeding MAXLEN=256\n") == std::string::npos) {
                std::abort();
            }
            break;
        case strell::EngineEnd::output_failed:
            std::abort();
    }
    return 0;
}
