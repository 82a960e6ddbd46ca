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
    bool letter = false;
    // The character before the cut, and whether it continues a cluster: the run starts one.
    char32_t last = 0;
    bool lastContinues = false;
    for (std::size_t i = start; i < shown;) {
        UChar32 c = 0;
        U16_NEXT(line.data(), i, shown, c);
        lastContinues = i > start + U16_LENGTH(c)
                && continuesCluster(static_cast<char32_t>(c), last, lastContinues);
        last = static_cast<char32_t>(c);
        letter = letter || isLetter(c);
        leftToRight = leftToRight || turnsLeftToRight(c);
    }
    // Shaped backwards, the run draws the cluster at the line's end last character first: the
    // line ends where that cluster does. It ends where the run does, at a tab, an underlined
    // character or a character of another script, none of which continues a cluster.
    const auto clusterEnd = [&caption](std::size_t from, char32_t before, bool beforeContinues) {
        ShownReader reader(caption, from);
        for (ShownReader::Shown c{}; reader.next(c);) {
            beforeContinues = continuesCluster(c.value, before, beforeContinues);
            if (!beforeContinues || c.marked)
                return c.at;
            before = c.value;
        }
        return reader.at();
    };
    if (letter)
        return { clusterEnd(cut, last, lastContinues) };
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
            return { clusterEnd(reader.at(), c.value, false) };
        if (!leftToRight && !firstDigit && turnsLeftToRight(u))
            firstDigit = reader.at();
    }
    if (firstDigit || leftToRight)
        return { firstDigit.value_or(cut), !setterInRun };
    return { clusterEnd(cut, last, lastContinues), !setterInRun };
}

bool continuesCluster(char32_t c, char32_t before, bool beforeContinues)
{
    const auto regionalIndicator = [](char32_t u) { return u >= 0x1F1E6 && u <= 0x1F1FF; };
    return isMark(static_cast<UChar32>(c)) || c == 0x200D
            || (before == 0x200D
                && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC))
            || (c >= 0x1F3FB && c <= 0x1F3FF)
            || (regionalIndicator(c) && regionalIndicator(before) && !beforeContinues)
            || (c >= 0xFF9E && c <= 0xFF9F) || (c >= 0xE0020 && c <= 0xE007F);
}

namespace {

// Whether the whole caption's drawing starts an item at unit `i` of a line: where the level
// or the script changes, around tabs and underlined characters (QTextEngine::itemize and
// addRequiredBoundaries), and where an item reaches the longest length.
bool startsItem(const StripText::Line &line, std::size_t i)
{
    return line.levels[i] != line.levels[i - 1] || line.scripts[i] != line.scripts[i - 1]
            || line.text[i] == u'\t' || line.text[i - 1] == u'\t' || line.splits[i]
            || line.marked[i] || line.marked[i - 1];
}

} // namespace

std::optional<std::vector<std::size_t>>
unitsShapedAlike(const StripText::Line &line, const std::vector<bool> &keep, bool complete)
{
    const std::u16string &text = line.text;
    const std::size_t size = text.size();
    std::vector<bool> kept = keep;
    std::vector<std::size_t> added;
    const auto add = [&](std::size_t at) {
        const std::size_t units = U16_IS_LEAD(text[at]) && at + 1 < size ? 2 : 1;
        for (std::size_t i = at; i < at + units; ++i) {
            if (!kept[i])
                added.push_back(i);
            kept[i] = true;
        }
    };
    for (std::size_t start = 0, end = 0; start < size; start = end) {
        end = start + 1;
        while (end < size && !startsItem(line, end))
            ++end;
        if (line.levels[start] % 2 != 0 || !uscript_isRightToLeft(line.scripts[start])
            || std::none_of(kept.begin() + static_cast<std::ptrdiff_t>(start),
                            kept.begin() + static_cast<std::ptrdiff_t>(end),
                            [](bool k) { return k; }))
            continue;
        // What decides the direction, in the line's run and in the part's, and where each
        // character of the line's run stands in its cluster.
        std::optional<std::size_t> letter;
        std::optional<std::size_t> digit;
        bool partLetter = false;
        bool partDigit = false;
        std::vector<bool> continues(end - start, false);
        char32_t before = 0;
        bool beforeContinues = false;
        for (std::size_t i = start; i < end;) {
            const std::size_t at = i;
            UChar32 c = 0;
            U16_NEXT(text.data(), i, end, c);
            beforeContinues = at > start
                    && continuesCluster(static_cast<char32_t>(c), before, beforeContinues);
            std::fill(continues.begin() + static_cast<std::ptrdiff_t>(at - start),
                      continues.begin() + static_cast<std::ptrdiff_t>(i - start), beforeContinues);
            before = static_cast<char32_t>(c);
            if (isLetter(c) && !letter)
                letter = at;
            if (turnsLeftToRight(c) && !digit)
                digit = at;
            partLetter = partLetter || (kept[at] && isLetter(c));
            partDigit = partDigit || (kept[at] && turnsLeftToRight(c));
        }
        if (end == size && !complete && !letter)
            return std::nullopt;
        const bool backwards = letter || !digit;
        if (backwards != (partLetter || !partDigit))
            add(backwards ? *letter : *digit);
        if (!backwards)
            continue;
        for (std::size_t i = start; i + 1 < end; ++i) {
            if (!kept[i] || kept[i + 1] || !continues[i + 1 - start])
                continue;
            std::size_t j = i + 1;
            while (j < end && continues[j - start])
                add(j++);
            if (j == size && !complete)
                return std::nullopt;
        }
    }
    return added;
}

} // namespace striptext
