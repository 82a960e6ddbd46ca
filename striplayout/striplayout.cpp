// SPDX-License-Identifier: MIT
#include "striplayout.h"

#include "cutpairs.h"
#include "qtunicodetables.h"
#include "scriptitems.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// What the painter's text drawing takes for a left-to-right line with the label's flags:
// tab stops eight "x" apart, rounded to a pixel.
QTextOption drawingOption(const QFont &font)
{
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTabStopDistance(qRound(QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')) * 8));
    return option;
}

// Whether an unbroken stretch of underline in the whole caption's line joins underlines of
// more than one height or thickness. The painter's text drawing gives every underline of
// such a stretch the lowest height and the greatest thickness of any in it
// (QTextEngine::adjustUnderlines, as qt_format_text's delayed decorations have it, Qt 6.4.2
// and 6.8.2), each first taken from the font that draws its glyphs
// (drawTextItemDecoration), while the part's layout draws each at its own font's, and a part
// may hold only the beginning of a stretch anyway. Where each stretch has one font's
// measures, evening out changes nothing. The line's glyph runs come in visual order, each
// as wide as its item (QTextLine::glyphRuns); one that is not underlined breaks a stretch
// where it has a width. An underlined tab takes the measures of its item's first font,
// which no glyph tells, so it counts as differing. Laying out every underline is slow, but
// it is done once for the line's measure, and only for a caption that has underlines.
bool underlinesDifferIn(const StripText::Part &whole, const QFont &font)
{
    // One underlined character is no stretch of two fonts.
    if (whole.underlined.size() < 2)
        return false;
    if (std::any_of(whole.underlined.cbegin(), whole.underlined.cend(),
                    [&](std::size_t at) { return whole.text[at] == u'\t'; }))
        return true;
    QTextLayout layout;
    const QList<QGlyphRun> runs = StripLayout::layOutLine(layout, whole, font).glyphRuns();
    bool inStretch = false;
    std::tuple<qreal, qreal, qreal> stretch{ 0, 0, 0 };
    for (const QGlyphRun &run : runs) {
        if (!run.underline()) {
            if (run.boundingRect().width() > 0)
                inStretch = false;
            continue;
        }
        const QRawFont drawing = run.rawFont();
        const std::tuple<qreal, qreal, qreal> these{ drawing.underlinePosition(),
                                                     drawing.lineThickness(), drawing.descent() };
        if (inStretch && stretch != these)
            return true;
        stretch = these;
        inStretch = true;
    }
    return false;
}

} // namespace

StripLayout::StripLayout()
    : m_followsQt(followsQt(qEnvironmentVariableIsSet("MARQUEE_STRIP_QT")
                                    ? qgetenv("MARQUEE_STRIP_QT").toStdString()
                                    : std::string(qVersion())))
{
    striptext::useUnicodeTables(qtUnicodeTables());
}

int StripLayout::enoughWidth(int width, const QFont &font)
{
    return width + 4 * QFontMetrics(font).height();
}

bool StripLayout::followsQt(std::string_view version)
{
    // Patch releases keep the text layout of their minor release.
    for (const std::string_view checked : { "6.4.", "6.8." }) {
        if (version.substr(0, checked.size()) == checked)
            return true;
    }
    return false;
}

void StripLayout::captionChanging(std::string_view from, std::string_view to)
{
    const auto cut = StripText::turnBetween(from, to);
    if (!cut) {
        forget(Forget::Caption);
        return;
    }
    m_text.turned(*cut);
    // A turn may move characters into items of another script, and so into other fonts,
    // which may make the whole line higher or lower. Characters common to all scripts, and
    // marks that take their base's, are drawn in the first font of their item's script where
    // that font has them (QFontEngineMulti::stringToCMap tries its first engine first, Qt
    // 6.4.2 and 6.8.2, but gives a zero-width joiner or non-joiner after another font's
    // glyph that font, one the line has already; a Hebrew point is not among them: a Hebrew
    // font may take it). One that such a font draws on both sides of a turn leaves no font
    // behind and brings in none: the letters that give each side its script keep their
    // items, which stand as high as their first font. One that another font draws on either
    // side changes the line's height only where it brings in a font taller than the line,
    // or takes away one that may be the only one as tall. That keeps the turns of most
    // captions from measuring the line again.
    if (m_wholeLine) {
        const qreal ascent = m_wholeLine->ascent;
        const auto drawnAlike = [this, ascent](char32_t c, UScriptCode before, UScriptCode after) {
            const QChar::Script script = QChar::script(c);
            if (script != QChar::Script_Common && script != QChar::Script_Inherited)
                return false;
            return (m_fonts->draws(before, c) && m_fonts->draws(after, c))
                    || keepsHeight(c, before, after, ascent);
        };
        if (!striptext::turnKeepsScripts(from, to, *cut, drawnAlike))
            forget(Forget::Line);
    }
    // So may a turn that moves where Qt cuts a long item onto another character beyond the
    // basic plane, whose halves it then draws as boxes, or that takes an "&" across the
    // caption's ends, which then marks another character.
    if (striptext::pairsMarkedAtEnds(from) != striptext::pairsMarkedAtEnds(to))
        forget(Forget::Line);
    if (m_wholeLine && m_wholeLine->cutPairs
        && striptext::pairsCutAtEnds(to) != *m_wholeLine->cutPairs)
        forget(Forget::Line);
}

// The one place where what the strip keeps goes. A turn keeps its pictures: each is of one
// turn, and the turns of a caption go round.
void StripLayout::forget(Forget what)
{
    if (what != Forget::Look)
        m_wholeLine.reset();
    if (what != Forget::Line)
        m_pictures.forget();
    if (what == Forget::Font)
        m_fonts.reset();
    if (what == Forget::Caption)
        m_text.forget();
}

// The font's answers, the line's measure and the pictures hold for one font.
void StripLayout::useFont(const QFont &font)
{
    if (m_fonts && m_fonts->font() == font)
        return;
    forget(Forget::Font);
    m_fonts.emplace(font);
}

// Whether a character that leaves an item of script `before` for one of `after` leaves a line
// `ascent` high as high. Its font is found alone, so a character whose font depends on the
// one before it (a joiner after another font's glyph), or that goes with it (a mark), is
// not told.
bool StripLayout::keepsHeight(char32_t c, UScriptCode before, UScriptCode after, qreal ascent)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    const std::optional<QRawFont> &left = m_fonts->drawing(before, c);
    const std::optional<QRawFont> &entered = m_fonts->drawing(after, c);
    const std::optional<QRawFont> &first = m_fonts->drawing(before, U' ');
    if (!left || !entered)
        return false;
    // The font it leaves stays where its old item's first font is that font, or where it
    // goes into that font again.
    return entered->ascent() <= ascent
            && (left->ascent() < ascent || *left == *entered || (first && *left == *first));
}

StripText::Part StripLayout::visiblePart(std::string_view caption, std::size_t budget,
                                         Qt::LayoutDirection direction)
{
    // Only a left-to-right strip shows its text's beginning at the left edge. Directional
    // marks and overrides of the part would be drawn as boxes after a character no font
    // has.
    if (!m_followsQt || direction != Qt::LeftToRight
        || (m_text.need(caption) != StripText::Need::Prefix && wholeLine(caption).missingGlyphs)
        || wholeLine(caption).underlinesDiffer)
        return StripText::shown(caption);
    return m_text.visiblePart(caption, budget);
}

QTextLine StripLayout::layOutLine(QTextLayout &layout, const StripText::Part &part,
                                  const QFont &font)
{
    QList<QTextLayout::FormatRange> formats;
    for (const std::size_t at : part.underlined) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(at);
        range.length = 1;
        range.format.setFontUnderline(true);
        formats.append(range);
    }
    // Any format range starts an item where it starts (QTextEngine::addRequiredBoundaries,
    // Qt 6.4.2 and 6.8.2); one that changes nothing is enough.
    for (const std::size_t at : part.itemBreaks) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(at);
        range.length = static_cast<int>(part.text.size() - at);
        formats.append(range);
    }
    layout.setText(QString::fromStdU16String(part.text));
    layout.setFont(font);
    layout.setFormats(formats);
    layout.setTextOption(drawingOption(font));
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}

StripLayout::Laid StripLayout::layOut(std::string_view caption, const QFont &font, int enoughWidth,
                                      Qt::LayoutDirection direction)
{
    useFont(font);
    constexpr std::size_t smallestBudget = 64;
    for (;;) {
        const StripText::Part part = visiblePart(caption, m_budget, direction);
        if (part.whole)
            return { true, nullptr, 0 };
        Laid laid{ false, std::make_unique<QTextLayout>() };
        const QTextLine line = layOutLine(*laid.layout, part, font);
        const qreal width = line.naturalTextWidth();
        if (width > enoughWidth) {
            // The part's text stands on the whole caption's baseline. Its line may stand
            // lower, for a character it leaves out, or higher, for the directional marks and
            // overrides it adds, which a font other than the label's may draw.
            laid.shift = wholeLine(caption).ascent - line.ascent();
            // Keep what the next paint lays out within about twice what shows.
            if (width > 2 * enoughWidth && m_budget > smallestBudget)
                m_budget /= 2;
            return laid;
        }
        m_budget *= 2;
    }
}

// The whole caption laid out once, for what every turn of it shares. A line stands as high
// as the tallest font any of its characters is drawn with; a part may not hold the
// character that makes the whole caption's line taller, and the marks and overrides it
// adds may make its own line taller, so its text is moved to where the whole caption's
// baseline is. And a character that no font has is drawn as a box, which draws the
// invisible characters after it as boxes too.
const StripLayout::WholeLine &StripLayout::wholeLine(std::string_view caption)
{
    if (!m_wholeLine) {
        // Underlines change neither the line's height nor which characters have a font,
        // and Qt is slow to lay out thousands of underlined characters; but an underline
        // on a character beyond the basic plane covers one unit of it, which cuts the pair
        // in two (QTextEngine::addRequiredBoundaries, Qt 6.4.2 and 6.8.2), drawn as two boxes.
        StripText::Part whole = StripText::shown(caption);
        const bool underlinesDiffer = underlinesDifferIn(whole, m_fonts->font());
        std::erase_if(whole.underlined,
                      [&](std::size_t at) { return !QChar::isHighSurrogate(whole.text[at]); });
        QTextLayout layout;
        const QTextLine line = layOutLine(layout, whole, m_fonts->font());
        const QString &text = layout.text();
        const bool mayCutPairs = static_cast<std::size_t>(text.size()) > striptext::longestItem
                && std::any_of(text.cbegin(), text.cend(),
                               [](QChar unit) { return unit.isHighSurrogate(); });
        m_wholeLine = WholeLine{ line.ascent(), !m_fonts->drawAll(text),
                                 mayCutPairs ? std::optional(striptext::pairsCutAtEnds(caption))
                                             : std::nullopt,
                                 underlinesDiffer };
    }
    return *m_wholeLine;
}

void StripLayout::paint(QPainter &painter, const std::string &caption,
                        const TurnPictures::Look &look, int enoughWidth,
                        Qt::LayoutDirection direction)
{
    painter.setPen(look.text);
    // Only an opaque strip's drawing can be kept as a picture.
    TurnPictures::Look target = look;
    const QImage *device
            = look.background.isValid() ? TurnPictures::deviceImage(painter, target) : nullptr;
    if (device != nullptr) {
        useFont(look.font);
        if (!(target == m_look)) {
            forget(Forget::Look);
            m_look = target;
        }
        if (m_pictures.draw(painter, caption))
            return;
    }
    if (look.background.isValid())
        painter.fillRect(QRect(QPoint(0, 0), look.size), look.background);
    const Laid laid = layOut(caption, look.font, enoughWidth, direction);
    // A caption drawn whole is drawn the straightforward way, by Qt itself: its drawing
    // makes more than one line of line separators and picks one of a text's variants. Left
    // to right in every language, as a part is.
    if (laid.whole) {
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(QRect(QPoint(0, 0), look.size), DrawFlags,
                         QString::fromStdString(caption));
    } else {
        laid.layout->draw(&painter, QPointF(0, laid.shift));
    }
    if (device != nullptr && laid.whole)
        m_pictures.keep(painter, *device, look.size, caption);
}
