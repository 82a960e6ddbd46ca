// SPDX-License-Identifier: MIT
// The characters beyond the basic plane whose halves the whole caption's drawing draws
// apart: Itemizer::generateScriptItems (qtextengine.cpp, checked against Qt 6.4.2 and
// 6.8.2) ends an item after `longestItem` UTF-16 units even between the halves of a pair,
// and each half is then drawn as a box, in a font that may stand taller than the line's
// others. A turn moves those cuts onto other characters only at the line's ends: in its
// first item, which loses the turned characters (and may give what is left of it to the
// second), and in its last, which gains them.
#ifndef STRIPTEXT_CUTPAIRS_H
#define STRIPTEXT_CUTPAIRS_H

#include <string_view>
#include <utility>
#include <vector>

namespace striptext {

// The characters of a caption's first two items and its last that Qt cuts in two, in
// their order. An item ends at a tab, at a letter of another script, and where the
// direction changes. The direction is followed coarsely: a right-to-left item, or digits
// after right-to-left text, are taken to go on over the neutral characters after them,
// where Qt may end them before, so that for right-to-left text the list may be wrong, and
// the line kept measured for a turn that changed its height.
std::vector<char32_t> pairsCutAtEnds(std::string_view caption);

// The characters beyond the basic plane that a single "&" marks for underlining at the
// caption's start and at its end, which Qt's one-unit underline also cuts in two; 0 where
// none is. A turn changes which are marked only there.
std::pair<char32_t, char32_t> pairsMarkedAtEnds(std::string_view caption);

} // namespace striptext

#endif // STRIPTEXT_CUTPAIRS_H
