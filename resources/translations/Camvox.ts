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
    <name>DeviceListWidget</name>
    <message>
        <source>ACC/PW Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select your device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link more devices  </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpInfoWidget</name>
    <message>
        <source>Device Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtualcam is enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtualcam is sent to third party program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect account or password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MicAccountDialog</name>
    <message>
        <source>Unable to connect to microphone device, please enter username and password to reconnect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
MIC: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PriorityInfoDialog</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;This priority group is used in the following scenarios:&lt;/p&gt;&lt;blockquote&gt;&lt;p&gt;1. For audio signal input.&lt;/p&gt;&lt;p&gt;2. For when no sound detected in a period, will go to Preset 0.&lt;/p&gt;&lt;p&gt;3. For Multiple Speaker Mode.&lt;/p&gt;&lt;/blockquote&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
