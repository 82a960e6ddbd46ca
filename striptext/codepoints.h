// SPDX-License-Identifier: MIT
// Reading a UTF-8 caption a character at a time, and the bidirectional classes the
// engine tells apart, as the tables in use give them (unicodetables.h). Shared by the
// engine's own files only.
#ifndef STRIPTEXT_CODEPOINTS_H
#define STRIPTEXT_CODEPOINTS_H

#include "unicodetables.h"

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

// Reads a caption's characters from a byte on as its drawing takes them: every "&" taken
// away but the second of a pair, and the character after a single one marked for
// underlining. A run of "&" before the first byte marks the first character if it is odd.
class ShownReader
{
public:
    struct Shown
    {
        char32_t value;
        // Where the character starts in the caption.
        std::size_t at;
        bool marked;
    };

    ShownReader(std::string_view caption, std::size_t from)
        : m_caption(caption)
        , m_at(from)
    {
        for (std::size_t at = from; at > 0 && caption[at - 1] == '&'; --at)
            m_marking = !m_marking;
    }

    bool next(Shown &shown)
    {
        while (m_at < m_caption.size()) {
            const CodePoint c = decodeAt(m_caption, m_at);
            const std::size_t start = m_at;
            m_at += c.length;
            if (!m_marking && c.value == '&') {
                m_marking = true;
                continue;
            }
            shown = { c.value, start, m_marking && c.value != '&' };
            m_marking = false;
            return true;
        }
        return false;
    }

    // Where the next character to read, or the "&" before it, starts.
    std::size_t at() const { return m_at; }

private:
    std::string_view m_caption;
    std::size_t m_at;
    bool m_marking = false;
};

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
    return unicodeTables().direction(c);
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
