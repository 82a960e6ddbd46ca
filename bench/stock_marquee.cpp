// SPDX-License-Identifier: MIT
// The straightforward marquee, to measure ours against: a stock QLabel turned by one
// character at every tick of a stock QTimer, in a window of the same size.
// usage: stock_marquee [INTERVAL_MS [TEXT]]
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int interval = arguments.value(1, QStringLiteral("1000")).toInt();
    QString text = arguments.value(2, QStringLiteral("Plovendra - Marquee style text scrooling"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("stock"));
    window.setGeometry(257, 155, 276, 181);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    window.setFont(font);
    QLabel strip(text, &window);
    strip.setGeometry(8, 8, 249, 17);
    font.setBold(true);
    strip.setFont(font);
    strip.setBackgroundRole(QPalette::ToolTipBase);
    strip.setForegroundRole(QPalette::ToolTipText);
    strip.setAutoFillBackground(true);

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &strip, [&] {
        text = text.right(1) + text.chopped(1);
        strip.setText(text);
    });
    timer.start(interval);
    window.show();
    return QApplication::exec();
}
