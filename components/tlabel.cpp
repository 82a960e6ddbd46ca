// SPDX-License-Identifier: MIT
#include "tlabel.h"

#include "taccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

class TLabelAccessible : public QAccessibleWidget
{
public:
    explicit TLabelAccessible(TLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

    // Converted only when a client asks, not at every change of the caption.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<TLabel *>(widget())->accessibleCaption();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

QAccessibleInterface *TLabel::accessibleFactory(const QString &className, QObject *object)
{
    return accessibleFactoryFor<TLabel, TLabelAccessible>(className, object);
}

TLabel::TLabel(QWidget *parent)
    : QWidget(parent)
{
    m_nameNotice.setSingleShot(true);
    m_nameNotice.setInterval(NameNoticeMilliseconds);
    connect(&m_nameNotice, &QTimer::timeout, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    });
}

void TLabel::setCaption(std::string caption)
{
    if (caption == m_caption)
        return;
    if (!m_layout.captionChanging(m_caption, caption))
        m_pictures.forget();
    m_caption = std::move(caption);
    captionChanged();
}

void TLabel::setCaption(const QString &caption)
{
    setCaption(caption.toStdString());
}

namespace {

QString readable(std::string_view caption)
{
    return QString::fromStdU16String(StripText::shown(caption, StripText::LineBreaks::Kept).text);
}

} // namespace

QString TLabel::readableCaption() const
{
    return readable(m_caption);
}

QString TLabel::accessibleCaption() const
{
    // A readable character takes at most two bytes of "&" and four of UTF-8.
    constexpr std::size_t enoughBytes = std::size_t(6) * (AccessibleLength + 1);
    if (m_caption.size() <= enoughBytes)
        return readableCaption();
    auto cut = static_cast<std::int32_t>(enoughBytes);
    U8_SET_CP_START(reinterpret_cast<const std::uint8_t *>(m_caption.data()), 0, cut);
    QString head = readable(std::string_view(m_caption).substr(0, static_cast<std::size_t>(cut)));
    qsizetype end = 0;
    U16_FWD_N(head.utf16(), end, head.size(), AccessibleLength);
    head.truncate(end);
    return head + QChar(0x2026);
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    adjustSizeToCaption();
}

void TLabel::setColor(TColor color)
{
    m_color = color;
    // A label with a colour of its own paints every pixel: nothing under it needs to.
    setAttribute(Qt::WA_OpaquePaintEvent, m_color != clDefault);
    update();
}

void TLabel::setFocusControl(const QString &controlName)
{
    m_focusControlName = controlName;
}

void TLabel::loaded()
{
    if (!m_focusControlName.isEmpty())
        m_focusControl = siblingNamed(this, m_focusControlName);
    nameFocusControl();
}

void TLabel::nameFocusControl()
{
    if (m_focusControl)
        m_focusControl->setAccessibleName(readableCaption());
}

QSize TLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The text is taken as drawn, its "&" resolved already.
    const QRect bounds
            = metrics.boundingRect(QRect(), DrawFlags & ~Qt::TextShowMnemonic, visibleText());
    return { bounds.width(), metrics.height() };
}

QSize TLabel::minimumSizeHint() const
{
    return sizeHint();
}

// Past the edge by a few glyphs, so that nothing cut off (a combining mark, a kerning
// pair, the character an "&" underlines) could reach back into view.
int TLabel::enoughWidth() const
{
    return width() + 4 * fontMetrics().height();
}

QString TLabel::visibleText() const
{
    const Laid laid = layOut();
    return laid.whole ? QString::fromStdU16String(StripText::shown(m_caption).text)
                      : laid.layout->text();
}

bool TLabel::drawsWholeCaption() const
{
    return layOut().whole;
}

TLabel::Laid TLabel::layOut() const
{
    return m_layout.layOut(m_caption, font(), enoughWidth(), layoutDirection());
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(textRoleOn(m_color)));
    painter.setClipRect(rect());
    // Only an opaque strip's drawing can be kept as a picture.
    const bool opaque = m_color != clDefault;
    TTurnPictures::Look look;
    if (opaque) {
        look = { font(), painter.pen().color(), palette().color(colorRole(m_color)), size() };
        if (m_pictures.draw(painter, look, m_caption))
            return;
        painter.fillRect(rect(), look.background);
    }
    const Laid laid = layOut();
    // A caption drawn whole is drawn the straightforward way, by Qt itself: its drawing
    // makes more than one line of line separators and picks one of a text's variants. Left
    // to right in every language, as a part is.
    if (laid.whole) {
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(rect(), DrawFlags, QString::fromStdString(m_caption));
    } else {
        laid.layout->draw(&painter, QPointF(0, laid.shift));
    }
    if (opaque && laid.whole)
        m_pictures.keep(painter, look, m_caption);
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_layout.fontChanged();
        adjustSizeToCaption();
    }
    QWidget::changeEvent(event);
}

void TLabel::captionChanged()
{
    adjustSizeToCaption();
    nameFocusControl();
    // Painted now, on the tick's own way through the event loop, rather than after a
    // further request of its own.
    if (isVisible())
        repaint();
    if (QAccessible::isActive() && !m_nameNotice.isActive())
        m_nameNotice.start();
}

void TLabel::adjustSizeToCaption()
{
    if (m_autoSize)
        resize(sizeHint());
}
