// SPDX-License-Identifier: MIT
#include "tbitbtn.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The close picture, drawn rather than looked up: asking the icon theme for one scans
// the theme's folders, a large share of the window's start-up (bench/RESULTS.md).
QIcon closePicture(const QWidget *button)
{
    const qreal ratio = button->devicePixelRatioF();
    QPixmap picture(QSize(16, 16) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
            QPen(button->palette().color(QPalette::ButtonText), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    return QIcon(picture);
}

} // namespace

TBitBtn::TBitBtn(QWidget *parent)
    : TButton(parent)
{ }

void TBitBtn::setKind(TBitBtnKind kind)
{
    m_kind = kind;
    if (kind == bkClose) {
        setCaption(QStringLiteral("&Close"));
        setIcon(closePicture(this));
    }
}

void TBitBtn::afterClick()
{
    if (m_kind == bkClose)
        window()->close();
}

// Drawn as Qt draws a push button, but with the painter told the button's direction:
// Qt's painter takes the application's, and in a right-to-left language the style then
// pushes the caption away from the picture.
void TBitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}
