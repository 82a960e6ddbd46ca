// SPDX-License-Identifier: MIT
// The start-up and memory floor: an empty Qt window of the marquee's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setGeometry(257, 155, 276, 181);
    window.show();
    return QApplication::exec();
}
