// SPDX-License-Identifier: MIT
#include "scriptitems.h"

#include "codepoints.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace striptext {
namespace {

bool takesScriptOfItem(UScriptCode script)
{
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN;
}

bool isMark(UChar32 c)
{
    const auto type = static_cast<UCharCategory>(u_charType(c));
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK
            || type == U_ENCLOSING_MARK;
}

} // namespace

UScriptCode scriptOf(UChar32 c)
{
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? USCRIPT_LATIN : USCRIPT_COMMON;
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(c, &status);
}

std::vector<UScriptCode> scriptsOf(std::u16string_view text)
{
    std::vector<UScriptCode> scripts(text.size(), USCRIPT_COMMON);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        std::fill(scripts.begin() + static_cast<std::ptrdiff_t>(start),
                  scripts.begin() + static_cast<std::ptrdiff_t>(i), scriptOf(c));
    }
    return scripts;
}

// initScripts: a character of another script than its item's, neither common nor
// inherited, starts a new item, unless it is a mark, which stays with its base; while
// the item's script is still Common, the first such character (a mark too) sets it for
// the item from its start.
std::vector<std::size_t> scriptSetters(std::u16string_view text,
                                       const std::vector<UScriptCode> &scripts,
                                       const std::vector<bool> &considered, UScriptCode before)
{
    const std::size_t size = text.size();
    std::vector<std::size_t> setters(size, noSetter);
    std::size_t itemStart = 0;
    UScriptCode script = before;
    std::size_t setter = takesScriptOfItem(before) ? noSetter : setBefore;
    auto closeItem = [&](std::size_t end) {
        std::fill(setters.begin() + static_cast<std::ptrdiff_t>(itemStart),
                  setters.begin() + static_cast<std::ptrdiff_t>(end), setter);
        itemStart = end;
    };
    for (std::size_t i = 0; i < size; ++i) {
        const UScriptCode own = scripts[i];
        const bool secondHalf = i > 0 && U16_IS_TRAIL(text[i]) && U16_IS_LEAD(text[i - 1]);
        if (!considered[i] || secondHalf || own == script || takesScriptOfItem(own))
            continue;
        if (takesScriptOfItem(script)) {
            setter = i;
            script = own;
        } else if (!isMark(codePointAt(text, i))) {
            closeItem(i);
            setter = i;
            script = own;
        }
    }
    closeItem(size);
    return setters;
}

std::vector<UScriptCode> itemScripts(const std::vector<UScriptCode> &scripts,
                                     const std::vector<std::size_t> &setters, UScriptCode before)
{
    std::vector<UScriptCode> drawn(setters.size());
    std::transform(setters.begin(), setters.end(), drawn.begin(), [&](std::size_t setter) {
        if (setter == noSetter)
            return USCRIPT_COMMON;
        return setter == setBefore ? before : scripts[setter];
    });
    return drawn;
}

// Going back, the first character that sets a script and is no mark settles it; marks
// before any such character set the script of the first of them.
bool scriptBefore(std::string_view caption, std::size_t at, int reach, UScriptCode &script)
{
    script = USCRIPT_COMMON;
    for (int steps = 0; at > 0; ++steps) {
        if (steps == reach)
            return false;
        at = previousStart(caption, at);
        const auto c = static_cast<UChar32>(decodeAt(caption, at).value);
        const UScriptCode own = scriptOf(c);
        if (takesScriptOfItem(own))
            continue;
        script = own;
        if (!isMark(c))
            return true;
    }
    return true;
}

std::size_t firstScriptSetter(std::string_view caption, std::size_t from)
{
    for (std::size_t at = from; at < caption.size();) {
        const CodePoint c = decodeAt(caption, at);
        if (!takesScriptOfItem(scriptOf(static_cast<UChar32>(c.value))))
            return at;
        at += c.length;
    }
    return caption.size();
}

} // namespace striptext
