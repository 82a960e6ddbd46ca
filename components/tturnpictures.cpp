// SPDX-License-Identifier: MIT
#include "tturnpictures.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

void TTurnPictures::forget()
{
    m_pictures.clear();
    m_overBudget = false;
}

// Where a copied picture lands exactly where the drawing would: the raster engine on an
// image of known format, at a whole device pixel ratio, on whole device pixels.
bool TTurnPictures::targetOf(QPainter &painter, Target &target)
{
    QPaintEngine *engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return false;
    const QPaintDevice *device = engine->paintDevice();
    if (device->devType() == QInternal::Image)
        target.format = static_cast<const QImage *>(device)->format();
    else if (device->devType() == QInternal::Pixmap && device->depth() == 32)
        target.format = static_cast<const QPixmap *>(device)->hasAlphaChannel()
                ? QImage::Format_ARGB32_Premultiplied
                : QImage::Format_RGB32;
    else
        return false;
    const qreal ratio = painter.device()->devicePixelRatio();
    target.ratio = qRound(ratio);
    const QTransform transform = painter.deviceTransform();
    return ratio == target.ratio && transform.type() <= QTransform::TxScale
            && transform.m11() == ratio && transform.m22() == ratio
            && transform.dx() == std::floor(transform.dx())
            && transform.dy() == std::floor(transform.dy());
}

// Whether pictures can stand in for this paint; those of another look or target are
// dropped, and with them the verdict on the budget, which their size decided.
bool TTurnPictures::matches(QPainter &painter, const Look &look)
{
    Target target;
    if (!targetOf(painter, target))
        return false;
    if (!(look == m_look) || !(target == m_target)) {
        forget();
        m_look = look;
        m_target = target;
    }
    return true;
}

bool TTurnPictures::draw(QPainter &painter, const Look &look, const std::string &caption)
{
    m_drewLast = false;
    if (m_pictures.empty() || !matches(painter, look))
        return false;
    const auto found = m_pictures.find(caption);
    if (found == m_pictures.end())
        return false;
    painter.drawImage(QPoint(0, 0), found->second);
    m_drewLast = true;
    return true;
}

bool TTurnPictures::keep(QPainter &painter, const Look &look, const std::string &caption,
                         const std::function<void(QPainter &)> &paint)
{
    if (m_overBudget || !matches(painter, look))
        return false;
    QImage picture(look.size * m_target.ratio, m_target.format);
    // Every picture of one look and target has the same size.
    if ((m_pictures.size() + 1) * std::size_t(picture.sizeInBytes()) > MemoryBudget) {
        forget();
        m_overBudget = true;
        return false;
    }
    picture.setDevicePixelRatio(m_target.ratio);
    {
        QPainter onPicture(&picture);
        onPicture.setPen(painter.pen());
        onPicture.fillRect(QRect(QPoint(0, 0), look.size), look.background);
        paint(onPicture);
    }
    painter.drawImage(QPoint(0, 0), picture);
    m_pictures.emplace(caption, std::move(picture));
    return true;
}
