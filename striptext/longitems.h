// SPDX-License-Identifier: MIT
// Where the whole caption's drawing starts the item that a right-to-left character of a
// long stretch is in, which Qt cuts into items by length as well as by script. Counted
// from tables made once per caption, so that a tick does not walk the whole stretch again
// as the caption turns. Shared by the engine's own files and its tests.
#ifndef STRIPTEXT_LONGITEMS_H
#define STRIPTEXT_LONGITEMS_H

#include <unicode/uscript.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace striptext {

class LongItems
{
public:
    // The tables cannot tell a caption from another of the same size: the caller forgets
    // them whenever the caption is replaced by anything but a turn of it.
    void clear();

    // How many UTF-16 units of its item in the whole caption's drawing come before the
    // right-to-left character at byte `start`, drawn in `script`, in a right-to-left stretch
    // that begins at byte `stretchStart`; nothing where characters between could change
    // level or script in ways not followed here, where `script` is none of its own (a
    // stretch of characters common to all scripts), or where the caption is not UTF-8.
    // `turned` tells by how many bytes the caption is turned left from one the caller
    // keeps fixed between calls; the tables keep the turn they were made at.
    //
    // Between letters of one script, marks, neutrals and right-to-left characters common
    // to all scripts (the Arabic tatweel) hold the level and the script; a letter of another
    // script ends the item before the first letter of this one after it
    // (QUnicodeTools::initScripts and Itemizer::generateScriptItems, Qt 6.4.2 and 6.8.2).
    std::optional<std::size_t> unitsIntoItem(std::string_view caption, std::size_t turned,
                                             std::size_t stretchStart, std::size_t start,
                                             UScriptCode script);

private:
    void learn(std::string_view caption, std::size_t turned);
    // UTF-16 units before byte `at` of the caption the tables were made from, taken twice
    // over so that a stretch across its end is one range; `shift` is how far the current
    // caption is turned from that one.
    std::size_t unitsBefore(std::string_view caption, std::size_t shift, std::size_t at) const;

    bool m_known = false;
    bool m_usable = false;
    std::size_t m_size = 0;
    std::size_t m_learnedAt = 0;
    std::size_t m_units = 0;
    // Over the caption taken twice over: where each right-to-left letter of a script of its
    // own stands, its script, and the first letter of the run of one script it is in; where
    // each character stands that ends the count.
    std::vector<std::size_t> m_letters;
    std::vector<UScriptCode> m_scripts;
    std::vector<std::size_t> m_runStarts;
    std::vector<std::size_t> m_stops;
    // Every `checkpointStride`th character's byte and the units before it, over the
    // caption once.
    std::vector<std::size_t> m_checkpointBytes;
    std::vector<std::size_t> m_checkpointUnits;
};

} // namespace striptext

#endif // STRIPTEXT_LONGITEMS_H
