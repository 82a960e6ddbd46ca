// SPDX-License-Identifier: MIT
#include "qtdrawing.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            if ((left.pixel(x, y) & 0xFFFFFF) != (right.pixel(x, y) & 0xFFFFFF))
                return false;
        }
    }
    return true;
}

QtsOtherDrawings::Verdict
QtsOtherDrawings::judge(const QImage &shown, const QString &text, const QFont &font,
                        const std::function<QImage(const std::function<void()> &)> &drawText)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QList<QImage> drawings;
    // Qt's subpixel positions are quarters of a pixel, across and, where the engine
    // places glyphs so, down.
    QList<QPointF> shifts;
    for (int down = 0; down < 4; ++down) {
        for (int across = 0; across < 4; ++across)
            shifts.append(QPointF(across / 4.0, down / 4.0));
    }
    for (const QPointF &shift : shifts) {
        const auto drawAtTheShift = [&] {
            QImage scratch(64, 64, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&scratch);
            for (const QGlyphRun &run : runs) {
                if (run.glyphIndexes().isEmpty())
                    continue;
                // A size not drawn before is a font engine of its own on the same FreeType
                // face, with no glyph cached, small enough to be drawn from the glyph cache
                // (QRasterPaintEngine::shouldDrawCachedGlyphs, below 64 pixels): its glyph is
                // rendered. Every 64th of a pixel from 20 to 64 comes round again only after
                // 2816 drawings.
                QRawFont raw = run.rawFont();
                raw.setPixelSize(20 + (++m_shifts % (44 * 64)) / 64.0);
                QGlyphRun fresh;
                fresh.setRawFont(raw);
                fresh.setGlyphIndexes({ run.glyphIndexes().constFirst() });
                fresh.setPositions({ QPointF(8, 48) + shift });
                painter.drawGlyphRun(QPointF(), fresh);
            }
        };
        const QImage drawn = drawText(drawAtTheShift);
        if (samePixels(shown, drawn))
            return Verdict::Same;
        drawings.append(drawn);
    }
    const bool qtDrawsItSo = std::all_of(drawings.cbegin(), drawings.cend(), [&](const QImage &d) {
        return samePixels(d, drawings.first());
    });
    return qtDrawsItSo ? Verdict::Differs : Verdict::NotJudged;
}
