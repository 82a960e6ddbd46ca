// SPDX-License-Identifier: MIT
#include "tlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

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

QAccessibleInterface *labelAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TLabel") && object && object->isWidgetType())
        return new TLabelAccessible(static_cast<TLabel *>(object));
    return nullptr;
}

} // namespace

TLabel::TLabel(QWidget *parent)
    : QWidget(parent)
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(labelAccessibleFactory);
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
    m_strip.captionChanging(m_caption, caption);
    m_caption = std::move(caption);
    captionChanged();
}

void TLabel::setCaption(const QString &caption)
{
    setCaption(caption.toStdString());
}

QString TLabel::readableCaption() const
{
    return readable(QString::fromStdString(m_caption));
}

QString TLabel::readable(const QString &text)
{
    QString readable;
    readable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        readable.append(text[i]);
    }
    return readable;
}

QString TLabel::accessibleCaption() const
{
    // A readable character takes at most two bytes of "&" and four of UTF-8.
    constexpr std::size_t enoughBytes = std::size_t(6) * (AccessibleLength + 1);
    if (m_caption.size() <= enoughBytes)
        return readableCaption();
    std::size_t cut = enoughBytes;
    while (cut > 0 && (static_cast<unsigned char>(m_caption[cut]) & 0xC0) == 0x80)
        --cut;
    QString head = readable(QString::fromUtf8(m_caption.data(), static_cast<qsizetype>(cut)));
    qsizetype end = 0;
    for (int characters = 0; characters < AccessibleLength && end < head.size(); ++characters)
        end += head[end].isHighSurrogate() && end + 1 < head.size() ? 2 : 1;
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
    const QRect bounds = metrics.boundingRect(QRect(), DrawFlags, visibleText());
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

TStripText::Part TLabel::visiblePart(std::size_t budget) const
{
    // Only a left-to-right strip shows its text's beginning at the left edge.
    if (layoutDirection() != Qt::LeftToRight)
        return { QString::fromStdString(m_caption), true };
    const QFontMetrics metrics(font());
    return m_strip.visiblePart(m_caption, budget, enoughWidth(), [&metrics](const QString &text) {
        return metrics.boundingRect(QRect(), DrawFlags, text).width();
    });
}

QString TLabel::visibleText() const
{
    const QFontMetrics metrics(font());
    for (std::size_t budget = 64;;) {
        const TStripText::Part part = visiblePart(budget);
        if (!part.grow
            && (part.mustExceed == 0
                || metrics.boundingRect(QRect(), DrawFlags, part.text).width() > part.mustExceed)) {
            return part.text;
        }
        if (part.tail)
            m_strip.growTail();
        else
            budget *= 2;
    }
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(textRoleOn(m_color)));
    painter.setClipRect(rect());
    if (m_color == clDefault) {
        // Nothing to paint over a second try with: measure first.
        painter.drawText(rect(), DrawFlags, visibleText());
        return;
    }
    // Draw the part the last paint needed, and only if it fell short of the edge paint
    // again with more.
    const QColor background = palette().color(colorRole(m_color));
    constexpr std::size_t smallestPrefix = 64;
    for (;;) {
        const TStripText::Part part = visiblePart(m_prefixBytes);
        if (part.grow) {
            m_prefixBytes *= 2;
            continue;
        }
        painter.fillRect(rect(), background);
        QRect bounds;
        painter.drawText(rect(), DrawFlags, part.text, &bounds);
        if (part.mustExceed == 0 || bounds.width() > part.mustExceed) {
            // Keep what the next paint lays out within about twice what shows.
            if (part.mustExceed > 0 && bounds.width() > 2 * part.mustExceed) {
                if (part.tail)
                    m_strip.shrinkTail();
                else if (m_prefixBytes > smallestPrefix)
                    m_prefixBytes /= 2;
            }
            return;
        }
        if (part.tail)
            m_strip.growTail();
        else
            m_prefixBytes *= 2;
    }
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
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
    if (m_autoSize)
        resize(sizeHint());
}
