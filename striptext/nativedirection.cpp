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
    return (U_MASK(unicodeTables().category(static_cast<char32_t>(c))) & U_GC_L_MASK) != 0;
}

// What makes HarfBuzz shape a run without letters left to right.
bool turnsLeftToRight(UChar32 c)
{
    return unicodeTables().category(static_cast<char32_t>(c)) == U_DECIMAL_DIGIT_NUMBER
            || (c >= 0x1F1E6 && c <= 0x1F1FF);
}

// The script of the item the line's `shown`th unit is in, found looking back: that of the
// last character before it with a script of its own that is no mark, which starts an item
// of its script; failing one, that of the first character of the line, the kept setter
// included, with a script of its own, which sets it for the line's start.
UScriptCode lastItemScript(std::u16string_view line, std::size_t shown)
{
    for (std::size_t i = shown; i > 0;) {
        UChar32 c = 0;
        U16_PREV(line.data(), 0, i, c);
        const UScriptCode own = scriptOf(c);
        if (!takesScriptOfItem(own) && !isMark(c))
            return own;
    }
    for (std::size_t i = 0; i < line.size();) {
        UChar32 c = 0;
        U16_NEXT(line.data(), i, line.size(), c);
        if (const UScriptCode own = scriptOf(c); !takesScriptOfItem(own))
            return own;
    }
    return USCRIPT_COMMON;
}

} // namespace

DirectionDecided nativeDirectionDecidedBy(std::string_view caption, std::size_t cut,
                                          std::u16string_view line, std::size_t shown,
                                          const std::vector<std::size_t> &underlined,
                                          std::size_t setter)
{
    if (shown == 0 || line[shown - 1] == u'\t'
        || !uscript_isRightToLeft(lastItemScript(line, shown)))
        return { cut };
    const std::vector<UScriptCode> drawn = drawnScripts(line, USCRIPT_COMMON);
    const UScriptCode script = drawn[shown - 1];
    if (!uscript_isRightToLeft(script))
        return { cut };
    // The last item, and the run of it that HarfBuzz shapes at once: items are cut every
    // `longestItem` units.
    std::size_t start = shown - 1;
    while (start > 0 && drawn[start - 1] == script && line[start - 1] != u'\t')
        --start;
    start += (shown - 1 - start) / longestItem * longestItem;
    const std::size_t runEnd = start + longestItem;
    // An underlined character is a run of its own (QTextEngine::addRequiredBoundaries).
    for (const std::size_t at : underlined) {
        if (at == shown - 1)
            return { cut };
        if (at < shown - 1)
            start = std::max(start, at + 1);
    }
    bool leftToRight = false;
    for (std::size_t i = start; i < shown;) {
        UChar32 c = 0;
        U16_NEXT(line.data(), i, shown, c);
        if (isLetter(c))
            return { cut };
        leftToRight = leftToRight || turnsLeftToRight(c);
    }
    // The whole caption's item goes on after the cut, up to a tab or a character of another
    // script; a letter there decides it, and so does a digit where the line has none yet.
    // Where the run ends before the letter that sets the item's script, the line keeps that
    // letter in an item of its own.
    std::optional<std::size_t> firstDigit;
    std::size_t units = shown;
    bool setterInRun = false;
    ShownReader reader(caption, cut);
    for (ShownReader::Shown c{}; units < runEnd && reader.next(c);) {
        const auto u = static_cast<UChar32>(c.value);
        const UScriptCode own = scriptOf(u);
        if (u == '\t' || c.marked || (own != script && !takesScriptOfItem(own) && !isMark(u)))
            break;
        units += U16_LENGTH(u);
        setterInRun = setterInRun || c.at == setter;
        if (isLetter(u))
            return { reader.at() };
        if (!leftToRight && !firstDigit && turnsLeftToRight(u))
            firstDigit = reader.at();
    }
    return { firstDigit.value_or(cut), !setterInRun };
}

} // namespace striptext
