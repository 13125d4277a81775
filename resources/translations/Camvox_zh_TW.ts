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
    <name>SettingDialog</name>
    <message>
        <source>Brena Camvox information</source>
        <translation>Brena Camvox 資訊</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系統</translation>
    </message>
    <message>
        <source>HTTP Request</source>
        <translation>HTTP 請求</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>說明中心</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>隱私權政策</translation>
    </message>
    <message>
        <source>Camera Setting</source>
        <translation>攝影機設定</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>檢查更新</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Help us improve our services with usage data</source>
        <translation>提供使用資料協助我們改善服務</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>Automatically run Camvox on PC startup</source>
        <translation>電腦開機時自動執行 Camvox</translation>
    </message>
    <message>
        <source>Screen widget</source>
        <translation>桌面小工具</translation>
    </message>
    <message>
        <source>Put Camvox at a glance on your device desktop</source>
        <translation>在桌面上隨時查看 Camvox</translation>
    </message>
    <message>
        <source>Pause Tracking</source>
        <translation>暫停追蹤</translation>
    </message>
    <message>
        <source>Stay put</source>
        <translation>停在原處</translation>
    </message>
    <message>
        <source>Back to Preset 0</source>
        <translation>回到預置點 0</translation>
    </message>
    <message>
        <source>Behavior of close button on title bar</source>
        <translation>標題列關閉按鈕的行為</translation>
    </message>
    <message>
        <source>Minimize application</source>
        <translation>最小化應用程式</translation>
    </message>
    <message>
        <source>Close application</source>
        <translation>關閉應用程式</translation>
    </message>
    <message>
        <source>Setting data</source>
        <translation>設定資料</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message>
        <source>Virtual camera layout</source>
        <translation>虛擬攝影機版面</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>單一畫面</translation>
    </message>
    <message>
        <source>Side-by-side</source>
        <translation>並排</translation>
    </message>
    <message>
        <source>Display channel remarks on virtual camera</source>
        <translation>在虛擬攝影機上顯示頻道備註</translation>
    </message>
    <message>
        <source>On</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Mirror channel remarks</source>
        <translation>鏡像頻道備註</translation>
    </message>
    <message>
        <source>Switching camera delay time</source>
        <translation>切換攝影機延遲時間</translation>
    </message>
    <message>
        <source>0.5 sec</source>
        <translation>0.5 秒</translation>
    </message>
    <message>
        <source>1 sec</source>
        <translation>1 秒</translation>
    </message>
    <message>
        <source>2 sec</source>
        <translation>2 秒</translation>
    </message>
    <message>
        <source>3 sec</source>
        <translation>3 秒</translation>
    </message>
    <message>
        <source>4 sec</source>
        <translation>4 秒</translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation>5 秒</translation>
    </message>
    <message>
        <source>Auto-center on speaker</source>
        <translation>自動置中發言者</translation>
    </message>
    <message>
        <source>HTTP default login username</source>
        <translation>HTTP 預設登入帳號</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>重設密碼</translation>
    </message>
    <message>
        <source>A password is required for HTTP basic authentication</source>
        <translation>HTTP 基本驗證需要密碼</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>HTTP Port</source>
        <translation>HTTP 連接埠</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>使用手冊</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>閱讀</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>主控台</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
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
<context>
    <name>ScreenWidget</name>
    <message>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <source>Resume/Pause</source>
        <translation>繼續/暫停</translation>
    </message>
    <message>
        <source>Open Camvox</source>
        <translation>開啟 Camvox</translation>
    </message>
    <message>
        <source>Voice tracking is running</source>
        <translation>語音追蹤執行中</translation>
    </message>
    <message>
        <source>Voice tracking is paused</source>
        <translation>語音追蹤已暫停</translation>
    </message>
</context>
<context>
    <name>WarningDialog</name>
    <message>
        <source>The setting process is interrupted due to camera or microphone disconnection. Please check your device status.</source>
        <translation>由於攝影機或麥克風中斷連線，設定程序已中斷。請檢查您的裝置狀態。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>NavigationDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話框</translation>
    </message>
    <message>
        <source>What is Camvox?</source>
        <translation>什麼是 Camvox？</translation>
    </message>
    <message>
        <source>Uniquely simple software for voice tracking with Brena Pro AV cameras.</source>
        <translation>搭配 Brena Pro AV 攝影機、簡單獨特的語音追蹤軟體。</translation>
    </message>
    <message>
        <source>Never been easier! A setup time less than 15 minutes is all it takes. It is as simple as pairing the camera presets with the corresponding channels on the microphone. </source>
        <translation>從未如此簡單！不到 15 分鐘即可完成設定，只要將攝影機預設位置與麥克風上對應的頻道配對即可。 </translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
</context>
<context>
    <name>TourDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話框</translation>
    </message>
    <message>
        <source>How to start voice tracking</source>
        <translation>如何開始語音追蹤</translation>
    </message>
    <message>
        <source>Connect cameras and microphones through IP or USB to Camvox.</source>
        <translation>透過 IP 或 USB 將攝影機與麥克風連接至 Camvox。</translation>
    </message>
    <message>
        <source>Pair camera presets with the corresponding channels on the microphone.</source>
        <translation>將攝影機預設位置與麥克風上對應的頻道配對。</translation>
    </message>
    <message>
        <source>Voice tracking setting complete, a specific icon will be shown once the microphone channel is picked up.</source>
        <translation>語音追蹤設定完成後，麥克風頻道收音時會顯示專屬圖示。</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>How to start virtual camera</source>
        <translation>如何開始使用虛擬攝影機</translation>
    </message>
    <message>
        <source>Connect cameras through USB to Camvox.</source>
        <translation>透過 USB 將攝影機連接至 Camvox。</translation>
    </message>
    <message>
        <source>* Still need IP to connect the microphone to Camvox.</source>
        <translation>* 麥克風仍需透過 IP 連接至 Camvox。</translation>
    </message>
    <message>
        <source>Pair camera presets with the corresponding channels on the microphone. Choose Brena Virtual Camera as your video source when starting a video conferencing meeting. </source>
        <translation>將攝影機預設位置與麥克風上對應的頻道配對。開始視訊會議時，請選擇 Brena Virtual Camera 作為視訊來源。 </translation>
    </message>
    <message>
        <source>Multiple cameras from Camvox will be automatically switched on your video conferencing meeting when the corresponding microphone channel is detected.</source>
        <translation>偵測到對應的麥克風頻道時，Camvox 的多台攝影機會在您的視訊會議中自動切換。</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
</TS>
