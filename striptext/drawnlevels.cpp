// SPDX-License-Identifier: MIT
#include "drawnlevels.h"

#include "codepoints.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <optional>

namespace striptext {

namespace {

// ICU's algorithm on the classes of the tables in use, as QBidiAlgorithm reads QChar's.
UCharDirection U_CALLCONV classOf(const void * /*context*/, UChar32 c)
{
    return directionOf(static_cast<char32_t>(c));
}

} // namespace

DrawnLevels::~DrawnLevels()
{
    if (m_bidi)
        ubidi_close(m_bidi);
}

bool DrawnLevels::resolve(std::u16string_view text, bool withBrackets,
                          std::vector<UBiDiLevel> &levels)
{
    const auto length = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    if (!m_bidi) {
        m_bidi = ubidi_open();
        ubidi_setClassCallback(m_bidi, classOf, nullptr, nullptr, nullptr, &status);
    }
    ubidi_setPara(m_bidi, reinterpret_cast<const UChar *>(text.data()), length, 0, nullptr,
                  &status);
    const UBiDiLevel *resolved = ubidi_getLevels(m_bidi, &status);
    if (U_FAILURE(status))
        return false;
    levels.assign(resolved, resolved + length);
    // Only a line with brackets has marks the drawing puts otherwise.
    if (withBrackets)
        correctToDrawn(text, levels.data());
    // Overrides nest 125 deep; a level that needs more is left to the whole caption.
    return std::all_of(levels.begin(), levels.end(),
                       [](UBiDiLevel level) { return level < UBIDI_MAX_EXPLICIT_LEVEL; });
}

// QBidiAlgorithm::resolveN0 gives the marks after a bracket its direction, where ICU
// leaves them to the rule for neutrals when the pair takes its direction from the text
// around it: marks after a bracket go with the bracket. It reads the marks a UTF-16 unit at
// a time, so a mark beyond the basic plane, whose first unit is a surrogate and reads as
// left to right, ends them: it and the marks after it are left to the rules for neutrals,
// as ICU leaves them (Qt 6.4.2 and 6.8.2).
void correctToDrawn(std::u16string_view text, UBiDiLevel *levels)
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
        if (c > 0xFFFF)
            baseIsBracket = false;
        if (!baseIsBracket) {
            baseIsBracket
                    = u_getIntPropertyValue(codePointAt(text, base), UCHAR_BIDI_PAIRED_BRACKET_TYPE)
                    != U_BPT_NONE;
        }
        if (*baseIsBracket)
            std::fill(levels + start, levels + i, levels[base]);
    }
}

} // namespace striptext
