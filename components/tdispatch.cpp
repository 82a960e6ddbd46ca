// SPDX-License-Identifier: MIT
#include "tdispatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>

#include <exception>
#include <new>

// Turns whatever escapes an event handler into an error box: callHandler catches it, reads its
// message while it is still being handled, then shows it.
QString currentExceptionMessage()
{
    try {
        // Rethrown so that its type picks the message; with no exception being handled this ends
        // the program.
        throw;
    } catch (const std::bad_alloc &) {
        // Must come before std::exception, its base class, which would otherwise take it.
        return QCoreApplication::translate("TDispatch", "Out of memory.");
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QCoreApplication::translate("TDispatch", "Unknown error.");
    }
}

void showException(const QString &message)
{
    // Titled with the program's own name, as the desktop shows it nowhere else.
    const QString title = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox::critical(QApplication::activeWindow(), title, message);
}

bool callHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        const QString message = currentExceptionMessage();
        showException(message);
        return false;
    }
}
