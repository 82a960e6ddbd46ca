// SPDX-License-Identifier: MIT
#include "tturnpictures.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

void TTurnPictures::forget()
{
    m_pictures.clear();
    m_overBudget = false;
}

// The image the raster engine paints on, where a picture lands exactly where the drawing
// would: at a whole device pixel ratio, on whole device pixels. A widget's painter reports
// the widget as its device; its engine paints on the backing store's image.
const QImage *TTurnPictures::deviceImage(QPainter &painter, Target &target)
{
    QPaintEngine *engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return nullptr;
    const QPaintDevice *device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(device);
    const qreal ratio = painter.device()->devicePixelRatio();
    target = { image->format(), qRound(ratio) };
    const QTransform transform = painter.deviceTransform();
    const bool aligned = ratio == target.ratio && transform.type() <= QTransform::TxScale
            && transform.m11() == ratio && transform.m22() == ratio
            && transform.dx() == std::floor(transform.dx())
            && transform.dy() == std::floor(transform.dy());
    return aligned ? image : nullptr;
}

// Whether the pictures kept are of this look and target; those of another are dropped,
// and with them the verdict on the budget, which their size decided.
bool TTurnPictures::matches(const Look &look, const Target &target)
{
    if (look == m_look && target == m_target)
        return true;
    forget();
    m_look = look;
    m_target = target;
    return false;
}

bool TTurnPictures::draw(QPainter &painter, const Look &look, const std::string &caption)
{
    if (m_pictures.empty())
        return false;
    Target target;
    if (deviceImage(painter, target) == nullptr || !matches(look, target))
        return false;
    const auto found = m_pictures.find(caption);
    if (found == m_pictures.end())
        return false;
    painter.drawImage(QPoint(0, 0), found->second);
    return true;
}

void TTurnPictures::keep(QPainter &painter, const Look &look, const std::string &caption)
{
    Target target;
    const QImage *device = deviceImage(painter, target);
    if (device == nullptr)
        return;
    matches(look, target);
    if (m_overBudget || m_pictures.count(caption) != 0)
        return;
    const QRect place = painter.deviceTransform().mapRect(QRect(QPoint(0, 0), look.size));
    // Only a paint that reached every pixel of the strip left its whole drawing there: an
    // exposure of a part, or a strip partly outside its window, did not.
    const QRegion painted = painter.paintEngine()->systemClip();
    if (!device->rect().contains(place)
        || (!painted.isEmpty() && !QRegion(place).subtracted(painted).isEmpty()))
        return;
    // Every picture of one look and target has the same size.
    const auto pictureBytes = std::size_t(place.width()) * std::size_t(place.height())
            * std::size_t((device->depth() + 7) / 8);
    if ((m_pictures.size() + 1) * pictureBytes > MemoryBudget) {
        forget();
        m_overBudget = true;
        return;
    }
    QImage picture = device->copy(place);
    m_pictures.emplace(caption, std::move(picture));
}
