// SPDX-License-Identifier: MIT
#include "striptext.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr char16_t LeftToRightMark = 0x200E;
constexpr char16_t LeftToRightOverride = 0x202D;
constexpr char16_t RightToLeftOverride = 0x202E;
constexpr char16_t PopDirectionalFormatting = 0x202C;

// How far to look for a character that settles the order around a place before
// resolving the whole caption instead.
constexpr int longestNeutralStretch = 4096;

struct CodePoint
{
    char32_t value;
    std::size_t length;
};

// Captions are UTF-8 made from a QString; anything ill-formed reads as U+FFFD.
CodePoint decodeAt(std::string_view text, std::size_t at)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    std::size_t next = at;
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, next, text.size(), c);
    return { static_cast<char32_t>(c), next - at };
}

std::size_t previousStart(std::string_view text, std::size_t at)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    U8_BACK_1(bytes, std::size_t(0), at);
    return at;
}

UCharDirection directionOf(char32_t c)
{
    // Most captions are mostly ASCII, looked up without asking the Unicode tables.
    static const auto ascii = [] {
        std::array<UCharDirection, 128> directions{};
        for (char32_t i = 0; i < directions.size(); ++i)
            directions[i] = u_charDirection(static_cast<UChar32>(i));
        return directions;
    }();
    return c < ascii.size() ? ascii[c] : u_charDirection(static_cast<UChar32>(c));
}

UCharDirection directionAt(std::string_view text, std::size_t at)
{
    return directionOf(decodeAt(text, at).value);
}

bool isStrong(UCharDirection d)
{
    return d == U_LEFT_TO_RIGHT || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

bool isRightToLeftLetter(UCharDirection d)
{
    return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

bool endsRightToLeftRun(UCharDirection d)
{
    return d == U_LEFT_TO_RIGHT || d == U_SEGMENT_SEPARATOR;
}

bool isDirectionControl(UCharDirection d)
{
    switch (d) {
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE:
        return true;
    default:
        return false;
    }
}

// `to` is `from` turned left by the returned number of bytes. A step turns the text by
// one character, which is short; anything else is not a turn.
std::optional<std::size_t> leftTurnBetween(std::string_view from, std::string_view to)
{
    constexpr std::size_t longestCharacter = 64;
    const std::size_t n = from.size();
    if (n != to.size() || n < 2)
        return std::nullopt;
    for (std::size_t k = 1; k <= std::min(longestCharacter, n - 1); ++k) {
        if (to.compare(0, n - k, from, k, n - k) == 0 && to.compare(n - k, k, from, 0, k) == 0)
            return k;
        if (to.compare(k, n - k, from, 0, n - k) == 0 && to.compare(0, k, from, n - k, k) == 0)
            return n - k;
    }
    return std::nullopt;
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

UChar32 codePointAt(std::u16string_view text, std::size_t at)
{
    UChar32 c = 0;
    U16_GET(text.data(), 0, at, text.size(), c);
    return c;
}

bool takesScriptOfItem(UScriptCode script)
{
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN;
}

bool isMark(UChar32 c)
{
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK
            || type == U_ENCLOSING_MARK;
}

UScriptCode scriptOf(UChar32 c)
{
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? USCRIPT_LATIN : USCRIPT_COMMON;
    // A caption is written in a few scripts: the characters asked for last are remembered,
    // which costs less than asking ICU at every paint.
    struct Known
    {
        UChar32 character;
        UScriptCode script;
    };
    thread_local std::array<Known, 128> known{};
    Known &slot = known[static_cast<std::size_t>(c) % known.size()];
    if (slot.character != c) {
        UErrorCode status = U_ZERO_ERROR;
        slot = { c, uscript_getScript(c, &status) };
    }
    return slot.script;
}

// Where the first character that sets a script lies at or after `from`; the caption's
// end if none does.
std::size_t firstScriptSetter(std::string_view caption, std::size_t from)
{
    for (std::size_t at = from; at < caption.size();) {
        const CodePoint c = decodeAt(caption, at);
        if (!takesScriptOfItem(scriptOf(static_cast<UChar32>(c.value))))
            return at;
        at += c.length;
    }
    return caption.size();
}

// The first `units` UTF-16 units of a caption, in bytes.
std::size_t bytesForUnits(std::string_view caption, std::size_t units)
{
    std::size_t at = 0;
    for (std::size_t taken = 0; at < caption.size() && taken < units;) {
        const CodePoint c = decodeAt(caption, at);
        taken += c.value > 0xFFFF ? 2 : 1;
        at += c.length;
    }
    return at;
}

} // namespace

// Characters of the caption as its drawing sees them, in logical order, with the level
// the bidirectional algorithm gives each.
struct StripText::Line
{
    std::u16string text;
    std::vector<UBiDiLevel> levels;
    // Per UTF-16 unit: where its character starts in the caption, whether a single "&"
    // marks it.
    std::vector<std::size_t> bytes;
    std::vector<bool> marked;

    Part shown() const
    {
        Part part;
        part.text = text;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            if (marked[i])
                part.underlined.push_back(i);
        }
        return part;
    }

    void append(const Line &other, std::size_t from, std::size_t to)
    {
        const auto first = static_cast<std::ptrdiff_t>(from);
        const auto last = static_cast<std::ptrdiff_t>(to);
        text.append(other.text, from, to - from);
        levels.insert(levels.end(), other.levels.begin() + first, other.levels.begin() + last);
        bytes.insert(bytes.end(), other.bytes.begin() + first, other.bytes.begin() + last);
        marked.insert(marked.end(), other.marked.begin() + first, other.marked.begin() + last);
    }
};

// Marks after a bracket go with the bracket: ICU leaves them to the rule for neutrals when
// the pair takes its direction from the text around it.
void StripText::levelsAsDrawn(std::u16string_view text, std::uint8_t *levels)
{
    // The character before a run of marks, and whether it is a bracket (asked only when a
    // mark follows it).
    std::size_t base = text.size();
    std::optional<bool> baseIsBracket;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        if (directionOf(static_cast<char32_t>(c)) != U_DIR_NON_SPACING_MARK) {
            base = start;
            baseIsBracket.reset();
            continue;
        }
        if (base == text.size())
            continue;
        if (!baseIsBracket) {
            baseIsBracket
                    = u_getIntPropertyValue(codePointAt(text, base), UCHAR_BIDI_PAIRED_BRACKET_TYPE)
                    != U_BPT_NONE;
        }
        if (*baseIsBracket)
            std::fill(levels + start, levels + i, levels[base]);
    }
}

StripText::StripText() = default;

StripText::~StripText()
{
    if (m_bidi)
        ubidi_close(m_bidi);
}

StripText::Need StripText::needOf(std::string_view caption)
{
    bool rightToLeft = false;
    for (std::size_t at = 0; at < caption.size();) {
        const CodePoint c = decodeAt(caption, at);
        at += c.length;
        if (c.value < 0x80 && c.value != 0x1C && c.value != 0x1D && c.value != 0x1E)
            continue;
        // A paragraph break or a line separator makes more than one line, and U+009C
        // separates variants of a text of which the drawing picks one. Explicit
        // embeddings, overrides and isolates, and the angle brackets U+2329 and U+232A,
        // are resolved by the drawing in ways ICU does not always share: such captions,
        // rare in what people type, are drawn whole.
        const UCharDirection d = directionOf(c.value);
        if (c.value == 0x9C || c.value == 0x2028 || d == U_BLOCK_SEPARATOR || isDirectionControl(d)
            || c.value == 0x2329 || c.value == 0x232A)
            return Need::Whole;
        rightToLeft = rightToLeft || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC
                || d == U_ARABIC_NUMBER;
    }
    return rightToLeft ? Need::Windows : Need::Prefix;
}

bool StripText::captionChanging(std::string_view from, std::string_view to)
{
    const auto turn = leftTurnBetween(from, to);
    if (!turn) {
        m_needKnown = false;
        m_runEndsKnown = false;
        return false;
    }
    if (m_runEndsKnown && from.size() == m_size)
        m_origin = (m_origin + *turn) % m_size;
    else
        m_runEndsKnown = false;
    return true;
}

StripText::Need StripText::need(std::string_view caption)
{
    if (!m_needKnown) {
        m_need = needOf(caption);
        m_needKnown = true;
    }
    return m_need;
}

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

// The caption's bytes [from, to) as the drawing takes them: every "&" taken away but the
// second of a pair, and the character after a single one marked.
void StripText::shownLine(std::string_view caption, std::size_t from, std::size_t to,
                          LineBreaks lineBreaks, Line &line)
{
    line = {};
    // A run of "&" before the window marks the window's first character if it is odd.
    bool marking = false;
    for (std::size_t at = from; at > 0 && caption[at - 1] == '&'; --at)
        marking = !marking;
    for (std::size_t at = from; at < to;) {
        const CodePoint c = decodeAt(caption, at);
        const std::size_t start = at;
        at += c.length;
        if (!marking && c.value == '&') {
            marking = true;
            continue;
        }
        const bool marked = marking && c.value != '&';
        marking = false;
        const bool lineBreak = c.value == '\r' || c.value == '\n';
        const char32_t shown = lineBreak && lineBreaks == LineBreaks::AsSpaces ? U' ' : c.value;
        auto push = [&](char16_t unit, bool first) {
            line.text.push_back(unit);
            line.bytes.push_back(start);
            line.marked.push_back(marked && first);
        };
        if (shown > 0xFFFF) {
            push(static_cast<char16_t>(U16_LEAD(shown)), true);
            push(static_cast<char16_t>(U16_TRAIL(shown)), false);
        } else {
            push(static_cast<char16_t>(shown), true);
        }
    }
}

StripText::Part StripText::shown(std::string_view caption, LineBreaks lineBreaks)
{
    Line line;
    shownLine(caption, 0, caption.size(), lineBreaks, line);
    Part part = line.shown();
    part.whole = true;
    return part;
}

// The caption's bytes [from, to) as a line of their own, with levels resolved with a
// left-to-right paragraph.
bool StripText::resolve(std::string_view caption, std::size_t from, std::size_t to, Line &line)
{
    shownLine(caption, from, to, LineBreaks::AsSpaces, line);
    const auto length = static_cast<int32_t>(line.text.size());
    UErrorCode status = U_ZERO_ERROR;
    if (!m_bidi)
        m_bidi = ubidi_open();
    ubidi_setPara(m_bidi, reinterpret_cast<const UChar *>(line.text.data()), length, 0, nullptr,
                  &status);
    const UBiDiLevel *levels = ubidi_getLevels(m_bidi, &status);
    if (U_FAILURE(status))
        return false;
    line.levels.assign(levels, levels + length);
    // Only a caption with brackets has marks the drawing puts otherwise.
    if (!m_brackets.empty())
        levelsAsDrawn(line.text, line.levels.data());
    // Overrides nest 125 deep; a level that needs more is left to the whole caption.
    return std::all_of(line.levels.begin(), line.levels.end(),
                       [](UBiDiLevel level) { return level < UBIDI_MAX_EXPLICIT_LEVEL; });
}

namespace {

// Writes the characters of a line that `keep` names, in logical order, each held at its
// level: a level above the paragraph's by overrides opened from the paragraph's level,
// the paragraph's own by left-to-right marks where it meets an override.
StripText::Part partOf(const std::u16string &text, const std::vector<UBiDiLevel> &levels,
                       const std::vector<bool> &marked, const std::vector<bool> &keep)
{
    StripText::Part kept;
    std::u16string &part = kept.text;
    std::u16string open;
    auto overridesFor = [](UBiDiLevel level) {
        std::u16string stack(level / 2, LeftToRightOverride);
        if (level % 2)
            stack.push_back(RightToLeftOverride);
        return stack;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!keep[i])
            continue;
        const std::u16string wanted = overridesFor(levels[i]);
        if (wanted != open) {
            std::size_t common = 0;
            while (common < open.size() && common < wanted.size() && open[common] == wanted[common])
                ++common;
            if (open.empty() && !part.empty())
                part.push_back(LeftToRightMark);
            part.append(open.size() - common, PopDirectionalFormatting);
            if (wanted.empty())
                part.push_back(LeftToRightMark);
            part.append(wanted, common);
            open = wanted;
        }
        if (marked[i])
            kept.underlined.push_back(part.size());
        part.push_back(text[i]);
    }
    part.append(open.size(), PopDirectionalFormatting);
    // Nothing at the end of the line is taken for trailing white space.
    part.push_back(LeftToRightMark);
    return kept;
}

} // namespace

StripText::Part StripText::visiblePart(std::string_view caption, std::size_t budget)
{
    const Need needed = need(caption);
    // Each "&" the drawing takes away leaves a unit less: twice the budget is enough.
    const std::size_t cut = bytesForUnits(caption, 2 * budget);
    if (cut == caption.size() || needed == Need::Whole)
        return shown(caption);
    if (needed == Need::Prefix) {
        Line line;
        shownLine(caption, 0, cut, LineBreaks::AsSpaces, line);
        Part part = line.shown();
        // Characters common to all scripts at the start of a line are drawn in the script
        // of the first letter after them, which picks their font: where that letter lies
        // beyond the cut, it is kept after it, beyond what shows.
        if (const std::size_t setter = firstScriptSetter(caption, 0); setter >= cut) {
            if (setter < caption.size()) {
                std::array<char16_t, 2> units{};
                std::size_t length = 0;
                U16_APPEND_UNSAFE(units.data(), length, decodeAt(caption, setter).value);
                part.text.append(units.data(), length);
            }
        }
        return part;
    }
    return windowsPart(caption, budget, cut);
}

namespace {

constexpr std::size_t noSetter = std::size_t(-1);

// Each unit's script, looked up once per line; both units of a pair carry their
// character's.
std::vector<UScriptCode> scriptsOf(const std::u16string &text)
{
    std::vector<UScriptCode> scripts(text.size(), USCRIPT_COMMON);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        std::fill(scripts.begin() + static_cast<std::ptrdiff_t>(start),
                  scripts.begin() + static_cast<std::ptrdiff_t>(i), scriptOf(c));
    }
    return scripts;
}

// The script a line's text layout draws each character in, which picks its font: the
// line is cut into items, each in the script of the character that set it, and common
// and inherited characters, and marks after a letter, stay in the item before them;
// those at the line's start go with the first letter after them. Told for the units
// `considered` names, in their order, as the index of the unit that set their item's
// script (noSetter where none did).
std::vector<std::size_t> scriptSetters(const std::u16string &text,
                                       const std::vector<UScriptCode> &scripts,
                                       const std::vector<bool> &considered)
{
    const std::size_t size = text.size();
    std::vector<std::size_t> setters(size, noSetter);
    std::size_t itemStart = 0;
    std::size_t setter = noSetter;
    UScriptCode script = USCRIPT_COMMON;
    auto closeItem = [&](std::size_t end) {
        for (std::size_t u = itemStart; u < end; ++u)
            setters[u] = setter;
        itemStart = end;
    };
    for (std::size_t i = 0; i < size; ++i) {
        const UScriptCode own = scripts[i];
        const bool secondHalf = i > 0 && U16_IS_TRAIL(text[i]) && U16_IS_LEAD(text[i - 1]);
        if (!considered[i] || secondHalf || own == script || takesScriptOfItem(own))
            continue;
        if (takesScriptOfItem(script)) {
            setter = i;
            script = own;
        } else if (!isMark(codePointAt(text, i))) {
            closeItem(i);
            setter = i;
            script = own;
        }
    }
    closeItem(size);
    return setters;
}

// Whether a character added to those kept keeps its place among them: the order of two
// characters on the line turns on the lowest level between them, which must keep its
// parity when the characters between are left out.
bool keepsOrder(const std::vector<UBiDiLevel> &levels, const std::vector<bool> &keep,
                std::size_t added)
{
    auto sameSides = [&](auto step, std::size_t end) {
        UBiDiLevel lowest = levels[added];
        UBiDiLevel lowestKept = levels[added];
        for (std::size_t j = step(added); j != end; j = step(j)) {
            lowest = std::min(lowest, levels[j]);
            if (!keep[j])
                continue;
            lowestKept = std::min(lowestKept, levels[j]);
            if (lowest % 2 != lowestKept % 2)
                return false;
        }
        return true;
    };
    return sameSides([](std::size_t j) { return j + 1; }, levels.size())
            && sameSides([](std::size_t j) { return j - 1; }, std::size_t(-1));
}

// The characters kept are drawn in the scripts the whole caption draws them in: where
// leaving characters out would change the script of a kept one, the character that sets
// it in the whole caption is kept too, where it stays beyond what shows. Nothing if that
// cannot be, or if the line holds nothing that sets a script while the caption goes on.
bool keepScripts(const std::u16string &text, const std::vector<UBiDiLevel> &levels,
                 std::vector<bool> &keep, bool lineIsWhole)
{
    const std::vector<UScriptCode> scripts = scriptsOf(text);
    const std::vector<std::size_t> whole
            = scriptSetters(text, scripts, std::vector<bool>(text.size(), true));
    if (!lineIsWhole
        && std::all_of(whole.begin(), whole.end(), [](std::size_t s) { return s == noSetter; }))
        return false;
    auto scriptAt = [&scripts](std::size_t setter) {
        return setter == noSetter ? USCRIPT_COMMON : scripts[setter];
    };
    constexpr int mostRounds = 64;
    for (int round = 0; round < mostRounds; ++round) {
        const std::vector<std::size_t> part = scriptSetters(text, scripts, keep);
        std::size_t wrong = 0;
        while (wrong < text.size()
               && (!keep[wrong] || scriptAt(part[wrong]) == scriptAt(whole[wrong])))
            ++wrong;
        if (wrong == text.size())
            return true;
        const std::size_t setter = whole[wrong];
        if (setter == noSetter || keep[setter] || !keepsOrder(levels, keep, setter))
            return false;
        keep[setter] = true;
        if (U16_IS_LEAD(text[setter]) && setter + 1 < text.size())
            keep[setter + 1] = true;
    }
    return false;
}

std::optional<StripText::Part> visualPrefixOf(const std::u16string &text,
                                              const std::vector<UBiDiLevel> &levels,
                                              const std::vector<bool> &marked, std::size_t units,
                                              bool lineIsWhole)
{
    std::vector<int32_t> order(text.size());
    ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());
    std::vector<bool> keep(text.size(), false);
    for (std::size_t v = 0; v < std::min(units, order.size()); ++v)
        keep[static_cast<std::size_t>(order[v])] = true;
    // Right to left, a character beyond the basic plane shows its second half first: the
    // prefix may end between its halves.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (U16_IS_LEAD(text[i]) && U16_IS_TRAIL(text[i + 1]) && keep[i] != keep[i + 1]) {
            keep[i] = true;
            keep[i + 1] = true;
        }
    }
    if (!keepScripts(text, levels, keep, lineIsWhole))
        return std::nullopt;
    return partOf(text, levels, marked, keep);
}

} // namespace

StripText::Part StripText::resolvedPart(std::string_view caption, std::size_t budget)
{
    Line line;
    if (!resolve(caption, 0, caption.size(), line))
        return shown(caption);
    return visualPrefix(caption, line, budget, true);
}

StripText::Part StripText::visualPrefix(std::string_view caption, const Line &line,
                                        std::size_t budget, bool lineIsWhole)
{
    if (auto part = visualPrefixOf(line.text, line.levels, line.marked, budget, lineIsWhole))
        return std::move(*part);
    return shown(caption);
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
    if (!pairBrackets(caption))
        return resolvedPart(caption, budget);
    const auto prefixEnd = settledAfterStrong(caption, cut);
    Line line;
    if (!prefixEnd || !resolve(caption, 0, *prefixEnd, line))
        return resolvedPart(caption, budget);
    const std::size_t cutUnit = static_cast<std::size_t>(
            std::lower_bound(line.bytes.begin(), line.bytes.end(), cut) - line.bytes.begin());
    const bool crosses = cutUnit > 0
            && std::all_of(line.levels.begin() + static_cast<std::ptrdiff_t>(cutUnit - 1),
                           line.levels.end(), [](UBiDiLevel level) { return level > 0; });
    if (*prefixEnd == n || !crosses)
        return visualPrefix(caption, line, budget, *prefixEnd == n);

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
            return shown(caption);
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
        Line joined;
        joined.append(line, 0, stretchStart);
        joined.append(tail, 0, stretchEnd);
        return visualPrefix(caption, joined, budget, false);
    }
    if (!resolve(caption, 0, *windowEnd, line))
        return shown(caption);
    return visualPrefix(caption, line, budget, *windowEnd == n);
}
