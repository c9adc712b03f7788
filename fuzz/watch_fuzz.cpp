// Fuzz target for the watches' evaluator: any text a student may type must give a value or a
// plain reason, never a crash, over a stop's memory with numbers, an array, a list, a string,
// a null and two frames. The first byte picks the frame the watch is worked out in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "memory_fixtures.h"
#include "watch_expression.h"

namespace {

using namespace tovin::debug;
using namespace tovin::debug::fixtures;

MemorySnapshot watchedStop() {
    MemorySnapshot memory;
    memory.frames = {
        frame("main", 12,
              {slot("i", "int", prim("3")), slot("big", "int", prim("2147483647")),
               slot("l", "long", prim("-9223372036854775808")), slot("d", "double", prim("NaN")),
               slot("f", "float", prim("1.0E38")), slot("c", "char", prim("'\\u00e9'")),
               slot("flag", "boolean", prim("true")), slot("a", "int[]", ref(10)),
               slot("p", "Node", ref(20)), slot("s", "java.lang.String", text("abc", 30)),
               slot("empty", "Node", null()), slot("this", "Main", ref(40)),
               slot("Main.total", "int", prim("42")), slot("lost", "int", SlotValue{})}),
        frame("run", 3, {slot("i", "int", prim("-2147483648"))})};
    HeapObject cut = intArray(10, {9, -2, 3, 4});
    cut.length = 1000;
    cut.cut = true;
    memory.objects = {cut, node(20, 3, ref(21)), node(21, 5, ref(20)),
                      HeapObject{40, "Main", HeapObject::Kind::Object, "",
                                 {slot("count", "int", prim("10"))}, 1, false}};
    return memory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const MemorySnapshot memory = watchedStop();
    const std::string_view expression(reinterpret_cast<const char*>(data + 1), size - 1);
    const WatchResult result = evaluateWatch(expression, memory, data[0] % 3);
    // A value has a type; a refusal says why.
    if (result.ok ? result.type.empty() : result.error.empty())
        std::abort();
    return 0;
}
