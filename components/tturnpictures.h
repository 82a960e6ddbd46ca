// SPDX-License-Identifier: MIT
#ifndef TTURNPICTURES_H
#define TTURNPICTURES_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

class QPainter;

// A caption short enough to be drawn whole has as many turns as it has characters, and a
// marquee shows them over and over. So each turn's drawing of the strip is kept as a
// picture the first time it is drawn, and from the next time round each repaint copies
// the picture: no shaping and no glyph drawing. The picture is that very drawing, made
// the same way on an image of the same format and pixel ratio, so it holds the same
// pixels.
//
// Pictures are kept for the turns of one caption, for an opaque strip painted at a whole
// device pixel ratio on whole device pixels by the raster engine, and up to a memory
// budget: a caption with more turns than fit keeps none.
class TTurnPictures
{
public:
    // What the strip's drawing depends on besides its caption.
    struct Look
    {
        QFont font;
        QColor text;
        QColor background;
        QSize size;
        bool operator==(const Look &) const = default;
    };

    // Drops every picture, as when the caption changes to something other than a turn of
    // itself.
    void forget();

    // Draws the picture kept for `caption`, if there is one, and tells whether it did.
    bool draw(QPainter &painter, const Look &look, const std::string &caption);
    // Has `paint` draw the strip into a picture kept for `caption` and copies it, or, where
    // no picture can stand in for the drawing or none is kept any more, tells so.
    bool keep(QPainter &painter, const Look &look, const std::string &caption,
              const std::function<void(QPainter &)> &paint);
    bool drewLast() const { return m_drewLast; }

    static constexpr std::size_t MemoryBudget = std::size_t(4) << 20;

private:
    struct Target
    {
        QImage::Format format = QImage::Format_Invalid;
        int ratio = 1;
        bool operator==(const Target &) const = default;
    };
    static bool targetOf(QPainter &painter, Target &target);
    bool matches(QPainter &painter, const Look &look);

    Look m_look;
    Target m_target;
    std::unordered_map<std::string, QImage> m_pictures;
    // The caption has more turns than the budget holds.
    bool m_overBudget = false;
    bool m_drewLast = false;
};

#endif // TTURNPICTURES_H
