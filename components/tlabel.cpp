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

void installAccessibleFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(labelAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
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
    installAccessibleFactoryOnce();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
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

QString TLabel::visibleText() const
{
    const QFontMetrics metrics(font());
    // Past the edge by a few glyphs, so that nothing cut off (a combining mark, a
    // kerning pair, the character an "&" underlines) could reach back into view.
    const int enough = width() + 4 * metrics.height();
    std::size_t take = std::max<std::size_t>(256, static_cast<std::size_t>(width()));
    while (take < m_caption.size()) {
        const std::size_t cut = codePointStartAtOrBefore(m_caption, take);
        const QString prefix = QString::fromUtf8(m_caption.data(), static_cast<qsizetype>(cut));
        if (mayReorder(prefix))
            break;
        if (metrics.boundingRect(QRect(), DrawFlags, prefix).width() > enough)
            return prefix;
        take *= 2;
    }
    return QString::fromStdString(m_caption);
}

void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_color != clDefault)
        painter.fillRect(rect(), palette().color(colorRole(m_color)));
    painter.setPen(palette().color(textRoleOn(m_color)));
    painter.setClipRect(rect());
    painter.drawText(rect(), DrawFlags, visibleText());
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
