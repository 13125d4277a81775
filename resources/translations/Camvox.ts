<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ChannelPickupDialog</name>
    <message>
        <source>Microphone Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(None)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pickup Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coverage Map Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automixer Gate Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Talker Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensity Threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct intensity threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the intensity threshold for Biamp&apos;s &quot;Parle Azimuth&quot; mode. The setting range is between 0.01 and 1.00, with increments of 0.01 for each step.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coverage Map Setting supports adding and setting MIC channel manually.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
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
        <source>Lobe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parle Azimuth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tesira Logic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Lobe, Autocoverage needs to be turned off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Coverage, Autocoverage needs to be turned on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Instance Tag of the block to be controlled must be:<byte value="xd"/>
Parlé microphone block: BrenaParleMicX (X=1-6).<byte value="xd"/>
Logic Meter Block Parle Processing Block active mic output: BrenaActiveMic.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Instance Tag of the block to be controlled must be:<byte value="xd"/>
Logic Meter block: BrenaMeterX (X=1-4).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <name>SettingDialog</name>
    <message>
        <source>Brena Camvox information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help us improve our services with usage data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically run Camvox on PC startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put Camvox at a glance on your device desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause Tracking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stay put</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to Preset 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Behavior of close button on title bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual camera layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side-by-side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display channel remarks on virtual camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mirror channel remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switching camera delay time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.5 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-center on speaker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP default login username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password is required for HTTP basic authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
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
<context>
    <name>HttpRequestPasswordDialog</name>
    <message>
        <source>Set HTTP request password</source>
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
        <source>*Only letters (a-z and A-Z), digits (0-9) are allowed.
*Maximum 10 characters long.</source>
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
</context>
<context>
    <name>HttpRequestPortDialog</name>
    <message>
        <source>Set HTTP port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct port</source>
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
</context>
<context>
    <name>SwUpgradeDialog</name>
    <message>
        <source>New software version is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current software version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Your software is up to date.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Release note&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Want to update now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not remind me this version again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading... please wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnotherLoginDialog</name>
    <message>
        <source>Another user login detected, please click OK to re-login.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrenaSplashScreen</name>
    <message>
        <source>Copyright © Brena. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brena Camvox</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CloseConfirmDialog</name>
    <message>
        <source>Your device will be disconnected if you close the software. Are you sure you want to exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GroupLimitDialog</name>
    <message>
        <source>Only up to 25 groups can be added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>No camera nor microphone paired yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking of all groups are resumed by remote controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add your device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking of all groups are paused by remote controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking of all groups are enabled by remote controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking of all groups are disabled by remote controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking of a group is enabled by remote controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking of a group is disabled by remote controller</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotSupportDialog</name>
    <message>
        <source>USB connection is not supported on macOS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only up to 25 groups can be added.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QMainWindow</name>
    <message>
        <source>Connect Camera via IP</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SqlCipherDriver</name>
    <message>
        <source>Error opening database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No passphrase was given for the encrypted database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to encrypt the plain database: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to begin transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to commit transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to rollback transaction</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SqlCipherResult</name>
    <message>
        <source>Unable to execute statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to execute multiple statements at a time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The statement is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter count mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to bind parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No statement is prepared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to fetch row</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionWidget</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteConfirmDialog</name>
    <message>
        <source>Are you sure you want to delete this link?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PairPresetWidget</name>
    <message>
        <source>Channel </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select camera preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presenter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hybrid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel Configure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
