// SPDX-License-Identifier: MIT
// The levels of the bidirectional algorithm as a text layout draws a line: ICU's, resolved
// with the classes of the tables in use (unicodetables.h), where they agree with
// QBidiAlgorithm (qtextengine.cpp), corrected where they do not; checked against Qt 6.4.2
// and 6.8.2.
#ifndef STRIPTEXT_DRAWNLEVELS_H
#define STRIPTEXT_DRAWNLEVELS_H

#include <unicode/ubidi.h>

#include <string_view>
#include <vector>

namespace striptext {

// ICU's levels of a left-to-right paragraph, kept open between lines.
class DrawnLevels
{
public:
    DrawnLevels() = default;
    ~DrawnLevels();
    DrawnLevels(const DrawnLevels &) = delete;
    DrawnLevels &operator=(const DrawnLevels &) = delete;

    // The levels of `text` as drawn; false if ICU fails or a level is deeper than
    // directional overrides can hold. `withBrackets`: the text may hold a bracket.
    bool resolve(std::u16string_view text, bool withBrackets, std::vector<UBiDiLevel> &levels);

private:
    UBiDi *m_bidi = nullptr;
};

// Corrects ICU's levels of a line to those the drawing gives it.
void correctToDrawn(std::u16string_view text, UBiDiLevel *levels);

} // namespace striptext

#endif // STRIPTEXT_DRAWNLEVELS_H
