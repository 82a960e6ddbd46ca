// SPDX-License-Identifier: MIT
#ifndef STRIPORDER_H
#define STRIPORDER_H

#include "striptext.h"
#include "unicodetables.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The order of a line as a left-to-right paragraph shows it, told without any font (ICU's
// levels with the classes of the tables in use, corrected as the drawing orders them): each
// character as it is drawn, from the left, with the level it is drawn at and whether an
// "&" underlines it. Direction marks are left out, being drawn as nothing; the strip adds
// its own; `first` limits the line to what its first visual positions hold. Plain ICU, so
// that it runs in the fuzzer too.
struct ShownCharacter
{
    char16_t unit;
    UBiDiLevel level;
    bool underlined;
    // Same character, drawn the same way round (ICU reports a line that holds only
    // left-to-right overrides at the paragraph's level, not at the override's).
    bool operator==(const ShownCharacter &other) const
    {
        return unit == other.unit && level % 2 == other.level % 2 && underlined == other.underlined;
    }
};

inline bool isDirectionMark(char16_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E)
            || (c >= 0x2066 && c <= 0x2069);
}

// The one place the drawing orders a line otherwise than ICU: a run of combining marks
// after a bracket is drawn at the bracket's level. Told here on its own, not by the
// engine whose parts it judges.
inline void marksAfterBracketsAsDrawn(std::u16string_view text, std::vector<UBiDiLevel> &levels)
{
    std::optional<UBiDiLevel> bracketLevel;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        if (striptext::unicodeTables().direction(static_cast<char32_t>(c))
            == U_DIR_NON_SPACING_MARK) {
            if (bracketLevel) {
                for (std::size_t u = at; u < i; ++u)
                    levels[u] = *bracketLevel;
            }
            continue;
        }
        bracketLevel.reset();
        if (u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE) != U_BPT_NONE)
            bracketLevel = levels[at];
    }
}

// A caption as its drawing takes it: the characters shown and which are underlined.
struct ShownText
{
    std::u16string text;
    std::vector<bool> underlined;
};

inline ShownText shownOf(std::u16string_view caption)
{
    ShownText shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        char16_t c = caption[i];
        bool marked = false;
        if (c == u'&') {
            if (++i == caption.size())
                break;
            c = caption[i];
            marked = c != u'&';
        }
        shown.text.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
        shown.underlined.push_back(marked);
    }
    return shown;
}

inline ShownText shownOf(const StripText::Part &part)
{
    ShownText shown{ part.text, std::vector<bool>(part.text.size(), false) };
    for (const std::size_t at : part.underlined) {
        if (at < shown.underlined.size())
            shown.underlined[at] = true;
    }
    return shown;
}

inline UCharDirection U_CALLCONV classInUse(const void * /*context*/, UChar32 c)
{
    return striptext::unicodeTables().direction(static_cast<char32_t>(c));
}

inline std::vector<ShownCharacter> visualLine(const ShownText &text,
                                              std::size_t first = std::u16string::npos)
{
    const std::u16string &shown = text.text;
    const std::vector<bool> &underlined = text.underlined;
    UErrorCode status = U_ZERO_ERROR;
    UBiDi *bidi = ubidi_open();
    ubidi_setClassCallback(bidi, classInUse, nullptr, nullptr, nullptr, &status);
    // ICU keeps the text it resolves; it lives until the end of this function.
    ubidi_setPara(bidi, reinterpret_cast<const UChar *>(shown.data()),
                  static_cast<int32_t>(shown.size()), 0, nullptr, &status);
    const UBiDiLevel *resolved = ubidi_getLevels(bidi, &status);
    std::vector<UBiDiLevel> levels(shown.size());
    std::vector<int32_t> order(shown.size());
    if (U_SUCCESS(status) && !shown.empty()) {
        levels.assign(resolved, resolved + shown.size());
        marksAfterBracketsAsDrawn(shown, levels);
        ubidi_reorderVisual(levels.data(), static_cast<int32_t>(shown.size()), order.data());
    }
    std::vector<ShownCharacter> line;
    for (std::size_t v = 0; v < std::min(first, order.size()); ++v) {
        const auto logical = static_cast<std::size_t>(order[v]);
        if (!isDirectionMark(shown[logical]))
            line.push_back({ shown[logical], levels[logical], underlined[logical] });
    }
    ubidi_close(bidi);
    return line;
}

inline std::u16string utf16Of(std::string_view utf8)
{
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar *>(out.data()), static_cast<int32_t>(out.size()),
                         &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                         &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

// Empty when the strip's part of `caption` holds whole characters and shows the first
// `budget` characters of the whole caption's line in the same order, the same way round,
// underlined alike; otherwise what differs.
inline std::string partOrderMismatch(StripText &strip, std::string_view caption, std::size_t budget)
{
    const StripText::Part part = strip.visiblePart(caption, budget);
    // Whole characters only: half of one is drawn as a box.
    for (std::size_t i = 0; i < part.text.size(); ++i) {
        const bool paired = i + 1 < part.text.size() && U16_IS_LEAD(part.text[i])
                && U16_IS_TRAIL(part.text[i + 1]);
        if (!paired && U16_IS_SURROGATE(part.text[i]))
            return "half a character at " + std::to_string(i);
        i += paired ? 1 : 0;
    }
    const ShownText drawn = shownOf(utf16Of(caption));
    if (part.whole) {
        const ShownText got = shownOf(part);
        return got.text == drawn.text && got.underlined == drawn.underlined
                ? std::string()
                : "whole, but another text";
    }
    // What the first `budget` units of the whole line show, marks left out. The first
    // units of the visual line are all of it but surrogates and "&" taken away.
    const std::vector<ShownCharacter> whole = visualLine(drawn, budget);
    const std::vector<ShownCharacter> shown = visualLine(shownOf(part));
    if (shown.size() < whole.size())
        return "the part shows less than asked for";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (!(shown[i] == whole[i])) {
            return "differs at visual position " + std::to_string(i) + ": U+"
                    + std::to_string(shown[i].unit) + " at level " + std::to_string(shown[i].level)
                    + " against U+" + std::to_string(whole[i].unit) + " at level "
                    + std::to_string(whole[i].level);
        }
    }
    return {};
}

#endif // STRIPORDER_H
