// SPDX-License-Identifier: MIT
#ifndef WHOLECHARACTERS_H
#define WHOLECHARACTERS_H

#include <array>

// User-perceived characters that never join a neighbour, whatever stands next to them:
// texts built from them turn back into themselves after a full turn of steps.
inline constexpr std::array<const char *, 16> wholeCharacters = {
    "a",
    "Z",
    " ",
    "&",
    "\t",
    "\xC3\xA9", // é, precomposed
    "e\xCC\x81", // e and a combining acute accent
    "\xE4\xB8\xAD", // a Han character
    "\xD0\x96", // Cyrillic Zhe
    "\xF0\x9F\x98\x80", // an emoji
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", // an emoji with a skin tone
    "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", // an emoji sequence joined by ZWJ
    "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", // a flag: two regional indicators
    "\r\n",
    "\xEA\xB0\x80", // a Hangul syllable
    "\xE0\xA4\x95\xE0\xA4\xBF", // Devanagari ka with a vowel sign
};

#endif // WHOLECHARACTERS_H
