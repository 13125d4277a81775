<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ErrorHandleDialog</name>
    <message>
        <source>Brena</source>
        <translation>Brena</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The software closes unexpectedly, do you need to save the items needed to analyze the problem?</source>
        <translation>軟體意外關閉，是否要儲存分析問題所需的項目？</translation>
    </message>
    <message>
        <source>Save Crash Log To</source>
        <translation>將當機記錄儲存至</translation>
    </message>
    <message>
        <source>Zip File (*.zip)</source>
        <translation>ZIP 壓縮檔 (*.zip)</translation>
    </message>
</context>
</TS>
