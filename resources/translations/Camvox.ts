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
    <message>
        <source>Certificate changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect account or password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit the group to trust the new certificate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host key changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit the group to trust the new host key.</source>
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
    <message>
        <source>Remote control is not listening: port %1 is in use by another program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote control is not listening: no permission to use port %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote control is not listening: port %1 could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port %1 is in use by another program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No permission to use port %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port %1 could not be opened.</source>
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
        <source>Channels</source>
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
        <source>Channels</source>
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
        <source>Channels</source>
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
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not reach the update server. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update could not be downloaded. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded update could not be verified. Nothing was installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download was stopped: the update is larger than %1. Nothing was installed.</source>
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
    <message>
        <source>You have not paired the camera with microphone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Camera via IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Camera via USB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Screen Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Screen Widget</source>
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
    <message>
        <source>Select Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add your device</source>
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
    <message>
        <source>Device Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E.g., Preset 1, Channel 2 or Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Human tracking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suggestions:
*Make sure that all words are spelled correctly.
*Try different words. E.g. Preset 1, Channel 2, Presenter, Zone.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re-configure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To trigger the human tracking after camera presets are called when the microphone channel is picked up. You may choose the specific tracking mode that includes Presenter, Zone, or Hybrid tracking. 

A possible use case might be:
Set the presenter area of the training room as MIC Channel 1, pair up with camera Preset 1, then choose Presenter mode for Human Tracking. 

With this setup, the camera first goes to Preset 1 after a speaker starts talking in the presenter area(MIC Channel 1), then the camera tracking(Presenter Mode) will be automatically turned on. 

*Please note the default of the Human Tracking option is Off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coverage not assigned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coverage </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No results found for </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChannelMapDialog</name>
    <message>
        <source>Channel Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Coverage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Coverage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space area: 16.8 x 16.8 m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(None)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingTriggerTimeWidget</name>
    <message>
        <source>Time to trigger Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiple Speakers Mode behavior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count speaker by audio signal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only count the channel with preset position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Time to trigger&quot; and &quot;Time to quit&quot; must be three times larger than &quot;Time to trigger Preset&quot;, 
or this function can not work.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to go to Preset 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the correct seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number in seconds needs bigger than &quot;Time to trigger preset&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Far end speakers trigger Preset 0</source>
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
        <source>In Multiple Speaker Mode, when select &quot;Back to Preset 0&quot;, camera will  be triggered by 3 times of different voice sources  then enter &quot;Multiple Speaker Mode&quot; and change camera position to Preset 0.

&quot;Time to trigger&quot;  is to set trigger time for &quot;Multiple Speaker Mode&quot; by 3 times of different voice sources and &quot;Time to quit&quot; is to quit &quot;Multiple Speaker Mode&quot; without 3 times of different voice sources.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20 sec</source>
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
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable after below time interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to Preset 0</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NavigationDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What is Camvox?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uniquely simple software for voice tracking with Brena Pro AV cameras.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never been easier! A setup time less than 15 minutes is all it takes. It is as simple as pairing the camera presets with the corresponding channels on the microphone. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume/Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Camvox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking is paused</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TourDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to start voice tracking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect cameras and microphones through IP or USB to Camvox.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pair camera presets with the corresponding channels on the microphone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice tracking setting complete, a specific icon will be shown once the microphone channel is picked up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to start virtual camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect cameras through USB to Camvox.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Still need IP to connect the microphone to Camvox.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pair camera presets with the corresponding channels on the microphone. Choose Brena Virtual Camera as your video source when starting a video conferencing meeting. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiple cameras from Camvox will be automatically switched on your video conferencing meeting when the corresponding microphone channel is detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WarningDialog</name>
    <message>
        <source>The setting process is interrupted due to camera or microphone disconnection. Please check your device status.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DatabaseNoticeDialog</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device database is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device database could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device database could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No group can be saved. Check that its folder can be written to, then start Camvox again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file was kept and not replaced, and no group is shown. Put back a saved copy of the file or import a settings package, then start Camvox again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportConfirmDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing the setting data with this procedure will overwrite all current data include pair up setting between camera preset and microphone channels.

Camvox will restart once the setting data is complete.

Are you sure you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camvox files(*.cmvx)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransferDataDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect import format, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data you are trying to import is from a later 
version of Camvox. You need to upgrade the application 
first and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting data has been successfully imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to export data, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting data has been successfully exported.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConsoleDialog</name>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
