// SPDX-License-Identifier: MIT
#ifndef TTRANSLATIONS_H
#define TTRANSLATIONS_H

class QCoreApplication;
class QString;
class QTranslator;

// Puts Qt's own texts (context menus, standard buttons, command-line help) and the
// controls' own messages into the user's language, for as long as `application`
// lives. The form's captions are not translated: they are the same in every locale.
void installTranslations(QCoreApplication &application);

// Adds a catalogue built into the program under ":/i18n" (catalogue_<language>.qm),
// such as the one of the layer on top of the controls.
void installBuiltInCatalogue(QCoreApplication &application, const QString &catalogue);

// Loads such a catalogue for the user's language into `translator`, which works without
// an application object; false where the program has none for the language.
bool loadBuiltInCatalogue(QTranslator &translator, const QString &catalogue);

#endif // TTRANSLATIONS_H
