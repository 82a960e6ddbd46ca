// SPDX-License-Identifier: MIT
#ifndef TTRANSLATIONS_H
#define TTRANSLATIONS_H

class QCoreApplication;

// Puts Qt's own texts (context menus, standard buttons, command-line help) and the
// program's own messages into the user's language, for as long as `application`
// lives. The form's captions are not translated: they are the same in every locale.
void InstallTranslations(QCoreApplication &application);

#endif // TTRANSLATIONS_H
