// SPDX-License-Identifier: MIT
#include "longitems.h"

#include "codepoints.h"
#include "scriptitems.h"

#include <algorithm>

using namespace striptext;

namespace {

// The units before a place are counted on from the checkpoint before it: a count reads at
// most this many characters at either end, from a table of one entry per this many.
constexpr std::size_t checkpointStride = 64;

enum class Kind {
    // A right-to-left letter of a script of its own.
    Letter,
    // Holds the level and the script of the item it is in.
    Passes,
    // May change the level or the script in ways the count does not follow.
    Stops,
};

Kind kindOf(char32_t c, UScriptCode &script)
{
    switch (directionOf(c)) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        script = scriptOf(static_cast<UChar32>(c));
        return takesScriptOfItem(script) ? Kind::Passes : Kind::Letter;
    case U_DIR_NON_SPACING_MARK:
    case U_BOUNDARY_NEUTRAL:
    case U_WHITE_SPACE_NEUTRAL:
    case U_OTHER_NEUTRAL:
    case U_COMMON_NUMBER_SEPARATOR:
    case U_EUROPEAN_NUMBER_SEPARATOR:
    case U_EUROPEAN_NUMBER_TERMINATOR:
        return c == U'&' ? Kind::Stops : Kind::Passes;
    default:
        return Kind::Stops;
    }
}

// Whether the character read at `at` is what the caption holds there, not a stand-in for
// bytes that are not UTF-8: only then do its turns start where its characters do.
bool wellFormedAt(std::string_view caption, std::size_t at, const CodePoint &c)
{
    return c.value != 0xFFFD || caption.substr(at, c.length) == "\xEF\xBF\xBD";
}

} // namespace

void LongItems::clear()
{
    m_known = false;
}

void LongItems::learn(std::string_view caption, std::size_t turned)
{
    m_known = true;
    m_usable = false;
    m_size = caption.size();
    m_learnedAt = turned;
    m_letters.clear();
    m_scripts.clear();
    m_stops.clear();
    m_checkpointBytes.clear();
    m_checkpointUnits.clear();
    std::size_t units = 0;
    std::size_t count = 0;
    for (std::size_t at = 0; at < caption.size(); ++count) {
        const CodePoint c = decodeAt(caption, at);
        if (!wellFormedAt(caption, at, c))
            return;
        if (count % checkpointStride == 0) {
            m_checkpointBytes.push_back(at);
            m_checkpointUnits.push_back(units);
        }
        UScriptCode script = USCRIPT_COMMON;
        switch (kindOf(c.value, script)) {
        case Kind::Letter:
            m_letters.push_back(at);
            m_scripts.push_back(script);
            break;
        case Kind::Stops:
            m_stops.push_back(at);
            break;
        case Kind::Passes:
            break;
        }
        units += U16_LENGTH(static_cast<UChar32>(c.value));
        at += c.length;
    }
    m_units = units;
    // The caption once more after itself, so that a stretch across its end is one range.
    const std::size_t letters = m_letters.size();
    for (std::size_t i = 0; i < letters; ++i) {
        m_letters.push_back(m_letters[i] + m_size);
        m_scripts.push_back(m_scripts[i]);
    }
    const std::size_t stops = m_stops.size();
    for (std::size_t i = 0; i < stops; ++i)
        m_stops.push_back(m_stops[i] + m_size);
    m_runStarts.resize(m_letters.size());
    for (std::size_t i = 0; i < m_letters.size(); ++i)
        m_runStarts[i] = i > 0 && m_scripts[i - 1] == m_scripts[i] ? m_runStarts[i - 1] : i;
    m_usable = true;
}

std::size_t LongItems::unitsBefore(std::string_view caption, std::size_t shift,
                                   std::size_t at) const
{
    if (at > m_size)
        return m_units + unitsBefore(caption, shift, at - m_size);
    const auto checkpoint = static_cast<std::size_t>(
            std::upper_bound(m_checkpointBytes.cbegin(), m_checkpointBytes.cend(), at)
            - m_checkpointBytes.cbegin() - 1);
    std::size_t units = m_checkpointUnits[checkpoint];
    // The caption the tables were made from, read in the current one.
    for (std::size_t from = m_checkpointBytes[checkpoint]; from < at;) {
        const CodePoint c = decodeAt(caption, (from + m_size - shift) % m_size);
        units += U16_LENGTH(static_cast<UChar32>(c.value));
        from += c.length;
    }
    return units;
}

std::optional<std::size_t> LongItems::unitsIntoItem(std::string_view caption, std::size_t turned,
                                                    std::size_t stretchStart, std::size_t start,
                                                    UScriptCode script)
{
    if (!m_known || m_size != caption.size())
        learn(caption, turned);
    if (!m_usable || caption.empty() || takesScriptOfItem(script))
        return std::nullopt;
    const std::size_t shift = (turned + m_size - m_learnedAt) % m_size;
    // The stretch in the caption the tables were made from.
    const std::size_t from = (stretchStart + shift) % m_size;
    const std::size_t to = from + (start - stretchStart);
    auto units = [&](std::size_t a, std::size_t b) {
        return unitsBefore(caption, shift, b) - unitsBefore(caption, shift, a);
    };
    // Whether the count meets a character that stops it at or after `at`, before `to`.
    const auto stop = std::lower_bound(m_stops.cbegin(), m_stops.cend(), to);
    auto stopsFrom = [&](std::size_t at) { return stop != m_stops.cbegin() && *(stop - 1) >= at; };

    // Counting back from `to`: the last letter before it.
    const auto after = std::lower_bound(m_letters.cbegin(), m_letters.cend(), to);
    if (after == m_letters.cbegin() || *(after - 1) < from) {
        if (stopsFrom(from) || from != to)
            return std::nullopt;
        return 0;
    }
    const auto last = static_cast<std::size_t>(after - m_letters.cbegin()) - 1;
    if (m_scripts[last] != script)
        return stopsFrom(m_letters[last]) ? std::nullopt : std::optional<std::size_t>(0);
    // The letter of another script before the run of this one ends the count there.
    const std::size_t run = m_runStarts[last];
    if (run > 0 && m_letters[run - 1] >= from) {
        if (stopsFrom(m_letters[run - 1]))
            return std::nullopt;
        return units(m_letters[run], to);
    }
    // Otherwise the stretch must start with a letter of this script.
    if (stopsFrom(from) || *std::lower_bound(m_letters.cbegin(), m_letters.cend(), from) != from)
        return std::nullopt;
    return units(from, to);
}
