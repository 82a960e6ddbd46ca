// SPDX-License-Identifier: MIT
// The strip against the straightforward way of drawing it: the whole caption, drawn with
// the same font, palette and flags. Fixed captions that once differed (some written here,
// those found by trying the program or by a long random run in strip_rows.txt), then seeded
// random captions of three kinds: mixed pieces that stress the bidirectional rules, dense
// right-to-left runs where the part is cut, and captions swept past the right edge one
// turn at a time.
//
// Both are compared as the window system shows them: the strip as its window's own paint
// left it on the screen (on X11, the X server's pixels), the whole caption as a window of
// its own on the same screen shows it. So the strip is compared with the pixels its user
// sees, subpixel text on a desktop that asks for it included, whether a turn was drawn anew
// or copied from a picture of an earlier round.
//
// The fonts are the test's own (FONTCONFIG_FILE names the set); on X11 the font settings
// are those a desktop gives (MARQUEE_FONT_RGBA names the subpixel order, "none" for grey).
//
// A failure names the case's seed: MARQUEE_STRIP_SEED=<seed> replays that case alone, and
// prints the caption as a line of strip_rows.txt. MARQUEE_STRIP_CASES=<n> runs more cases
// (from MARQUEE_STRIP_FIRST_SEED=<seed> if set; scripts/stripcheck runs long series);
// MARQUEE_STRIP_IMAGES=<folder> saves both drawings of every case that differs.
#include "Unit1.h"
#include "firstfonts.h"
#include "formfixture.h"
#include "marquee.h"
#include "starttext.h"
#include "tlabel.h"

#include <QBackingStore>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// UTF-8 pieces captions are made of; each pool stresses a part of the rules.
const std::vector<std::vector<const char *>> allPools = {
    // Latin, and "&" that marks a character or stands for itself
    { "abc", "Hello", "world", "x", "Plovendra", "&", "&&", "a&b" },
    // Hebrew with points, Arabic with harakat
    { "\u05e9\u05c1\u05b8\u05dc\u05d5\u05b9\u05dd", "\u05e2\u05d5\u05dc\u05dd",
      "\u05d0\u05d1\u05d2\u05d3", "\u05e1\u05b5\u05e4\u05b6\u05e8",
      "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627",
      "\u0628\u0627\u0644\u0639\u0627\u0644\u0645", "\u0643\u0650\u062a\u064e\u0627\u0628\u064c",
      "\u0644\u0627" },
    // European, Arabic-Indic, extended Arabic-Indic and other digits
    { "123", "4.5", "7,000", "\u0660\u0661\u0662", "\u06f4\u06f5\u06f6", "\u096d\u096e", "1/2",
      "+3" },
    // separators and terminators
    { ",", ".", ":", "/", "%", "$", "#", "-", "\u20ac", "\u066a", "\u060c", "\u00b0" },
    // brackets, also left open or closed alone so that pairs split across runs
    { "(", ")", "[", "]", "{", "}", "\u3008", "\u3009", "(x)", "\u00ab" },
    // combining marks, also after spaces where they have no base
    { "\u0301", "\u05b8", "\u064e", " \u0301", " \u0651", "\u0308" },
    // emoji with a joiner, flags, a skin tone
    { "\U0001F600", "\U0001F469\u200D\U0001F4BB", "\U0001F1E9\U0001F1EA", "\U0001F44D\U0001F3FD" },
    // white space, tabs and line breaks (drawn as spaces)
    { " ", " ", "\t", "\n", "\r\n", "\u00a0" },
    // direction marks
    { "\u200e", "\u200f", "\u061c" },
    // explicit embeddings, overrides and isolates, in a few captions only: the strip draws
    // a caption that holds one whole
    { "\u202a", "\u202b", "\u202c", "\u202d", "\u202e", "\u2066", "\u2067", "\u2068", "\u2069" },
};

// How often each pool is drawn from: words far more than anything else.
const std::vector<double> poolWeights = { 6, 6, 2, 2, 1.5, 1, 0.5, 4, 0.6, 0.3 };

using Pools = std::vector<std::vector<std::string>>;

template<class T>
const T &pick(std::mt19937 &random, const std::vector<T> &from)
{
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

int between(std::mt19937 &random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

std::size_t utf16Length(const std::string &text)
{
    return static_cast<std::size_t>(QString::fromStdString(text).size());
}

std::string mixedCaption(std::mt19937 &random, const Pools &pools)
{
    std::vector<double> weights = poolWeights;
    if (std::uniform_int_distribution<int>(0, 9)(random) != 0)
        weights.back() = 0;
    std::discrete_distribution<std::size_t> pool(weights.begin(), weights.end());
    const std::size_t wanted = std::uniform_int_distribution<std::size_t>(150, 900)(random);
    std::string caption;
    std::size_t characters = 0;
    while (characters < wanted) {
        const std::string &piece = pick(random, pools[pool(random)]);
        caption += piece;
        characters += utf16Length(piece);
    }
    return caption;
}

// A number as people write them in right-to-left text: digits of one system in groups
// with separators, a sign or currency before it, a percent or currency sign after it.
std::string randomNumber(std::mt19937 &random)
{
    static const std::vector<char32_t> zeros = { U'0', U'\u0660', U'\u06f0', U'0' };
    static const std::vector<std::string> separators
            = { ",", ".", "\u066b", "\u066c", ":", "/", "," };
    static const std::vector<std::string> before = { "", "", "+", "-", "#", "$", "\u20ac", "(" };
    static const std::vector<std::string> after = { "", "", "%", "\u066a", "$", "\u20ac", ")" };
    const char32_t zero = pick(random, zeros);
    std::u32string digits;
    for (int group = between(random, 1, 3); group > 0; --group) {
        for (int d = between(random, 1, 6); d > 0; --d)
            digits.push_back(zero + char32_t(between(random, 0, 9)));
        if (group > 1)
            digits += QString::fromStdString(pick(random, separators)).toStdU32String();
    }
    return pick(random, before) + QString::fromStdU32String(digits).toStdString()
            + pick(random, after);
}

// Where the part is cut: a left-to-right lead of any length, then long right-to-left runs
// dense with numbers, separators, tabs, marks and "&" runs, between a few left-to-right
// words that end them.
std::string denseRightToLeftCaption(std::mt19937 &random, const Pools &pools)
{
    static const std::vector<std::string> latin
            = { "abc", "Hello", "edge", "na\u00efve", "Ty", "x", "caf\u00e9", "::hello" };
    static const std::vector<std::string> neutrals
            = { " ", " ", "  ", "\t", " \t ", "\u00a0", ", ",      ". ",     " / ",   " - ",
                "[", "]", "(",  ")",  " < ",  " > ",    "\u060c ", "\u200f", "\u061c" };
    static const std::vector<std::string> marks
            = { "\u0301", "\u05b8", "\u064e", "\u0651", "\u05b4\u05bc", "\u0308" };
    static const std::vector<std::string> ampersands = { "&", "&", "&&", "&&&" };
    const auto &words = pools[1];
    std::string caption;
    for (int lead = between(random, 0, 40); lead > 0; lead -= 6)
        caption += pick(random, latin) + " ";
    const std::size_t wanted = std::size_t(between(random, 150, 700));
    while (utf16Length(caption) < wanted) {
        switch (between(random, 0, 11)) {
        case 0:
        case 1:
        case 2:
            caption += pick(random, words);
            break;
        case 3:
        case 4:
            caption += randomNumber(random);
            break;
        case 5:
        case 6:
        case 7:
            caption += pick(random, neutrals);
            break;
        case 8:
            caption += pick(random, marks);
            break;
        case 9:
            caption += pick(random, ampersands);
            break;
        case 10:
            if (between(random, 0, 3) == 0)
                caption += pick(random, latin);
            break;
        default:
            caption += pick(random, words) + pick(random, marks);
            break;
        }
    }
    return caption;
}

// One kind of random caption, and how many turns in a row are compared.
struct CaptionKind
{
    const char *name;
    std::string (*make)(std::mt19937 &, const Pools &);
    int turnsCompared;
};

// The sweep compares at every turn of a stretch, so that each character in it comes to the
// right edge in turn.
const std::vector<CaptionKind> captionKinds = {
    { "mixed", mixedCaption, 1 },
    { "dense right-to-left", denseRightToLeftCaption, 1 },
    { "swept past the edge", denseRightToLeftCaption, 10 },
};

// Captions in rows and messages: printable ASCII as it is, everything else escaped.
QString escaped(const std::string &caption)
{
    QString out;
    for (const char32_t c : QString::fromStdString(caption).toUcs4()) {
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out += QChar(c);
        else
            out += c > 0xFFFF ? QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'))
                              : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString unescaped(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int digits = text[i] != QLatin1Char('\\') || i + 1 == text.size() ? 0
                : text[i + 1] == QLatin1Char('u')                               ? 4
                : text[i + 1] == QLatin1Char('U')                               ? 8
                                                                                : 0;
        if (digits == 0) {
            out += text[i];
            continue;
        }
        const char32_t c = text.mid(i + 2, digits).toUInt(nullptr, 16);
        out += QString::fromUcs4(&c, 1);
        i += 1 + digits;
    }
    return out;
}

// A case as a line of strip_rows.txt, on the error output: test messages are cut short.
void printRow(const QString &name, const std::string &caption, int direction, int turns)
{
    std::fprintf(stderr, "%s\t%d\t%d\t%s\n", qPrintable(name), direction, turns,
                 qPrintable(escaped(caption)));
}

} // namespace

class TestStripDiff : public WidgetTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fontSettingsTakeEffect();
    void fixedCaptions_data();
    void fixedCaptions();
    void onQtVersions_data();
    void onQtVersions();
    void turnsFromEarlierPaints_data();
    void turnsFromEarlierPaints();
    void turnFirstPaintedInPart();
    void tabsFollowTheFont();
    void partFollowsTheFont();
    void firstFonts();
    void firstFontsFollowTheFont();
    void turnsAcrossFonts_data();
    void turnsAcrossFonts();
    void randomCaptions();

private:
    // Whether the strip shows what the whole caption would, after the caption has been
    // turned `turns` times in `direction`.
    bool sameAfterTurns(int direction, int turns);
    bool sameAsAnotherDrawingOfQts(const QImage &shown);
    // Whether a font of the set has `c`; whether it has every character of `text` that is
    // drawn as a glyph of its own.
    bool hasFont(char32_t c) const;
    bool drawable(const QString &text) const;
    bool wholeForWantOfAFont(const QString &caption) const;
    char32_t newerThanQt() const;
    TLabel *strip() const { return m_fixture->control<TLabel>("lblMarquee"); }

    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<WholeCaptionStrip> m_reference;
    Pools m_pools;
    QList<QFont> m_fonts;
    int m_saved = 0;
    QtsOtherDrawings m_qtsOtherDrawings;
};

// A character that no font of the set has is drawn as a box, and so are the invisible
// characters after it; the strip draws such a caption whole (a fixed row). Random captions
// keep to what the set can draw, so that they exercise the part.
void TestStripDiff::initTestCase()
{
    FormFixture fixture;
    m_fonts = { fixture.control<TLabel>("lblMarquee")->font() };
    for (const QString &family : QFontDatabase::families())
        m_fonts.append(QFont(family));
    for (const auto &pool : allPools) {
        m_pools.emplace_back();
        for (const char *piece : pool) {
            if (drawable(QString::fromUtf8(piece)))
                m_pools.back().emplace_back(piece);
        }
        if (m_pools.back().empty())
            m_pools.back().emplace_back(" ");
    }
}

bool TestStripDiff::hasFont(char32_t c) const
{
    return std::any_of(m_fonts.cbegin(), m_fonts.cend(),
                       [c](const QFont &f) { return QFontMetrics(f).inFontUcs4(c); });
}

bool TestStripDiff::drawable(const QString &text) const
{
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Format || QChar::category(c) == QChar::Other_Control
            || QChar::category(c) == QChar::Mark_NonSpacing)
            continue;
        if (!hasFont(c))
            return false;
    }
    return true;
}

// A caption the strip cuts into windows, one with right-to-left text, is drawn whole where a
// character that shows has no font: the part's direction marks would be drawn as boxes
// after it. A caption that only needs its beginning is cut all the same.
bool TestStripDiff::wholeForWantOfAFont(const QString &caption) const
{
    const QList<uint> characters = caption.toUcs4();
    const bool rightToLeft = std::any_of(characters.cbegin(), characters.cend(), [](uint c) {
        const QChar::Direction d = QChar::direction(c);
        return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN;
    });
    return rightToLeft && std::any_of(characters.cbegin(), characters.cend(), [this](uint c) {
               const QChar::Category category = QChar::category(c);
               return category != QChar::Other_Format && category != QChar::Other_Control
                       && category != QChar::Separator_Line
                       && category != QChar::Separator_Paragraph && !hasFont(c);
           });
}

// A character the running Qt's tables do not know, and ICU's (of a later Unicode) know
// as a neutral, that a font of the set draws: the first there is; none if there is none.
char32_t TestStripDiff::newerThanQt() const
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        UVersionInfo age{};
        u_charAge(static_cast<UChar32>(c), age);
        if (age[0] != 0 && QChar::unicodeVersion(c) == QChar::Unicode_Unassigned
            && u_charDirection(static_cast<UChar32>(c)) == U_OTHER_NEUTRAL && hasFont(c))
            return c;
    }
    return 0;
}

void TestStripDiff::init()
{
    m_fixture = std::make_unique<FormFixture>();
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->form.get()));
    m_reference = std::make_unique<WholeCaptionStrip>(strip());
    // The strip is held at its place and size whatever its caption.
    QCOMPARE(strip()->size(), QSize(249, 17));
    // At the scale the case was started for: Qt's own, or the compositor's.
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble()
            * qEnvironmentVariable("MARQUEE_WAYLAND_SCALE", QStringLiteral("1")).toDouble();
    QCOMPARE(strip()->devicePixelRatio(), scale);
}

void TestStripDiff::cleanup()
{
    QVERIFY(waitForLastFrames({ m_fixture->form.get(), m_reference.get() }));
    m_reference.reset();
    m_fixture.reset();
}

bool TestStripDiff::sameAfterTurns(int direction, int turns)
{
    for (int i = 0; i < turns; ++i)
        strip()->setCaption(MarqueeStep(strip()->caption(), direction));
    // A change of font or colour repaints on the event loop's next round.
    QCoreApplication::sendPostedEvents();
    const QImage shown = shownImage(strip());
    const QImage whole = m_reference->drawn();
    // Both as large as the strip stands on the screen, or the comparison says nothing.
    const QSize device = (QSizeF(strip()->size()) * strip()->devicePixelRatio()).toSize();
    if (shown.size() != device || whole.size() != device)
        qFatal("the strip shows %dx%d, the whole caption %dx%d, the strip stands on %dx%d",
               shown.width(), shown.height(), whole.width(), whole.height(), device.width(),
               device.height());
    if (samePixels(shown, whole) || sameAsAnotherDrawingOfQts(shown))
        return true;
    const QString folder = qEnvironmentVariable("MARQUEE_STRIP_IMAGES");
    if (!folder.isEmpty()) {
        const QString name = QStringLiteral("%1/%2-").arg(folder).arg(++m_saved);
        shown.save(name + QStringLiteral("strip.png"));
        whole.save(name + QStringLiteral("whole.png"));
    }
    return false;
}

// The strip's parts and turn pictures are shaped at other moments than the reference:
// where they differ from it, they must be one of Qt's other drawings of the caption.
bool TestStripDiff::sameAsAnotherDrawingOfQts(const QImage &shown)
{
    const QString caption = QString::fromStdString(strip()->caption());
    switch (m_qtsOtherDrawings.judge(shown, caption, strip()->font(), [this](const auto &before) {
        return m_reference->drawn(before);
    })) {
    case QtsOtherDrawings::Verdict::Same:
        return true;
    case QtsOtherDrawings::Verdict::NotJudged:
        qInfo("not judged: Qt's own drawings of the caption differ with the last glyph drawn: %s",
              qPrintable(caption.left(80)));
        return true;
    case QtsOtherDrawings::Verdict::Differs:
        break;
    }
    return false;
}

// The premise of every comparison on a desktop: the whole caption's drawing is subpixel
// where the desktop asks for it (and then has coloured pixels), grey where it does not.
void TestStripDiff::fontSettingsTakeEffect()
{
    strip()->setCaption(QString::fromUtf8(StartText));
    const QString order = qEnvironmentVariable("MARQUEE_FONT_RGBA", QStringLiteral("none"));
    const int coloured
            = colouredPixels(m_reference->drawn(), strip()->palette().color(QPalette::ToolTipText),
                             strip()->palette().color(QPalette::ToolTipBase));
    if (order == QLatin1String("none"))
        QCOMPARE(coloured, 0);
    else
        QVERIFY2(coloured > 100, qPrintable(QStringLiteral("%1 with %2").arg(coloured).arg(order)));
}

void TestStripDiff::fixedCaptions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("turns");
    // Whether the strip draws the caption from a part, unless a character wants a font
    // (wholeForWantOfAFont); the rows below say so where it draws the caption whole on purpose.
    QTest::addColumn<bool>("fromPart");
    // Rows found outside this file: a name, a direction, how many turns before the strip
    // differed, and the caption, tab-separated; then "whole" where the strip now draws that
    // caption whole.
    QFile found(QStringLiteral(":/tests/strip_rows.txt"));
    QVERIFY(found.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!found.atEnd()) {
        const QString line = QString::fromUtf8(found.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        QVERIFY2(fields.size() == 4 || (fields.size() == 5 && fields[4] == QLatin1String("whole")),
                 qPrintable(fields[0]));
        QTest::newRow(qPrintable(fields[0])) << unescaped(fields[3]) << fields[1].toInt()
                                             << fields[2].toInt() << (fields.size() == 4);
    }
    // A right-to-left run of the caption's far end, drawn with a taller font than the
    // visible part's, makes the whole caption's line taller; the text must stay where
    // that line puts it at every turn.
    QTest::newRow("tall line from far away")
            << (QStringLiteral("Plovendra - Marquee style text scrooling ")).repeated(12)
                    + QStringLiteral(
                            "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627 "
                            "\u0661\u0662 \u2713 \u05e9\u05c1\u05b8\u05dc\u05d5\u05b9\u05dd")
            << int(marquee::ScrollLeft) << 0 << true;
    QTest::newRow("marks without a base, right-to-left first")
            << (QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u064e\u0628\u0627\u0644"
                               "\u0639\u0627\u0644\u0645 \u0651x "))
                       .repeated(30)
            << int(marquee::ScrollLeft) << 0 << true;
    // The neutrals before a tab between two right-to-left runs resolve right to left.
    QTest::newRow("tab between right-to-left runs") << QStringLiteral("abc ")
                    + (QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd, "))
                              .repeated(40)
                    + QStringLiteral("\t\u05d0\u05d1\u05d2\u05d3 \u05d4\u05d5\u05d6\u05d7 ")
                                                    << int(marquee::ScrollLeft) << 0 << true;
    // Turned left, an Arabic word comes in at the right edge a few pixels at a time:
    // with subpixel text the colour fringe of its first glyph past the edge shows in the
    // strip's last column.
    QTest::newRow("right-to-left word entering at the right edge")
            << QStringLiteral("Plovendra - Marquee style text scrooling, x ")
                    + QStringLiteral("\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627 "
                                     "\u0628\u0627\u0644\u0639\u0627\u0644\u0645 abc ")
                              .repeated(12)
            << int(marquee::ScrollLeft) << 0 << true;
    QTest::newRow("arabic numbers alone")
            << (QStringLiteral("\u0661\u0662 , \u0663\u0664 / \u0665 ")).repeated(40)
            << int(marquee::ScrollLeft) << 0 << true;
    QTest::newRow("brackets paired across a run")
            << (QStringLiteral("(\u05d0\u05d1\u05d2 [abc) \u05d3\u05d4] ")).repeated(40)
            << int(marquee::ScrollLeft) << 0 << true;
    QTest::newRow("a character no font has")
            << (QStringLiteral("\U0010FFFD\u096d\u096e\u05d0\u05d1\u05d2 abc\u096d 12 "))
                       .repeated(30)
            << int(marquee::ScrollLeft) << 0 << false;
    QTest::newRow("angle brackets")
            << (QStringLiteral("\u05d0\u05d1 \u2329x\u232a \u3008\u05d2\u232a 12 ")).repeated(30)
            << int(marquee::ScrollLeft) << 0 << false;
    QTest::newRow("embeddings and overrides")
            << (QStringLiteral("abc \u202b\u05d0\u05d1 12 x\u202c \u202d\u05d2\u05d3\u202c, "))
                       .repeated(30)
            << int(marquee::ScrollLeft) << 0 << false;
    // A line or paragraph separator starts another line of the drawing, and U+009C
    // separates variants of a text of which the drawing shows one.
    const std::pair<const char *, QString> breaks[] = {
        { "line separator", QStringLiteral("\u2028") },
        { "paragraph separator", QStringLiteral("\u2029") },
        { "variants", QStringLiteral("\u009c") },
    };
    for (const auto &[name, piece] : breaks) {
        QTest::newRow(name) << (QStringLiteral("abc \u05d0\u05d1 12 ") + piece).repeated(40)
                            << int(marquee::ScrollLeft) << 0 << false;
    }
    // A mark after a pair of brackets that takes its direction from the text around it
    // goes with the bracket.
    QTest::newRow("mark after a bracket") << QStringLiteral("abc ")
                    + QStringLiteral("\u05d0\u05d1\u05d2 (12,345)\u0301 xyz ").repeated(30)
                                          << int(marquee::ScrollLeft) << 0 << true;
    // Digits at the start of a line are drawn in the script of the first letter after
    // them, here far beyond what shows, after a direction mark.
    QTest::newRow("leading digits of a script far away")
            << QStringLiteral("12 34, 5.6 ").repeated(50)
                    + QStringLiteral("\u200e\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ")
                              .repeated(10)
            << int(marquee::ScrollLeft) << 0 << true;
    QTest::newRow("leading digits of a left-to-right script far away")
            << QStringLiteral("12 34, 5.6 ").repeated(50)
                    + QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 ").repeated(10)
            << int(marquee::ScrollLeft) << 0 << true;
    // Qt takes a character newer than its tables as unassigned, left to right: between
    // right-to-left words it ends their run, where ICU's newer tables know a neutral that
    // joins them. Empty where no such character has a font.
    QString newer;
    if (const char32_t c = newerThanQt()) {
        QVERIFY(QChar::direction(c) == QChar::DirL);
        const QString emoji = QString::fromUcs4(&c, 1);
        newer = QStringLiteral("abc ")
                + (QStringLiteral("\u05e9\u05dc\u05d5\u05dd ") + emoji
                   + QStringLiteral(" \u05e2\u05d5\u05dc\u05dd \u0645\u0631\u062d\u0628\u0627 ")
                   + emoji + QStringLiteral(" \u0633\u0644\u0627\u0645 "))
                          .repeated(20);
    }
    QTest::newRow("a character newer than Qt's tables between right-to-left words")
            << newer << int(marquee::ScrollLeft) << 0 << true;
    QTest::newRow("isolate never closed") << QStringLiteral("abc \u2067")
                    + (QStringLiteral("\u05e9\u05dc\u05d5\u05dd 12 abc, ")).repeated(40)
                                          << int(marquee::ScrollLeft) << 0 << false;
}

void TestStripDiff::fixedCaptions()
{
    QFETCH(QString, caption);
    QFETCH(int, direction);
    QFETCH(int, turns);
    QFETCH(bool, fromPart);
    if (caption.isEmpty())
        QSKIP("no font of the set has a character that ICU knows and the running Qt does not");
    strip()->setCaption(caption);
    QVERIFY(sameAfterTurns(direction, turns));
    int partTurns = strip()->drawsWholeCaption() ? 0 : 1;
    for (const int way : { marquee::ScrollLeft, marquee::ScrollRight }) {
        for (int turn = 0; turn < 40; ++turn) {
            QVERIFY2(sameAfterTurns(way, 1),
                     qPrintable(QStringLiteral("direction %1, turn %2").arg(way).arg(turn)));
            partTurns += strip()->drawsWholeCaption() ? 0 : 1;
        }
    }
    // A row meant for a part that is drawn whole compares the whole caption with itself.
    if (!wholeForWantOfAFont(caption))
        QCOMPARE(partTurns > 0, fromPart);
}

// The part is chosen only on the Qt releases the engine was checked against, whichever
// patch release; on any other Qt the strip draws the whole caption, as exact as Qt's own
// drawing. MARQUEE_STRIP_QT stands for the running version.
void TestStripDiff::onQtVersions_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("fromPart");
    QTest::newRow("6.4.2") << QByteArray("6.4.2") << true;
    QTest::newRow("6.4.3") << QByteArray("6.4.3") << true;
    QTest::newRow("6.8.2") << QByteArray("6.8.2") << true;
    QTest::newRow("6.5.0") << QByteArray("6.5.0") << false;
    QTest::newRow("6.9.1") << QByteArray("6.9.1") << false;
    QTest::newRow("6.40.0") << QByteArray("6.40.0") << false;
    QTest::newRow("6.10.0") << QByteArray("6.10.0") << false;
    QTest::newRow("7.4.2") << QByteArray("7.4.2") << false;
}

void TestStripDiff::onQtVersions()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, fromPart);
    qputenv("MARQUEE_STRIP_QT", version);
    m_reference.reset();
    m_fixture = std::make_unique<FormFixture>();
    qunsetenv("MARQUEE_STRIP_QT");
    QVERIFY(QTest::qWaitForWindowExposed(m_fixture->form.get()));
    m_reference = std::make_unique<WholeCaptionStrip>(strip());
    strip()->setCaption(
            QStringLiteral("abc ")
            + QStringLiteral("\u05e9\u05dc\u05d5\u05dd 12, \u0645\u0631\u062d\u0628\u0627 x ")
                      .repeated(300));
    for (int turn = 0; turn < 3; ++turn) {
        QVERIFY(sameAfterTurns(marquee::ScrollLeft, 1));
        QCOMPARE(!strip()->drawsWholeCaption(), fromPart);
    }
}

// A caption short enough to be drawn whole is drawn from pictures of its turns from the
// second time round: every turn of two rounds both ways is compared, in any script.
void TestStripDiff::turnsFromEarlierPaints_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("start text") << QString::fromUtf8(StartText);
    QTest::newRow("ligatures and kerning") << QStringLiteral("office fjord AVATAR To Ty \"q\" ");
    QTest::newRow("right to left with marks and digits")
            << QStringLiteral("\u05e9\u05c1\u05b8\u05dc\u05d5\u05b9\u05dd 12,5 "
                              "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627 abc");
    QTest::newRow("underlined") << QStringLiteral("&File && &edit x");
}

void TestStripDiff::turnsFromEarlierPaints()
{
    QFETCH(QString, caption);
    strip()->setCaption(caption);
    QVERIFY(strip()->drawsWholeCaption());
    const std::string first = strip()->caption();
    for (const int way : { marquee::ScrollLeft, marquee::ScrollRight }) {
        // The caption comes round again after as many turns as it has characters.
        int round = 0;
        std::string turned = first;
        do {
            turned = MarqueeStep(turned, way);
            ++round;
        } while (turned != first && round < 1000);
        QCOMPARE(turned, first);
        QVERIFY(round > 1);
        for (int turn = 0; turn < 2 * round; ++turn)
            QVERIFY2(sameAfterTurns(way, 1),
                     qPrintable(QStringLiteral("direction %1, turn %2").arg(way).arg(turn)));
    }
    // A picture is of one look of the strip: another font or colour draws anew.
    QFont larger = strip()->font();
    larger.setPixelSize(larger.pixelSize() + 3);
    strip()->setFont(larger);
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 0));
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 1));
    QPalette palette = strip()->palette();
    palette.setColor(QPalette::ToolTipText, Qt::darkRed);
    palette.setColor(QPalette::ToolTipBase, Qt::cyan);
    strip()->setPalette(palette);
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 0));
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 1));
}

// A turn whose first paint reached only a part of the strip (here a drawing of a part of
// it while hidden, on an image like its window's) left the rest as it was: no picture may be
// kept of it.
void TestStripDiff::turnFirstPaintedInPart()
{
    strip()->setCaption(QString::fromUtf8(StartText));
    strip()->hide();
    strip()->setCaption(MarqueeStep(strip()->caption(), marquee::ScrollLeft));
    const auto *window = dynamic_cast<const QImage *>(strip()->backingStore()->paintDevice());
    QVERIFY(window != nullptr);
    const qreal ratio = strip()->devicePixelRatio();
    QImage part((QSizeF(strip()->size()) * ratio).toSize(), window->format());
    part.setDevicePixelRatio(ratio);
    part.fill(Qt::magenta);
    strip()->render(&part, QPoint(), QRegion(0, 0, strip()->width() / 3, strip()->height()));
    QVERIFY(part.pixelColor(0, 0) != QColor(Qt::magenta));
    QCOMPARE(part.pixelColor(part.width() - 1, 0), QColor(Qt::magenta));
    strip()->show();
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 0));
}

// Tab stops are eight "x" of the font apart: of the font the strip has now.
void TestStripDiff::tabsFollowTheFont()
{
    strip()->setCaption(QStringLiteral("a\tbc\tdef\t").repeated(20));
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 1));
    QFont larger = strip()->font();
    larger.setPixelSize(larger.pixelSize() + 5);
    strip()->setFont(larger);
    for (int turn = 0; turn < 8; ++turn)
        QVERIFY2(sameAfterTurns(marquee::ScrollLeft, 1), qPrintable(QString::number(turn)));
}

// What the strip knows of the whole caption's line is of the font it has now, whichever
// way the font changes: a part stands on the whole caption's baseline in each.
void TestStripDiff::partFollowsTheFont()
{
    strip()->setCaption(
            QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd ")
            + QString::fromUtf8("Plovendra \u05de\u05e8\u05e7\u05d9\u05d6 ").repeated(60));
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 1));
    QVERIFY(!strip()->drawsWholeCaption());
    const QFont start = strip()->font();
    QFont larger = start;
    larger.setPixelSize(start.pixelSize() + 5);
    QFont smaller = start;
    smaller.setPixelSize(start.pixelSize() - 2);
    QFont serif = start;
    serif.setFamilies({ QStringLiteral("DejaVu Serif") });
    for (const QFont &font : { larger, smaller, serif }) {
        strip()->setFont(font);
        for (int turn = 0; turn < 3; ++turn) {
            QVERIFY2(sameAfterTurns(marquee::ScrollLeft, 1),
                     qPrintable(QStringLiteral("%1, turn %2").arg(font.toString()).arg(turn)));
        }
        QVERIFY(!strip()->drawsWholeCaption());
    }
}

// The first font of a script's items, asked of the label's font and of another: each has its
// own answer. A script newer than Qt's tables has no item of its
// own, so no font is named for it.
void TestStripDiff::firstFonts()
{
    const QFont start = strip()->font();
    QFont serif = start;
    serif.setFamilies({ QStringLiteral("DejaVu Serif") });
    constexpr char32_t modifier = 0x02df;
    QVERIFY(QRawFont::fromFont(start).supportsCharacter(modifier));
    QVERIFY(!QRawFont::fromFont(serif).supportsCharacter(modifier));
    FirstFonts fonts(start);
    QVERIFY(fonts.draws(USCRIPT_LATIN, modifier));
    FirstFonts serifs(serif);
    QVERIFY(!serifs.draws(USCRIPT_LATIN, modifier));
    QVERIFY(serifs.draws(USCRIPT_LATIN, U' '));

    constexpr char32_t kawiLetterA = 0x11f04;
    if (QChar::script(kawiLetterA) != QChar::Script_Unknown)
        QSKIP("Qt knows the Kawi script");
    QVERIFY(!serifs.draws(USCRIPT_KAWI, U' '));
}

// The same through the strip: a modifier letter that the old Latin font has, and the new one
// leaves to another font, turned from the line's start into the Persian digits' item, whose
// first font has it, changes the line's height; a strip that kept the old font's answers
// would keep the line's old measure.
void TestStripDiff::firstFontsFollowTheFont()
{
    const QFont start = strip()->font();
    QFont serif = start;
    serif.setFamilies({ QStringLiteral("DejaVu Serif") });
    constexpr char32_t modifier = 0x02df;
    // Long enough that the strip draws a part of it.
    const QString caption = QString::fromUcs4(&modifier, 1) + QLatin1Char('a')
            + QString(QChar(0x06f4)).repeated(266);
    const QString turned = caption.mid(1) + caption.front();
    const auto ascent = [&serif](const QString &text) {
        QTextLayout layout(text, serif);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        return line.ascent();
    };
    if (!QRawFont::fromFont(start).supportsCharacter(modifier)
        || !QRawFont::fromFont(start, QFontDatabase::Arabic).supportsCharacter(modifier)
        || ascent(caption) == ascent(turned))
        QSKIP("with this font set the modifier's turn tells nothing of the old font's answers");
    strip()->setCaption(caption);
    // Both scripts' first fonts are asked for with the old font.
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 1));
    QVERIFY(sameAfterTurns(marquee::ScrollRight, 1));
    strip()->setFont(serif);
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 0));
    QVERIFY(sameAfterTurns(marquee::ScrollLeft, 1));
    QVERIFY(!strip()->drawsWholeCaption());
}

// A turn that moves a sign between items whose first fonts do not all have it, so that
// another font draws it on one side. The line's measure may be kept only where the font it
// goes into is no taller than the line and the one it leaves is not the only one as tall.
void TestStripDiff::turnsAcrossFonts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QChar>("moved");
    QTest::addColumn<bool>("heightChanges");
    // No Latin letter, whose font would stand as high as the sign's.
    const QString devanagari = QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 ").repeated(30);
    const QString hebrew = QStringLiteral("\u05e9\u05dc\u05d5\u05dd ").repeated(10);
    QTest::newRow("a sign leaves the only font as tall as the line")
            << QLatin1Char('$') + devanagari + hebrew << int(marquee::ScrollLeft) << QChar(u'$')
            << true;
    QTest::newRow("a sign brings in a font taller than the line")
            << devanagari + hebrew + QLatin1Char('$') << int(marquee::ScrollRight) << QChar(u'$')
            << true;
    QTest::newRow("an Arabic comma goes into a Latin item, whose font for it is no taller")
            << QStringLiteral("\u0627\u060c world - ")
                    + QStringLiteral("\u0645\u0631\u062d\u0628\u0627\u060c world - ").repeated(20)
            << int(marquee::ScrollLeft) << QChar(u'\u060c') << false;
}

void TestStripDiff::turnsAcrossFonts()
{
    QFETCH(QString, caption);
    QFETCH(int, direction);
    QFETCH(QChar, moved);
    QFETCH(bool, heightChanges);
    const QFont font = strip()->font();
    const QString turned = QString::fromStdString(MarqueeStep(caption.toStdString(), direction));
    QTextLayout before(caption, font);
    QTextLayout after(turned, font);
    for (QTextLayout *layout : { &before, &after }) {
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
    }
    const auto fontOf = [moved](const QTextLayout &layout) {
        const QList<QGlyphRun> runs = layout.glyphRuns(int(layout.text().indexOf(moved)), 1);
        return runs.size() == 1 ? runs.front().rawFont() : QRawFont();
    };
    const QRawFont from = fontOf(before);
    const QRawFont to = fontOf(after);
    if (!from.isValid() || !to.isValid() || from == to
        || (before.lineAt(0).ascent() != after.lineAt(0).ascent()) != heightChanges)
        QSKIP("with this font set the sign's turn does not change its font as the row needs");
    strip()->setCaption(caption);
    QVERIFY(sameAfterTurns(direction, 0));
    QVERIFY(sameAfterTurns(direction, 1));
    QVERIFY(!strip()->drawsWholeCaption());
}

void TestStripDiff::randomCaptions()
{
    const QByteArray replay = qgetenv("MARQUEE_STRIP_SEED");
    const QByteArray from = qgetenv("MARQUEE_STRIP_FIRST_SEED");
    const unsigned first = !replay.isEmpty() ? replay.toUInt()
            : !from.isEmpty()                ? from.toUInt()
                                             : 20261215u;
    const int cases = replay.isEmpty() ? qEnvironmentVariableIntValue("MARQUEE_STRIP_CASES") : 1;
    const int count = cases > 0 ? cases : 1500;
    QStringList differences;
    int drawnFromPart = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = first + unsigned(i);
        const CaptionKind &kind = captionKinds[seed % captionKinds.size()];
        std::mt19937 random(seed);
        const std::string caption = kind.make(random, m_pools);
        strip()->setCaption(caption);
        const int direction = between(random, 0, 1);
        const int turns = between(random, 0, 60);
        int turned = 0;
        bool same = sameAfterTurns(direction, 0);
        if (same) {
            turned = turns;
            same = sameAfterTurns(direction, turns);
        }
        for (int more = 1; same && more < kind.turnsCompared; ++more, ++turned)
            same = sameAfterTurns(direction, 1);
        if (!same) {
            std::fprintf(stderr, "differs: seed %u (%s), as a row:\n", seed, kind.name);
            printRow(QStringLiteral("seed %1").arg(seed), caption, direction, turned);
            differences.append(QString::number(seed));
        }
        if (!strip()->drawsWholeCaption())
            ++drawnFromPart;
    }
    QVERIFY2(differences.isEmpty(),
             qPrintable(QStringLiteral("differs with seeds %1 (rows on the error output)")
                                .arg(differences.join(QStringLiteral(", ")))));
    // The comparison means something only where the strip lays out a part.
    QVERIFY2(drawnFromPart * 4 >= count * 3 || !replay.isEmpty(),
             qPrintable(QStringLiteral("only %1 of %2 drawn from a part")
                                .arg(drawnFromPart)
                                .arg(count)));
}

QTEST_MAIN(TestStripDiff)
#include "tst_stripdiff.moc"
