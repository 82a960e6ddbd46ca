// SPDX-License-Identifier: MIT
#include "marquee.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace marquee {
namespace {

struct BreakIteratorCloser
{
    void operator()(UBreakIterator *iterator) const noexcept { ubrk_close(iterator); }
};
using BreakIteratorPtr = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

void throwIfFailed(UErrorCode status, const char *what)
{
    if (U_FAILURE(status))
        throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

// Opening a break iterator loads ICU's rule data, which costs far more than a step;
// keep one per thread and only point it at new text.
UBreakIterator *characterBreaks()
{
    thread_local const BreakIteratorPtr iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        BreakIteratorPtr opened(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        throwIfFailed(status, "cannot open the character break iterator");
        return opened;
    }();
    return iterator.get();
}

constexpr bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Two ASCII characters always have a grapheme boundary between them, except CR LF:
// no ASCII character extends, prepends to or joins with a neighbour.
constexpr bool asciiBoundaryBetween(char before, char after)
{
    return isAscii(before) && isAscii(after) && !(before == '\r' && after == '\n');
}

// Whether two neighbouring code points are always split by a grapheme boundary,
// whatever stands around them, by the pair rules of Unicode's text segmentation and the
// code points' own properties. Only a plain yes counts: every "maybe" (a character that
// extends, joins, prepends, or pairs with its neighbour, or depends on what came
// before) is left to ICU's full rules.
bool certainBoundaryBetween(UChar32 before, UChar32 after)
{
    if (before < 0 || after < 0)
        return false;
    const auto propertyOf = [](UChar32 c) {
        return static_cast<UGraphemeClusterBreak>(
                u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK));
    };
    const UGraphemeClusterBreak a = propertyOf(before);
    const UGraphemeClusterBreak b = propertyOf(after);
    const auto isControl = [](UGraphemeClusterBreak v) {
        return v == U_GCB_CONTROL || v == U_GCB_CR || v == U_GCB_LF;
    };
    if (isControl(a) || isControl(b))
        return !(a == U_GCB_CR && b == U_GCB_LF);
    // A plain character or a whole Hangul syllable ends a cluster unless an extending
    // mark, a joiner or a further jamo follows; those are not among what may follow.
    const bool endsCluster = a == U_GCB_OTHER || a == U_GCB_LV || a == U_GCB_LVT;
    const bool startsCluster = b == U_GCB_OTHER || b == U_GCB_LV || b == U_GCB_LVT || b == U_GCB_L;
    return endsCluster && startsCluster;
}

// ICU indexes with 32-bit offsets, so it is shown at most that many bytes from the
// end in question; no character of a real text comes near that size.
std::size_t icuBoundary(std::string_view text, bool afterFirstCharacter)
{
    constexpr std::size_t maxWindow = std::numeric_limits<std::int32_t>::max();
    const std::size_t windowSize = std::min(text.size(), maxWindow);
    const std::size_t windowStart = afterFirstCharacter ? 0 : text.size() - windowSize;
    const std::string_view window = text.substr(windowStart, windowSize);

    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, window.data(), static_cast<std::int64_t>(window.size()), &status);
    UBreakIterator *iterator = characterBreaks();
    ubrk_setUText(iterator, &utext, &status);
    std::int32_t boundary = UBRK_DONE;
    if (U_SUCCESS(status)) {
        boundary = afterFirstCharacter
                ? ubrk_following(iterator, 0)
                : ubrk_preceding(iterator, static_cast<std::int32_t>(window.size()));
    }
    utext_close(&utext);
    throwIfFailed(status, "cannot find a character boundary");
    if (boundary == UBRK_DONE)
        return afterFirstCharacter ? text.size() : 0;
    return windowStart + static_cast<std::size_t>(boundary);
}

std::int32_t shortLength(std::string_view text)
{
    return static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 64));
}

std::size_t endOfFirstCharacter(std::string_view text)
{
    if (asciiBoundaryBetween(text[0], text[1]))
        return 1;
    // Decode the first two code points from the head of the text only.
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    const std::int32_t length = shortLength(text);
    std::int32_t offset = 0;
    UChar32 first = 0;
    UChar32 second = 0;
    U8_NEXT(bytes, offset, length, first);
    const std::int32_t afterFirst = offset;
    if (offset < length) {
        U8_NEXT(bytes, offset, length, second);
        if (certainBoundaryBetween(first, second))
            return static_cast<std::size_t>(afterFirst);
    }
    return icuBoundary(text, true);
}

std::size_t startOfLastCharacter(std::string_view text)
{
    const std::size_t last = text.size() - 1;
    if (asciiBoundaryBetween(text[last - 1], text[last]))
        return last;
    // Decode the last two code points from the tail of the text only.
    const std::int32_t length = shortLength(text);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data() + text.size() - length);
    std::int32_t offset = length;
    UChar32 lastCodePoint = 0;
    UChar32 before = 0;
    U8_PREV(bytes, 0, offset, lastCodePoint);
    const std::int32_t startOfLast = offset;
    if (offset > 0) {
        U8_PREV(bytes, 0, offset, before);
        if (certainBoundaryBetween(before, lastCodePoint))
            return text.size() - static_cast<std::size_t>(length - startOfLast);
    }
    return icuBoundary(text, false);
}

} // namespace

std::size_t marqueeSplit(std::string_view text, std::int32_t direction)
{
    if (text.size() < 2)
        return 0;
    const std::size_t split
            = direction == ScrollLeft ? endOfFirstCharacter(text) : startOfLastCharacter(text);
    // A text of a single character has nothing to turn.
    return split == text.size() ? 0 : split;
}

std::string MarqueeStep(std::string_view text, std::int32_t direction)
{
    const std::size_t split = marqueeSplit(text, direction);
    if (split == 0)
        return std::string(text);
    std::string next;
    next.reserve(text.size());
    next.append(text.substr(split));
    next.append(text.substr(0, split));
    return next;
}

std::uint32_t MarqueeInterval(std::int16_t position)
{
    const std::int32_t clamped = std::clamp<std::int32_t>(position, MinSpeed, MaxSpeed);
    return static_cast<std::uint32_t>(1000 / clamped);
}

} // namespace marquee
