// SPDX-License-Identifier: MIT
#ifndef QTDRAWING_H
#define QTDRAWING_H

#include <QImage>
#include <QString>

#include <functional>

// Pixel for pixel, whatever colour space each image carries.
bool samePixels(const QImage &a, const QImage &b);

// Qt does not always draw a text the same twice. Where slight or no hinting puts glyphs on
// subpixel positions, a mark that its font anchors on a point of its base's outline is
// placed where QFreetypeFace::getPointInOutline finds that point: it loads the base under
// the transform the FreeType face still holds from the last glyph QFontEngineFT::loadGlyph
// rendered, subpixel shift included (Qt 6.4.2 and 6.8.2 alike), so the mark moves by the
// shift of whatever glyph the process drew last. A drawing shaped at another moment than
// its reference must equal the text as Qt draws it after a glyph drawn at one of its
// subpixel shifts.
class QtsOtherDrawings
{
public:
    enum class Verdict {
        // One of Qt's drawings of the text.
        Same,
        // None of them, and Qt draws it the same after every shift.
        Differs,
        // Qt's own drawings differ with the glyph drawn before: the drawing may have been
        // shaped after one this cannot reproduce (a shift on another face than the mark's,
        // an earlier paint), so it cannot be judged pixel for pixel.
        NotJudged,
    };

    // `drawText(before)` draws `text` in `font` anew, as the reference is drawn, and runs
    // `before` between its first layout and the one it returns.
    Verdict judge(const QImage &shown, const QString &text, const QFont &font,
                  const std::function<QImage(const std::function<void()> &before)> &drawText);

private:
    // The font sizes drawn so far: each shift is drawn in a size not drawn before.
    int m_shifts = 0;
};

#endif // QTDRAWING_H
