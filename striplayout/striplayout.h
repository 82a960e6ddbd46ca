// SPDX-License-Identifier: MIT
#ifndef STRIPLAYOUT_H
#define STRIPLAYOUT_H

#include "firstfonts.h"
#include "striptext.h"
#include "turnpictures.h"

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the strip draws its caption, and everything it keeps to draw it cheaply: the part
// that shows, laid out on one line as the painter's text drawing lays out the whole caption
// (tabs, underlines), long enough to run past the strip's right edge; what the whole
// caption's line is like, for every turn of it; the caption's tables (StripText); the fonts'
// answers; and pictures of a short caption's turns. All of it is forgotten in one place,
// `forget`, when the caption, the font or the look it was made for changes.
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

    // Called before the caption changes from `from` to `to`, so that what is known of it
    // follows a turn and is forgotten otherwise.
    void captionChanging(std::string_view from, std::string_view to);

    // After the label's font changed: what was made for the old one goes.
    void fontChanged() { forget(Forget::Font); }

    // How far past a strip `width` wide its part must run: by a few glyphs, so that nothing
    // cut off (a combining mark, a kerning pair, the character an "&" underlines) could reach
    // back into view.
    static int enoughWidth(int width, const QFont &font);

    // The caption's part laid out to at least `enoughWidth` pixels, or that it is drawn whole.
    Laid layOut(std::string_view caption, const QFont &font, int enoughWidth,
                Qt::LayoutDirection direction);

    // Paints the strip: `background`, where valid, fills it first (and lets a picture of
    // the turn stand in for the drawing), then the caption in `look.text`, from the top-left
    // corner, with the label's drawing flags.
    void paint(QPainter &painter, const std::string &caption, const TurnPictures::Look &look,
               int enoughWidth, Qt::LayoutDirection direction);

    // A text laid out on one line from the top-left corner, as the painter's text drawing
    // with the label's flags lays it out.
    static QTextLine layOutLine(QTextLayout &layout, const StripText::Part &part,
                                const QFont &font);

private:
    // What a change makes wrong: a turn, the whole line's measure; a new look (colours,
    // size, the device's format and ratio), the pictures; a new font, both and the fonts'
    // answers; a new caption, both and the caption's tables.
    enum class Forget { Line, Look, Font, Caption };
    void forget(Forget what);
    void useFont(const QFont &font);
    bool keepsHeight(char32_t c, UScriptCode before, UScriptCode after, qreal ascent);
    StripText::Part visiblePart(std::string_view caption, std::size_t budget,
                                Qt::LayoutDirection direction);
    struct WholeLine
    {
        qreal ascent = 0;
        bool missingGlyphs = false;
        // Where Qt may cut a long item between the halves of a pair: the characters it cuts
        // so at the line's ends (striptext::pairsCutAtEnds).
        std::optional<std::vector<char32_t>> cutPairs;
        // Whether an unbroken stretch of its underline runs over glyphs of fonts whose
        // underlines stand at other heights or are of other thicknesses, which the whole
        // caption's drawing evens out over the stretch and the part's does not.
        bool underlinesDiffer = false;
    };
    const WholeLine &wholeLine(std::string_view caption);

    const bool m_followsQt;
    // Consecutive ticks need about the same, so a paint usually lays out its text once.
    // Not forgotten: it only starts the next search.
    std::size_t m_budget = 128;
    StripText m_text;
    // For the font everything below was made for.
    std::optional<FirstFonts> m_fonts;
    std::optional<WholeLine> m_wholeLine;
    TurnPictures m_pictures;
    // What the pictures are of.
    TurnPictures::Look m_look;
};

#endif // STRIPLAYOUT_H
