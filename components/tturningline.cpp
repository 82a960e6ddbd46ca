// SPDX-License-Identifier: MIT
#include "tturningline.h"

#include "striptext.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <unicode/utf8.h>

#include <cmath>
#include <limits>
#include <unordered_set>

QTextLine layOutStripLine(QTextLayout &layout, const QString &text, const QFont &font,
                          const QTextOption &option, const QList<QTextLayout::FormatRange> &formats)
{
    layout.setText(text);
    layout.setFont(font);
    layout.setFormats(formats);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}

namespace {

// Characters at the left edge drawn from the seam's own layout, and the fewest laid out
// past them whose glyphs the window must match.
constexpr int SeamCharacters = 2;
constexpr int CheckedCharacters = 2;
// The longest seam laid out.
constexpr int MostSeamCharacters = 16;
// The caption's last characters laid out on their own where the window runs past its end,
// and the characters after its end whose ink is measured.
constexpr int TailCharacters = 10;
constexpr int AfterEndCharacters = 3;
// Past what the checked characters need, so that they are shaped with what follows them.
constexpr int TrailingCharacters = 2;

bool sameLook(const TTurningLine::Look &a, const TTurningLine::Look &b)
{
    return a.font == b.font && a.text == b.text && a.background == b.background && a.size == b.size
            && a.baseline == b.baseline && a.enough == b.enough;
}

// How far ink can reach past a glyph's advance (right) or before its origin (left), with a
// pixel of antialiasing and one of hinting to spare.
int rightReach(const QFont &font)
{
    return int(std::ceil(std::max<qreal>(0, -QFontMetricsF(font).minRightBearing()))) + 2;
}

int leftReach(const QFont &font)
{
    return int(std::ceil(std::max<qreal>(0, -QFontMetricsF(font).minLeftBearing()))) + 2;
}

// What the painter draws on, where a picture can stand in exactly: the raster engine on an
// image of known format, a whole device pixel ratio, whole device pixels.
struct Target
{
    QImage::Format format = QImage::Format_Invalid;
    int ratio = 1;
};

std::optional<Target> targetOf(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    Target target;
    const QPaintDevice *device = engine->paintDevice();
    if (device->devType() == QInternal::Image)
        target.format = static_cast<const QImage *>(device)->format();
    else if (device->devType() == QInternal::Pixmap && device->depth() == 32)
        target.format = static_cast<const QPixmap *>(device)->hasAlphaChannel()
                ? QImage::Format_ARGB32_Premultiplied
                : QImage::Format_RGB32;
    else
        return std::nullopt;
    const qreal ratio = painter.device()->devicePixelRatio();
    target.ratio = qRound(ratio);
    const QTransform transform = painter.deviceTransform();
    if (ratio != target.ratio || transform.type() > QTransform::TxScale || transform.m11() != ratio
        || transform.m22() != ratio || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return std::nullopt;
    return target;
}

} // namespace

struct TTurningLine::Window
{
    TTurningLine::Look look;
    Target target;
    // Where the window starts, in bytes of the caption unrolled from where it stood when
    // it last was not a turn (its turns repeat it).
    std::int64_t start = 0;
    std::size_t captionBytes = 0;
    int captionUnits = 0;
    // For each byte of the window, the UTF-16 unit its character starts at, or -1 within a
    // character.
    std::vector<int> unitAt;
    QTextLayout layout;
    QTextLine line;
    // Drawn from x = 0 at its device pixel ratio; no letter of the caption's script in it
    // leaves its common characters in another script than the whole caption's.
    QImage picture;
    bool usable = false;

    int units() const { return layout.text().size(); }
    int graphemesOn(int unit, int count) const
    {
        for (; count > 0 && unit < units(); --count)
            unit = layout.nextCursorPosition(unit);
        return count == 0 ? unit : -1;
    }
    int graphemesBack(int unit, int count) const
    {
        for (; count > 0 && unit > 0; --count)
            unit = layout.previousCursorPosition(unit);
        return count == 0 ? unit : -1;
    }
};

struct TTurningLine::View
{
    // Whether the window holds the turn, or does not but a window drawn from here would.
    bool inWindow = false;
    // Units of the window: the first that shows, and where the caption ends after it if
    // the window holds all of it.
    int first = 0;
    std::optional<int> captionEnd;
};

TTurningLine::TTurningLine() = default;
TTurningLine::~TTurningLine() = default;

void TTurningLine::captionChanged(std::optional<std::size_t> leftTurn, std::size_t captionSize)
{
    if (!leftTurn || captionSize == 0) {
        forget();
        return;
    }
    m_turn = (m_turn + *leftTurn) % captionSize;
}

void TTurningLine::forget()
{
    m_turn = 0;
    m_turnsExactly.reset();
    m_window.reset();
}

bool TTurningLine::turnsExactly(std::string_view caption, const QFont &font)
{
    m_hasLetter = false;
    if (StripText::needOf(caption) != StripText::Need::Prefix)
        return false;
    const QString text = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    if (text.toUtf8() != QByteArrayView(caption.data(), qsizetype(caption.size())))
        return false;
    const QFontMetrics metrics(font);
    QChar::Script script = QChar::Script_Common;
    std::unordered_set<char32_t> seen;
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (!seen.insert(c).second)
            continue;
        if (c == U'&' || c == U'\t')
            return false;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_NotAssigned:
        case QChar::Other_PrivateUse:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
        const QChar::Script of = QChar::script(c);
        if (of > QChar::Script_Common) {
            if ((of != QChar::Script_Latin && of != QChar::Script_Greek
                 && of != QChar::Script_Cyrillic)
                || (script != QChar::Script_Common && of != script))
                return false;
            script = of;
            m_hasLetter = true;
        }
        if (!metrics.inFontUcs4(c))
            return false;
    }
    return true;
}

std::unique_ptr<TTurningLine::Window> TTurningLine::windowAt(const Look &look,
                                                             std::string_view caption,
                                                             QImage::Format format, int ratio) const
{
    auto window = std::make_unique<Window>();
    window->look = look;
    window->target = { format, ratio };
    const auto n = std::int64_t(caption.size());
    window->captionBytes = caption.size();
    window->captionUnits = int(QString::fromUtf8(caption.data(), qsizetype(n)).size());
    // Some of the caption before what shows, for turns to the right, and enough after it
    // for many turns to the left; a short caption twice over, and so every turn of it.
    const auto behind = std::int64_t(look.units);
    const std::int64_t ahead = std::max<std::int64_t>(3 * std::int64_t(look.units), 2 * n + behind);
    const auto byteAt = [&](std::int64_t unrolled) {
        return caption[std::size_t((((unrolled - std::int64_t(m_turn)) % n) + n) % n)];
    };
    std::int64_t start = std::int64_t(m_turn) - behind;
    while (U8_IS_TRAIL(byteAt(start)))
        ++start;
    std::int64_t end = std::int64_t(m_turn) + ahead;
    while (U8_IS_TRAIL(byteAt(end)))
        ++end;
    std::string bytes;
    bytes.reserve(std::size_t(end - start));
    for (std::int64_t at = start; at < end; ++at)
        bytes += byteAt(at);
    window->start = start;
    window->unitAt.assign(bytes.size() + 1, -1);
    int units = 0;
    for (std::int32_t at = 0; at < std::int32_t(bytes.size());) {
        window->unitAt[std::size_t(at)] = units;
        UChar32 c = 0;
        U8_NEXT(bytes.data(), at, std::int32_t(bytes.size()), c);
        units += U16_LENGTH(c);
    }
    window->unitAt.back() = units;

    const QString text = QString::fromStdString(bytes);
    window->line = layOutStripLine(window->layout, text, look.font, look.option);
    bool hasLetter = false;
    for (const char32_t c : QStringView(text).toUcs4())
        hasLetter = hasLetter || QChar::script(c) > QChar::Script_Common;
    window->usable = hasLetter || !m_hasLetter;
    if (!window->usable)
        return window;

    const int width = int(std::ceil(window->line.naturalTextWidth())) + leftReach(look.font);
    window->picture = QImage(width * ratio, look.size.height() * ratio, format);
    window->picture.setDevicePixelRatio(ratio);
    window->picture.fill(look.background);
    QPainter painter(&window->picture);
    painter.setPen(look.text);
    window->layout.draw(&painter, QPointF(0, look.baseline - window->line.ascent()));
    return window;
}

TTurningLine::View TTurningLine::viewOf(const Window &window) const
{
    const auto n = std::int64_t(window.captionBytes);
    // The caption's first byte as it stands now, at its first place in the window.
    const std::int64_t at = window.start + ((std::int64_t(m_turn) - window.start) % n + n) % n;
    View view;
    if (at - window.start >= std::int64_t(window.unitAt.size()))
        return view;
    view.first = window.unitAt[std::size_t(at - window.start)];
    if (view.first < 0 || window.graphemesOn(view.first, SeamCharacters) < 0)
        return view;
    const int captionEnd = view.first + window.captionUnits;
    if (captionEnd < window.units()) {
        if (window.graphemesOn(captionEnd, AfterEndCharacters) < 0)
            return view;
        view.captionEnd = captionEnd;
    }
    view.inWindow = true;
    return view;
}

namespace {

// Where `fresh` draws the glyphs of its units [from, from + length) in `window`, which
// has them from `windowFrom` on: the shift that puts every one of them, glyph for glyph,
// where the window has it; nothing if the two differ.
std::optional<QPointF> shiftOnto(const QTextLayout &fresh, int from, const QTextLayout &window,
                                 int windowFrom, int length)
{
    const QList<QGlyphRun> ours = fresh.glyphRuns(from, length);
    const QList<QGlyphRun> theirs = window.glyphRuns(windowFrom, length);
    if (ours.isEmpty() || ours.size() != theirs.size())
        return std::nullopt;
    std::optional<QPointF> shift;
    for (qsizetype i = 0; i < ours.size(); ++i) {
        if (ours[i].rawFont() != theirs[i].rawFont()
            || ours[i].glyphIndexes() != theirs[i].glyphIndexes())
            return std::nullopt;
        const QList<QPointF> a = ours[i].positions();
        const QList<QPointF> b = theirs[i].positions();
        for (qsizetype g = 0; g < a.size(); ++g) {
            if (!shift)
                shift = b[g] - a[g];
            else if (a[g] + *shift != b[g])
                return std::nullopt;
        }
    }
    return shift;
}

// The unit `count` characters after `unit` in a layout, or nothing.
std::optional<int> charactersOn(const QTextLayout &layout, int unit, int count)
{
    for (; count > 0 && unit < layout.text().size(); --count)
        unit = layout.nextCursorPosition(unit);
    return count == 0 ? std::optional<int>(unit) : std::nullopt;
}

// The leftmost ink of the glyphs a layout draws for the units [from, from + length).
qreal inkLeft(const QTextLayout &layout, int from, int length)
{
    qreal left = std::numeric_limits<qreal>::max();
    for (const QGlyphRun &run : layout.glyphRuns(from, length)) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size(); ++g)
            left = std::min(left, positions[g].x() + run.rawFont().boundingRect(glyphs[g]).left());
    }
    return left;
}

} // namespace

bool TTurningLine::paint(QPainter &painter, const Look &look, std::string_view caption)
{
    m_painted = false;
    if (!m_turnsExactly)
        m_turnsExactly = turnsExactly(caption, look.font);
    if (!*m_turnsExactly)
        return false;
    const std::optional<Target> target = targetOf(painter);
    if (!target)
        return false;
    if (m_window
        && (!sameLook(m_window->look, look) || m_window->target.format != target->format
            || m_window->target.ratio != target->ratio || m_window->captionBytes != caption.size()))
        m_window.reset();
    View view;
    if (m_window)
        view = viewOf(*m_window);
    if (!view.inWindow) {
        m_window = windowAt(look, caption, target->format, target->ratio);
        view = viewOf(*m_window);
    }
    const Window &window = *m_window;
    if (!view.inWindow || !window.usable)
        return false;

    // The seam: laid out on its own as the strip's drawing starts, and matched with the
    // window past the reach of the ink of the glyphs around it.
    const int first = view.first;
    const auto seamText
            = [&window, first](int end) { return window.layout.text().mid(first, end - first); };
    QTextLayout seam;
    const int seamEnd = window.graphemesOn(first, MostSeamCharacters);
    const QTextLine seamLine = layOutStripLine(
            seam, seamText(seamEnd < 0 ? window.units() : seamEnd), look.font, look.option);
    const int checked = window.graphemesOn(first, SeamCharacters) - first;
    const int column = int(std::ceil(seamLine.cursorToX(checked))) + rightReach(look.font);
    std::optional<int> checkedEnd = charactersOn(seam, checked, CheckedCharacters);
    while (checkedEnd && seamLine.cursorToX(*checkedEnd) < column + leftReach(look.font))
        checkedEnd = charactersOn(seam, *checkedEnd, 1);
    if (!checkedEnd || !charactersOn(seam, *checkedEnd, TrailingCharacters))
        return false;
    const std::optional<QPointF> shift
            = shiftOnto(seam, checked, window.layout, first + checked, *checkedEnd - checked);
    if (!shift)
        return false;
    const qreal left = shift->x();
    const int ratio = target->ratio;
    // The picture moves by whole device pixels only.
    if (left * ratio != std::floor(left * ratio))
        return false;
    if (!view.captionEnd) {
        // A part of a long caption: the window must run past the edge as far as a part
        // would.
        if (window.line.naturalTextWidth() - left <= look.enough) {
            m_window.reset();
            return false;
        }
    }
    std::optional<Tail> tail;
    if (view.captionEnd) {
        tail = tailOf(window, look, *view.captionEnd, left);
        if (!tail || tail->column < column)
            return false;
    }

    const int height = look.size.height();
    painter.save();
    painter.setClipRect(QRect(0, 0, column, height), Qt::IntersectClip);
    seam.draw(&painter, QPointF(0, look.baseline - seamLine.ascent()));
    painter.restore();
    const int end = tail ? std::min(tail->column, look.size.width()) : look.size.width();
    const int columns = (end - column) * ratio;
    painter.drawImage(QRectF(column, 0, qreal(columns) / ratio, height), window.picture,
                      QRectF(left * ratio + column * ratio, 0, columns, height * ratio));
    if (tail && tail->column < look.size.width()) {
        painter.save();
        painter.setClipRect(QRect(tail->column, 0, look.size.width() - tail->column, height),
                            Qt::IntersectClip);
        tail->layout->draw(&painter, tail->origin);
        painter.restore();
    }
    m_painted = true;
    return true;
}

// Where the window holds the whole caption, it goes on after its end with its beginning,
// where the whole caption's drawing has nothing. So the caption's last characters are laid
// out on their own (the tail), matched with the window like the seam, and drawn from the
// column where nothing after the caption's end reaches.
std::optional<TTurningLine::Tail> TTurningLine::tailOf(const Window &window, const Look &look,
                                                       int captionEnd, qreal left) const
{
    const int tailStart = window.graphemesBack(captionEnd, TailCharacters);
    const int checked = window.graphemesOn(tailStart, SeamCharacters);
    const int after = window.graphemesOn(captionEnd, AfterEndCharacters);
    if (tailStart < 0 || checked < 0 || checked >= captionEnd || after < 0)
        return std::nullopt;
    Tail tail;
    tail.layout = std::make_unique<QTextLayout>();
    const QTextLine line = layOutStripLine(
            *tail.layout, window.layout.text().mid(tailStart, captionEnd - tailStart), look.font,
            look.option);
    const std::optional<QPointF> shift = shiftOnto(*tail.layout, checked - tailStart, window.layout,
                                                   checked, captionEnd - checked);
    if (!shift)
        return std::nullopt;
    tail.origin = QPointF(shift->x() - left, look.baseline - line.ascent());
    tail.column = int(std::ceil(tail.origin.x() + line.cursorToX(checked - tailStart)))
            + rightReach(look.font);
    const QList<QGlyphRun> beyond = window.layout.glyphRuns(after, 1);
    if (beyond.isEmpty() || beyond.front().positions().isEmpty())
        return std::nullopt;
    const qreal reached = std::min(inkLeft(window.layout, captionEnd, after - captionEnd),
                                   beyond.front().positions().front().x() - leftReach(look.font));
    if (tail.column > reached - left)
        return std::nullopt;
    return tail;
}
