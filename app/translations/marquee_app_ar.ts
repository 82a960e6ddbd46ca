<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Scrolls a line of text sideways, marquee style.</source>
        <translation>يمرّر سطرًا من النص أفقيًا، كشريط متحرك.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options, such as -platform, -display and -style, work as in every Qt program.</source>
        <translation>خيارات Qt نفسها، مثل -platform و-display و-style، تعمل كما في أي برنامج Qt.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>وسيط غير متوقع &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>جرّب &apos;%1 --help&apos;.</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), or choose a platform with -platform.</source>
        <translation>تعذّر فتح أي شاشة عرض؛ اضبط DISPLAY (X11) أو WAYLAND_DISPLAY (Wayland)، أو اختر منصة باستعمال -platform.</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
