// SPDX-License-Identifier: MIT
#ifndef TSTRIPTEXT_H
#define TSTRIPTEXT_H

#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Which part of a long caption a strip has to lay out so that it shows exactly what the
// whole caption would show, drawn on one line from the left edge of a left-to-right
// strip. Only the part that can show is ever laid out, so the cost of a paint does not
// grow with the caption.
//
// A left-to-right run can simply be cut after a left-to-right letter: nothing after
// that letter moves anything before it. A right-to-left run that crosses the right edge
// shows its *end* there, so its beginning and end are kept and its middle, which lies
// beyond the edge, is dropped; both sides of the gap are right-to-left letters, so every
// character kept is ordered as in the whole caption. Where neither holds (explicit
// direction controls, and a few rarer shapes), the whole caption is laid out.
class TStripText
{
public:
    struct Part
    {
        QString text;
        // The whole caption: nothing more could show.
        bool whole = false;
        // Drawn, the text must be wider than this, or the caller asks again: with a
        // larger budget, or, for the kept end of a right-to-left run, after growTail().
        // 0: it is known to be wide enough.
        int mustExceed = 0;
        bool tail = false;
        // Nothing was chosen: ask again with a larger budget.
        bool grow = false;
    };

    // Called before the caption changes, so that what is known of the old caption's
    // characters can follow it when the new one is the old one turned by a character.
    void captionChanging(const std::string &from, const std::string &to);

    // The part of `caption` to draw, looking at no more than `budget` bytes from its
    // start. `widthOf` gives the drawn width of a candidate; `enough` is how wide the
    // part must be.
    Part visiblePart(const std::string &caption, std::size_t budget, int enough,
                     const std::function<int(const QString &)> &widthOf);

    // How much of a right-to-left run's end to keep; consecutive ticks need about the
    // same, so the caller adjusts it from what the last paint showed.
    void growTail() { m_tailBytes *= 2; }
    void shrinkTail() { m_tailBytes = std::max<std::size_t>(m_tailBytes / 2, 64); }

private:
    // Where the next character at or after `from` lies that ends a right-to-left run:
    // a left-to-right letter, a tab, a paragraph break or a direction control; the
    // caption's size if there is none.
    std::size_t nextRunEnd(const std::string &caption, std::size_t from);

    // Positions of those characters in the caption the list was made from; `m_origin`
    // is where the current caption starts in it.
    std::vector<std::size_t> m_runEnds;
    std::size_t m_origin = 0;
    std::size_t m_size = 0;
    bool m_runEndsKnown = false;
    std::size_t m_tailBytes = 128;
};

#endif // TSTRIPTEXT_H
