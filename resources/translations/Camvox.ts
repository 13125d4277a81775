<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ComboboxItem</name>
    <message>
        <source>ACC/PW Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device is occupied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resourse Short</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
