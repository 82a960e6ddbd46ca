// SPDX-License-Identifier: MIT
#include "tlabel.h"

#include "taccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <fontconfig/fontconfig.h>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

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
    if (!m_strip.captionChanging(m_caption, caption)) {
        m_wholeLine.reset();
        m_pictures.forget();
    }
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

StripText::Part TLabel::visiblePart(std::size_t budget) const
{
    // Only a left-to-right strip shows its text's beginning at the left edge. Directional
    // marks and overrides of the part would be drawn as boxes after a character no font
    // has.
    if (layoutDirection() != Qt::LeftToRight
        || (m_strip.need(m_caption) != StripText::Need::Prefix && wholeLine().missingGlyphs))
        return StripText::shown(m_caption);
    return m_strip.visiblePart(m_caption, budget);
}

QString TLabel::visibleText() const
{
    return layOut().layout->text();
}

bool TLabel::drawsWholeCaption() const
{
    return layOut().whole;
}

namespace {

// Whether some installed font has the character, as the font configuration Qt draws
// with knows them; asked once per character.
bool anyFontHas(char32_t c)
{
    static std::unordered_map<char32_t, bool> known;
    if (const auto found = known.find(c); found != known.end())
        return found->second;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                          FcPatternDestroy);
    const std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> characters(FcCharSetCreate(),
                                                                             FcCharSetDestroy);
    FcCharSetAddChar(characters.get(), c);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters.get());
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> properties(
            FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
            FcFontList(nullptr, pattern.get(), properties.get()), FcFontSetDestroy);
    const bool has = fonts && fonts->nfont > 0;
    known.emplace(c, has);
    return has;
}

// Whether every character that shows has a font: the label's own, or another.
bool allDrawable(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    std::unordered_set<char32_t> seen;
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (!seen.insert(c).second)
            continue;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        default:
            break;
        }
        if (!metrics.inFontUcs4(c) && !anyFontHas(c))
            return false;
    }
    return true;
}

} // namespace

// What the painter's text drawing takes for a left-to-right line with DrawFlags: tab stops
// eight "x" apart, rounded to a pixel.
QTextOption TLabel::drawingOption() const
{
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTabStopDistance(
            qRound(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x')) * 8));
    return option;
}

// A text laid out on one line from the strip's top-left corner, as the painter's text
// drawing with DrawFlags lays it out.
QTextLine TLabel::layOutLine(QTextLayout &layout, const StripText::Part &part) const
{
    QList<QTextLayout::FormatRange> underlines;
    for (const std::size_t at : part.underlined) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(at);
        range.length = 1;
        range.format.setFontUnderline(true);
        underlines.append(range);
    }
    layout.setText(QString::fromStdU16String(part.text));
    layout.setFont(font());
    layout.setFormats(underlines);
    layout.setTextOption(drawingOption());
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}

TLabel::Laid TLabel::layOut() const
{
    const int enough = enoughWidth();
    constexpr std::size_t smallestBudget = 64;
    for (;;) {
        const StripText::Part part = visiblePart(m_budget);
        Laid laid{ part.whole, std::make_unique<QTextLayout>() };
        const QTextLine line = layOutLine(*laid.layout, part);
        const qreal width = line.naturalTextWidth();
        if (part.whole || width > enough) {
            if (!part.whole)
                laid.shift = wholeLine().ascent - line.ascent();
            // Keep what the next paint lays out within about twice what shows.
            if (!part.whole && width > 2 * enough && m_budget > smallestBudget)
                m_budget /= 2;
            return laid;
        }
        m_budget *= 2;
    }
}

// The whole caption laid out once, for what every turn of it shares. A line stands as high
// as the tallest font any of its characters is drawn with; a part may not hold the
// character that makes the whole caption's line taller, so its text is moved down to
// where the whole caption's baseline is. And a character that no font has is drawn as a
// box, which draws the invisible characters after it as boxes too.
const TLabel::WholeLine &TLabel::wholeLine() const
{
    if (!m_wholeLine) {
        QTextLayout layout;
        const QTextLine line = layOutLine(layout, StripText::shown(m_caption));
        m_wholeLine = WholeLine{ line.ascent(), !allDrawable(layout.text(), font()) };
    }
    return *m_wholeLine;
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
    laid.layout->draw(&painter, QPointF(0, laid.shift));
    if (opaque && laid.whole)
        m_pictures.keep(painter, look, m_caption);
}

void TLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_wholeLine.reset();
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
