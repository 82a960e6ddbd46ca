// SPDX-License-Identifier: MIT
#ifndef STRIPTEXT_H
#define STRIPTEXT_H

#include "drawnlevels.h"
#include "longitems.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which part of a long caption a strip lays out so that it shows exactly what drawing
// the whole caption on one left-to-right line would show from its left edge. Only that
// part is laid out, so a paint does not cost more for a longer caption.
//
// The part is the beginning of the whole caption's visual line: its characters in their
// logical order, each held at the embedding level it has in the whole caption, which
// ICU's bidirectional algorithm resolves. Levels above the paragraph's are pinned with
// directional overrides and the paragraph's own with left-to-right marks around it, so
// that the part's layout orders and shapes every character it shows the way the whole
// caption's does.
//
// Captions are UTF-8, as the rules that turn them hold them, and keep the strip's drawing
// conventions: "&" marks the next character, "&&" is one "&", carriage returns and line
// feeds show as spaces. A part comes out with those conventions resolved, in UTF-16 as
// the drawing takes it. Plain C++ and ICU, so that it can be tested and fuzzed without a
// window.
class StripText
{
public:
    StripText();
    ~StripText();
    StripText(const StripText &) = delete;
    StripText &operator=(const StripText &) = delete;

    struct Part
    {
        // What the drawing shows: no "&" but the second of a pair, and, in a part, the
        // directional marks that hold each character at its level.
        std::u16string text;
        // Where in `text` the characters stand that a single "&" marks for underlining.
        std::vector<std::size_t> underlined;
        // Where in `text` the whole caption's drawing starts an item that the part's own
        // would not: the layout must start one there too.
        std::vector<std::size_t> itemBreaks;
        // The whole caption: nothing more could show.
        bool whole = false;
    };

    enum class LineBreaks { Kept, AsSpaces };
    // A whole caption with its "&" conventions resolved: the one place they are.
    static Part shown(std::string_view caption, LineBreaks lineBreaks = LineBreaks::AsSpaces);

    // Whether `to` is `from` turned by the scroll step, one way or the other: by how many
    // bytes `from` is turned left.
    static std::optional<std::size_t> turnBetween(std::string_view from, std::string_view to);
    // What is known of a caption holds for every turn of it: the caption has been turned
    // left by `bytes`, and what is known follows it.
    void turned(std::size_t bytes);
    // The caption is replaced by one that is no turn of it: what was known goes.
    void forget();
    // Either of the two, for a caption that changes from `from` to `to`; tells the turn.
    std::optional<std::size_t> captionChanging(std::string_view from, std::string_view to);

    // A part that shows at least the first `budget` UTF-16 units of the whole caption's
    // visual line. The caller draws it and asks again with a larger budget while it
    // falls short of the strip's edge.
    Part visiblePart(std::string_view caption, std::size_t budget);

    // What a caption needs; the same for every turn of it.
    enum class Need {
        // Nothing in it runs right to left: a logical prefix is a visual one.
        Prefix,
        // Right-to-left text: windows of the caption are resolved on their own.
        Windows,
        // Line or paragraph breaks and length variants, which change how the drawing
        // itself is made, and explicit direction controls: drawn whole.
        Whole,
    };
    static Need needOf(std::string_view caption);

    // The same, known once per caption and its turns.
    Need need(std::string_view caption);

    // A stretch of the caption as the engine works on it (stripline.h).
    struct Line;

private:
    Part windowsPart(std::string_view caption, std::size_t budget, std::size_t cut);
    Part resolvedPart(std::string_view caption, std::size_t budget);
    // The first `budget` units of the line as shown, or the whole caption where a part
    // cannot show them as the whole caption does; `complete` where the line ends where the
    // caption does.
    static std::optional<Part> visualPrefixOf(const Line &line, std::size_t budget, bool complete);
    static void shownLine(std::string_view caption, std::size_t from, std::size_t to,
                          LineBreaks lineBreaks, Line &line);
    bool resolve(std::string_view caption, std::size_t from, std::size_t to, Line &line);
    void index(std::string_view caption);
    std::size_t nextRunEnd(std::string_view caption, std::size_t from);
    bool pairBrackets(std::string_view caption);
    bool settledAt(std::size_t at) const;
    std::optional<std::size_t> settledAfterStrong(std::string_view caption, std::size_t from) const;

    Need m_need = Need::Prefix;
    bool m_needKnown = false;
    // Byte positions of the characters that end a right-to-left run (left-to-right
    // letters and tabs) in the caption the list was made from; `m_origin` is where the
    // current caption starts in it.
    std::vector<std::size_t> m_runEnds;
    // Brackets of that caption: where each stands, and the closing bracket it pairs
    // with (itself for a closing one).
    struct Bracket
    {
        std::size_t at;
        char32_t closing;
        bool opening;
    };
    std::vector<Bracket> m_brackets;
    // For the current caption, in its order: where each bracket stands, and how many
    // pairs are open after it.
    std::vector<std::size_t> m_bracketAt;
    std::vector<int> m_openPairs;
    std::size_t m_origin = 0;
    std::size_t m_size = 0;
    bool m_runEndsKnown = false;
    striptext::DrawnLevels m_levels;
    striptext::LongItems m_longItems;
};

#endif // STRIPTEXT_H
