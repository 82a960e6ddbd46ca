<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Scrolls a line of text sideways, marquee style.</source>
        <translation>מגלגל שורת טקסט הצידה, כמו שלט רץ.</translation>
    </message>
    <message>
        <source>Qt&apos;s own options, such as -platform, -display and -style, work as in every Qt program.</source>
        <translation>האפשרויות של Qt עצמה, כמו -platform, -display ו־-style, פועלות כמו בכל תוכנית Qt.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>ארגומנט לא צפוי &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>נסו &apos;%1 --help&apos;.</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), or choose a platform with -platform.</source>
        <translation>לא ניתן היה לפתוח תצוגה; הגדירו את DISPLAY (X11) או את WAYLAND_DISPLAY (Wayland), או בחרו פלטפורמה עם -platform.</translation>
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
