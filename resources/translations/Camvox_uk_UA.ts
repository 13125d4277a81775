<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA">
<context>
    <name>ComboboxItem</name>
    <message>
        <source>ACC/PW Error</source>
        <translation>Помилка входу</translation>
    </message>
    <message>
        <source>Device is occupied</source>
        <translation>Пристрій зайнятий</translation>
    </message>
    <message>
        <source>Resourse Short</source>
        <translation>Бракує ресурсів</translation>
    </message>
</context>
</TS>
