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

namespace striptext {

// For a line that is a left-to-right caption's characters before byte `cut`, drawn as
// `line`, of which the first `shown` units are those characters and the rest the letter at
// byte `setter` that sets the first item's script, kept after them: where the line must end
// instead so that HarfBuzz shapes its last item in the direction it shapes the whole
// caption's item in (`cut` where it need not go on), and whether that letter, where it is
// still kept after the line, must be an item of its own, because the whole caption's run
// ends before it. Every character of the caption is at level 0.
struct DirectionDecided
{
    std::size_t end;
    bool setterApart = false;
};
DirectionDecided nativeDirectionDecidedBy(std::string_view caption, std::size_t cut,
                                          std::u16string_view line, std::size_t shown,
                                          std::size_t setter);

} // namespace striptext

#endif // STRIPTEXT_NATIVEDIRECTION_H
