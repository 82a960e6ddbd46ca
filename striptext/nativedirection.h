// SPDX-License-Identifier: MIT
// The direction HarfBuzz shapes an item in, which places its marks: Qt 6.4.2 and 6.8.2 shape
// each item with HarfBuzz in the direction of its level and in its script
// (QTextEngine::shapeTextWithHarfbuzzNG), and HarfBuzz shapes a run of a right-to-left script
// laid out left to right in the script's own direction, reversed, unless the run holds a
// decimal digit or a regional indicator and no letter (hb_ensure_native_direction,
// hb-ot-shape.cc, checked against HarfBuzz 6.0.0 with Qt 6.4.2 and 10.2.0 with Qt 6.8.2). A
// part that ends inside such an item must hold what decides it for the whole caption.
//
// Shaped so, a run comes out with its clusters in order but the characters of each reversed:
// hb_ensure_native_direction reverses the order of its graphemes, as hb_set_unicode_props
// marks the characters that continue one, and hb_ot_position reverses the whole run back. A mark
// after its base is drawn before it, the last mark of a long cluster first, so a part that holds
// the beginning of such a cluster must hold all of it.
#ifndef STRIPTEXT_NATIVEDIRECTION_H
#define STRIPTEXT_NATIVEDIRECTION_H

#include "stripline.h"

#include <cstddef>
#include <optional>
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

// Whether HarfBuzz puts `c` into the cluster of the character before it, `before`, which
// `beforeContinues` its own cluster or starts one (hb_set_unicode_props, hb-ot-shape.cc):
// marks, a zero-width joiner and a pictograph after one, emoji modifiers, the second of two
// regional indicators, halfwidth katakana sound marks and tags. HarfBuzz reads pictographs
// from a table of its own; ICU's Extended_Pictographic stands in for it, the same set in the
// HarfBuzz and ICU of Debian 12 and 13.
bool continuesCluster(char32_t c, char32_t before, bool beforeContinues);

// For a line of a caption, of which a part keeps the units `keep` names: the units it must
// keep besides, beyond what shows, so that HarfBuzz shapes each run of a right-to-left script
// at an even level as it shapes the line's: in the same direction (the line's first letter or
// digit of the run that decides it), and, where that is backwards, every cluster the part
// holds the beginning of whole. `complete` where the line ends where the caption does; nothing
// where what lies beyond the line would decide it.
std::optional<std::vector<std::size_t>>
unitsShapedAlike(const StripText::Line &line, const std::vector<bool> &keep, bool complete);

} // namespace striptext

#endif // STRIPTEXT_NATIVEDIRECTION_H
