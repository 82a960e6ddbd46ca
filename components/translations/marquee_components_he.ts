<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he" sourcelanguage="en">
<context>
    <name>TDispatch</name>
    <message>
        <source>Out of memory.</source>
        <translation>אין די זיכרון.</translation>
    </message>
    <message>
        <source>Unknown error.</source>
        <translation>שגיאה לא ידועה.</translation>
    </message>
</context>
<context>
    <name>TEdit</name>
    <message>
        <source>The text was cut to %1 characters.</source>
        <translation>הטקסט קוצר ל־%1 תווים.</translation>
    </message>
</context>
<context>
    <name>TUpDown</name>
    <message>
        <source>Up</source>
        <translation>למעלה</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>למטה</translation>
    </message>
</context>
</TS>
