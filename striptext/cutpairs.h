// SPDX-License-Identifier: MIT
// The characters beyond the basic plane whose halves the whole caption's drawing draws
// apart: Itemizer::generateScriptItems (qtextengine.cpp, checked against Qt 6.4.2) ends an
// item after `longestItem` UTF-16 units even between the halves of a pair, and each half
// is then drawn as a box, in a font that may stand taller than the line's others. A turn
// moves those cuts onto other characters only at the line's ends: in its first item,
// which loses the turned characters (and may give what is left of it to the second), and
// in its last, which gains them.
#ifndef STRIPTEXT_CUTPAIRS_H
#define STRIPTEXT_CUTPAIRS_H

#include <string_view>
#include <vector>

namespace striptext {

// The characters of a caption's first two items and its last that Qt cuts in two, in
// their order. An item ends at a tab, at a letter of another script, and where the
// direction changes. The direction is followed coarsely: a right-to-left item, or digits
// after right-to-left text, are taken to go on over the neutral characters after them,
// where Qt may end them before, so that for right-to-left text the list may be wrong, and
// the line kept measured for a turn that changed its height.
std::vector<char32_t> pairsCutAtEnds(std::string_view caption);

} // namespace striptext

#endif // STRIPTEXT_CUTPAIRS_H
