// SPDX-License-Identifier: MIT
// The part's assembly: which characters of a line the strip keeps, and how each is held
// at its level. The levels come from drawnlevels.h, the scripts from scriptitems.h, the
// windows of a long right-to-left caption from windows.cpp.
#include "striptext.h"

#include "codepoints.h"
#include "marquee.h"
#include "nativedirection.h"
#include "scriptitems.h"
#include "stripline.h"

#include <unicode/ubidi.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

using namespace striptext;

namespace {

constexpr char16_t LeftToRightMark = 0x200E;
constexpr char16_t LeftToRightOverride = 0x202D;
constexpr char16_t RightToLeftOverride = 0x202E;
constexpr char16_t PopDirectionalFormatting = 0x202C;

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

// `to` is `from` turned by the scroll step one way or the other: the number of bytes
// `from` is turned left by.
std::optional<std::size_t> leftTurnBetween(std::string_view from, std::string_view to)
{
    const std::size_t n = from.size();
    if (n != to.size() || n < 2)
        return std::nullopt;
    for (const std::int32_t direction : { marquee::ScrollLeft, marquee::ScrollRight }) {
        const std::size_t k = marquee::marqueeSplit(from, direction);
        if (k != 0 && to.compare(0, n - k, from, k, n - k) == 0
            && to.compare(n - k, k, from, 0, k) == 0)
            return k;
    }
    return std::nullopt;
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

StripText::StripText() = default;

StripText::~StripText() = default;

StripText::Need StripText::needOf(std::string_view caption)
{
    bool rightToLeft = false;
    bool supplementaryNeutral = false;
    for (std::size_t at = 0; at < caption.size();) {
        const CodePoint c = decodeAt(caption, at);
        at += c.length;
        // Control characters other than tabs and line breaks are drawn as boxes, each at
        // the level of the character before it (QBidiAlgorithm, Qt 6.4.2 and 6.8.2, takes
        // them for boundary neutrals), which the part's overrides do not hold.
        const bool control
                = (c.value < 0x20 && c.value != '\t' && c.value != '\n' && c.value != '\r')
                || (c.value >= 0x7F && c.value < 0xA0);
        if (c.value < 0x80 && !control)
            continue;
        // A paragraph break or a line separator makes more than one line, and U+009C
        // separates variants of a text of which the drawing picks one. Explicit
        // embeddings, overrides and isolates, and the angle brackets U+2329 and U+232A,
        // are resolved by the drawing in ways ICU does not always share: such captions,
        // rare in what people type, are drawn whole. So are right-to-left letters beyond the
        // basic plane (Adlam, Hanifi Rohingya and the like): the part held by overrides draws
        // some of them in another joining form than the whole caption does. And the object
        // replacement character: Qt 6.4.2's layout makes it an object of its own
        // (QTextEngine::itemize), drawn as nothing a pixel wide backwards, so that thousands
        // of them bring text from far along the caption to its start. Qt 6.8.2 takes it for
        // an ordinary character; it is drawn whole there too, as no part was checked there.
        const UCharDirection d = directionOf(c.value);
        if (control || c.value == 0x2028 || d == U_BLOCK_SEPARATOR || isDirectionControl(d)
            || c.value == 0x2329 || c.value == 0x232A || c.value == 0xFFFC
            || (c.value > 0xFFFF && isRightToLeftLetter(d)))
            return Need::Whole;
        rightToLeft = rightToLeft || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC
                || d == U_ARABIC_NUMBER;
        supplementaryNeutral
                = supplementaryNeutral || (c.value > 0xFFFF && d == U_BOUNDARY_NEUTRAL);
    }
    // After a boundary neutral beyond the basic plane (a tag, as in the flag of a country's
    // part), QBidiAlgorithm (Qt 6.4.2 and 6.8.2) leaves the white space and tab before a
    // right-to-left letter at the level of the text before them, where ICU's resolves them to
    // the paragraph's: with right-to-left text, drawn whole.
    if (rightToLeft && supplementaryNeutral)
        return Need::Whole;
    return rightToLeft ? Need::Windows : Need::Prefix;
}

std::optional<std::size_t> StripText::turnBetween(std::string_view from, std::string_view to)
{
    return leftTurnBetween(from, to);
}

void StripText::turned(std::size_t bytes)
{
    if (m_runEndsKnown && m_size != 0)
        m_origin = (m_origin + bytes) % m_size;
}

void StripText::forget()
{
    m_needKnown = false;
    m_runEndsKnown = false;
}

std::optional<std::size_t> StripText::captionChanging(std::string_view from, std::string_view to)
{
    const auto turn = turnBetween(from, to);
    if (turn)
        turned(*turn);
    else
        forget();
    return turn;
}

StripText::Need StripText::need(std::string_view caption)
{
    if (!m_needKnown) {
        m_need = needOf(caption);
        m_needKnown = true;
    }
    return m_need;
}

// The caption's bytes [from, to) as the drawing takes them: every "&" taken away but the
// second of a pair, and the character after a single one marked.
void StripText::shownLine(std::string_view caption, std::size_t from, std::size_t to,
                          LineBreaks lineBreaks, Line &line)
{
    line = {};
    ShownReader reader(caption, from);
    for (ShownReader::Shown c{}; reader.next(c) && c.at < to;) {
        const std::size_t start = c.at;
        const bool marked = c.marked;
        const bool lineBreak = c.value == '\r' || c.value == '\n';
        const char32_t shown = lineBreak && lineBreaks == LineBreaks::AsSpaces ? U' ' : c.value;
        auto push = [&](char16_t unit, bool first) {
            line.text.push_back(unit);
            line.bytes.push_back(start);
            line.marked.push_back(marked && first);
            line.splits.push_back(false);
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
// left-to-right paragraph, and the scripts the whole caption draws them in.
bool StripText::resolve(std::string_view caption, std::size_t from, std::size_t to, Line &line)
{
    shownLine(caption, from, to, LineBreaks::AsSpaces, line);
    if (!m_levels.resolve(line.text, !m_brackets.empty(), line.levels))
        return false;
    UScriptCode before = USCRIPT_COMMON;
    if (!scriptBefore(caption, from, longestScriptlessStretch, before))
        return false;
    line.scripts = drawnScripts(line.text, before);
    // A line with nothing before it or in it that sets a script goes with the first letter
    // after it, which may lie beyond the line.
    if (!line.scripts.empty() && line.scripts.front() == USCRIPT_COMMON) {
        const std::size_t setter = firstScriptSetter(caption, to);
        if (setter < caption.size()) {
            std::fill(line.scripts.begin(), line.scripts.end(),
                      scriptOf(static_cast<UChar32>(decodeAt(caption, setter).value)));
        }
    }
    // Right for a line from the caption's start; a window elsewhere sets its own.
    line.splits = lengthSplits(line.text, line.levels, line.scripts, 0);
    return true;
}

namespace {

// Writes the characters of a line that `keep` names, in logical order, each held at its
// level: a level above the paragraph's by overrides opened from the paragraph's level,
// the paragraph's own by left-to-right marks where it meets an override.
StripText::Part partOf(const StripText::Line &line, const std::vector<bool> &keep)
{
    const std::u16string &text = line.text;
    const std::vector<UBiDiLevel> &levels = line.levels;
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
        if (line.marked[i])
            kept.underlined.push_back(part.size());
        if (line.splits[i])
            kept.itemBreaks.push_back(part.size());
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
        // Characters common to all scripts at the start of a line are drawn in the script
        // of the first letter after them, which picks their font: where that letter lies
        // beyond the part, it is kept after it, beyond what shows.
        const std::size_t setter = firstScriptSetter(caption, 0);
        const auto prefix = [&](std::size_t end) {
            Line line;
            shownLine(caption, 0, end, LineBreaks::AsSpaces, line);
            std::pair<Part, std::size_t> kept{ line.shown(), line.text.size() };
            if (setter >= end && setter < caption.size()) {
                std::array<char16_t, 2> units{};
                std::size_t length = 0;
                U16_APPEND_UNSAFE(units.data(), length, decodeAt(caption, setter).value);
                kept.first.text.append(units.data(), length);
            }
            return kept;
        };
        auto [part, shownUnits] = prefix(cut);
        // Its last item is shaped in the direction the whole caption's is only if it holds
        // what decides that, which may lie after the cut.
        const DirectionDecided decided = nativeDirectionDecidedBy(
                caption, cut, part.text, shownUnits, part.underlined, setter);
        if (decided.end != cut)
            std::tie(part, shownUnits) = prefix(decided.end);
        if (decided.setterApart && shownUnits < part.text.size())
            part.itemBreaks.push_back(shownUnits);
        return std::move(part);
    }
    return windowsPart(caption, budget, cut);
}

namespace {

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
// leaving characters out would change the script of a kept one, the character of the line
// that sets it is kept too, where it stays beyond what shows. False if that cannot be: the
// script is set by a character outside the line, or keeping the one that sets it would
// move it into view.
bool keepScripts(const StripText::Line &line, std::vector<bool> &keep)
{
    const std::u16string &text = line.text;
    const std::vector<UScriptCode> own = scriptsOf(text);
    const std::vector<std::size_t> inLine
            = scriptSetters(text, own, std::vector<bool>(text.size(), true));
    constexpr int mostRounds = 64;
    for (int round = 0; round < mostRounds; ++round) {
        const std::vector<UScriptCode> part
                = itemScripts(own, scriptSetters(text, own, keep), USCRIPT_COMMON);
        std::size_t wrong = 0;
        while (wrong < text.size() && (!keep[wrong] || part[wrong] == line.scripts[wrong]))
            ++wrong;
        if (wrong == text.size())
            return true;
        const std::size_t setter = inLine[wrong];
        if (setter == noSetter || own[setter] != line.scripts[wrong] || keep[setter]
            || !keepsOrder(line.levels, keep, setter))
            return false;
        // The shaping of Qt 6.4.2 and 6.8.2 (QTextEngine::shapeText) places a mark on a
        // character common to all scripts differently with what the part leaves out before
        // the letter that sets their script (digits, for one): such marks are not drawn
        // from a part.
        for (std::size_t i = 0; i < setter; ++i) {
            if (keep[i] && inLine[i] == setter && isMark(codePointAt(text, i)))
                return false;
        }
        keep[setter] = true;
        if (U16_IS_LEAD(text[setter]) && setter + 1 < text.size())
            keep[setter + 1] = true;
    }
    return false;
}

} // namespace

std::optional<StripText::Part> StripText::visualPrefixOf(const Line &line, std::size_t units,
                                                         bool complete)
{
    const std::u16string &text = line.text;
    std::vector<int32_t> order(text.size());
    ubidi_reorderVisual(line.levels.data(), static_cast<int32_t>(line.levels.size()), order.data());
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
    if (!keepScripts(line, keep))
        return std::nullopt;
    const auto shapedAlike = unitsShapedAlike(line, keep, complete);
    if (!shapedAlike)
        return std::nullopt;
    for (const std::size_t added : *shapedAlike) {
        if (!keepsOrder(line.levels, keep, added))
            return std::nullopt;
        keep[added] = true;
    }
    Part part = partOf(line, keep);
    // A part as long as an item would be cut where the whole caption's drawing is not.
    if (part.text.size() >= longestItem)
        return std::nullopt;
    return part;
}

StripText::Part StripText::resolvedPart(std::string_view caption, std::size_t budget)
{
    Line line;
    if (!resolve(caption, 0, caption.size(), line))
        return shown(caption);
    if (auto part = visualPrefixOf(line, budget, true))
        return std::move(*part);
    return shown(caption);
}
