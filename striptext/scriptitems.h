// SPDX-License-Identifier: MIT
// The script a text layout draws each character in, which picks its font: the items
// QTextEngine::itemize cuts a line into by script, as QUnicodeTools::initScripts
// (qunicodetools.cpp) finds them, checked against Qt 6.4.2 and 6.8.2. Scripts come from
// the tables in use (unicodetables.h), the label's being Qt's own.
#ifndef STRIPTEXT_SCRIPTITEMS_H
#define STRIPTEXT_SCRIPTITEMS_H

#include <unicode/uscript.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace striptext {

UScriptCode scriptOf(UChar32 c);
// Common, inherited and unassigned characters go into the item of the text around them.
bool takesScriptOfItem(UScriptCode script);
// A combining mark, which stays in the item of the character before it.
bool isMark(UChar32 c);

// Each unit's own script; both units of a pair carry their character's.
std::vector<UScriptCode> scriptsOf(std::u16string_view text);

inline constexpr std::size_t noSetter = std::size_t(-1);
// Stands for a character before the line that set the script its first item is in.
inline constexpr std::size_t setBefore = std::size_t(-2);

// For the units `considered` names, in their order, the index of the unit that set the
// script of their item (noSetter where none did). Common and inherited characters, and
// marks after a letter, stay in the item before them; those at the line's start go with
// the first letter after them, unless `before`, the script of the item the line goes on
// from, is another than Common (then setBefore).
std::vector<std::size_t> scriptSetters(std::u16string_view text,
                                       const std::vector<UScriptCode> &scripts,
                                       const std::vector<bool> &considered,
                                       UScriptCode before = USCRIPT_COMMON);

// The script each unit is drawn in, from its setter.
std::vector<UScriptCode> itemScripts(const std::vector<UScriptCode> &scripts,
                                     const std::vector<std::size_t> &setters, UScriptCode before);

// The script each unit of a line is drawn in, the line going on from an item of script
// `before`.
std::vector<UScriptCode> drawnScripts(std::u16string_view text, UScriptCode before);

// The script of the item the character at byte `at` of a caption would join: that of
// the text before it; Common if none there sets one. Looks back over at most
// `reach` characters; nothing if that is not enough.
bool scriptBefore(std::string_view caption, std::size_t at, int reach, UScriptCode &script);
// How far back the engine looks for the script a stretch goes on in before it gives up.
inline constexpr int longestScriptlessStretch = 4096;

// Where the first character that sets a script lies at or after `from`; the caption's
// end if none does.
std::size_t firstScriptSetter(std::string_view caption, std::size_t from);

// The longest item QTextEngine's itemizer makes, in UTF-16 units.
inline constexpr std::size_t longestItem = 4096;

// Per unit of a line: whether the whole caption's drawing starts an item there only because
// the item before it reached `longestItem` units (Itemizer::generateScriptItems,
// qtextengine.cpp, Qt 6.4.2 and 6.8.2). Items also end where the level or the script changes and
// around tabs; the line's first unit is `offset` units into its item.
std::vector<bool> lengthSplits(std::u16string_view text, const std::vector<unsigned char> &levels,
                               const std::vector<UScriptCode> &scripts, std::size_t offset);

// Whether turning a caption left by `cut` bytes, into `turned`, leaves every character in an item
// of the script it was in, so that the fonts the whole line is drawn in stay the same. Only the
// characters at the line's start before its first letter, and those the turn brings there,
// can change item; false where that cannot be told cheaply.
// `drawnAlike`, where given, tells whether a character's moving from an item of the first
// script to one of the second changes none of the fonts the line is drawn in.
bool turnKeepsScripts(std::string_view caption, std::string_view turned, std::size_t cut,
                      const std::function<bool(char32_t, UScriptCode, UScriptCode)> &drawnAlike
                      = {});

} // namespace striptext

#endif // STRIPTEXT_SCRIPTITEMS_H
