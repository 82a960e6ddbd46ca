// SPDX-License-Identifier: MIT
// The character properties the engine reads of each character: those the text layout it
// predicts reads from its own tables. A layout's tables may be of another Unicode than
// ICU's: a character they do not know is unassigned to the layout (of no script, and left
// to right outside the blocks of right-to-left scripts), whatever ICU says of it. So a
// program puts in the tables of the layout that draws its text; ICU's stand in until it
// does.
#ifndef STRIPTEXT_UNICODETABLES_H
#define STRIPTEXT_UNICODETABLES_H

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace striptext {

struct UnicodeTables
{
    UCharDirection (*direction)(char32_t);
    // A script the layout knows and ICU does not is a code of its own past ICU's.
    UScriptCode (*script)(char32_t);
    UCharCategory (*category)(char32_t);
};

const UnicodeTables &icuTables();

// The tables every part is chosen with, from now on, in the whole program.
void useUnicodeTables(const UnicodeTables &tables);
const UnicodeTables &unicodeTables();

} // namespace striptext

#endif // STRIPTEXT_UNICODETABLES_H
