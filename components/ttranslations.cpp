// SPDX-License-Identifier: MIT
#include "ttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace {

bool load(QTranslator &translator, const QString &catalogue, const QString &folder)
{
    // With the underscore as prefix, QLocale() for Austrian German tries catalogue_de_AT.qm before
    // the more general catalogue_de.qm in the folder.
    return translator.load(QLocale(), catalogue, QStringLiteral("_"), folder);
}

void install(QCoreApplication &application, const QString &catalogue, const QString &folder)
{
    // Installing a translator does not transfer ownership, so the application is made its parent
    // and keeps it alive after this function returns.
    auto *translator = new QTranslator(&application);
    // A catalogue that fails to load is dropped silently, and its texts stay as written in the
    // source.
    if (load(*translator, catalogue, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// Built into the program, so that it needs no files of its own at run time.
QString builtIn()
{
    return QStringLiteral(":/i18n");
}

} // namespace

void installTranslations(QCoreApplication &application)
{
    // Qt asks the translator installed last first, so the controls' catalogue, installed after
    // this one, takes precedence.
    install(application, QStringLiteral("qtbase"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    installBuiltInCatalogue(application, QStringLiteral("marquee_components"));
}

void installBuiltInCatalogue(QCoreApplication &application, const QString &catalogue)
{
    install(application, catalogue, builtIn());
}

bool loadBuiltInCatalogue(QTranslator &translator, const QString &catalogue)
{
    return load(translator, catalogue, builtIn());
}
