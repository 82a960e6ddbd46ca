// SPDX-License-Identifier: MIT
#include "cutpairs.h"

#include "codepoints.h"
#include "scriptitems.h"

#include <unicode/utf16.h>

#include <algorithm>

namespace striptext {

namespace {

// Which way a character is laid, where it says so itself; digits after right-to-left
// text stand at a level of their own, above it.
enum class Side { Neither, LeftToRight, RightToLeft, Number };

Side sideOf(char32_t c, bool afterRightToLeft)
{
    switch (directionOf(c)) {
    case U_LEFT_TO_RIGHT:
        return Side::LeftToRight;
    case U_EUROPEAN_NUMBER:
        return afterRightToLeft ? Side::Number : Side::LeftToRight;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        return Side::RightToLeft;
    case U_ARABIC_NUMBER:
        return Side::Number;
    default:
        return Side::Neither;
    }
}

// Whether the last strong character before byte `at` runs right to left; left to right
// where there is none within reach, as at the line's start.
bool rightToLeftBefore(std::string_view caption, std::size_t at)
{
    for (int steps = 0; at > 0 && steps < longestScriptlessStretch; ++steps) {
        at = previousStart(caption, at);
        const UCharDirection d = directionAt(caption, at);
        if (isStrong(d))
            return isRightToLeftLetter(d);
    }
    return false;
}

// Follows one item character by character, as QUnicodeTools::initScripts gives it its
// script: the first character with a script of its own sets it, unless the text before
// the item set it; a later one of another script that is no mark ends it. So does a
// character laid another way.
class Item
{
public:
    explicit Item(UScriptCode before = USCRIPT_COMMON, bool afterRightToLeft = false)
        : m_script(before)
        , m_afterRightToLeft(afterRightToLeft)
    { }

    // Whether `c` still belongs to the item; the item is left as it was where it does not.
    bool takes(char32_t c)
    {
        if (c == '\t')
            return false;
        const Side side = sideOf(c, m_afterRightToLeft);
        if (side != Side::Neither && m_side != Side::Neither && side != m_side)
            return false;
        const auto u = static_cast<UChar32>(c);
        const UScriptCode own = scriptOf(u);
        UScriptCode script = m_script;
        if (!takesScriptOfItem(own) && own != m_script) {
            if (!takesScriptOfItem(m_script) && !isMark(u))
                return false;
            if (takesScriptOfItem(m_script))
                script = own;
        }
        m_script = script;
        if (side != Side::Neither)
            m_side = side;
        if (const UCharDirection d = directionOf(c); isStrong(d))
            m_afterRightToLeft = isRightToLeftLetter(d);
        return true;
    }

    UScriptCode script() const { return m_script; }
    bool afterRightToLeft() const { return m_afterRightToLeft; }

private:
    UScriptCode m_script;
    bool m_afterRightToLeft;
    Side m_side = Side::Neither;
};

// The characters cut in two in an item that starts at byte `from` and goes on to the end,
// or, with `item`, as far as it takes the characters; where it ends.
std::size_t cutsFrom(std::string_view caption, std::size_t from, Item *item,
                     std::vector<char32_t> &cut)
{
    ShownReader reader(caption, from);
    std::size_t units = 0;
    for (;;) {
        const std::size_t at = reader.at();
        ShownReader::Shown shown{};
        if (!reader.next(shown))
            return caption.size();
        const char32_t c = shown.value;
        if (item && !item->takes(c))
            return at;
        const auto length = static_cast<std::size_t>(U16_LENGTH(c));
        if (length == 2 && (units + 1) % longestItem == 0)
            cut.push_back(c);
        units += length;
    }
}

// The item that starts with the character at byte `at`, after `item`, which would not
// take it: a tab is an item of its own, and the item after it goes on in that
// script; another item starts in that script unless the character sets its own.
std::size_t nextItem(std::string_view caption, std::size_t at, Item &item)
{
    ShownReader reader(caption, at);
    ShownReader::Shown shown{};
    reader.next(shown);
    const char32_t c = shown.value;
    const bool afterRightToLeft = item.afterRightToLeft();
    item = Item(item.script(), afterRightToLeft);
    if (c == '\t')
        return reader.at();
    if (Item probe = item; !probe.takes(c))
        item = Item(USCRIPT_COMMON, afterRightToLeft);
    return at;
}

// Where the last item starts, in bytes. Looking back from the end for a place where an
// item surely starts (after a tab, at a letter of another script than the last one's,
// where the direction changes), then following the items from there.
std::size_t lastItemStart(std::string_view caption)
{
    std::size_t from = 0;
    UScriptCode last = USCRIPT_COMMON;
    Side side = Side::Neither;
    for (std::size_t at = caption.size(); at > 0;) {
        const std::size_t start = previousStart(caption, at);
        const char32_t c = decodeAt(caption, start).value;
        const auto u = static_cast<UChar32>(c);
        const UScriptCode own = scriptOf(u);
        // Digits, whose level depends on the text before them, are left to the items
        // followed forward.
        const UCharDirection d = directionOf(c);
        const Side itsSide = !isStrong(d) ? Side::Neither
                : isRightToLeftLetter(d)  ? Side::RightToLeft
                                          : Side::LeftToRight;
        // A tab and a change of direction end an item after them, a letter of another
        // script starts one at itself; the items from there are followed forward.
        if (c == '\t' || (itsSide != Side::Neither && side != Side::Neither && itsSide != side)) {
            from = at;
            break;
        }
        if (!takesScriptOfItem(own) && !isMark(u) && !takesScriptOfItem(last) && own != last) {
            from = start;
            break;
        }
        if (itsSide != Side::Neither)
            side = itsSide;
        if (!takesScriptOfItem(own) && !isMark(u))
            last = own;
        at = start;
    }
    // Characters common to all scripts go on in the script of the text before them, across
    // a tab or a change of direction too.
    UScriptCode before = USCRIPT_COMMON;
    if (from > 0 && !scriptBefore(caption, from, longestScriptlessStretch, before))
        before = USCRIPT_COMMON;

    std::size_t itemStart = from;
    Item item(before, rightToLeftBefore(caption, from));
    ShownReader reader(caption, from);
    for (ShownReader::Shown shown{};;) {
        const std::size_t at = reader.at();
        if (!reader.next(shown))
            break;
        const char32_t c = shown.value;
        if (item.takes(c))
            continue;
        itemStart = nextItem(caption, at, item);
        if (c != '\t')
            item.takes(c);
    }
    return itemStart;
}

} // namespace

std::vector<char32_t> pairsCutAtEnds(std::string_view caption)
{
    std::vector<char32_t> cut;
    Item item;
    const std::size_t firstEnd = cutsFrom(caption, 0, &item, cut);
    if (firstEnd == caption.size())
        return cut;
    const std::size_t secondEnd = cutsFrom(caption, nextItem(caption, firstEnd, item), &item, cut);
    if (secondEnd == caption.size())
        return cut;
    if (const std::size_t last = lastItemStart(caption); last >= secondEnd)
        cutsFrom(caption, last, nullptr, cut);
    return cut;
}

std::pair<char32_t, char32_t> pairsMarkedAtEnds(std::string_view caption)
{
    const auto pair = [](const ShownReader::Shown &c) {
        return c.marked && c.value > 0xFFFF ? c.value : U'\0';
    };
    ShownReader::Shown first{};
    if (caption.empty() || !ShownReader(caption, 0).next(first))
        return {};
    ShownReader::Shown last{};
    ShownReader(caption, previousStart(caption, caption.size())).next(last);
    return { pair(first), pair(last) };
}

} // namespace striptext
