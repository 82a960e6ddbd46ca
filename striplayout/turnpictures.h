// SPDX-License-Identifier: MIT
#ifndef STRIPLAYOUT_TURNPICTURES_H
#define STRIPLAYOUT_TURNPICTURES_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <string>
#include <unordered_map>

class QPainter;

// A caption short enough to be drawn whole has as many turns as it has characters, and a
// marquee shows them over and over. So each turn's drawing of the strip is kept as a
// picture the first time it is drawn, and from the next time round each repaint copies
// the picture: no shaping and no glyph drawing.
//
// The picture is taken from the device the strip was just painted on (the window's
// backing store): those are the pixels the screen showed, in whatever glyph format the
// platform gives a widget's text (subpixel, grey or mono, hinted as the desktop says). A
// picture drawn on an image of its own would get grey glyphs instead, as Qt's raster
// engine draws subpixel text only for a widget.
//
// Pictures are kept for the turns of one caption in one look, for an opaque strip painted
// whole at a whole device pixel ratio on whole device pixels of an image by the raster
// engine, and up to a memory budget: a caption with more turns than fit keeps none. Their
// owner forgets them when the caption or its look changes.
class TurnPictures
{
public:
    // What the strip's drawing depends on besides its caption.
    struct Look
    {
        QFont font;
        QColor text;
        QColor background;
        QSize size;
        // Where the strip lands on the painter's device.
        QImage::Format format = QImage::Format_Invalid;
        int ratio = 1;
        bool operator==(const Look &) const = default;
    };

    // The image `painter` paints on, where a picture lands exactly where the drawing would,
    // with its format and ratio filled into `look`; null where a picture cannot stand in.
    static const QImage *deviceImage(QPainter &painter, Look &look);

    // Drops every picture.
    void forget();

    // Draws the picture kept for `caption`, if there is one, and tells whether it did.
    bool draw(QPainter &painter, const std::string &caption) const;
    // Keeps what `painter` has just drawn of the strip, `size` large, on `device` as the
    // picture of `caption`, where the paint covered the whole strip.
    void keep(QPainter &painter, const QImage &device, QSize size, const std::string &caption);

    static constexpr std::size_t MemoryBudget = std::size_t(4) << 20;

private:
    std::unordered_map<std::string, QImage> m_pictures;
    // The caption has more turns than the budget holds.
    bool m_overBudget = false;
};

#endif // STRIPLAYOUT_TURNPICTURES_H
