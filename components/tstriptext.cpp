// SPDX-License-Identifier: MIT
#include "tstriptext.h"

#include <QChar>

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// What a character does to the order of the characters around it, on one left-to-right
// line, as far as choosing a part of the caption is concerned.
enum class Kind {
    Left, // a left-to-right letter
    Rtl, // a right-to-left letter (Hebrew, Arabic, ...)
    Number, // an Arabic number: a right-to-left run of its own
    European, // a European digit: right to left inside a right-to-left run
    Terminator, // a currency or percent sign, which goes with a number it touches
    Mark, // a combining mark: takes the direction of what it sits on
    Neutral, // spaces, punctuation, and what is drawn as nothing
    Open, // an opening bracket: a pair of brackets takes one direction from what it holds
    Close,
    Tab,
    Break, // direction controls, paragraph and line breaks: the whole caption is laid out
};

Kind kindOfAnyCharacter(char32_t c)
{
    // Qt draws these two as a space on one line; U+009C separates variants of a text,
    // of which Qt draws one; U+2028 breaks the line.
    if (c == U'\n' || c == U'\r')
        return Kind::Neutral;
    if (c == 0x9C || c == 0x2028)
        return Kind::Break;
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_BIDI_PAIRED_BRACKET_TYPE)) {
    case U_BPT_OPEN:
        return Kind::Open;
    case U_BPT_CLOSE:
        return Kind::Close;
    default:
        break;
    }
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return Kind::Left;
    case QChar::DirR:
    case QChar::DirAL:
        return Kind::Rtl;
    case QChar::DirAN:
        return Kind::Number;
    case QChar::DirEN:
        return Kind::European;
    case QChar::DirET:
        return Kind::Terminator;
    case QChar::DirNSM:
        return Kind::Mark;
    case QChar::DirS:
        return Kind::Tab;
    case QChar::DirB:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return Kind::Break;
    default:
        return Kind::Neutral;
    }
}

// Brackets end a run too: a pair may turn either way, depending on what it holds.
// Most captions are mostly ASCII, looked up here without asking the Unicode tables.
Kind kindOf(char32_t c)
{
    static const auto ascii = [] {
        std::array<Kind, 128> kinds{};
        for (char32_t i = 0; i < kinds.size(); ++i)
            kinds[i] = kindOfAnyCharacter(i);
        return kinds;
    }();
    return c < ascii.size() ? ascii[c] : kindOfAnyCharacter(c);
}

bool endsRightToLeftRun(Kind kind)
{
    return kind == Kind::Left || kind == Kind::Tab || kind == Kind::Break || kind == Kind::Open
            || kind == Kind::Close;
}

// The bidirectional algorithm takes the two forms of angle brackets for the same.
char32_t sameClosing(char32_t close)
{
    return close == 0x232A ? 0x3009 : close;
}

// The closing bracket an opening one pairs with.
char32_t closingPartner(char32_t open)
{
    return sameClosing(static_cast<char32_t>(u_getBidiPairedBracket(static_cast<UChar32>(open))));
}

// The brackets still open, as the bidirectional algorithm pairs them; it gives up on
// pairs past this depth.
class BracketStack
{
public:
    // False when the stack overflows.
    bool take(Kind kind, char32_t c)
    {
        if (kind == Kind::Open) {
            if (m_open.size() == maximumDepth)
                return false;
            m_open.push_back(closingPartner(c));
        } else if (kind == Kind::Close) {
            const auto match = std::find(m_open.rbegin(), m_open.rend(), sameClosing(c));
            if (match != m_open.rend())
                m_open.erase(std::prev(match.base()), m_open.end());
        }
        return true;
    }
    bool empty() const { return m_open.empty(); }

private:
    static constexpr std::size_t maximumDepth = 63;
    std::vector<char32_t> m_open;
};

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

struct CodePoint
{
    char32_t value;
    std::size_t length;
};

// The caption is UTF-8 made from a QString; anything else counts as one unknown
// character per byte.
CodePoint decodeAt(const std::string &text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0x80) {
        return { 0xFFFD, 1 };
    }
    if (at + length > text.size())
        return { 0xFFFD, 1 };
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(text[at + i]))
            return { 0xFFFD, 1 };
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return { value, length };
}

Kind kindAt(const std::string &text, std::size_t at)
{
    return kindOf(decodeAt(text, at).value);
}

std::size_t codePointStartAtOrBefore(const std::string &text, std::size_t index)
{
    index = std::min(index, text.size());
    for (int i = 0; i < 3 && index > 0 && index < text.size() && isContinuation(text[index]); ++i)
        --index;
    return index;
}

std::size_t previousStart(const std::string &text, std::size_t at)
{
    return codePointStartAtOrBefore(text, at - 1);
}

QString slice(const std::string &text, std::size_t from, std::size_t to)
{
    return QString::fromUtf8(text.data() + from, static_cast<qsizetype>(to - from));
}

// `to` is `from` turned left by the returned number of bytes. A step turns the text by
// one character, which is short; anything else is not a turn.
std::optional<std::size_t> leftTurnBetween(const std::string &from, const std::string &to)
{
    constexpr std::size_t longestCharacter = 64;
    const std::size_t n = from.size();
    if (n != to.size() || n < 2)
        return std::nullopt;
    for (std::size_t k = 1; k <= std::min(longestCharacter, n - 1); ++k) {
        if (to.compare(0, n - k, from, k, n - k) == 0 && to.compare(n - k, k, from, 0, k) == 0)
            return k;
        if (to.compare(k, n - k, from, 0, n - k) == 0 && to.compare(0, k, from, n - k, k) == 0)
            return n - k;
    }
    return std::nullopt;
}

// How far to look back for the end of a right-to-left run, or for one of its letters.
constexpr int longestNeutralStretch = 4096;

} // namespace

void TStripText::captionChanging(const std::string &from, const std::string &to)
{
    if (!m_runEndsKnown)
        return;
    const auto turn = leftTurnBetween(from, to);
    if (!turn || from.size() != m_size) {
        m_runEndsKnown = false;
        return;
    }
    m_origin = (m_origin + *turn) % m_size;
}

std::size_t TStripText::nextRunEnd(const std::string &caption, std::size_t from)
{
    const std::size_t n = caption.size();
    if (!m_runEndsKnown || m_size != n) {
        // Once per caption: every turn of it by a character keeps the same list.
        m_runEnds.clear();
        for (std::size_t at = 0; at < n;) {
            const CodePoint c = decodeAt(caption, at);
            if (endsRightToLeftRun(kindOf(c.value)))
                m_runEnds.push_back(at);
            at += c.length;
        }
        m_origin = 0;
        m_size = n;
        m_runEndsKnown = true;
    }
    if (m_runEnds.empty())
        return n;
    const std::size_t at = (from + m_origin) % n;
    const auto found = std::lower_bound(m_runEnds.cbegin(), m_runEnds.cend(), at);
    const std::size_t next = found != m_runEnds.cend() ? *found : m_runEnds.front();
    const std::size_t distance = (next + n - at) % n;
    return std::min(from + distance, n);
}

TStripText::Part TStripText::visiblePart(const std::string &caption, std::size_t budget, int enough,
                                         const std::function<int(const QString &)> &widthOf)
{
    const auto whole = [&caption] { return Part{ QString::fromStdString(caption), true }; };
    if (caption.size() <= budget)
        return whole();
    const std::size_t limit = codePointStartAtOrBefore(caption, budget);

    // Where the last left-to-right letter ends that closes every bracket before it, and
    // the right-to-left run since the last left-to-right letter.
    std::size_t afterLastLeft = 0;
    std::size_t runStart = std::string::npos;
    std::size_t firstLetter = std::string::npos;
    bool bracketsClosedAtFirstLetter = false;
    BracketStack brackets;
    for (std::size_t at = 0; at < limit;) {
        const CodePoint c = decodeAt(caption, at);
        const Kind kind = kindOf(c.value);
        if (kind == Kind::Break || !brackets.take(kind, c.value))
            return whole();
        switch (kind) {
        case Kind::Left:
            if (brackets.empty())
                afterLastLeft = at + c.length;
            runStart = firstLetter = std::string::npos;
            break;
        case Kind::Rtl:
            if (firstLetter == std::string::npos) {
                firstLetter = at;
                bracketsClosedAtFirstLetter = brackets.empty();
            }
            [[fallthrough]];
        case Kind::Number:
            if (runStart == std::string::npos)
                runStart = at;
            break;
        default:
            break;
        }
        at += c.length;
    }
    // Everything since the last left-to-right letter stays where it is whatever follows.
    if (runStart == std::string::npos && brackets.empty())
        return { slice(caption, 0, limit), false, enough };
    if (afterLastLeft > 0) {
        QString head = slice(caption, 0, afterLastLeft);
        if (widthOf(head) > enough)
            return { std::move(head) };
    }
    const Part lookFurther{ {}, false, 0, false, true };
    if (runStart == std::string::npos)
        return lookFurther;

    // A right-to-left run reaches past the budget: it shows its end at the right edge.
    if (firstLetter == std::string::npos || !bracketsClosedAtFirstLetter)
        return lookFurther;
    const std::size_t keptStart = firstLetter + decodeAt(caption, firstLetter).length;
    const std::size_t runEnd = nextRunEnd(caption, keptStart);
    // Where a bracket ends the run, it may belong to the run or not: look further.
    if (runEnd < caption.size()) {
        const Kind ender = kindAt(caption, runEnd);
        if (ender == Kind::Open || ender == Kind::Close)
            return lookFurther;
    }
    // The run's last character ordered right to left, with the marks on it.
    std::size_t end = std::string::npos;
    std::size_t marksEnd = std::string::npos;
    std::size_t at = runEnd;
    for (int steps = 0; at > keptStart && steps < longestNeutralStretch; ++steps) {
        const std::size_t before = previousStart(caption, at);
        const Kind kind = kindAt(caption, before);
        if (kind == Kind::Rtl || kind == Kind::Number || kind == Kind::European) {
            end = marksEnd != std::string::npos ? marksEnd : at;
            // Signs right after a number may belong to it; kept either way, they stay
            // where the whole caption has them.
            while (kind != Kind::Rtl && end < runEnd && kindAt(caption, end) == Kind::Terminator)
                end += decodeAt(caption, end).length;
            break;
        }
        if (kind == Kind::Mark && marksEnd == std::string::npos)
            marksEnd = at;
        else if (kind != Kind::Mark)
            marksEnd = std::string::npos;
        at = before;
    }
    if (end == std::string::npos || end <= keptStart)
        return lookFurther;

    // Keep as much of the run's end as reaches past the edge; it starts with a letter.
    std::size_t tailStart = end > keptStart + m_tailBytes
            ? codePointStartAtOrBefore(caption, end - m_tailBytes)
            : keptStart;
    for (int steps = 0; tailStart > keptStart && kindAt(caption, tailStart) != Kind::Rtl; ++steps) {
        if (steps == longestNeutralStretch)
            return whole();
        tailStart = previousStart(caption, tailStart);
    }
    if (tailStart == keptStart)
        return { slice(caption, 0, end), false, enough };
    // Drawn, the run's beginning comes right of its end: what is wider than the edge
    // and that beginning (whose letters may join differently) is wide enough.
    const int runBeginning = widthOf(slice(caption, runStart, keptStart));
    return { slice(caption, 0, keptStart) + slice(caption, tailStart, end), false,
             enough + 2 * runBeginning + 8, true };
}
