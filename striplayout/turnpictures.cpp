// SPDX-License-Identifier: MIT
#include "turnpictures.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

// A widget's painter reports the widget as its device; its engine paints on the backing
// store's image.
const QImage *TurnPictures::deviceImage(QPainter &painter, Look &look)
{
    QPaintEngine *engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return nullptr;
    const QPaintDevice *device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(device);
    const qreal ratio = painter.device()->devicePixelRatio();
    look.format = image->format();
    look.ratio = qRound(ratio);
    const QTransform transform = painter.deviceTransform();
    const bool aligned = ratio == look.ratio && transform.type() <= QTransform::TxScale
            && transform.m11() == ratio && transform.m22() == ratio
            && transform.dx() == std::floor(transform.dx())
            && transform.dy() == std::floor(transform.dy());
    return aligned ? image : nullptr;
}

// The verdict on the budget goes too: the pictures' size decided it.
void TurnPictures::forget()
{
    m_pictures.clear();
    m_overBudget = false;
}

bool TurnPictures::draw(QPainter &painter, const std::string &caption) const
{
    const auto found = m_pictures.find(caption);
    if (found == m_pictures.end())
        return false;
    painter.drawImage(QPoint(0, 0), found->second);
    return true;
}

void TurnPictures::keep(QPainter &painter, const QImage &device, QSize size,
                        const std::string &caption)
{
    if (m_overBudget || m_pictures.count(caption) != 0)
        return;
    const QRect place = painter.deviceTransform().mapRect(QRect(QPoint(0, 0), size));
    // Only a paint that reached every pixel of the strip left its whole drawing there: an
    // exposure of a part, or a strip partly outside its window, did not.
    const QRegion painted = painter.paintEngine()->systemClip();
    if (!device.rect().contains(place)
        || (!painted.isEmpty() && !QRegion(place).subtracted(painted).isEmpty()))
        return;
    // Every picture kept has the size of the first: their owner forgets them all when the
    // look changes.
    const auto pictureBytes = std::size_t(place.width()) * std::size_t(place.height())
            * std::size_t((device.depth() + 7) / 8);
    if ((m_pictures.size() + 1) * pictureBytes > MemoryBudget) {
        m_pictures.clear();
        m_overBudget = true;
        return;
    }
    m_pictures.emplace(caption, device.copy(place));
}
