// SPDX-License-Identifier: MIT
// Reading a UTF-8 caption a character at a time, and the bidirectional classes the
// engine tells apart. Shared by the engine's own files only.
#ifndef STRIPTEXT_CODEPOINTS_H
#define STRIPTEXT_CODEPOINTS_H

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace striptext {

struct CodePoint
{
    char32_t value;
    std::size_t length;
};

// Captions are UTF-8 made from a QString; anything ill-formed reads as U+FFFD.
inline CodePoint decodeAt(std::string_view text, std::size_t at)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    std::size_t next = at;
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, next, text.size(), c);
    return { static_cast<char32_t>(c), next - at };
}

inline std::size_t previousStart(std::string_view text, std::size_t at)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    U8_BACK_1(bytes, std::size_t(0), at);
    return at;
}

inline UChar32 codePointAt(std::u16string_view text, std::size_t at)
{
    UChar32 c = 0;
    U16_GET(text.data(), 0, at, text.size(), c);
    return c;
}

inline UCharDirection directionOf(char32_t c)
{
    return u_charDirection(static_cast<UChar32>(c));
}

inline UCharDirection directionAt(std::string_view text, std::size_t at)
{
    return directionOf(decodeAt(text, at).value);
}

inline bool isStrong(UCharDirection d)
{
    return d == U_LEFT_TO_RIGHT || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

inline bool isRightToLeftLetter(UCharDirection d)
{
    return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

} // namespace striptext

#endif // STRIPTEXT_CODEPOINTS_H
