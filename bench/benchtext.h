// SPDX-License-Identifier: MIT
#ifndef BENCHTEXT_H
#define BENCHTEXT_H

#include <string>

enum class BenchScript {
    // Latin letters and spaces only.
    Ascii,
    // Other scripts, tabs and "&" throughout; plain letters at both ends.
    Mixed,
    // As Mixed, but starting with a letter and a combining mark and ending with an emoji
    // sequence, so that both ends need the full grapheme rules.
    Clusters,
};

// A marquee text of about `bytes` bytes.
inline std::string benchText(std::size_t bytes, BenchScript script)
{
    const std::string piece = script == BenchScript::Ascii
            ? "Plovendra - Marquee style text scrooling "
            : "\xE4\xB8\xAD\xE6\x96\x87 \xD0\x96 & tab\t \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 x ";
    const std::string head = script == BenchScript::Clusters ? "e\xCC\x81" : "";
    const std::string tail = script == BenchScript::Clusters
            ? "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"
            : (script == BenchScript::Mixed ? "\xE4\xB8\xAD" : "");
    std::string text = head;
    while (text.size() + piece.size() + tail.size() <= bytes)
        text += piece;
    // Not one letter over and over: a turn must change the text.
    while (text.size() + tail.size() < bytes)
        text += static_cast<char>('a' + text.size() % 26);
    return text + tail;
}

#endif // BENCHTEXT_H
