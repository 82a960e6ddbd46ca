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
    adjustSizeToCaption();
}

void TLabel::setCaption(std::string caption)
{
    if (caption == m_caption)
        return;
    m_strip.captionChanging(m_caption, caption);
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
    // What it asks for changes either way.
    updateGeometry();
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

// A label that does not size itself to its caption asks for no size: its form gives it one.
QSize TLabel::sizeHint() const
{
    return m_autoSize ? m_sizeHint : QWidget::sizeHint();
}

QSize TLabel::minimumSizeHint() const
{
    return sizeHint();
}

int TLabel::enoughWidth() const
{
    return StripLayout::enoughWidth(width(), font());
}

QString TLabel::visibleText()
{
    const Laid laid = layOut();
    return laid.whole ? QString::fromStdU16String(StripText::shown(m_caption).text)
                      : laid.layout->text();
}

bool TLabel::drawsWholeCaption()
{
    return layOut().whole;
}

TLabel::Laid TLabel::layOut()
{
    return m_strip.layOut(m_caption, font(), enoughWidth(), layoutDirection());
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    // A label without a colour of its own lets its parent show through: no background.
    const QColor background = m_color != clDefault ? palette().color(colorRole(m_color)) : QColor();
    m_strip.paint(painter, m_caption,
                  { font(), palette().color(textRoleOn(m_color)), background, size() },
                  enoughWidth(), layoutDirection());
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_strip.fontChanged();
    // Both change what shows, and so the size the caption asks for.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        adjustSizeToCaption();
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
    if (!m_autoSize)
        return;
    const QFontMetrics metrics(font());
    // The text is taken as drawn, its "&" resolved already.
    const QRect bounds = metrics.boundingRect(
            QRect(), StripLayout::DrawFlags & ~Qt::TextShowMnemonic, visibleText());
    m_sizeHint = { bounds.width(), metrics.height() };
    updateGeometry();
    resize(m_sizeHint);
}
