// SPDX-License-Identifier: MIT
// The windows of a caption that are resolved on their own: where a window can start and
// end so that every character in it gets the level the whole caption gives it, and the
// lists of run ends and brackets that follow the caption as it turns.
#include "codepoints.h"
#include "scriptitems.h"
#include "stripline.h"
#include "striptext.h"

#include <algorithm>
#include <optional>

using namespace striptext;

namespace {

// How far to look for a character that settles the order around a place before
// resolving the whole caption instead.
constexpr int longestNeutralStretch = 4096;

bool endsRightToLeftRun(UCharDirection d)
{
    return d == U_LEFT_TO_RIGHT || d == U_SEGMENT_SEPARATOR;
}

// Where the first strong character at or after `from` ends; the caption's end if there
// is none; nothing if looking for one takes too long.
std::optional<std::size_t> afterNextStrong(std::string_view caption, std::size_t from)
{
    std::size_t at = from;
    for (int steps = 0; at < caption.size(); ++steps) {
        if (steps == longestNeutralStretch)
            return std::nullopt;
        const CodePoint c = decodeAt(caption, at);
        at += c.length;
        if (isStrong(directionOf(c.value)))
            return at;
    }
    return caption.size();
}

// Where a right-to-left letter starts at or before `at` but after `floor`; nothing if
// there is none within reach.
std::optional<std::size_t> rightToLeftLetterAtOrBefore(std::string_view caption, std::size_t at,
                                                       std::size_t floor)
{
    for (int steps = 0; at > floor && steps < longestNeutralStretch; ++steps) {
        if (isRightToLeftLetter(directionAt(caption, at)))
            return at;
        at = previousStart(caption, at);
    }
    return std::nullopt;
}

} // namespace

// Once per caption: every turn of it by a character keeps the same lists.
void StripText::index(std::string_view caption)
{
    const std::size_t n = caption.size();
    if (m_runEndsKnown && m_size == n)
        return;
    m_runEnds.clear();
    m_brackets.clear();
    for (std::size_t at = 0; at < n;) {
        const CodePoint c = decodeAt(caption, at);
        if (endsRightToLeftRun(directionOf(c.value)))
            m_runEnds.push_back(at);
        const auto type = static_cast<UBidiPairedBracketType>(u_getIntPropertyValue(
                static_cast<UChar32>(c.value), UCHAR_BIDI_PAIRED_BRACKET_TYPE));
        if (type == U_BPT_OPEN) {
            m_brackets.push_back(
                    { at,
                      static_cast<char32_t>(u_getBidiPairedBracket(static_cast<UChar32>(c.value))),
                      true });
        } else if (type == U_BPT_CLOSE) {
            m_brackets.push_back({ at, c.value, false });
        }
        at += c.length;
    }
    m_longItems.clear();
    m_origin = 0;
    m_size = n;
    m_runEndsKnown = true;
}

std::size_t StripText::nextRunEnd(std::string_view caption, std::size_t from)
{
    const std::size_t n = caption.size();
    index(caption);
    if (m_runEnds.empty())
        return n;
    const std::size_t at = (from + m_origin) % n;
    const auto found = std::lower_bound(m_runEnds.cbegin(), m_runEnds.cend(), at);
    const std::size_t next = found != m_runEnds.cend() ? *found : m_runEnds.front();
    const std::size_t distance = (next + n - at) % n;
    return std::min(from + distance, n);
}

// Pairs the current caption's brackets as the bidirectional algorithm does (a stack 63
// deep, a closing bracket matched with the nearest open one it closes, and everything
// opened after that one dropped), and notes after each bracket how many pairs are open.
// False if the stack overflows, which ends the pairing for the rest of the caption.
bool StripText::pairBrackets(std::string_view caption)
{
    index(caption);
    const std::size_t n = caption.size();
    const std::size_t count = m_brackets.size();
    m_bracketAt.assign(count, 0);
    m_openPairs.assign(count, 0);
    if (count == 0)
        return true;
    const auto first = static_cast<std::size_t>(
            std::lower_bound(m_brackets.cbegin(), m_brackets.cend(), m_origin,
                             [](const Bracket &b, std::size_t at) { return b.at < at; })
            - m_brackets.cbegin());
    std::vector<int> partner(count, -1);
    struct Open
    {
        char32_t closing;
        std::size_t index;
    };
    std::vector<Open> stack;
    constexpr std::size_t deepest = 63;
    for (std::size_t i = 0; i < count; ++i) {
        const Bracket &b = m_brackets[(first + i) % count];
        m_bracketAt[i] = (b.at + n - m_origin) % n;
        if (b.opening) {
            if (stack.size() == deepest)
                return false;
            stack.push_back({ b.closing, i });
            continue;
        }
        for (std::size_t k = stack.size(); k-- > 0;) {
            if (stack[k].closing == b.closing) {
                partner[stack[k].index] = static_cast<int>(i);
                partner[i] = static_cast<int>(stack[k].index);
                stack.resize(k);
                break;
            }
        }
    }
    int open = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (partner[i] >= 0)
            open += static_cast<std::size_t>(partner[i]) > i ? 1 : -1;
        m_openPairs[i] = open;
    }
    return true;
}

// Whether no pair of brackets spans the place: the text before it and the text after it
// are paired alike on their own.
bool StripText::settledAt(std::size_t at) const
{
    const auto after = std::lower_bound(m_bracketAt.cbegin(), m_bracketAt.cend(), at);
    return after == m_bracketAt.cbegin()
            || m_openPairs[static_cast<std::size_t>(after - m_bracketAt.cbegin()) - 1] == 0;
}

// Where a window that must reach `from` can end: after a strong character, with no pair of
// brackets spanning the end.
std::optional<std::size_t> StripText::settledAfterStrong(std::string_view caption,
                                                         std::size_t from) const
{
    for (std::size_t at = from;;) {
        const auto end = afterNextStrong(caption, at);
        if (!end || settledAt(*end))
            return end;
        // Past the next bracket after which no pair is open.
        auto next = std::lower_bound(m_bracketAt.cbegin(), m_bracketAt.cend(), *end);
        while (next != m_bracketAt.cend()
               && m_openPairs[static_cast<std::size_t>(next - m_bracketAt.cbegin())] != 0)
            ++next;
        if (next == m_bracketAt.cend())
            return std::nullopt;
        at = *next + decodeAt(caption, *next).length;
    }
}

// Without direction controls, a character's level depends only on its neighbours up to
// the nearest strong character on either side, and on the brackets it is paired with. A
// window that starts at a strong character and ends after one, with no pair of brackets
// spanning either end, gives every character between them the level the whole caption
// gives it.
StripText::Part StripText::windowsPart(std::string_view caption, std::size_t budget,
                                       std::size_t cut)
{
    const std::size_t n = caption.size();
    // Past 63 open brackets QBidiAlgorithm::resolveN0 drops every pair it found, where ICU
    // keeps those it had paired.
    if (!pairBrackets(caption))
        return shown(caption);
    const auto prefixEnd = settledAfterStrong(caption, cut);
    Line line;
    if (!prefixEnd || !resolve(caption, 0, *prefixEnd, line))
        return resolvedPart(caption, budget);
    const std::size_t cutUnit = static_cast<std::size_t>(
            std::lower_bound(line.bytes.begin(), line.bytes.end(), cut) - line.bytes.begin());
    const bool crosses = cutUnit > 0
            && std::all_of(line.levels.begin() + static_cast<std::ptrdiff_t>(cutUnit - 1),
                           line.levels.end(), [](UBiDiLevel level) { return level > 0; });
    if (*prefixEnd == n || !crosses) {
        if (auto part = visualPrefixOf(line, budget, *prefixEnd == n))
            return std::move(*part);
        return resolvedPart(caption, budget);
    }

    // A right-to-left stretch crosses the cut. Its end comes first on the screen: resolve
    // that end on its own, from a right-to-left letter far enough before it.
    std::size_t stretchStart = cutUnit - 1;
    while (stretchStart > 0 && line.levels[stretchStart - 1] > 0)
        --stretchStart;
    const std::size_t runEnd = nextRunEnd(caption, *prefixEnd);
    const auto windowEnd
            = runEnd == n ? std::optional<std::size_t>(n) : settledAfterStrong(caption, runEnd);
    if (!windowEnd)
        return resolvedPart(caption, budget);
    std::size_t reach = cut;
    for (int attempt = 0; attempt < 3; ++attempt, reach *= 2) {
        const std::size_t want = runEnd > reach ? runEnd - reach : 0;
        auto start = rightToLeftLetterAtOrBefore(caption, std::max(want, *prefixEnd), *prefixEnd);
        for (int steps = 0; start && !settledAt(*start) && steps < 64; ++steps)
            start = rightToLeftLetterAtOrBefore(caption, previousStart(caption, *start),
                                                *prefixEnd);
        if (!start || !settledAt(*start))
            break;
        Line tail;
        if (!resolve(caption, *start, *windowEnd, tail))
            break;
        std::size_t stretchEnd = static_cast<std::size_t>(
                std::lower_bound(tail.bytes.begin(), tail.bytes.end(), runEnd)
                - tail.bytes.begin());
        while (stretchEnd > 0 && tail.levels[stretchEnd - 1] == 0)
            --stretchEnd;
        // A pair of brackets may close the stretch early: then it is not one stretch.
        if (std::any_of(tail.levels.begin(),
                        tail.levels.begin() + static_cast<std::ptrdiff_t>(stretchEnd),
                        [](UBiDiLevel level) { return level == 0; }))
            break;
        if (stretchEnd < cutUnit)
            continue;
        // The whole caption's drawing may cut a long stretch into items of at most
        // `longestItem` units, counted from where the tail's item starts.
        if (tail.bytes[stretchEnd - 1] - line.bytes[stretchStart] >= longestItem) {
            const auto offset = m_longItems.unitsIntoItem(
                    caption, m_origin, line.bytes[stretchStart], *start, tail.scripts[0]);
            if (!offset)
                break;
            tail.splits = lengthSplits(tail.text, tail.levels, tail.scripts, *offset);
        }
        Line joined;
        joined.append(line, 0, stretchStart);
        joined.append(tail, 0, stretchEnd);
        // The stretch's end may be drawn in a script that a character of the dropped middle
        // sets: then the window as a whole. The line ends at an odd level, so no run that
        // HarfBuzz shapes in the script's own direction goes on past it.
        if (auto part = visualPrefixOf(joined, budget, false))
            return std::move(*part);
        break;
    }
    if (!resolve(caption, 0, *windowEnd, line))
        return shown(caption);
    if (auto part = visualPrefixOf(line, budget, *windowEnd == n))
        return std::move(*part);
    return resolvedPart(caption, budget);
}
