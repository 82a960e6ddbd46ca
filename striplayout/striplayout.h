// SPDX-License-Identifier: MIT
#ifndef STRIPLAYOUT_H
#define STRIPLAYOUT_H

#include "firstfonts.h"
#include "striptext.h"

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the strip lays out its caption: the part that shows, laid out on one line as the
// painter's text drawing lays out the whole caption (tabs, underlines), long enough to run
// past the strip's right edge. Knows how much of the caption the last layout needed, and
// what the whole caption's line is like, for every turn of it.
class StripLayout
{
public:
    // The flags of the painter's text drawing that the label draws its caption with, whole
    // or in part.
    static constexpr int DrawFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine
            | Qt::TextExpandTabs | Qt::TextShowMnemonic;

    // Every part from now on is chosen with the running Qt's character tables.
    StripLayout();

    // Whether the part is chosen as Qt `version` lays out text: the releases the engine's
    // reading of Qt's text layout was checked against. On any other the caption is drawn
    // whole, the straightforward way. MARQUEE_STRIP_QT names another version than the
    // running one, so that the fallback can be tried and measured.
    static bool followsQt(std::string_view version);

    struct Laid
    {
        // The caption is drawn whole, by the painter's text drawing itself: nothing is laid
        // out here.
        bool whole = false;
        std::unique_ptr<QTextLayout> layout;
        // How far to move it down (up, where negative) so that its baseline is the whole
        // caption's.
        qreal shift = 0;
    };

    // Called before the caption changes; false if the new one is not the old one turned,
    // and what was known of it is forgotten.
    bool captionChanging(std::string_view from, std::string_view to);
    // After a change of font.
    void fontChanged() { m_wholeLine.reset(); }

    // The caption's part laid out to at least `enoughWidth` pixels, or that it is drawn whole.
    Laid layOut(std::string_view caption, const QFont &font, int enoughWidth,
                Qt::LayoutDirection direction) const;

    // A text laid out on one line from the top-left corner, as the painter's text drawing
    // with the label's flags lays it out.
    static QTextLine layOutLine(QTextLayout &layout, const StripText::Part &part,
                                const QFont &font);

private:
    bool keepsHeight(char32_t c, UScriptCode before, UScriptCode after, qreal ascent);
    StripText::Part visiblePart(std::string_view caption, const QFont &font, std::size_t budget,
                                Qt::LayoutDirection direction) const;
    struct WholeLine
    {
        qreal ascent = 0;
        bool missingGlyphs = false;
        // Where Qt may cut a long item between the halves of a pair: the characters it cuts
        // so at the line's ends (striptext::pairsCutAtEnds).
        std::optional<std::vector<char32_t>> cutPairs;
    };
    const WholeLine &wholeLine(std::string_view caption, const QFont &font) const;

    bool m_followsQt;
    // Consecutive ticks need about the same, so a paint usually lays out its text once.
    mutable std::size_t m_budget = 128;
    mutable StripText m_strip;
    mutable std::optional<WholeLine> m_wholeLine;
    // For the font the whole line was last measured in.
    mutable FirstFonts m_firstFonts;
};

#endif // STRIPLAYOUT_H
