// SPDX-License-Identifier: MIT
#ifndef STRIPLAYOUT_FIRSTFONTS_H
#define STRIPLAYOUT_FIRSTFONTS_H

#include <QFont>
#include <QRawFont>

#include <unicode/uscript.h>

#include <map>
#include <unordered_map>
#include <optional>
#include <utility>

// What the fonts draw, for one QFont: the font Qt tries first for the characters of an item
// of each script, and whether Qt finds a glyph for a character.
// Each script has its own: where the desktop lacks the family asked for, fontconfig stands
// in by a family that has the script, which need not be the one that stands in for Latin.
// An item stands at least as high as that font (QTextEngine::shapeText, Qt 6.4.2 and
// 6.8.2), whether or not it draws any of the item's characters, and as high as every other
// font it draws one with.
class FirstFonts
{
public:
    explicit FirstFonts(const QFont &font);

    const QFont &font() const { return m_font; }
    // Whether the first font of `script`'s items has `c`, so draws it; false where not known
    // (a script Qt picks no font of its own for).
    bool draws(UScriptCode script, char32_t c);
    // The font that draws `c` in an item of `script`: the first font where it has `c`,
    // else the one Qt falls back on; nothing where not known.
    const std::optional<QRawFont> &drawing(UScriptCode script, char32_t c);
    // Whether every character of `text` that shows has a glyph: of this font, or of another
    // Qt falls back on.
    bool drawAll(const QString &text);

private:
    bool qtHasAGlyph(char32_t c);

    QFont m_font;
    std::map<std::pair<UScriptCode, char32_t>, std::optional<QRawFont>> m_known;
    std::unordered_map<char32_t, bool> m_glyphs;
};

#endif // STRIPLAYOUT_FIRSTFONTS_H
