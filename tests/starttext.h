// SPDX-License-Identifier: MIT
#ifndef STARTTEXT_H
#define STARTTEXT_H

// The text the form starts with, as its definition gives it.
inline constexpr char StartText[] = "Plovendra - Marquee style text scrooling";

#endif // STARTTEXT_H
