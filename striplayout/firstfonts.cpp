// SPDX-License-Identifier: MIT
#include "firstfonts.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QStringView>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace {

// A letter of `script`; empty where ICU knows no letter of it, or Qt does not know its
// script: Qt's tables (QUnicodeTools::initScripts, Qt 6.4.2 and 6.8.2) put a letter of a
// script newer than their Unicode in the items beside it. Items of the common scripts are
// drawn with Latin's fonts (QFontPrivate::engineForScript, Qt 6.4.2 and 6.8.2).
QString letterOf(UScriptCode script)
{
    if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN)
        return QStringLiteral("x");
    std::array<UChar, 8> sample{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length
            = uscript_getSampleString(script, sample.data(), int32_t(sample.size()), &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    QString text = QString::fromUtf16(sample.data(), length);
    if (QChar::script(text.toUcs4().front()) <= QChar::Script_Common)
        return {};
    return text;
}

} // namespace

FirstFonts::FirstFonts(const QFont &font)
    : m_font(font)
{ }

bool FirstFonts::draws(UScriptCode script, char32_t c)
{
    const std::optional<QRawFont> &font = drawing(script, U' ');
    return font && font->supportsCharacter(c);
}

// QRawFont::fromFont names the font Qt picks for a writing system with no other font merged
// in (Qt 6.4.2 and 6.8.2). For a script no font has, that is Qt's engine that draws boxes,
// though the script's items are drawn with a font that merely lacks it. So the font is read
// off a layout: the character after a letter of the script is drawn in its item's fonts,
// the first one that has it (QFontEngineMulti::stringToCMap, Qt 6.4.2 and 6.8.2), and a
// space, which every font of text has, in the first font itself.
const std::optional<QRawFont> &FirstFonts::drawing(UScriptCode script, char32_t c)
{
    const auto key = std::make_pair(script, c);
    auto known = m_known.find(key);
    if (known == m_known.end()) {
        std::optional<QRawFont> font;
        const QString letter = letterOf(script);
        if (!letter.isEmpty()) {
            const QString text = letter + QString::fromUcs4(&c, 1);
            QTextLayout layout(text, m_font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs
                    = layout.glyphRuns(int(letter.size()), int(text.size() - letter.size()));
            if (runs.size() == 1)
                font = runs.front().rawFont();
        }
        known = m_known.emplace(key, std::move(font)).first;
    }
    return known->second;
}

// Whether Qt draws the character with a glyph of some font rather than as a box, as it
// answers for the character laid out on its own; asked once per character. Qt turns down
// fonts the font configuration lists for a character: for the scripts it shapes only with
// OpenType, a font without tables for the script (QFontEngine::supportsScript, Qt 6.4.2 and
// 6.8.2), as Noto Sans Thaana is.
bool FirstFonts::qtHasAGlyph(char32_t c)
{
    if (const auto found = m_glyphs.find(c); found != m_glyphs.end())
        return found->second;
    QTextLayout layout(QString::fromUcs4(&c, 1), m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Qt draws the boxes with a font engine of its own, which has no font file and so no
    // font header; or with a font's own box, its glyph 0.
    const bool has = std::all_of(runs.cbegin(), runs.cend(), [](const QGlyphRun &run) {
        return !run.rawFont().fontTable("head").isEmpty() && !run.glyphIndexes().contains(0);
    });
    m_glyphs.emplace(c, has);
    return has;
}

bool FirstFonts::drawAll(const QString &text)
{
    const QFontMetrics metrics(m_font);
    std::unordered_set<char32_t> seen;
    const auto characters = QStringView(text).toUcs4();
    for (const char32_t c : characters) {
        if (!seen.insert(c).second)
            continue;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        default:
            break;
        }
        if (!metrics.inFontUcs4(c) && !qtHasAGlyph(c))
            return false;
    }
    return true;
}
