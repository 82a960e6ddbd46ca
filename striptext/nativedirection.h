// SPDX-License-Identifier: MIT
// The direction HarfBuzz shapes an item in, which places its marks: Qt 6.4.2 shapes each
// item with HarfBuzz (QTextEngine::shapeTextWithHarfbuzzNG), and HarfBuzz shapes a run of a
// right-to-left script laid out left to right in the script's own direction, reversed,
// unless the run holds a decimal digit or a regional indicator and no letter
// (hb_ensure_native_direction, hb-ot-shape.cc, checked against HarfBuzz 6.0.0). A part that
// ends inside such an item must hold what decides it for the whole caption.
#ifndef STRIPTEXT_NATIVEDIRECTION_H
#define STRIPTEXT_NATIVEDIRECTION_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace striptext {

// For a line that is a left-to-right caption's characters before byte `cut`, drawn as
// `line`, of which the first `shown` units are those characters and the rest the character
// at byte `setter` that sets the first item's script (a mark or a digit may), kept after
// them, with the units `underlined` marks: where the line must end instead so that HarfBuzz
// shapes its last run in the direction it shapes the whole caption's run in (`cut` where
// it need not go on), and whether that setter, where it is still kept after the line, must
// be an item of its own, because the whole caption's run ends before it. Every character
// of the caption is at level 0.
struct DirectionDecided
{
    std::size_t end;
    bool setterApart = false;
};
DirectionDecided nativeDirectionDecidedBy(std::string_view caption, std::size_t cut,
                                          std::u16string_view line, std::size_t shown,
                                          const std::vector<std::size_t> &underlined,
                                          std::size_t setter);

} // namespace striptext

#endif // STRIPTEXT_NATIVEDIRECTION_H
