// SPDX-License-Identifier: MIT
#include "unicodetables.h"

namespace striptext {

namespace {

UCharDirection icuDirection(char32_t c)
{
    return u_charDirection(static_cast<UChar32>(c));
}

UScriptCode icuScript(char32_t c)
{
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(static_cast<UChar32>(c), &status);
}

UCharCategory icuCategory(char32_t c)
{
    // `u_charType` returns a plain `int8_t`, hence the cast to the enum.
    return static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
}

const UnicodeTables icu{ icuDirection, icuScript, icuCategory };
// Never null: it starts at ICU's tables and is only ever set from a reference.
const UnicodeTables *current = &icu;

} // namespace

const UnicodeTables &icuTables()
{
    return icu;
}

// Keeps the address, not a copy, so `tables` must outlive every later lookup. The pointer is not
// synchronised: switch before other threads read it.
void useUnicodeTables(const UnicodeTables &tables)
{
    current = &tables;
}

const UnicodeTables &unicodeTables()
{
    return *current;
}

} // namespace striptext
