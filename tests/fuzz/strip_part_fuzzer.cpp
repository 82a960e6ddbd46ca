// SPDX-License-Identifier: MIT
// Fuzzes the strip's choice of part: whatever the caption, the part shows the beginning
// of the whole caption's line in the same order, at the same levels, underlined alike.
// The first byte picks the budget, the second how often the caption is turned and which
// way; every further byte picks a piece of the caption.
#include "../striporder.h"
#include "marquee.h"
#include "striptext.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One of each kind of character the bidirectional rules tell apart, and the strip's own
// conventions.
constexpr std::array<const char *, 41> pieces = {
    "a",      "Z",          " ",      "\t",     "&",      "&&",         "1",
    "\u0663", "\u06f4",     ",",      ".",      "%",      "$",          "(",
    ")",      "[",          "]",      "\u3008", "\u3009", "\u05d0",     "\u05d1",
    "\u0645", "\u0631",     "\u064e", "\u0301", "\u05b8", "\u200e",     "\u200f",
    "\u061c", "\U0001F600", "\r\n",   "\u00a0", "-",      "/",          "+",
    "#",      "\u202b",     "\u2067", "\u2069", "\u202c", "\U0001E900",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t budget = 4 + std::size_t(data[0]) * 2;
    const int turns = data[1] & 0x3F;
    const std::int32_t direction = data[1] >> 7;
    std::string caption;
    for (std::size_t i = 2; i < size; ++i)
        caption += pieces[data[i] % pieces.size()];
    StripText strip;
    for (int turn = 0; turn <= turns; ++turn) {
        const std::string mismatch = partOrderMismatch(strip, caption, budget);
        if (!mismatch.empty()) {
            std::fprintf(stderr, "violated: %s (budget %zu, turn %d)\n", mismatch.c_str(), budget,
                         turn);
            std::abort();
        }
        const std::string next = MarqueeStep(caption, direction);
        strip.captionChanging(caption, next);
        caption = next;
    }
    return 0;
}
