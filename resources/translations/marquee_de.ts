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
    <name>TDispatch</name>
    <message>
        <source>Out of memory.</source>
        <translation>Nicht genügend Arbeitsspeicher.</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
</context>
<context>
    <name>TEdit</name>
    <message>
        <source>The text was cut to %1 characters.</source>
        <translation>Der Text wurde auf %1 Zeichen gekürzt.</translation>
    </message>
</context>
<context>
    <name>TUpDown</name>
    <message>
        <source>Up</source>
        <translation>Höher</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Niedriger</translation>
    </message>
</context>
</TS>
