<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ErrorHandleDialog</name>
    <message>
        <source>Brena</source>
        <translation>Brena</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The software closes unexpectedly, do you need to save the items needed to analyze the problem?</source>
        <translation>The software closes unexpectedly, do you need to save the items needed to analyze the problem?</translation>
    </message>
    <message>
        <source>Save Crash Log To</source>
        <translation>Save Crash Log To</translation>
    </message>
    <message>
        <source>Zip File (*.zip)</source>
        <translation>Zip File (*.zip)</translation>
    </message>
</context>
</TS>
