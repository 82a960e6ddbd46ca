// SPDX-License-Identifier: MIT
#ifndef STRIPLAYOUT_QTUNICODETABLES_H
#define STRIPLAYOUT_QTUNICODETABLES_H

#include "unicodetables.h"

// The character properties of the Qt the program runs on (QChar's tables, which
// QTextEngine lays text out with) in the engine's terms: the strip's part is chosen as
// that Qt draws the whole caption, for the characters it knows and those it does not.
const striptext::UnicodeTables &qtUnicodeTables();

#endif // STRIPLAYOUT_QTUNICODETABLES_H
