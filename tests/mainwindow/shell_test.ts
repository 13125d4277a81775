<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A test language: every text the window shell re-applies, marked "[t] ". -->
<TS version="2.1" language="fr_FR">
<context>
    <name>MainWindow</name>
    <message><source>Add your device</source><translation>[t] Add your device</translation></message>
    <message><source>Exit</source><translation>[t] Exit</translation></message>
    <message><source>Open </source><translation>[t] Open </translation></message>
    <message><source>Enable Screen Widget</source><translation>[t] Enable Screen Widget</translation></message>
    <message><source>Disable Screen Widget</source><translation>[t] Disable Screen Widget</translation></message>
    <message><source>Cancel</source><translation>[t] Cancel</translation></message>
</context>
<context>
    <name>ScreenWidget</name>
    <message><source>Voice tracking is running</source><translation>[t] Voice tracking is running</translation></message>
    <message><source>Voice tracking is paused</source><translation>[t] Voice tracking is paused</translation></message>
</context>
<context>
    <name>WarningDialog</name>
    <message><source>OK</source><translation>[t] OK</translation></message>
</context>
</TS>
