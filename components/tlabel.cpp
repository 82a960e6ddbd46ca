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
            return static_cast<TLabel *>(widget())->readableCaption();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *labelAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TLabel") && object && object->isWidgetType())
        return new TLabelAccessible(static_cast<TLabel *>(object));
    return nullptr;
}

// Right-to-left text and explicit direction controls reorder a whole run, so a prefix
// cut inside such a run could show differently from the full text.
bool mayReorder(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
            return true;
        default:
            return false;
        }
    });
}

std::size_t codePointStartAtOrBefore(const std::string &text, std::size_t index)
{
    while (index > 0 && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80)
        --index;
    return index;
}

} // namespace

TLabel::TLabel(QWidget *parent)
    : QWidget(parent)
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(labelAccessibleFactory);
}

void TLabel::setCaption(std::string caption)
{
    if (caption == m_caption)
        return;
    m_caption = std::move(caption);
    captionChanged();
}

void TLabel::setCaption(const QString &caption)
{
    setCaption(caption.toStdString());
}

QString TLabel::readableCaption() const
{
    const QString text = QString::fromStdString(m_caption);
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

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    adjustSizeToCaption();
}

void TLabel::setColor(TColor color)
{
    m_color = color;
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

QString TLabel::prefixOf(std::size_t bytes, bool *whole) const
{
    *whole = bytes >= m_caption.size();
    if (!*whole) {
        const std::size_t cut = codePointStartAtOrBefore(m_caption, bytes);
        QString prefix = QString::fromUtf8(m_caption.data(), static_cast<qsizetype>(cut));
        if (!mayReorder(prefix))
            return prefix;
        *whole = true;
    }
    return QString::fromStdString(m_caption);
}

// Past the edge by a few glyphs, so that nothing cut off (a combining mark, a kerning
// pair, the character an "&" underlines) could reach back into view.
int TLabel::enoughWidth() const
{
    return width() + 4 * fontMetrics().height();
}

QString TLabel::visibleText() const
{
    const QFontMetrics metrics(font());
    for (std::size_t take = 64;; take *= 2) {
        bool whole = false;
        QString text = prefixOf(take, &whole);
        if (whole || metrics.boundingRect(QRect(), DrawFlags, text).width() > enoughWidth())
            return text;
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
    // Draw the prefix the last paint needed, and only if it fell short of the edge
    // paint again with more.
    const QColor background = palette().color(colorRole(m_color));
    constexpr std::size_t smallestPrefix = 64;
    for (;;) {
        painter.fillRect(rect(), background);
        bool whole = false;
        const QString text = prefixOf(m_prefixBytes, &whole);
        QRect bounds;
        painter.drawText(rect(), DrawFlags, text, &bounds);
        if (whole || bounds.width() > enoughWidth()) {
            if (!whole && bounds.width() > 2 * enoughWidth() && m_prefixBytes > smallestPrefix)
                m_prefixBytes /= 2;
            return;
        }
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
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TLabel::adjustSizeToCaption()
{
    if (m_autoSize)
        resize(sizeHint());
}
