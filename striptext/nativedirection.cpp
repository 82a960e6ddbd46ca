// SPDX-License-Identifier: MIT
#include "nativedirection.h"

#include "codepoints.h"
#include "scriptitems.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace striptext {

namespace {

bool isLetter(UChar32 c)
{
    return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0;
}

// What makes HarfBuzz shape a run without letters left to right.
bool turnsLeftToRight(UChar32 c)
{
    return u_charType(c) == U_DECIMAL_DIGIT_NUMBER || (c >= 0x1F1E6 && c <= 0x1F1FF);
}

} // namespace

std::size_t nativeDirectionDecidedBy(std::string_view caption, std::size_t cut,
                                     std::u16string_view line, std::size_t shown)
{
    // Every right-to-left script lies at U+0590 or beyond.
    if (shown == 0 || line[shown - 1] == u'\t'
        || std::none_of(line.begin(), line.end(), [](char16_t unit) { return unit >= 0x0590; }))
        return cut;
    const std::vector<UScriptCode> drawn = drawnScripts(line, USCRIPT_COMMON);
    const UScriptCode script = drawn[shown - 1];
    if (!uscript_isRightToLeft(script))
        return cut;
    // The last item, and the run of it that HarfBuzz shapes at once: items are cut every
    // `longestItem` units.
    std::size_t start = shown - 1;
    while (start > 0 && drawn[start - 1] == script && line[start - 1] != u'\t')
        --start;
    start += (shown - 1 - start) / longestItem * longestItem;
    const std::size_t runEnd = start + longestItem;
    bool leftToRight = false;
    for (std::size_t i = start; i < shown;) {
        UChar32 c = 0;
        U16_NEXT(line.data(), i, shown, c);
        if (isLetter(c))
            return cut;
        leftToRight = leftToRight || turnsLeftToRight(c);
    }
    // The whole caption's item goes on after the cut, up to a tab or a character of another
    // script; a letter there decides it, and so does a digit where the line has none yet.
    bool marking = false;
    for (std::size_t at = cut; at > 0 && caption[at - 1] == '&'; --at)
        marking = !marking;
    std::optional<std::size_t> firstDigit;
    std::size_t units = shown;
    for (std::size_t at = cut; at < caption.size() && units < runEnd;) {
        const CodePoint c = decodeAt(caption, at);
        at += c.length;
        if (!marking && c.value == '&') {
            marking = true;
            continue;
        }
        marking = false;
        const auto u = static_cast<UChar32>(c.value);
        const UScriptCode own = scriptOf(u);
        if (u == '\t' || (own != script && !takesScriptOfItem(own) && !isMark(u)))
            break;
        units += U16_LENGTH(u);
        if (isLetter(u))
            return at;
        if (!leftToRight && !firstDigit && turnsLeftToRight(u))
            firstDigit = at;
    }
    return firstDigit.value_or(cut);
}

} // namespace striptext
