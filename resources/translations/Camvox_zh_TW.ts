<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ComboboxItem</name>
    <message>
        <source>ACC/PW Error</source>
        <translation>帳號/密碼錯誤</translation>
    </message>
    <message>
        <source>Device is occupied</source>
        <translation>裝置使用中</translation>
    </message>
    <message>
        <source>Resourse Short</source>
        <translation>資源不足</translation>
    </message>
</context>
</TS>
