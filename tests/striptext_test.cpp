// SPDX-License-Identifier: MIT
// Which part of a caption the strip lays out, told without painting and without fonts: the
// part must show the beginning of the whole caption's line in the same order, at the same
// levels and underlined alike, as ICU's bidirectional algorithm orders the whole caption.
// With Qt's character tables, as the label chooses its parts.
#include "longitems.h"
#include "marquee.h"
#include "qtunicodetables.h"
#include "repeated.h"
#include "scriptitems.h"
#include "striporder.h"
#include "striptext.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct PartCase
{
    const char *name;
    std::string caption;
    // Whether the part stays short however long the caption is.
    bool bounded;
};

void PrintTo(const PartCase &c, std::ostream *os)
{
    *os << c.name;
}

class PartTable : public testing::TestWithParam<PartCase>
{ };

// Every turn of the caption, both ways, at budgets from a word to more than the strip
// ever asks for.
TEST_P(PartTable, ShowsTheBeginningOfTheWholeLine)
{
    const PartCase &c = GetParam();
    for (const std::int32_t direction : { marquee::ScrollLeft, marquee::ScrollRight }) {
        StripText strip;
        std::string caption = c.caption;
        for (int turn = 0; turn < 40; ++turn) {
            for (const std::size_t budget : { 4, 16, 64, 300 }) {
                const std::string mismatch = partOrderMismatch(strip, caption, budget);
                ASSERT_EQ(mismatch, "")
                        << "direction " << direction << ", turn " << turn << ", budget " << budget;
                if (c.bounded && budget == 64) {
                    ASSERT_LT(strip.visiblePart(caption, budget).text.size(), 1000u);
                }
            }
            const std::string next = MarqueeStep(caption, direction);
            strip.captionChanging(caption, next);
            caption = next;
        }
    }
}

const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd, ";
const std::string arabic = "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627 "
                           "\u0628\u0627\u0644\u0639\u0627\u0644\u0645 ";

INSTANTIATE_TEST_SUITE_P(
        Captions, PartTable,
        testing::Values(
                PartCase{ "latin", repeated("Plovendra - Marquee style text scrooling ", 6000),
                          true },
                PartCase{ "ampersands", repeated("a&&b &c & d&", 6000), true },
                PartCase{ "hebrew", repeated(hebrew, 6000), true },
                PartCase{ "arabic_with_harakat", repeated(arabic, 6000), true },
                PartCase{ "run_crossing_the_edge", "abc " + repeated(hebrew, 6000) + "xyz", true },
                PartCase{ "numbers_in_runs",
                          repeated("\u0631\u0642\u0645 \u0661\u0662\u0663 \u0648 456\u060c "
                                   "\u05e9 7.5% $12 ",
                                   6000),
                          true },
                // The neutrals before a tab between two right-to-left runs resolve right
                // to left.
                PartCase{ "tab_between_runs",
                          "abc " + repeated(hebrew, 600) + "\t\u05d0\u05d1\u05d2\u05d3 ", true },
                // Marks after spaces, right to left first.
                PartCase{ "marks_without_a_base",
                          repeated("\u0645\u0631\u062d\u0628\u0627 \u064e\u0628\u0627 \u0651x ",
                                   6000),
                          true },
                PartCase{ "ampersands_in_runs",
                          repeated("a\t\u05e9\u05dc&\u05d5\u05dd && \u05d1&& ", 6000), true },
                PartCase{ "direction_marks",
                          repeated("abc\u200f 123 \u200e\u05e9\u05dc\u05d5\u05dd! \u061c12 ", 6000),
                          true },
                PartCase{ "brackets_across_runs",
                          repeated("(\u05d0\u05d1\u05d2 [abc) \u05d3\u05d4] {x ", 3000), false },
                PartCase{ "line_breaks", repeated("abc\r\n\u05d0\u05d1\n ", 3000), true },
                PartCase{ "emoji",
                          repeated("\U0001F469\u200D\U0001F4BB \U0001F1E9\U0001F1EA \u05e9\u05dc ",
                                   6000),
                          true },
                // Arabic-Indic numbers with no letter of their own direction: the
                // separators between two of them turn the numbers around.
                PartCase{ "arabic_numbers_alone",
                          repeated("\u0661\u0662 , \u0663\u0664 / \u0665 ", 6000), true },
                // The first letter with a script of its own lies beyond what shows, next to
                // what does: keeping it must not bring it into view.
                PartCase{ "first_script_letter_beside_a_number",
                          ".\u200f\u06f4,&,%\u3008\u3008\u3008\u3009\u0301[\u3009\u30081\u05d0"
                          "\u064e -\u3008(",
                          true },
                PartCase{ "first_script_letter_after_a_run",
                          "\u200f#" + repeated("\u0301", 40) + " ##\t#" + repeated("#", 60)
                                  + "\u0645\u06f4\u05d0 1\u0663,1 " + repeated("#", 30),
                          true },
                // Digits take the script of the letter before them, here one beyond the
                // basic plane, which the part keeps beyond what shows.
                PartCase{ "script_of_a_supplementary_letter",
                          "abc " + repeated("\U00010330\U00010331 12,345 \u05d0 678 ", 3000),
                          true },
                // Past 63 open brackets the bidirectional algorithm pairs no more.
                PartCase{ "brackets_too_deep",
                          repeated("(", 70) + repeated("\u05d0\u05d1 ab) ", 80) + "x", false },
                PartCase{ "short", "ab \u05d0\u05d1", true }),
        [](const testing::TestParamInfo<PartCase> &info) { return std::string(info.param.name); });

// A character that ICU's tables know as a neutral and the running Qt's do not know at all
// (a newer Unicode's) is left to right to Qt: between right-to-left words it ends their
// run. The part orders the words as Qt does.
TEST(PartTable, CharacterNewerThanQtBetweenRightToLeftWords)
{
    char32_t newer = 0;
    for (char32_t c = 0x80; c <= 0x10FFFF && newer == 0; ++c) {
        UVersionInfo age{};
        u_charAge(static_cast<UChar32>(c), age);
        if (age[0] != 0 && QChar::unicodeVersion(c) == QChar::Unicode_Unassigned
            && u_charDirection(static_cast<UChar32>(c)) == U_OTHER_NEUTRAL)
            newer = c;
    }
    if (newer == 0)
        GTEST_SKIP() << "ICU knows no neutral that the running Qt does not know";
    ASSERT_EQ(QChar::direction(newer), QChar::DirL);
    const std::string character = QString::fromUcs4(&newer, 1).toStdString();
    const std::string caption = "abc "
            + repeated("\u05e9\u05dc\u05d5\u05dd " + character + " \u0645\u0631\u062d\u0628\u0627 ",
                       300);
    StripText strip;
    for (const std::size_t budget : { 4, 16, 64, 300 })
        EXPECT_EQ(partOrderMismatch(strip, caption, budget), "") << "budget " << budget;
}

// Qt's tables in ICU's terms: each of Qt's bidirectional classes, categories and scripts
// stands for the one of ICU's that the characters with it have most often, so that both
// sets of tables say the same of what both know.
TEST(QtTables, NameWhatIcuNamesTheSameCharacters)
{
    const striptext::UnicodeTables &qt = qtUnicodeTables();
    std::map<std::pair<int, int>, int> directions;
    std::map<std::pair<int, int>, int> categories;
    std::map<std::pair<int, int>, int> scripts;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::unicodeVersion(c) == QChar::Unicode_Unassigned)
            continue;
        const auto u = static_cast<UChar32>(c);
        UErrorCode error = U_ZERO_ERROR;
        ++directions[{ qt.direction(c), u_charDirection(u) }];
        ++categories[{ qt.category(c), u_charType(u) }];
        ++scripts[{ qt.script(c), uscript_getScript(u, &error) }];
    }
    // For each value of Qt's, the value of ICU's most of its characters have.
    const auto mostOften = [](const std::map<std::pair<int, int>, int> &pairs) {
        std::map<int, std::pair<int, int>> most;
        for (const auto &[values, count] : pairs) {
            auto &best = most[values.first];
            if (count > best.second)
                best = { values.second, count };
        }
        return most;
    };
    for (const auto &table : { directions, categories, scripts }) {
        for (const auto &[ours, icu] : mostOften(table))
            EXPECT_EQ(ours, icu.first) << icu.second << " characters";
    }
    EXPECT_GE(mostOften(directions).size(), 23u);
    EXPECT_GE(mostOften(categories).size(), 29u);
    EXPECT_GT(mostOften(scripts).size(), 150u);
}

// The script each character of a caption is drawn in, worked out over the whole caption.
std::vector<UScriptCode> scriptsOfEachCharacter(const std::string &caption)
{
    std::u16string text;
    for (std::int32_t at = 0; at < static_cast<std::int32_t>(caption.size());) {
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t *>(caption.data()), at,
                        static_cast<std::int32_t>(caption.size()), c);
        UChar units[2];
        std::size_t length = 0;
        U16_APPEND_UNSAFE(units, length, c);
        text.append(units, units + length);
    }
    const std::vector<UScriptCode> drawn = striptext::drawnScripts(text, USCRIPT_COMMON);
    std::vector<UScriptCode> perCharacter;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!U16_IS_TRAIL(text[i]))
            perCharacter.push_back(drawn[i]);
    }
    return perCharacter;
}

// A turn said to keep every character's script must keep it, as the whole caption and the
// whole turned caption tell; and ordinary text must be told so, or the whole line would be
// measured anew on every tick.
TEST(TurnScripts, KeptOnlyWhereTheWholeCaptionSaysSo)
{
    const std::vector<std::string> pieces
            = { "a",      "Z",      " ",      ",",      "1",          "\u05d0",
                "\u05b8", "\u0645", "\u064e", "\u0915", "\u093f",     "\u0301",
                "\u0640", "\u00b7", "\u200f", "&",      "\U00010330", "\U0001E922" };
    std::minstd_rand random(20261217);
    int kept = 0;
    for (int round = 0; round < 400; ++round) {
        std::string caption;
        const std::size_t length = 1 + random() % 24;
        for (std::size_t i = 0; i < length; ++i)
            caption += pieces[random() % pieces.size()];
        for (const std::int32_t direction : { marquee::ScrollLeft, marquee::ScrollRight }) {
            for (int turn = 0; turn < 6; ++turn) {
                StripText strip;
                const std::string next = MarqueeStep(caption, direction);
                const auto cut = strip.captionChanging(caption, next);
                ASSERT_TRUE(cut.has_value() || caption == next);
                if (cut && striptext::turnKeepsScripts(caption, next, *cut)) {
                    ++kept;
                    // The characters the turn moved come last.
                    std::vector<UScriptCode> before = scriptsOfEachCharacter(caption);
                    const std::size_t moved
                            = scriptsOfEachCharacter(caption.substr(0, *cut)).size();
                    std::rotate(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(moved),
                                before.end());
                    ASSERT_EQ(before, scriptsOfEachCharacter(next))
                            << caption << " turned into " << next;
                }
                caption = next;
            }
        }
    }
    EXPECT_GT(kept, 500);
    const std::string latin = "Marquee style text ";
    EXPECT_TRUE(striptext::turnKeepsScripts(latin, latin.substr(1) + "M", 1));
    EXPECT_TRUE(striptext::turnKeepsScripts(latin, " " + latin.substr(0, latin.size() - 1),
                                            latin.size() - 1));
}

// The count the tables stand for, walked character by character from `to` back to `from`
// (indices into `characters`): the item ends at a letter of another script; anything that
// could change the level or the script, or a stretch that does not start with a letter of
// this one, leaves it untold.
std::optional<std::size_t> walkedUnitsIntoItem(const std::u32string &characters, std::size_t from,
                                               std::size_t to, UScriptCode script)
{
    std::size_t units = 0;
    std::size_t firstOfScript = to;
    std::size_t unitsFromFirst = 0;
    for (std::size_t i = to; i-- > from;) {
        const auto c = static_cast<UChar32>(characters[i]);
        const UCharDirection direction = striptext::unicodeTables().direction(characters[i]);
        const UScriptCode own = striptext::unicodeTables().script(characters[i]);
        const bool commonToAll
                = own == USCRIPT_COMMON || own == USCRIPT_INHERITED || own == USCRIPT_UNKNOWN;
        if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) {
            if (own == script) {
                firstOfScript = i;
                unitsFromFirst = units + U16_LENGTH(c);
            } else if (!commonToAll) {
                return unitsFromFirst;
            }
        } else if (c == '&'
                   || (direction != U_DIR_NON_SPACING_MARK && direction != U_BOUNDARY_NEUTRAL
                       && direction != U_WHITE_SPACE_NEUTRAL && direction != U_OTHER_NEUTRAL
                       && direction != U_COMMON_NUMBER_SEPARATOR
                       && direction != U_EUROPEAN_NUMBER_SEPARATOR
                       && direction != U_EUROPEAN_NUMBER_TERMINATOR)) {
            return std::nullopt;
        }
        units += U16_LENGTH(c);
    }
    if (firstOfScript != from)
        return std::nullopt;
    return unitsFromFirst;
}

// The tables made once follow the caption through its turns both ways and count what a walk
// over each turned caption counts, across the caption's end and past every checkpoint.
TEST(LongItems, CountAsAWalkOverTheTurnedCaptionDoes)
{
    // Letters of three right-to-left scripts, the tatweel common to all, marks, neutrals
    // with one and two UTF-16 units, and what stops the count.
    const std::vector<std::u32string> pieces
            = { U"\u05d0",     U"\u05d1\u05b8", U"\u0645", U"\u0640", U"\u0710", U" ", U",",
                U"\U0001F600", U"\u064e",       U"a",      U"1",      U"\u0661", U"&", U"\u200f" };
    std::minstd_rand random(20261217);
    int counted = 0;
    int endedByAnotherScript = 0;
    int untold = 0;
    int acrossTheEnd = 0;
    for (int round = 0; round < 60; ++round) {
        std::u32string characters;
        while (characters.size() < 40 + random() % 400) {
            // Runs of one piece, so that a count crosses the checkpoints.
            const std::u32string &piece = pieces[random() % (round % 2 ? 5 : pieces.size())];
            for (std::size_t k = 1 + random() % 90; k > 0; --k)
                characters += piece;
        }
        std::string caption;
        for (const char32_t c : characters) {
            char bytes[4];
            std::size_t length = 0;
            U8_APPEND_UNSAFE(bytes, length, c);
            caption.append(bytes, length);
        }
        striptext::LongItems items;
        std::size_t turned = 0;
        // The tables are made at the first count, after some turns.
        const int firstCount = static_cast<int>(random() % 10);
        std::optional<std::size_t> madeAt;
        for (int turn = 0; turn < 30; ++turn) {
            for (int query = 0; turn >= firstCount && query < 20; ++query) {
                std::size_t from = random() % characters.size();
                std::size_t to = random() % characters.size();
                if (from > to)
                    std::swap(from, to);
                std::size_t fromByte = 0;
                for (std::size_t i = 0; i < from; ++i)
                    fromByte += U8_LENGTH(characters[i]);
                std::size_t toByte = fromByte;
                for (std::size_t i = from; i < to; ++i)
                    toByte += U8_LENGTH(characters[i]);
                const UScriptCode script = std::array{ USCRIPT_HEBREW, USCRIPT_ARABIC,
                                                       USCRIPT_SYRIAC }[random() % 3];
                const auto walked = walkedUnitsIntoItem(characters, from, to, script);
                if (!madeAt)
                    madeAt = turned;
                const std::size_t n = caption.size();
                acrossTheEnd += (fromByte + turned + n - *madeAt) % n + (toByte - fromByte) > n;
                ASSERT_EQ(items.unitsIntoItem(caption, turned, fromByte, toByte, script), walked)
                        << "round " << round << " turn " << turn << " from " << from << " to "
                        << to;
                counted += walked.value_or(0) > 64;
                untold += !walked;
                endedByAnotherScript += walked && from != to
                        && striptext::unicodeTables().script(characters[from]) != script;
            }
            // The caption turns as the strip turns it, and the count goes on with it.
            const std::int32_t direction = turn % 3 ? marquee::ScrollLeft : marquee::ScrollRight;
            const std::size_t cut = marquee::marqueeSplit(caption, direction);
            const auto moved = std::count_if(caption.begin(),
                                             caption.begin() + static_cast<std::ptrdiff_t>(cut),
                                             [](char byte) { return (byte & 0xC0) != 0x80; });
            std::rotate(characters.begin(), characters.begin() + moved, characters.end());
            caption = MarqueeStep(caption, direction);
            turned = (turned + cut) % caption.size();
        }
    }
    EXPECT_GT(counted, 1000);
    EXPECT_GT(untold, 1000);
    EXPECT_GT(endedByAnotherScript, 0);
    EXPECT_GT(acrossTheEnd, 1000);
}

// A strip kept across the caption's turns shows the parts one made anew for each caption
// shows: what it learned of the caption at one turn follows it to the next, and is
// forgotten when another caption of the same size replaces it.
TEST(LongItems, KeptAcrossTurnsAsIfMadeAnew)
{
    // A right-to-left stretch a little longer than Qt's longest item, so that the whole
    // caption's drawing cuts an item near its end, which shows first; behind left-to-right
    // text longer than the part, so that the first count comes at a later turn.
    std::string caption = repeated("Marquee style text ", 400);
    for (int piece = 0; piece < 375; ++piece)
        caption += "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd, ";
    caption += " end";
    StripText kept;
    int withItemBreaks = 0;
    auto turnAndCompare = [&](std::int32_t direction, int turns) {
        for (int turn = 0; turn < turns; ++turn) {
            for (const std::size_t budget : { 40, 150 }) {
                StripText fresh;
                const StripText::Part expected = fresh.visiblePart(caption, budget);
                const StripText::Part part = kept.visiblePart(caption, budget);
                ASSERT_EQ(part.text, expected.text) << "turn " << turn;
                ASSERT_EQ(part.itemBreaks, expected.itemBreaks) << "turn " << turn;
                withItemBreaks += !part.itemBreaks.empty();
            }
            const std::string next = MarqueeStep(caption, direction);
            ASSERT_TRUE(kept.captionChanging(caption, next).has_value());
            caption = next;
        }
    };
    turnAndCompare(marquee::ScrollLeft, 500);
    // The same bytes but for the letters, Hebrew made Arabic: no turn of the caption.
    std::string replaced = caption;
    for (std::size_t at = 0; at + 1 < replaced.size(); ++at) {
        if (replaced[at] == '\xd7' && (replaced[at + 1] & 0xC0) == 0x80) {
            replaced[at] = '\xd8';
            replaced[at + 1] = '\xb3';
        }
    }
    ASSERT_EQ(replaced.size(), caption.size());
    ASSERT_FALSE(kept.captionChanging(caption, replaced).has_value());
    caption = replaced;
    turnAndCompare(marquee::ScrollRight, 60);
    EXPECT_GT(withItemBreaks, 100);
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    striptext::useUnicodeTables(qtUnicodeTables());
    return RUN_ALL_TESTS();
}
