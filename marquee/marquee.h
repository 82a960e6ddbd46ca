// SPDX-License-Identifier: MIT
#ifndef MARQUEE_H
#define MARQUEE_H

#include <cstdint>
#include <string>
#include <string_view>

namespace marquee {

// Index of the direction choice: 0 scrolls left, every other value right.
inline constexpr std::int32_t ScrollLeft = 0;
inline constexpr std::int32_t ScrollRight = 1;

inline constexpr std::int16_t MinSpeed = 1;
inline constexpr std::int16_t MaxSpeed = 50;

// The text of the next tick: the first user-perceived character (extended grapheme
// cluster) moved to the end when scrolling left, the last one moved to the front
// otherwise. The result is always a rotation of the input's bytes; bytes that are not
// valid UTF-8 are carried along unchanged.
std::string MarqueeStep(std::string_view text, std::int32_t direction);

// Where MarqueeStep cuts the text: the result is text[split..] followed by text[..split].
std::size_t marqueeSplit(std::string_view text, std::int32_t direction);

// Milliseconds between two ticks for a speed position. Positions outside the speed
// control's range are clamped to it first, so the result is always within 20..1000.
std::uint32_t MarqueeInterval(std::int16_t position);

} // namespace marquee

using marquee::MarqueeInterval;
using marquee::MarqueeStep;

#endif // MARQUEE_H
