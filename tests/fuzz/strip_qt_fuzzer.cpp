// SPDX-License-Identifier: MIT
// Fuzzes the strip's part against Qt itself: the caption laid out whole and the part the
// label lays out must put the same glyphs where the strip shows them. For every glyph
// whose box meets the strip's width: its font (file and face), its index in the font, its
// position and whether it is underlined. Qt's text layout is the judge, of a line the test
// makes on its own; nothing of the engine's own model or of the label's code is asked.
// Then what Qt draws: the part drawn as the label draws it and the whole caption drawn by
// the painter's text drawing must give the same pixels on an image of the strip's size,
// which tells apart glyphs that Qt puts on fractional positions (slight or no hinting:
// MARQUEE_FONT_HINTSTYLE=hintslight, as fontconfig names it, sets it for the run). Where
// glyphs or pixels differ, the part must equal one of Qt's other drawings of the whole
// caption (QtsOtherDrawings); a caption that Qt itself draws several ways is counted, not
// judged.
//
// An input is a header and runs: byte 0 picks the strip's width, byte 1 how often the
// caption is turned and which way, and the font; then every three bytes are a run: a class of
// characters, how often its piece repeats (1 to 4096 times) and which piece of the class.
// A class byte from 0x80 to 0x9F (which no seed of the hand-picked classes uses) draws its
// piece from every assigned code point by one property, as the running Qt's tables have it:
// its two low bits name the property (bidirectional class, script, general category, Unicode
// age, with the ages of characters that the running Qt calls unassigned and ICU knows
// after Qt's own), and its next three bits and the piece byte make a number n below 2048:
// the property's value is the (n mod values)-th that some code point has, and the piece the
// (n div values)-th of code points spread evenly over those having it. Any other class byte
// names one of the 16 hand-picked classes, its value mod 16.
// The custom mutator grows, splits, moves and drops runs, so that long runs of one class
// cross every budget and window of the engine.
#include "striplayout.h"
#include "striptext.h"

#include "marquee.h"

#include "../striporder.h"
#include "qtdrawing.h"

#include <QByteArray>
#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <unicode/uchar.h>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t *data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::size_t headerSize = 2;
constexpr std::size_t runSize = 3;
// Long enough for a run to cross every window and budget of the engine (4096 characters of
// neutrals at most), short enough that Qt lays the whole caption out quickly.
constexpr std::size_t longestCaption = std::size_t(24) * 1024;

// Each class holds pieces that the bidirectional algorithm and the script itemizer treat
// alike, and a few that they tell apart.
const std::array<std::vector<const char *>, 16> classes = { {
        // Latin letters
        { "a", "Z", "hello ", "na\u00efve" },
        // Hebrew letters
        { "\u05d0", "\u05e9\u05dc\u05d5\u05dd ", "\u05d1\u05b8" },
        // Arabic letters
        { "\u0645", "\u0645\u0631\u062d\u0628\u0627 ", "\u0644\u0627" },
        // Devanagari
        { "\u0915", "\u0928\u092e\u0938\u094d\u0924\u0947 ", "\u093f" },
        // Beyond the basic plane: Adlam (right to left) and Gothic (left to right)
        { "\U0001E900", "\U0001E922\U0001E923 ", "\U00010330" },
        // Marks on their own
        { "\u0301", "\u064e", "\u05b8", "\u0651\u064e" },
        // Digits of three systems
        { "1", "\u0663", "\u06f4", "12,345" },
        // Neutrals and separators
        { " ", ",", "\u060c", ".", "-", "/", "+", "%", "#", "$", ":", "\u00a0", "\u066b" },
        // Brackets
        { "(", ")", "[", "]", "{", "}", "\u3008", "\u3009", "(\u0301", ")\u0301" },
        // Direction marks
        { "\u200e", "\u200f", "\u061c" },
        // Embeddings, overrides and isolates, which the strip draws whole
        { "\u202b", "\u202e", "\u202c", "\u2067", "\u2069" },
        // The strip's underline convention
        { "&", "&&", "&a", "&\u05d0" },
        // Tabs and line breaks, drawn as spaces
        { "\t", "\r\n", "\n" },
        // Emoji sequences
        { "\U0001F600", "\U0001F469\u200D\U0001F4BB", "\U0001F1E9\U0001F1EA", "1\uFE0F\u20E3" },
        // Letters of scripts in the same run: items change inside a word
        { "a\u05d0", "\u0645a", "\u0915\u0645", "x\U0001E900" },
        // Common characters that take the script of the letter before them
        { "\u0640", "\u00b7", "\u2019", "\u30fc" },
} };

constexpr std::size_t underlineClass = 11;

// Every assigned code point by its properties, as the running Qt reads them: its
// bidirectional class, script, general category and Unicode age. A character that Qt's
// tables do not know and ICU's (of a later Unicode) do is one too: to Qt it is unassigned,
// left to right and of no script, and its age is ICU's, after all of Qt's.
class PropertyRuns
{
public:
    static constexpr std::size_t properties = 4;
    static constexpr unsigned numbers = 2048;

    PropertyRuns()
    {
        std::array<std::map<int, std::vector<char32_t>>, properties> byValue;
        std::vector<std::pair<char32_t, int>> newer;
        std::array<std::uint8_t, 2> qtsUnicode{};
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            UVersionInfo age{};
            u_charAge(static_cast<UChar32>(c), age);
            const std::array<std::uint8_t, 2> icuAge = { age[0], age[1] };
            if (QChar::unicodeVersion(c) == QChar::Unicode_Unassigned) {
                if (age[0] != 0)
                    newer.emplace_back(c, 0x100 * age[0] + age[1]);
                continue;
            }
            // Half a pair in UTF-16: no text holds one on its own.
            if (QChar::category(c) == QChar::Other_Surrogate)
                continue;
            qtsUnicode = std::max(qtsUnicode, icuAge);
            add(byValue, c, QChar::unicodeVersion(c));
        }
        // ICU counts the noncharacters as old as their designation; Qt never assigns them.
        // ICU's ages come after every one of Qt's enumeration.
        const int qtsLatest = 0x100 * qtsUnicode[0] + qtsUnicode[1];
        for (const auto &[c, age] : newer) {
            if (age > qtsLatest)
                add(byValue, c, age);
        }
        for (std::size_t p = 0; p < properties; ++p) {
            for (auto &[value, having] : byValue[p])
                m_values[p].push_back(std::move(having));
        }
    }

    // The piece of a run whose class byte is `kind` and piece byte `piece`.
    std::string piece(std::uint8_t kind, std::uint8_t piece) const
    {
        const auto &values = m_values[kind % properties];
        const unsigned n = unsigned((kind >> 2) & 0x07) << 8 | piece;
        const std::size_t count = values.size();
        const auto &having = values[n % count];
        const std::size_t picks = (numbers - 1 - n % count) / count + 1;
        const char32_t c = having[(n / count) * having.size() / picks];
        return QString::fromUcs4(&c, 1).toStdString();
    }

    static bool isPropertyRun(std::uint8_t kind) { return (kind & 0xE0) == 0x80; }

    // How many values each property has here, and how many code points.
    std::string summary() const
    {
        std::string told;
        std::size_t all = 0;
        for (const auto &having : m_values[0])
            all += having.size();
        told += std::to_string(all)
                + " code points; values of bidirectional class, script, "
                  "category, age:";
        for (const auto &values : m_values)
            told += " " + std::to_string(values.size());
        return told;
    }

private:
    static void add(std::array<std::map<int, std::vector<char32_t>>, properties> &byValue,
                    char32_t c, int age)
    {
        byValue[0][QChar::direction(c)].push_back(c);
        byValue[1][QChar::script(c)].push_back(c);
        byValue[2][QChar::category(c)].push_back(c);
        byValue[3][age].push_back(c);
    }

    std::array<std::vector<std::vector<char32_t>>, properties> m_values;
};

const PropertyRuns &propertyRuns()
{
    static const PropertyRuns runs;
    return runs;
}

std::size_t repeatsOf(std::uint8_t count)
{
    // Half the values make short runs, half long ones up to 4096.
    return count < 128 ? 1 + count % 16 : std::size_t(count - 127) * 32;
}

std::string captionOf(const std::uint8_t *data, std::size_t size)
{
    std::string caption;
    for (std::size_t at = headerSize; at + runSize <= size; at += runSize) {
        std::size_t repeats = repeatsOf(data[at + 1]);
        std::string piece;
        if (PropertyRuns::isPropertyRun(data[at])) {
            piece = propertyRuns().piece(data[at], data[at + 2]);
        } else {
            const auto &pieces = classes[data[at] % classes.size()];
            piece = pieces[data[at + 2] % pieces.size()];
            // Qt takes seconds to lay out a whole caption with thousands of underlined
            // characters: runs of "&" stay short.
            if (&pieces == &classes[underlineClass])
                repeats = std::min<std::size_t>(repeats, 16);
        }
        for (std::size_t n = repeats; n > 0; --n) {
            if (caption.size() + piece.size() > longestCaption)
                return caption;
            caption += piece;
        }
    }
    return caption;
}

// A glyph as the strip shows it.
struct Glyph
{
    QString font;
    quint32 index;
    qreal x;
    qreal y;
    bool underlined;

    bool operator<(const Glyph &o) const
    {
        return std::tie(x, y, font, index) < std::tie(o.x, o.y, o.font, o.index);
    }
};

// A font file and face: its names and the checksum its header carries.
QString fontKey(const QRawFont &font)
{
    // Qt draws the boxes of characters no font has with a font engine of its own, which has
    // no font file and no names.
    const QByteArray head = font.isValid() ? font.fontTable("head") : QByteArray();
    if (head.size() < 12)
        return QStringLiteral("boxes");
    // A face that has no bold or italic of its own is made so: the same file and names,
    // another weight or style.
    return font.familyName() + QLatin1Char('/') + font.styleName() + QLatin1Char('/')
            + QString::fromLatin1(head.mid(8, 4).toHex()) + QLatin1Char('/')
            + QString::number(font.pixelSize()) + QLatin1Char('/') + QString::number(font.weight())
            + QLatin1Char('/') + QString::number(font.style());
}

// QRawFont::boundingRect loads the glyph each time it is asked, which for a colour emoji
// font means inflating its picture: a caption repeats few glyphs many times.
class GlyphBoxes
{
public:
    // The box of the ink the glyph draws: none for a glyph of a font drawn from outlines
    // alone that has no outline, where a face made bold (FreeType's emboldening) gives even
    // a space a box a pixel wide.
    QRectF of(const QRawFont &font, quint32 index)
    {
        auto known = std::find_if(fonts.begin(), fonts.end(),
                                  [&](const auto &entry) { return entry.first == font; });
        if (known == fonts.end())
            known = fonts.insert(fonts.end(), { font, {} });
        auto box = known->second.find(index);
        if (box == known->second.end()) {
            const bool outlinesAlone = std::none_of(
                    pictureTables.cbegin(), pictureTables.cend(),
                    [&](const char *table) { return !font.fontTable(table).isEmpty(); });
            const bool ink = !outlinesAlone || !font.pathForGlyph(index).isEmpty();
            box = known->second.emplace(index, ink ? font.boundingRect(index) : QRectF()).first;
        }
        return box->second;
    }

private:
    // Where a font draws glyphs from pictures or layers rather than from outlines alone.
    static constexpr std::array<const char *, 5> pictureTables
            = { "CBDT", "sbix", "COLR", "SVG ", "EBDT" };
    std::vector<std::pair<QRawFont, std::map<quint32, QRectF>>> fonts;
};

std::vector<Glyph> shownGlyphs(const QTextLayout &layout, qreal shift, int width)
{
    std::vector<Glyph> glyphs;
    GlyphBoxes boxes;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QString key = fontKey(font);
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const QPointF at = positions[i] + QPointF(0, shift);
            // Qt draws the boxes of characters no font has on its own; a glyph of a font
            // shows where its box meets the strip, and a space, which has no box, where it
            // is underlined.
            bool shown = at.x() < width;
            if (key != QLatin1String("boxes")) {
                const QRectF box = boxes.of(font, indexes[i]).translated(at);
                shown = box.isEmpty() ? run.underline() && at.x() < width
                                      : box.right() > 0 && box.left() < width;
            }
            if (!shown)
                continue;
            glyphs.push_back({ key, indexes[i], at.x(), at.y(), run.underline() });
        }
    }
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
}

// The whole caption as the label's drawText lays out its single line (qt_format_text,
// qpainter.cpp, Qt 6.4.2): every "&" taken away as the test reads them, the character after
// a single one underlined, tabs every eight "x", left to right. Laid out here, not by the
// label's code under test; the trailing spaces kept as the label keeps them, which changes
// no glyph of a single line.
void layOutWhole(QTextLayout &layout, const std::string &caption, const QFont &font)
{
    const ShownText shown = shownOf(utf16Of(caption));
    QList<QTextLayout::FormatRange> underlines;
    for (std::size_t i = 0; i < shown.underlined.size(); ++i) {
        if (!shown.underlined[i])
            continue;
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(i);
        range.length = 1;
        range.format.setFontUnderline(true);
        underlines.append(range);
    }
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTabStopDistance(qRound(QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')) * 8));
    layout.setText(QString::fromStdU16String(shown.text));
    layout.setFont(font);
    layout.setFormats(underlines);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

// The caption as a line of the strip's table of found captions.
std::string rowOf(const std::string &caption)
{
    std::string row;
    for (const char32_t c : QString::fromStdString(caption).toUcs4()) {
        char escaped[16];
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            row += static_cast<char>(c);
        } else {
            std::snprintf(escaped, sizeof escaped, c > 0xFFFF ? "\\U%08X" : "\\u%04x",
                          static_cast<unsigned>(c));
            row += escaped;
        }
    }
    return row;
}

[[noreturn]] void differs(const std::string &caption, int direction, int turn, int width,
                          const QFont &font, const std::string &what, const QString &part)
{
    std::fprintf(stderr,
                 "violated: %s (width %d, font %s)\nthe part laid out: %s\n"
                 "found by the Qt-judged fuzzer\t%d\t%d\t%s\n",
                 what.c_str(), width, qPrintable(font.toString()),
                 rowOf(part.toStdString()).c_str(), direction, turn, rowOf(caption).c_str());
    std::abort();
}

QImage blankStrip(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The strip as the label paints it, on an opaque strip of its own.
QImage partDrawn(StripLayout &strip, const std::string &caption, const QFont &font, QSize size)
{
    QImage image = blankStrip(size);
    QPainter painter(&image);
    painter.setClipRect(QRect(QPoint(), size));
    strip.paint(painter, caption, { font, Qt::black, Qt::white, size },
                StripLayout::enoughWidth(size.width(), font), Qt::LeftToRight);
    return image;
}

// The whole caption as the painter's text drawing draws it with the label's flags. Qt
// settles on its fallback fonts for a text at its first layout; the second drawing, after
// `before`, is the one to compare with.
QImage wholeDrawn(const QString &caption, const QFont &font, QSize size,
                  const std::function<void()> &before)
{
    QImage image;
    for (int time = 0; time < 2; ++time) {
        if (time == 1 && before)
            before();
        image = blankStrip(size);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(QRect(QPoint(), size), StripLayout::DrawFlags, caption);
    }
    return image;
}

// Turns whose drawing Qt itself makes several ways.
std::size_t notJudged = 0;
// Whether the run's hinting puts glyphs on fractional positions.
bool fractionalPositions = false;

// `caption` is `first` turned `turn` times; a difference is told as `first`.
void compare(const std::string &first, const std::string &caption, const QFont &font, int width,
             int direction, int turn, StripLayout &strip)
{
    const StripLayout::Laid part
            = strip.layOut(caption, font, StripLayout::enoughWidth(width, font), Qt::LeftToRight);
    if (part.whole)
        return;
    QTextLayout whole;
    layOutWhole(whole, caption, font);
    const std::vector<Glyph> expected = shownGlyphs(whole, 0, width);
    const std::vector<Glyph> got = shownGlyphs(*part.layout, part.shift, width);
    std::string glyphsDiffer;
    for (std::size_t i = 0; i < std::max(expected.size(), got.size()) && glyphsDiffer.empty();
         ++i) {
        if (i >= expected.size() || i >= got.size()) {
            glyphsDiffer = "the part shows " + std::to_string(got.size())
                    + " glyphs, the whole caption " + std::to_string(expected.size());
            break;
        }
        const Glyph &e = expected[i];
        const Glyph &g = got[i];
        if (e.font != g.font || e.index != g.index || std::abs(e.x - g.x) > 1.0 / 64
            || std::abs(e.y - g.y) > 1.0 / 64 || e.underlined != g.underlined) {
            glyphsDiffer = "glyph " + std::to_string(i) + ": " + g.font.toStdString() + " #"
                    + std::to_string(g.index) + " at " + std::to_string(g.x) + ","
                    + std::to_string(g.y) + (g.underlined ? " underlined" : "") + " against "
                    + e.font.toStdString() + " #" + std::to_string(e.index) + " at "
                    + std::to_string(e.x) + "," + std::to_string(e.y)
                    + (e.underlined ? " underlined" : "");
        }
    }
    // Where glyphs stand on fractional positions, Qt's own shaping puts a mark and its base
    // where the last glyph drawn leaves them (QtsOtherDrawings), in the glyphs it lays out as
    // in those it draws: glyphs that differ there are a finding where what Qt draws differs
    // too. On whole pixels they are one anyway.
    if (!glyphsDiffer.empty() && !fractionalPositions)
        differs(first, direction, turn, width, font, glyphsDiffer, part.layout->text());
    const QSize size(width, QFontMetrics(font).height());
    const QImage shown = partDrawn(strip, caption, font, size);
    const QString text = QString::fromStdString(caption);
    if (samePixels(shown, wholeDrawn(text, font, size, {})))
        return;
    static QtsOtherDrawings qtsOtherDrawings;
    switch (qtsOtherDrawings.judge(shown, text, font, [&](const auto &before) {
        return wholeDrawn(text, font, size, before);
    })) {
    case QtsOtherDrawings::Verdict::Same:
        return;
    case QtsOtherDrawings::Verdict::NotJudged:
        // Told at every power of two: how often, and one such caption.
        ++notJudged;
        if ((notJudged & (notJudged - 1)) == 0)
            std::fprintf(stderr,
                         "not judged, as Qt draws it several ways: %zu turns, as\t%d\t%d\t%s\n",
                         notJudged, direction, turn, rowOf(first).substr(0, 300).c_str());
        return;
    case QtsOtherDrawings::Verdict::Differs:
        break;
    }
    differs(first, direction, turn, width, font,
            glyphsDiffer.empty()
                    ? std::string("the same glyphs, other pixels than Qt's drawing of the whole "
                                  "caption")
                    : glyphsDiffer + ", and other pixels",
            part.layout->text());
}

} // namespace

// Fontconfig keeps the patterns of the fonts Qt matched until the process ends. The name is
// LeakSanitizer's own.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The offscreen platform, and one of the test font sets: MARQUEE_FONT_SET names it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const char *set = std::getenv("MARQUEE_FONT_SET");
    QByteArray fonts
            = set && std::strcmp(set, "noto") == 0 ? MARQUEE_NOTO_FONTS : MARQUEE_DEJAVU_FONTS;
    // A desktop's hinting goes on top of the set's own settings, as fontconfig gives it to
    // every program; Qt reads it from the font it matches (QFontconfigDatabase).
    const QByteArray hinting = qgetenv("MARQUEE_FONT_HINTSTYLE");
    static QTemporaryDir settings;
    if (!hinting.isEmpty()) {
        QFile file(settings.filePath(QStringLiteral("fonts.conf")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the font settings in %s", qPrintable(settings.path()));
        file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                   "\"urn:fontconfig:fonts.dtd\">\n"
                   "<fontconfig><include>"
                   + fonts
                   + "</include><match target=\"font\">"
                     "<edit name=\"hintstyle\" mode=\"assign\"><const>"
                   + hinting + "</const></edit></match></fontconfig>\n");
        fonts = QFile::encodeName(file.fileName());
    }
    qputenv("FONTCONFIG_FILE", fonts);
    // Qt tells of every font it turns down for a script, at every layout: hundreds of lines
    // an input, which would slow the run down and bury what it finds.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    static int argc = 1;
    static char name[] = "strip_qt_fuzzer";
    static char *argv[] = { name, nullptr };
    static QGuiApplication application(argc, argv);
    // The premise of the pixels' comparison: slight or no hinting puts glyphs on fractional
    // positions, where the hinting the desktop asks for takes effect.
    if (hinting == "hintslight" || hinting == "hintnone") {
        QTextLayout layout(QStringLiteral("illicit millimetre"), QGuiApplication::font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        const bool fractional = std::any_of(runs.cbegin(), runs.cend(), [](const QGlyphRun &run) {
            const QList<QPointF> positions = run.positions();
            return std::any_of(positions.cbegin(), positions.cend(),
                               [](const QPointF &at) { return at.x() != std::round(at.x()); });
        });
        if (!fractional)
            qFatal("%s asked for, yet Qt puts every glyph on a whole pixel", hinting.constData());
        fractionalPositions = true;
    }
    std::fprintf(stderr, "property runs: %s\n", propertyRuns().summary().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < headerSize)
        return 0;
    const int width = 40 + 2 * data[0];
    const int turns = data[1] & 0x07;
    const std::int32_t direction = data[1] >> 7;
    const std::string first = captionOf(data, size);
    std::string caption = first;
    // The desktop's font, or the form's: a family the desktop may not have, which fontconfig
    // stands in for by its sans-serif hint, bold, of 10 to 17 pixels.
    QFont font = QGuiApplication::font();
    if (data[1] & 0x08) {
        font.setFamilies({ QStringLiteral("MS Sans Serif") });
        font.setStyleHint(QFont::SansSerif);
        font.setBold(true);
        font.setPixelSize(10 + ((data[1] >> 4) & 0x07));
    }
    StripLayout strip;
    for (int turn = 0; turn <= turns; ++turn) {
        compare(first, caption, font, width, direction, turn, strip);
        std::string next = MarqueeStep(caption, direction);
        strip.captionChanging(caption, next);
        caption = std::move(next);
    }
    return 0;
}

// Mutates runs as a whole most of the time: a run repeated more or less often, split in
// two, copied, moved or dropped, or given another class or piece; otherwise bytes.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t *data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    const std::size_t runs = size >= headerSize ? (size - headerSize) / runSize : 0;
    if (runs == 0 || random() % 4 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::uint8_t *run = data + headerSize + runSize * (std::size_t(random()) % runs);
    switch (random() % 6) {
    case 0: // longer or shorter
        run[1] = static_cast<std::uint8_t>(run[1] < 128 ? run[1] + 128 : run[1] - 128);
        break;
    case 1: // another count of the same kind
        run[1] = static_cast<std::uint8_t>((run[1] & 0x80) | (random() & 0x7F));
        break;
    case 2: // another class or piece
        run[random() % 2 == 0 ? 0 : 2] = static_cast<std::uint8_t>(random());
        break;
    case 3: // split in two, or copied after itself
        if (size + runSize <= maxSize) {
            std::memmove(run + runSize, run, static_cast<std::size_t>(data + size - run));
            return size + runSize;
        }
        break;
    case 4: // dropped
        if (runs > 1) {
            std::memmove(run, run + runSize, static_cast<std::size_t>(data + size - run - runSize));
            return size - runSize;
        }
        break;
    default: { // swapped with another run
        std::uint8_t *other = data + headerSize + runSize * (std::size_t(random()) % runs);
        std::swap_ranges(run, run + runSize, other);
        break;
    }
    }
    return size;
}
