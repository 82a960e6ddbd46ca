// SPDX-License-Identifier: MIT
// Which part of a caption the strip lays out, told without painting and without fonts: the
// part must show the beginning of the whole caption's line in the same order, at the same
// levels and underlined alike, as ICU's bidirectional algorithm orders the whole caption.
#include "marquee.h"
#include "repeated.h"
#include "scriptitems.h"
#include "striporder.h"
#include "striptext.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Captions whose drawing is made in ways the part cannot follow are laid out whole: those
// with direction controls, breaks, variants, angle brackets, and right-to-left letters
// beyond the basic plane.
TEST(PartTable, ControlsAndBreaksAreLaidOutWhole)
{
    for (const std::string piece :
         { "\u202b", "\u2067", "\u202e", "\u2029", "\u2028", "\xc2\x9c", "\u2329", "\U0001E922" }) {
        StripText strip;
        const std::string caption = repeated("abc \u05d0\u05d1 " + piece, 3000);
        EXPECT_TRUE(strip.visiblePart(caption, 64).whole) << piece;
    }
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
    const std::vector<UScriptCode> own = striptext::scriptsOf(text);
    const std::vector<UScriptCode> drawn = striptext::itemScripts(
            own, striptext::scriptSetters(text, own, std::vector<bool>(text.size(), true)),
            USCRIPT_COMMON);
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

} // namespace
