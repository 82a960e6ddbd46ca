// SPDX-License-Identifier: MIT
#ifndef TEDITACCESSIBLE_H
#define TEDITACCESSIBLE_H

// Makes assistive technology see every TEdit as an editable text field: its name, its
// text, cursor and selection, and edits made through it.
void installEditAccessibleFactory();

#endif // TEDITACCESSIBLE_H
