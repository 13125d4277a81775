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
<context>
    <name>ConnectDeviceWidgetIp</name>
    <message>
        <source>Camera IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No more groups can be added: the largest number of groups is reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The group could not be saved. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PermissionInfoWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are logged in as a user, and only some certain features are available. Click on the icon and log in as an Admin to have complete privileges.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SuccessfullyPairedDialog</name>
    <message>
        <source>Your device has been successfully paired.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectDeviceWidgetUsb</name>
    <message>
        <source>Select Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No more groups can be added: the largest number of groups is reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The group could not be saved. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceEditDialogIp</name>
    <message>
        <source>Camera IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceEditDialogUsb</name>
    <message>
        <source>Select Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
