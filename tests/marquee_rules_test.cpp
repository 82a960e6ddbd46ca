// SPDX-License-Identifier: MIT
#include "marquee.h"
#include "starttext.h"
#include "wholecharacters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using marquee::MarqueeInterval;
using marquee::MarqueeStep;

namespace {

// One row of the step table: a text, a direction and the exact bytes a single step must return.
// Direction 0 scrolls left; the rows with 1, -1 and 7 all expect a scroll to the right.
struct StepCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold letters,
    // digits and underscores alone.
    const char *name;
    // A std::string rather than a C string, so that a row can hold a NUL byte; such a row has to
    // pass its length, as in std::string("a\0b", 3).
    std::string text;
    std::int32_t direction;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of a dump
// of the struct's bytes.
void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.name;
}

class StepTable : public testing::TestWithParam<StepCase>
{ };

TEST_P(StepTable, TurnsByOneCharacter)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(MarqueeStep(c.text, c.direction), c.expected);
}

// The two rows that use this spell out their results by hand, so a change to StartText needs both
// literals changed as well.
const std::string startText = StartText;

// Some literals are broken after a hex escape because the escape would otherwise swallow a
// following "a" or "b" as further hex digits. Characters move whole: each flag is two code points,
// eight bytes, so a step on the two flags moves eight bytes, and left and right give the same
// result.
INSTANTIATE_TEST_SUITE_P(
        Examples, StepTable,
        testing::Values(
                StepCase{ "abcd_left", "abcd", 0, "bcda" },
                StepCase{ "abcd_right", "abcd", 1, "dabc" },
                StepCase{ "start_text_right", startText, 1,
                          "gPlovendra - Marquee style text scroolin" },
                StepCase{ "start_text_left", startText, 0,
                          "lovendra - Marquee style text scroolingP" },
                StepCase{ "empty_left", "", 0, "" }, StepCase{ "empty_right", "", 1, "" },
                StepCase{ "one_char_left", "x", 0, "x" }, StepCase{ "one_char_right", "x", 1, "x" },
                StepCase{ "ab_left", "ab", 0, "ba" }, StepCase{ "ab_right", "ab", 1, "ba" },
                StepCase{ "no_item_chosen_scrolls_right", "abcd", -1, "dabc" },
                StepCase{ "any_other_index_scrolls_right", "abcd", 7, "dabc" },
                StepCase{ "spaces_and_punctuation", " a, b!", 0, "a, b! " },
                StepCase{ "repeated_char", "zzzz", 0, "zzzz" },
                StepCase{ "tab_moves_like_a_letter", "\tab", 0, "ab\t" },
                StepCase{ "two_byte_letter_left",
                          "\xC3\xA9"
                          "ab",
                          0, "ab\xC3\xA9" },
                StepCase{ "combining_mark_stays_with_letter_left", "e\xCC\x81xy", 0,
                          "xye\xCC\x81" },
                StepCase{ "combining_mark_stays_with_letter_right", "xye\xCC\x81", 1,
                          "e\xCC\x81xy" },
                StepCase{ "emoji_zwj_sequence_right",
                          "ab\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 1,
                          "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"
                          "ab" },
                StepCase{ "emoji_with_skin_tone_left", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDok", 0,
                          "ok\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" },
                StepCase{ "flags_left",
                          "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 0,
                          "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7" },
                StepCase{ "flags_right",
                          "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 1,
                          "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7" },
                StepCase{ "crlf_is_one_character_right", "ab\r\n", 1, "\r\nab" },
                StepCase{ "crlf_is_one_character_left", "\r\nab", 0, "ab\r\n" },
                StepCase{ "hangul_syllable_left", "\xEA\xB0\x80\xEB\x82\x98", 0,
                          "\xEB\x82\x98\xEA\xB0\x80" },
                StepCase{ "invalid_byte_kept_left",
                          "\xFF"
                          "ab",
                          0, "ab\xFF" },
                StepCase{ "truncated_sequence_kept_whole_right", "ab\xE2\x82", 1,
                          "\xE2\x82"
                          "ab" },
                StepCase{ "nul_moves_like_a_letter", std::string("a\0b", 3), 0,
                          std::string("\0ba", 3) }),
        [](const testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

// A speed position and the timer interval it must give: 1000 divided by the position, rounded
// down. Position 6 gives 166 and 7 gives 142; 46 and 47 both give 21.
struct IntervalCase
{
    std::int16_t position;
    std::uint32_t expected;
};

void PrintTo(const IntervalCase &c, std::ostream *os)
{
    *os << c.position << " -> " << c.expected;
}

class IntervalTable : public testing::TestWithParam<IntervalCase>
{ };

TEST_P(IntervalTable, DividesASecond)
{
    EXPECT_EQ(MarqueeInterval(GetParam().position), GetParam().expected);
}

// The rows outside the range fix the clamp to 1 through 50: 0 and -32768 behave as 1 and give
// 1000, while 51 and 32767 behave as 50 and give 20. Clamping before the division also keeps 0
// from being a divisor.
INSTANTIATE_TEST_SUITE_P(
        Speeds, IntervalTable,
        testing::Values(IntervalCase{ 1, 1000 }, IntervalCase{ 2, 500 }, IntervalCase{ 3, 333 },
                        IntervalCase{ 6, 166 }, IntervalCase{ 7, 142 }, IntervalCase{ 10, 100 },
                        IntervalCase{ 15, 66 }, IntervalCase{ 30, 33 }, IntervalCase{ 46, 21 },
                        IntervalCase{ 47, 21 }, IntervalCase{ 48, 20 }, IntervalCase{ 50, 20 },
                        // Outside the control's range the position is clamped first.
                        IntervalCase{ 0, 1000 }, IntervalCase{ -1, 1000 },
                        IntervalCase{ -32768, 1000 }, IntervalCase{ 51, 20 },
                        IntervalCase{ 32767, 20 }),
        [](const testing::TestParamInfo<IntervalCase> &info) {
            // Test names cannot hold a minus sign, so a negative position is spelled out and its
            // magnitude printed. As an int, -32768 can be negated without overflow.
            const int p = info.param.position;
            return (p < 0 ? "position_minus_" : "position_") + std::to_string(p < 0 ? -p : p);
        });

// Takes the generator by reference so that each call goes on from where the last one stopped; a
// copy would give every round the same picks. The characters come back separately because the
// caller needs their number and order, which the joined text no longer shows.
std::vector<std::string> randomCharacters(std::mt19937 &random, std::size_t count)
{
    // Both bounds are inclusive, hence the - 1. The list must not be empty, or the upper bound
    // would wrap around.
    std::uniform_int_distribution<std::size_t> pick(0, wholeCharacters.size() - 1);
    std::vector<std::string> characters(count);
    for (auto &character : characters)
        character = wholeCharacters[pick(random)];
    return characters;
}

std::string join(const std::vector<std::string> &parts)
{
    std::string text;
    for (const auto &part : parts)
        text += part;
    return text;
}

// Looks for the candidate in the text written twice, which holds every rotation of it. The sizes
// are compared first because a mere substring would be found as well. Two empty strings pass.
bool isRotation(const std::string &of, const std::string &candidate)
{
    return of.size() == candidate.size() && (of + of).find(candidate) != std::string::npos;
}

TEST(StepProperties, WholeCharacterTextsComeBack)
{
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(20261215);
    for (int round = 0; round < 500; ++round) {
        // Lengths go through 1 to 23 characters, so a text of a single character, which a step
        // leaves as it is, comes up too.
        const auto characters = randomCharacters(random, 1 + round % 23);
        const std::string text = join(characters);
        SCOPED_TRACE(text);

        EXPECT_EQ(MarqueeStep(MarqueeStep(text, 0), 1), text);
        EXPECT_EQ(MarqueeStep(MarqueeStep(text, 1), 0), text);

        std::string turned = text;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            turned = MarqueeStep(turned, 0);
            // After i + 1 left steps the text starts at character i + 1.
            if (i + 1 < characters.size()) {
                // rfind with position 0 tests for a prefix without searching further. For three
                // characters, the first step must bring the second to the front and the next step
                // the third; the last step wraps round to the first, which the comparison after
                // the loop covers.
                ASSERT_EQ(turned.rfind(characters[i + 1], 0), 0u);
            }
        }
        EXPECT_EQ(turned, text);
        for (std::size_t i = 0; i < characters.size(); ++i)
            turned = MarqueeStep(turned, 1);
        EXPECT_EQ(turned, text);
    }
}

// Random bytes are mostly not valid UTF-8, so nothing is asked about which character moved: no
// byte may be lost, added or reordered beyond a rotation. Length 0 is among the cases.
TEST(StepProperties, ArbitraryBytesAreOnlyRotated)
{
    std::mt19937 random(7);
    // Draws ints and casts them later, because the standard does not allow char types for this
    // distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 2000; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (char &c : text)
            c = static_cast<char>(byte(random));
        for (const std::int32_t direction : { 0, 1 }) {
            const std::string next = MarqueeStep(text, direction);
            ASSERT_TRUE(isRotation(text, next)) << "round " << round;
        }
    }
}

// Distinct ends around a mebibyte of "x" show what moved. A left step takes "A" from the front to
// behind "Z", and a right step takes "Z" from the back to before "A", so "ZA" ends one result and
// begins the other.
TEST(StepProperties, LongTextMovesOneCharacterAtEachEnd)
{
    std::string text(1 << 20, 'x');
    text.front() = 'A';
    text.back() = 'Z';
    const std::string left = MarqueeStep(text, 0);
    EXPECT_EQ(left.substr(left.size() - 2), "ZA");
    const std::string right = MarqueeStep(text, 1);
    EXPECT_EQ(right.substr(0, 2), "ZA");
}

} // namespace
