// SPDX-License-Identifier: MIT
// Fuzzes the scroll step. The first byte of an input picks what the rest is:
//   even: raw bytes, stepped in the direction its upper bits pick;
//   odd:  indices into a list of whole characters, joined into a text.
#include "marquee.h"
#include "../wholecharacters.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Aborts the process on a broken rule, so that the fuzzer counts the input as a crash and keeps
// it; unlike assert, it stays in force under NDEBUG.
void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// Measures the UTF-16 length without a buffer. Valid non-empty text then ends in a buffer overflow
// status, and empty text in the not-terminated warning, so both count as success; malformed bytes
// give another error.
bool isValidUtf8(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING
            || U_SUCCESS(status);
}

// The first and the last user-perceived character of a valid UTF-8 text, in bytes, as
// ICU's own break iterator sees them over UTF-16.
std::pair<std::size_t, std::size_t> edgeCharacterLengths(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    static std::unique_ptr<icu::BreakIterator> breaks(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    require(U_SUCCESS(status), "break iterator");
    const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF8(
            icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The iterator refers to utf16 rather than owning a copy, so utf16 has to live until both
    // boundaries are read. The text must not be empty, or there is no boundary to find.
    breaks->setText(utf16);
    const int32_t afterFirst = breaks->following(0);
    const int32_t beforeLast = breaks->preceding(utf16.length());
    // The boundaries count UTF-16 units, so each edge is turned back into UTF-8 to get bytes:
    // U+00E9 is one unit but two bytes.
    std::string first;
    std::string last;
    utf16.tempSubString(0, afterFirst).toUTF8String(first);
    utf16.tempSubString(beforeLast).toUTF8String(last);
    return { first.size(), last.size() };
}

void checkRawBytes(std::string_view text, std::int32_t direction)
{
    const std::string next = MarqueeStep(text, direction);
    require(next.size() == text.size(), "same length");
    // Doubling the text lists its rotations: "abcabc" contains "bca". The length check before it
    // matters, since a shorter piece would be found too.
    require((std::string(text) + std::string(text)).find(next) != std::string::npos, "a rotation");
    if (text.empty() || !isValidUtf8(text))
        return;
    require(isValidUtf8(next), "valid UTF-8 stays valid");
    const auto [firstLength, lastLength] = edgeCharacterLengths(text);
    // The split is the byte where the text is cut and its halves swapped. For "abcd" it must be 1
    // to the left and 3 to the right; a text of one character must give 0.
    const std::size_t split = marquee::marqueeSplit(text, direction);
    if (direction == marquee::ScrollLeft)
        require(split == (firstLength == text.size() ? 0 : firstLength),
                "moves the first character");
    else
        require(split == (lastLength == text.size() ? 0 : text.size() - lastLength),
                "moves the last character");
}

void checkWholeCharacters(const std::uint8_t *data, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
        text += wholeCharacters[data[i] % wholeCharacters.size()];
    require(MarqueeStep(MarqueeStep(text, 0), 1) == text, "left then right gives the text back");
    require(MarqueeStep(MarqueeStep(text, 1), 0) == text, "right then left gives the text back");
    std::string turned = text;
    // One step for each character, not for each byte. This holds as long as no list entry joins
    // with its neighbour into one character.
    for (std::size_t i = 0; i < size; ++i)
        turned = MarqueeStep(turned, 0);
    require(turned == text, "n left steps give the text back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    if (mode & 1) {
        checkWholeCharacters(data + 1, std::min<std::size_t>(size - 1, 64));
    } else {
        // The sign is kept, so directions run from -64 to 63: mode 0x00 gives 0, 0x02 gives 1 and
        // 0xFE gives -1.
        const std::int32_t direction = static_cast<std::int8_t>(mode) >> 1;
        checkRawBytes(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1),
                      direction);
    }
    return 0;
}
