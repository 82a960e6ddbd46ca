<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Scrolls a line of text sideways, marquee style.</source>
        <translation>Lässt eine Textzeile seitwärts laufen, wie ein Lauftext.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options, such as -platform, -display and -style, work as in every Qt program.</source>
        <translation>Die Optionen von Qt selbst, etwa -platform, -display und -style, wirken wie in jedem Qt-Programm.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Mehr dazu mit „%1 --help“.</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), or choose a platform with -platform.</source>
        <translation>keine Anzeige ließ sich öffnen; DISPLAY (X11) oder WAYLAND_DISPLAY (Wayland) setzen oder mit -platform eine Plattform wählen.</translation>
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
