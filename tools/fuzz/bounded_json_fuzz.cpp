// libFuzzer target of the bounded JSON reader (built by scripts/fuzz.sh, apart from the program).
//
// The first input byte picks the depth limit (1 to 70) and the second the size limit (the
// reader's own, or up to 1,016 bytes); the rest is the text. Beside "no crash, no sanitizer
// report", every run checks what the reader promises:
//  - an accepted text is within both limits, holds no NUL byte, and its value is no deeper than
//    the depth limit (counted without recursion);
//  - the value written out and read again gives the same text (no part of the input was skipped);
//  - a refused text within the limits (no NUL, not too long, not too deep) is not JSON either.

#include "utils/bounded_json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "bounded_json_fuzz: %s\n", what);
    std::abort();
}

// Deepest nesting of arrays and objects in the value, without recursion.
int depthOf(const Json& root)
{
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured())
            continue;
        const int inner = depth + 1;
        if (inner > deepest)
            deepest = inner;
        for (const Json& child : *value)
            pending.emplace_back(&child, inner);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 2)
        return 0;
    const int maxDepth = 1 + bytes[0] % 70;
    const std::size_t maxBytes = (bytes[1] & 0x80) ? std::size_t(bytes[1] & 0x7f) * 8 : bounded_json::kMaxBytes;
    const char* text = reinterpret_cast<const char*>(bytes + 2);
    const std::size_t length = size - 2;

    const std::optional<Json> decoded = bounded_json::parse(text, length, maxDepth, maxBytes);
    const bool hasNul = length > 0 && std::memchr(text, '\0', length) != nullptr;
    const int counted = bounded_json::nestingDepth(text, length, maxDepth);
    if (decoded) {
        if (length == 0 || length > maxBytes)
            fail("accepted a text outside the size limit");
        if (hasNul)
            fail("accepted a text holding a NUL byte");
        if (depthOf(*decoded) > maxDepth)
            fail("accepted a value deeper than the depth limit");
        if (counted > maxDepth)
            fail("accepted a text whose counted depth passes the limit");
        // Written out and read again, the value gives the same text: nothing was skipped or lost.
        const std::string once = decoded->dump();
        const std::optional<Json> again = bounded_json::parse(once.data(), once.size(), maxDepth);
        if (!again)
            fail("the written-out value is refused");
        if (again->dump() != once)
            fail("the written-out value reads back differently");
        return 0;
    }
    if (length == 0 || length > maxBytes || hasNul || counted > maxDepth)
        return 0;
    // Within every limit and still refused: the text must not be JSON.
    if (Json::accept(text, text + length))
        fail("refused a JSON text within the limits");
    return 0;
}
