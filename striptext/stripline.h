// SPDX-License-Identifier: MIT
// A stretch of a caption as the engine works on it. Shared by the engine's own files only.
#ifndef STRIPTEXT_STRIPLINE_H
#define STRIPTEXT_STRIPLINE_H

#include "striptext.h"

#include <unicode/ubidi.h>
#include <unicode/uscript.h>

#include <string>
#include <vector>

// Characters of the caption as its drawing sees them, in logical order, with the level
// the bidirectional algorithm gives each and the script the whole caption's drawing
// puts each in.
struct StripText::Line
{
    std::u16string text;
    std::vector<UBiDiLevel> levels;
    std::vector<UScriptCode> scripts;
    // Per UTF-16 unit: where its character starts in the caption, whether a single "&"
    // marks it.
    std::vector<std::size_t> bytes;
    std::vector<bool> marked;
    // Where the whole caption's drawing starts an item only for its length (lengthSplits).
    std::vector<bool> splits;

    Part shown() const
    {
        Part part;
        part.text = text;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            if (marked[i])
                part.underlined.push_back(i);
        }
        return part;
    }

    void append(const Line &other, std::size_t from, std::size_t to)
    {
        const auto first = static_cast<std::ptrdiff_t>(from);
        const auto last = static_cast<std::ptrdiff_t>(to);
        text.append(other.text, from, to - from);
        levels.insert(levels.end(), other.levels.begin() + first, other.levels.begin() + last);
        scripts.insert(scripts.end(), other.scripts.begin() + first, other.scripts.begin() + last);
        bytes.insert(bytes.end(), other.bytes.begin() + first, other.bytes.begin() + last);
        marked.insert(marked.end(), other.marked.begin() + first, other.marked.begin() + last);
        splits.insert(splits.end(), other.splits.begin() + first, other.splits.begin() + last);
    }
};

#endif // STRIPTEXT_STRIPLINE_H
