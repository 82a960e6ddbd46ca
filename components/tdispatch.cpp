// SPDX-License-Identifier: MIT
#include "tdispatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>

#include <exception>
#include <new>

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::bad_alloc &) {
        return QCoreApplication::translate("TDispatch", "Out of memory.");
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QCoreApplication::translate("TDispatch", "Unknown error.");
    }
}

void ShowException(const QString &message)
{
    // Titled with the program's own name, as the desktop shows it nowhere else.
    const QString title = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox::critical(QApplication::activeWindow(), title, message);
}

bool CallHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        const QString message = CurrentExceptionMessage();
        ShowException(message);
        return false;
    }
}
