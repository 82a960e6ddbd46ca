// SPDX-License-Identifier: MIT
#ifndef TTURNINGLINE_H
#define TTURNINGLINE_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QTextLayout>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;

// One line laid out from the top-left corner as the painter's text drawing lays it out.
QTextLine layOutStripLine(QTextLayout &layout, const QString &text, const QFont &font,
                          const QTextOption &option,
                          const QList<QTextLayout::FormatRange> &formats = {});

// A tick of a marquee turns its caption by one character, and all but one of the glyphs
// the last repaint drew are drawn again, one character's advance further on. So a turning
// caption keeps a stretch of itself laid out and drawn into a picture once (the window:
// some of the caption before what shows, and plenty past the strip's right edge), and a
// repaint takes what shows from it:
//   - the seam, the first two characters, is laid out and drawn anew, clipped to where it
//     ends: in the whole caption's drawing the first character has nothing before it,
//     where in the window a ligature or kerning could join it to the character before;
//   - the rest is copied from the picture, moved by whole device pixels. The seam's
//     layout runs two characters further than it draws, and the window's glyphs for those
//     must match it, glyph for glyph and position for position: what joins across the
//     left edge then stays within the seam.
// Only where such a copy is exact: a caption of one simple script (Latin, Greek or
// Cyrillic, with common characters and marks), nothing in it running right to left, with
// no tab, "&", line break or format character, every character in the label's own font;
// an opaque label, painted at a whole device pixel ratio on whole device pixels; a turn
// whose glyphs land on the picture's pixel grid. Anything else is left to the caller.
class TTurningLine
{
public:
    // What a repaint of the strip looks like; a change of any of it draws a new window.
    struct Look
    {
        QFont font;
        QTextOption option;
        QColor text;
        QColor background;
        QSize size;
        // Where the whole caption's baseline is.
        qreal baseline = 0;
        // How far past the left edge a part must run for nothing beyond it to show.
        int enough = 0;
        // About how many UTF-16 units of the caption that takes.
        std::size_t units = 0;
    };

    TTurningLine();
    ~TTurningLine();
    TTurningLine(const TTurningLine &) = delete;
    TTurningLine &operator=(const TTurningLine &) = delete;

    // The caption changed: turned left by `leftTurn` bytes, or to something else.
    void captionChanged(std::optional<std::size_t> leftTurn, std::size_t captionSize);
    void forget();

    // Paints `caption` (already filled with its background) from the window and tells
    // whether it could.
    bool paint(QPainter &painter, const Look &look, std::string_view caption);
    // Whether the last paint was made so.
    bool painted() const { return m_painted; }

private:
    struct Window;
    struct View;
    bool turnsExactly(std::string_view caption, const QFont &font);
    std::unique_ptr<Window> windowAt(const Look &look, std::string_view caption,
                                     QImage::Format format, int ratio) const;
    View viewOf(const Window &window) const;
    struct Tail
    {
        std::unique_ptr<QTextLayout> layout;
        QPointF origin;
        // The first column it draws.
        int column = 0;
    };
    std::optional<Tail> tailOf(const Window &window, const Look &look, int captionEnd,
                               qreal left) const;

    // How far the caption has turned left, in bytes, since it was last not a turn.
    std::size_t m_turn = 0;
    std::optional<bool> m_turnsExactly;
    // Whether the caption has a letter of its script: then every character of it is drawn
    // in that script, and so must be every character of a window.
    bool m_hasLetter = false;
    std::unique_ptr<Window> m_window;
    bool m_painted = false;
};

#endif // TTURNINGLINE_H
