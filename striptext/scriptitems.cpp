// SPDX-License-Identifier: MIT
#include "scriptitems.h"

#include "codepoints.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace striptext {

bool takesScriptOfItem(UScriptCode script)
{
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN;
}

bool isMark(UChar32 c)
{
    const UCharCategory type = unicodeTables().category(static_cast<char32_t>(c));
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK
            || type == U_ENCLOSING_MARK;
}

UScriptCode scriptOf(UChar32 c)
{
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? USCRIPT_LATIN : USCRIPT_COMMON;
    return unicodeTables().script(static_cast<char32_t>(c));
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

std::vector<UScriptCode> drawnScripts(std::u16string_view text, UScriptCode before)
{
    const std::vector<UScriptCode> own = scriptsOf(text);
    return itemScripts(own, scriptSetters(text, own, std::vector<bool>(text.size(), true), before),
                       before);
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

std::vector<bool> lengthSplits(std::u16string_view text, const std::vector<unsigned char> &levels,
                               const std::vector<UScriptCode> &scripts, std::size_t offset)
{
    std::vector<bool> splits(text.size(), false);
    // The item's start, which may lie before the line; it is taken to be like the first unit.
    // Items of the longest length come one after another from where the first started.
    std::size_t start = 0;
    std::size_t before = offset % longestItem;
    if (!splits.empty() && offset > 0 && before == 0)
        splits[0] = true;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const bool tab = text[i] == u'\t' || text[start] == u'\t';
        const bool same = !tab && levels[i] == levels[start]
                && (scripts[i] == scripts[start] || text[i] == u'.');
        if (same && before + (i - start) < longestItem)
            continue;
        splits[i] = same;
        start = i;
        before = 0;
    }
    return splits;
}

namespace {

// How far back and forward the check looks before it gives up.
constexpr int reach = 64;

// Where the first letter at or after `from` lies: the first character with a script of its
// own that is no mark, which starts an item in the same script wherever the line begins.
std::optional<std::size_t> firstLetter(std::string_view caption, std::size_t from)
{
    int steps = 0;
    for (std::size_t at = from; at < caption.size() && steps < reach; ++steps) {
        const CodePoint c = decodeAt(caption, at);
        const auto u = static_cast<UChar32>(c.value);
        if (!takesScriptOfItem(scriptOf(u)) && !isMark(u))
            return at;
        at += c.length;
    }
    return std::nullopt;
}

// The item scripts of the characters in bytes [from, to) of a caption, one per character;
// nothing if they cannot be told within the reach. An "&" the drawing takes away sets no
// script, so it is taken as it stands.
std::optional<std::vector<UScriptCode>> itemScriptsAt(std::string_view caption, std::size_t from,
                                                      std::size_t to)
{
    UScriptCode before = USCRIPT_COMMON;
    if (!scriptBefore(caption, from, reach, before))
        return std::nullopt;
    // Characters that take the script of the item's first letter need that letter.
    std::size_t end = to;
    if (takesScriptOfItem(before)) {
        const auto letter = firstLetter(caption, to);
        if (!letter)
            return std::nullopt;
        end = *letter + decodeAt(caption, *letter).length;
    }
    std::u16string text;
    std::vector<std::size_t> starts;
    for (std::size_t at = from; at < end;) {
        const CodePoint c = decodeAt(caption, at);
        if (at < to)
            starts.push_back(text.size());
        UChar units[2];
        std::size_t length = 0;
        U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(c.value));
        text.append(units, units + length);
        at += c.length;
    }
    const std::vector<UScriptCode> drawn = drawnScripts(text, before);
    std::vector<UScriptCode> scripts(starts.size());
    std::transform(starts.begin(), starts.end(), scripts.begin(),
                   [&](std::size_t start) { return drawn[start]; });
    return scripts;
}

} // namespace

bool turnKeepsScripts(std::string_view caption, std::string_view turned, std::size_t cut,
                      const std::function<bool(char32_t, UScriptCode, UScriptCode)> &drawnAlike)
{
    const std::size_t size = caption.size();
    if (cut == 0 || cut >= size || turned.size() != size)
        return cut == 0;
    // Bytes [from, to) of the caption, which the turn moves to (from - cut) mod size, have
    // the same item scripts in both, or are characters drawn alike in both scripts.
    const auto same = [&](std::size_t from, std::size_t to) {
        if (from == to)
            return true;
        const std::size_t movedFrom = (from + size - cut) % size;
        const auto before = itemScriptsAt(caption, from, to);
        const auto after = itemScriptsAt(turned, movedFrom, movedFrom + (to - from));
        if (!before || !after)
            return false;
        std::size_t at = from;
        for (std::size_t i = 0; i < before->size(); ++i) {
            const CodePoint c = decodeAt(caption, at);
            at += c.length;
            if ((*before)[i] != (*after)[i]
                && !(drawnAlike && drawnAlike(c.value, (*before)[i], (*after)[i])))
                return false;
        }
        return true;
    };
    // Only the stretches before the first letter, of the caption and of the turned one, can
    // change item; any other character has the same letter before it in its item either way.
    const auto oldLetter = firstLetter(caption, 0);
    const auto newLetter = firstLetter(turned, 0);
    if (!oldLetter || !newLetter)
        return false;
    // The caption's stretch that the turn moves to the end; the rest of it, if any, starts
    // the turned caption's.
    if (!same(0, std::min(*oldLetter, cut)))
        return false;
    // The turned caption's stretch lies at `cut` in the caption, and goes on at its start
    // where no letter follows `cut`.
    const std::size_t tail = size - cut;
    if (*newLetter <= tail)
        return same(cut, cut + *newLetter);
    return same(cut, size) && same(0, *newLetter - tail);
}

} // namespace striptext
