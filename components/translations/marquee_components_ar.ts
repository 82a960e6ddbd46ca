<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>TDispatch</name>
    <message>
        <source>Out of memory.</source>
        <translation>الذاكرة غير كافية.</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>خطأ غير معروف.</translation>
    </message>
</context>
<context>
    <name>TEdit</name>
    <message>
        <source>The text was cut to %1 characters.</source>
        <translation>اقتُطع النص إلى %1 حرفًا.</translation>
    </message>
</context>
<context>
    <name>TUpDown</name>
    <message>
        <source>Up</source>
        <translation>أعلى</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>أسفل</translation>
    </message>
</context>
</TS>
