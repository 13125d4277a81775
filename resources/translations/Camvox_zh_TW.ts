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
    <name>ConnectDeviceWidgetUsb</name>
    <message>
        <source>Select Camera</source>
        <translation>選擇攝影機</translation>
    </message>
    <message>
        <source>Please select a camera</source>
        <translation>請選擇攝影機</translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation>麥克風 IP</translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation>請輸入正確的 IP</translation>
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
        <source> Select your MIC channels</source>
        <translation> 選擇麥克風通道數</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>通道</translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation> (預設)</translation>
    </message>
    <message>
        <source>No more groups can be added: the largest number of groups is reached.</source>
        <translation>無法再新增群組：已達群組數量上限。</translation>
    </message>
    <message>
        <source>The group could not be saved. Please try again.</source>
        <translation>無法儲存群組，請再試一次。</translation>
    </message>
</context>
<context>
    <name>DeviceEditDialogIp</name>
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
        <source>Device name</source>
        <translation>裝置名稱</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation> 選擇麥克風通道數</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>通道</translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation> (預設)</translation>
    </message>
</context>
<context>
    <name>DeviceEditDialogUsb</name>
    <message>
        <source>Select Camera</source>
        <translation>選擇攝影機</translation>
    </message>
    <message>
        <source>Please select a camera</source>
        <translation>請選擇攝影機</translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation>麥克風 IP</translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation>請輸入正確的 IP</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>裝置名稱</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation> 選擇麥克風通道數</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>通道</translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation> (預設)</translation>
    </message>
</context>
</TS>
