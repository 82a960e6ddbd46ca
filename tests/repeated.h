// SPDX-License-Identifier: MIT
#ifndef REPEATED_H
#define REPEATED_H

#include <string>
#include <string_view>

// `head`, then `piece` over and over until the text is at least `bytes` long in UTF-8: a
// long caption of a kind, with the length the up-down's field allows and beyond.
inline std::string repeated(std::string_view piece, std::size_t bytes, std::string head = {})
{
    while (head.size() < bytes)
        head += piece;
    return head;
}

#endif // REPEATED_H
