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
<context>
    <name>ConnectDeviceWidgetIp</name>
    <message>
        <source>Camera IP</source>
        <translation>攝影機 IP</translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation>請輸入正確的 IP</translation>
    </message>
    <message>
        <source>Camera Account</source>
        <translation>攝影機帳號</translation>
    </message>
    <message>
        <source>Please enter the correct account</source>
        <translation>請輸入正確的帳號</translation>
    </message>
    <message>
        <source>Camera Password</source>
        <translation>攝影機密碼</translation>
    </message>
    <message>
        <source>Please enter the correct password</source>
        <translation>請輸入正確的密碼</translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation>麥克風 IP</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>裝置名稱</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>連結</translation>
    </message>
    <message>
        <source>No more groups can be added: the largest number of groups is reached.</source>
        <translation>已達群組數量上限，無法再新增群組。</translation>
    </message>
    <message>
        <source>The group could not be saved. Please try again.</source>
        <translation>無法儲存群組，請再試一次。</translation>
    </message>
</context>
<context>
    <name>PermissionInfoWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>You are logged in as a user, and only some certain features are available. Click on the icon and log in as an Admin to have complete privileges.</source>
        <translation>您目前以使用者身分登入，僅能使用部分功能。請點選圖示並以管理員身分登入，以取得完整權限。</translation>
    </message>
</context>
<context>
    <name>SuccessfullyPairedDialog</name>
    <message>
        <source>Your device has been successfully paired.</source>
        <translation>您的裝置已成功配對。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <source>ACC/PW Error</source>
        <translation>帳號/密碼錯誤</translation>
    </message>
    <message>
        <source>Select your device</source>
        <translation>選擇您的裝置</translation>
    </message>
    <message>
        <source>Set Preset</source>
        <translation>設定預設位置</translation>
    </message>
    <message>
        <source>Link more devices  </source>
        <translation>連結更多裝置  </translation>
    </message>
</context>
<context>
    <name>HelpInfoWidget</name>
    <message>
        <source>Device Status</source>
        <translation>裝置狀態</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>裝置上線</translation>
    </message>
    <message>
        <source>Virtualcam is enabled</source>
        <translation>虛擬攝影機已啟用</translation>
    </message>
    <message>
        <source>Virtualcam is sent to third party program</source>
        <translation>虛擬攝影機已傳送至第三方程式</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>裝置離線</translation>
    </message>
    <message>
        <source>Incorrect account or password</source>
        <translation>帳號或密碼錯誤</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>MicAccountDialog</name>
    <message>
        <source>Unable to connect to microphone device, please enter username and password to reconnect.</source>
        <translation>無法連線至麥克風裝置，請輸入使用者名稱及密碼以重新連線。</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Please enter the correct username</source>
        <translation>請輸入正確的使用者名稱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Please enter the correct password</source>
        <translation>請輸入正確的密碼</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Group: </source>
        <translation>群組：</translation>
    </message>
    <message>
        <source>
MIC: </source>
        <translation>
麥克風：</translation>
    </message>
</context>
<context>
    <name>PriorityInfoDialog</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;This priority group is used in the following scenarios:&lt;/p&gt;&lt;blockquote&gt;&lt;p&gt;1. For audio signal input.&lt;/p&gt;&lt;p&gt;2. For when no sound detected in a period, will go to Preset 0.&lt;/p&gt;&lt;p&gt;3. For Multiple Speaker Mode.&lt;/p&gt;&lt;/blockquote&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;優先群組用於以下情況：&lt;/p&gt;&lt;blockquote&gt;&lt;p&gt;1. 音訊訊號輸入。&lt;/p&gt;&lt;p&gt;2. 一段時間未偵測到聲音時，轉到預設位置 0。&lt;/p&gt;&lt;p&gt;3. 多人發言模式。&lt;/p&gt;&lt;/blockquote&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Do not show again</source>
        <translation>不再顯示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
</TS>
