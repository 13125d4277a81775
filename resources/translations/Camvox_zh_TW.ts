<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ChannelPickupDialog</name>
    <message>
        <source>Microphone Model</source>
        <translation>麥克風型號</translation>
    </message>
    <message>
        <source>(None)</source>
        <translation>(無)</translation>
    </message>
    <message>
        <source>Pickup Mode</source>
        <translation>拾音模式</translation>
    </message>
    <message>
        <source>Coverage Map Setting</source>
        <translation>覆蓋範圍地圖設定</translation>
    </message>
    <message>
        <source>Channel Information</source>
        <translation>頻道資訊</translation>
    </message>
    <message>
        <source>Automixer Gate Out</source>
        <translation>自動混音器閘門輸出</translation>
    </message>
    <message>
        <source>Talker Position</source>
        <translation>發言者位置</translation>
    </message>
    <message>
        <source>Intensity Threshold</source>
        <translation>強度閾值</translation>
    </message>
    <message>
        <source>Please enter the correct intensity threshold</source>
        <translation>請輸入正確的強度閾值</translation>
    </message>
    <message>
        <source>Set the intensity threshold for Biamp&apos;s &quot;Parle Azimuth&quot; mode. The setting range is between 0.01 and 1.00, with increments of 0.01 for each step.</source>
        <translation>設定 Biamp「Parle Azimuth」模式的強度閾值。設定範圍為 0.01 至 1.00，每步增量為 0.01。</translation>
    </message>
    <message>
        <source>Coverage Map Setting supports adding and setting MIC channel manually.</source>
        <translation>覆蓋範圍地圖設定可手動新增與設定麥克風頻道。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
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
        <source>Lobe</source>
        <translation>波瓣</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>覆蓋範圍</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Parle Azimuth</source>
        <translation>Parle Azimuth</translation>
    </message>
    <message>
        <source>Tesira Logic</source>
        <translation>Tesira Logic</translation>
    </message>
    <message>
        <source>Select Lobe, Autocoverage needs to be turned off</source>
        <translation>選擇 Lobe 時，需關閉 Autocoverage</translation>
    </message>
    <message>
        <source>Select Coverage, Autocoverage needs to be turned on</source>
        <translation>選擇 Coverage 時，需開啟 Autocoverage</translation>
    </message>
    <message>
        <source>The Instance Tag of the block to be controlled must be:<byte value="xd"/>
Parlé microphone block: BrenaParleMicX (X=1-6).<byte value="xd"/>
Logic Meter Block Parle Processing Block active mic output: BrenaActiveMic.</source>
        <translation>要控制之區塊的 Instance Tag 必須為：<byte value="xd"/>
Parlé 麥克風區塊：BrenaParleMicX (X=1-6)。<byte value="xd"/>
Logic Meter Block Parle Processing Block active mic output：BrenaActiveMic。</translation>
    </message>
    <message>
        <source>The Instance Tag of the block to be controlled must be:<byte value="xd"/>
Logic Meter block: BrenaMeterX (X=1-4).</source>
        <translation>要控制之區塊的 Instance Tag 必須為：<byte value="xd"/>
Logic Meter 區塊：BrenaMeterX (X=1-4)。</translation>
    </message>
</context>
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
    <message>
        <source>Certificate changed</source>
        <translation>憑證已變更</translation>
    </message>
    <message>
        <source>Incorrect account or password</source>
        <translation>帳號或密碼錯誤</translation>
    </message>
    <message>
        <source>Edit the group to trust the new certificate.</source>
        <translation>編輯群組以信任新的憑證。</translation>
    </message>
    <message>
        <source>Host key changed</source>
        <translation>主機金鑰已變更</translation>
    </message>
    <message>
        <source>Edit the group to trust the new host key.</source>
        <translation>編輯群組以信任新的主機金鑰。</translation>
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
    <message>
        <source>Remote control is not listening: port %1 is in use by another program.</source>
        <translation>遠端控制未在監聽：連接埠 %1 已被其他程式使用。</translation>
    </message>
    <message>
        <source>Remote control is not listening: no permission to use port %1.</source>
        <translation>遠端控制未在監聽：沒有使用連接埠 %1 的權限。</translation>
    </message>
    <message>
        <source>Remote control is not listening: port %1 could not be opened.</source>
        <translation>遠端控制未在監聽：無法開啟連接埠 %1。</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program.</source>
        <translation>連接埠 %1 已被其他程式使用。</translation>
    </message>
    <message>
        <source>No permission to use port %1.</source>
        <translation>沒有使用連接埠 %1 的權限。</translation>
    </message>
    <message>
        <source>Port %1 could not be opened.</source>
        <translation>無法開啟連接埠 %1。</translation>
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
        <source>Channels</source>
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
        <source>Channels</source>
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
        <source>Channels</source>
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
    <name>HttpRequestPasswordDialog</name>
    <message>
        <source>Set HTTP request password</source>
        <translation>設定 HTTP 請求密碼</translation>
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
        <source>*Only letters (a-z and A-Z), digits (0-9) are allowed.
*Maximum 10 characters long.</source>
        <translation>*僅允許使用英文字母（a-z 與 A-Z）及數字（0-9）。
*最多 10 個字元。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
</context>
<context>
    <name>HttpRequestPortDialog</name>
    <message>
        <source>Set HTTP port</source>
        <translation>設定 HTTP 連接埠</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>連接埠</translation>
    </message>
    <message>
        <source>Please enter the correct port</source>
        <translation>請輸入正確的連接埠</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
</context>
<context>
    <name>SwUpgradeDialog</name>
    <message>
        <source>New software version is available</source>
        <translation>有新的軟體版本</translation>
    </message>
    <message>
        <source>Current software version:</source>
        <translation>目前軟體版本：</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Your software is up to date.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;您的軟體已是最新版本。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Release note&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;版本說明&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Want to update now?</source>
        <translation>要立即更新嗎？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Do not remind me this version again.</source>
        <translation>不再提醒此版本。</translation>
    </message>
    <message>
        <source>Downloading... please wait</source>
        <translation>下載中…請稍候</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Could not reach the update server. Please try again later.</source>
        <translation>無法連線到更新伺服器，請稍後再試。</translation>
    </message>
    <message>
        <source>The update could not be downloaded. Please try again later.</source>
        <translation>無法下載更新，請稍後再試。</translation>
    </message>
    <message>
        <source>The downloaded update could not be verified. Nothing was installed.</source>
        <translation>下載的更新未通過驗證，未安裝任何內容。</translation>
    </message>
    <message>
        <source>The download was stopped: the update is larger than %1. Nothing was installed.</source>
        <translation>下載已停止：更新檔大於 %1。未安裝任何內容。</translation>
    </message>
</context>
<context>
    <name>AnotherLoginDialog</name>
    <message>
        <source>Another user login detected, please click OK to re-login.</source>
        <translation>偵測到其他使用者登入，請按「確定」重新登入。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>BrenaSplashScreen</name>
    <message>
        <source>Copyright © Brena. All rights reserved.</source>
        <translation>Copyright © Brena. 保留所有權利。</translation>
    </message>
    <message>
        <source>Brena Camvox</source>
        <translation>Brena Camvox</translation>
    </message>
</context>
<context>
    <name>CloseConfirmDialog</name>
    <message>
        <source>Your device will be disconnected if you close the software. Are you sure you want to exit?</source>
        <translation>關閉軟體將中斷您的裝置連線。確定要結束嗎？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>GroupLimitDialog</name>
    <message>
        <source>Only up to 25 groups can be added.</source>
        <translation>最多只能新增 25 個群組。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>No camera nor microphone paired yet.</source>
        <translation>尚未配對任何攝影機或麥克風。</translation>
    </message>
    <message>
        <source>Voice tracking of all groups are resumed by remote controller</source>
        <translation>所有群組的語音追蹤已由遠端控制恢復</translation>
    </message>
    <message>
        <source>Add your device</source>
        <translation>新增您的裝置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Voice tracking of all groups are paused by remote controller</source>
        <translation>所有群組的語音追蹤已由遠端控制暫停</translation>
    </message>
    <message>
        <source>Voice tracking of all groups are enabled by remote controller</source>
        <translation>所有群組的語音追蹤已由遠端控制啟用</translation>
    </message>
    <message>
        <source>Voice tracking of all groups are disabled by remote controller</source>
        <translation>所有群組的語音追蹤已由遠端控制停用</translation>
    </message>
    <message>
        <source>Voice tracking of a group is enabled by remote controller</source>
        <translation>一個群組的語音追蹤已由遠端控制啟用</translation>
    </message>
    <message>
        <source>Voice tracking of a group is disabled by remote controller</source>
        <translation>一個群組的語音追蹤已由遠端控制停用</translation>
    </message>
    <message>
        <source>You have not paired the camera with microphone.</source>
        <translation>您尚未將攝影機與麥克風配對。</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>管理員</translation>
    </message>
    <message>
        <source>User</source>
        <translation>使用者</translation>
    </message>
    <message>
        <source>Connect Camera via IP</source>
        <translation>透過 IP 連接攝影機</translation>
    </message>
    <message>
        <source>Connect Camera via USB</source>
        <translation>透過 USB 連接攝影機</translation>
    </message>
    <message>
        <source>Open </source>
        <translation>開啟 </translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Enable Screen Widget</source>
        <translation>啟用桌面小工具</translation>
    </message>
    <message>
        <source>Disable Screen Widget</source>
        <translation>停用桌面小工具</translation>
    </message>
</context>
<context>
    <name>NotSupportDialog</name>
    <message>
        <source>USB connection is not supported on macOS.</source>
        <translation>macOS 不支援 USB 連線。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Only up to 25 groups can be added.</source>
        <translation>最多只能新增 25 個群組。</translation>
    </message>
</context>
<context>
    <name>QMainWindow</name>
    <message>
        <source>Connect Camera via IP</source>
        <translation>透過 IP 連接攝影機</translation>
    </message>
    <message>
        <source>Select Camera</source>
        <translation>選擇攝影機</translation>
    </message>
    <message>
        <source>Add your device</source>
        <translation>新增您的裝置</translation>
    </message>
</context>
<context>
    <name>SqlCipherDriver</name>
    <message>
        <source>Error opening database</source>
        <translation>開啟資料庫時發生錯誤</translation>
    </message>
    <message>
        <source>No passphrase was given for the encrypted database</source>
        <translation>未提供加密資料庫的密語</translation>
    </message>
    <message>
        <source>Unable to encrypt the plain database: %1</source>
        <translation>無法加密未加密的資料庫：%1</translation>
    </message>
    <message>
        <source>Unable to begin transaction</source>
        <translation>無法開始交易</translation>
    </message>
    <message>
        <source>Unable to commit transaction</source>
        <translation>無法提交交易</translation>
    </message>
    <message>
        <source>Unable to rollback transaction</source>
        <translation>無法復原交易</translation>
    </message>
</context>
<context>
    <name>SqlCipherResult</name>
    <message>
        <source>Unable to execute statement</source>
        <translation>無法執行陳述式</translation>
    </message>
    <message>
        <source>The database is not open</source>
        <translation>資料庫尚未開啟</translation>
    </message>
    <message>
        <source>Unable to execute multiple statements at a time</source>
        <translation>無法一次執行多個陳述式</translation>
    </message>
    <message>
        <source>The statement is empty</source>
        <translation>陳述式為空</translation>
    </message>
    <message>
        <source>Parameter count mismatch</source>
        <translation>參數數目不符</translation>
    </message>
    <message>
        <source>Unable to bind parameters</source>
        <translation>無法繫結參數</translation>
    </message>
    <message>
        <source>No statement is prepared</source>
        <translation>尚未準備陳述式</translation>
    </message>
    <message>
        <source>Unable to fetch row</source>
        <translation>無法擷取資料列</translation>
    </message>
</context>
<context>
    <name>ActionWidget</name>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>優先</translation>
    </message>
</context>
<context>
    <name>DeleteConfirmDialog</name>
    <message>
        <source>Are you sure you want to delete this link?</source>
        <translation>確定要刪除此連結嗎？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
</context>
<context>
    <name>PairPresetWidget</name>
    <message>
        <source>Channel </source>
        <translation>通道 </translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Preset </source>
        <translation>預設點 </translation>
    </message>
    <message>
        <source>Please select camera preset</source>
        <translation>請選擇攝影機預設點</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Presenter</source>
        <translation>講者</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>區域</translation>
    </message>
    <message>
        <source>Hybrid</source>
        <translation>混合</translation>
    </message>
    <message>
        <source>Segment</source>
        <translation>分段</translation>
    </message>
    <message>
        <source>Active Position</source>
        <translation>主動定位</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>麥克風</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>Channel Configure</source>
        <translation>通道設定</translation>
    </message>
    <message>
        <source>      Time</source>
        <translation>      時間</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>座標</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>裝置名稱</translation>
    </message>
    <message>
        <source>E.g., Preset 1, Channel 2 or Zone</source>
        <translation>例如：預設點 1、通道 2 或區域</translation>
    </message>
    <message>
        <source>Human tracking</source>
        <translation>人物追蹤</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>通道 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>通道 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>通道 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>通道 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>通道 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>通道 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>通道 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>通道 8</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>前往</translation>
    </message>
    <message>
        <source>Suggestions:
*Make sure that all words are spelled correctly.
*Try different words. E.g. Preset 1, Channel 2, Presenter, Zone.
</source>
        <translation>建議：
*請確認所有字詞的拼寫正確。
*請嘗試其他字詞，例如：預設點 1、通道 2、講者、區域。
</translation>
    </message>
    <message>
        <source>Position view</source>
        <translation>位置檢視</translation>
    </message>
    <message>
        <source>Re-configure</source>
        <translation>重新設定</translation>
    </message>
    <message>
        <source>To trigger the human tracking after camera presets are called when the microphone channel is picked up. You may choose the specific tracking mode that includes Presenter, Zone, or Hybrid tracking. 

A possible use case might be:
Set the presenter area of the training room as MIC Channel 1, pair up with camera Preset 1, then choose Presenter mode for Human Tracking. 

With this setup, the camera first goes to Preset 1 after a speaker starts talking in the presenter area(MIC Channel 1), then the camera tracking(Presenter Mode) will be automatically turned on. 

*Please note the default of the Human Tracking option is Off.</source>
        <translation>當麥克風通道拾音並呼叫攝影機預設點之後，觸發人物追蹤。您可以選擇特定的追蹤模式，包括講者、區域或混合追蹤。

可能的使用情境如下：
將訓練教室的講者區域設為麥克風通道 1，與攝影機預設點 1 配對，再將人物追蹤設為講者模式。

如此設定後，當發言者在講者區域（麥克風通道 1）開始說話時，攝影機會先移至預設點 1，接著自動開啟攝影機追蹤（講者模式）。

*請注意，人物追蹤選項的預設值為關閉。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Coverage not assigned</source>
        <translation>未指派覆蓋範圍</translation>
    </message>
    <message>
        <source>Coverage </source>
        <translation>覆蓋範圍 </translation>
    </message>
    <message>
        <source>No results found for </source>
        <translation>找不到符合的結果：</translation>
    </message>
</context>
<context>
    <name>ChannelMapDialog</name>
    <message>
        <source>Channel Map</source>
        <translation>頻道地圖</translation>
    </message>
    <message>
        <source>Add Coverage</source>
        <translation>新增覆蓋範圍</translation>
    </message>
    <message>
        <source>Remove Coverage</source>
        <translation>移除覆蓋範圍</translation>
    </message>
    <message>
        <source>Space area: 16.8 x 16.8 m</source>
        <translation>空間範圍：16.8 x 16.8 公尺</translation>
    </message>
    <message>
        <source>(None)</source>
        <translation>(無)</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>座標</translation>
    </message>
</context>
<context>
    <name>SettingTriggerTimeWidget</name>
    <message>
        <source>Time to trigger Preset</source>
        <translation>觸發預置點的時間</translation>
    </message>
    <message>
        <source>Multiple Speakers Mode behavior</source>
        <translation>多人發言模式行為</translation>
    </message>
    <message>
        <source>Count speaker by audio signal</source>
        <translation>依音訊訊號計算發言者</translation>
    </message>
    <message>
        <source>Only count the channel with preset position</source>
        <translation>僅計算已設定預置點的通道</translation>
    </message>
    <message>
        <source>Time to trigger</source>
        <translation>觸發時間</translation>
    </message>
    <message>
        <source>Time to quit</source>
        <translation>退出時間</translation>
    </message>
    <message>
        <source>&quot;Time to trigger&quot; and &quot;Time to quit&quot; must be three times larger than &quot;Time to trigger Preset&quot;, 
or this function can not work.</source>
        <translation>「觸發時間」與「退出時間」必須是「觸發預置點的時間」的三倍以上，
否則此功能無法運作。</translation>
    </message>
    <message>
        <source>Time to go to Preset 0</source>
        <translation>回到預置點 0 的時間</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>秒數</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Please enter the correct minutes</source>
        <translation>請輸入正確的分鐘數</translation>
    </message>
    <message>
        <source>Please enter the correct seconds</source>
        <translation>請輸入正確的秒數</translation>
    </message>
    <message>
        <source>The number in seconds needs bigger than &quot;Time to trigger preset&quot;</source>
        <translation>秒數必須大於「觸發預置點的時間」</translation>
    </message>
    <message>
        <source>Far end speakers trigger Preset 0</source>
        <translation>遠端發言者觸發預置點 0</translation>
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
        <source>In Multiple Speaker Mode, when select &quot;Back to Preset 0&quot;, camera will  be triggered by 3 times of different voice sources  then enter &quot;Multiple Speaker Mode&quot; and change camera position to Preset 0.

&quot;Time to trigger&quot;  is to set trigger time for &quot;Multiple Speaker Mode&quot; by 3 times of different voice sources and &quot;Time to quit&quot; is to quit &quot;Multiple Speaker Mode&quot; without 3 times of different voice sources.</source>
        <translation>在多人發言模式中選擇「回到預置點 0」時，攝影機偵測到 3 次不同的聲音來源後，會進入「多人發言模式」並將攝影機位置切換至預置點 0。

「觸發時間」用於設定 3 次不同聲音來源觸發「多人發言模式」的時間；「退出時間」則是未再出現 3 次不同聲音來源時，退出「多人發言模式」的時間。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation>5 秒</translation>
    </message>
    <message>
        <source>10 sec</source>
        <translation>10 秒</translation>
    </message>
    <message>
        <source>15 sec</source>
        <translation>15 秒</translation>
    </message>
    <message>
        <source>20 sec</source>
        <translation>20 秒</translation>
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
        <source>Disable</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>Enable after below time interval</source>
        <translation>於下方時間間隔後啟用</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Back to Preset 0</source>
        <translation>回到預置點 0</translation>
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
    <name>ScreenWidget</name>
    <message>
        <source>Form</source>
        <translation>表單</translation>
    </message>
    <message>
        <source>Voice tracking is running</source>
        <translation>語音追蹤執行中</translation>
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
        <source>Voice tracking is paused</source>
        <translation>語音追蹤已暫停</translation>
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
    <name>ConsoleDialog</name>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>主控台</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>搜尋...</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
</context>
<context>
    <name>ImportConfirmDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話框</translation>
    </message>
    <message>
        <source>Importing the setting data with this procedure will overwrite all current data include pair up setting between camera preset and microphone channels.

Camvox will restart once the setting data is complete.

Are you sure you want to continue?</source>
        <translation>以此程序匯入設定資料將覆寫目前所有資料，包括攝影機預設位置與麥克風頻道之間的配對設定。

設定資料匯入完成後，Camvox 將重新啟動。

確定要繼續嗎？</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Camvox files(*.cmvx)</source>
        <translation>Camvox 檔案(*.cmvx)</translation>
    </message>
</context>
<context>
    <name>TransferDataDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話框</translation>
    </message>
    <message>
        <source>Incorrect import format, please try again.</source>
        <translation>匯入格式不正確，請再試一次。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>The data you are trying to import is from a later 
version of Camvox. You need to upgrade the application 
first and try again.</source>
        <translation>您要匯入的資料來自較新版本的 Camvox。
請先升級應用程式，
然後再試一次。</translation>
    </message>
    <message>
        <source>Setting data has been successfully imported.</source>
        <translation>設定資料已成功匯入。</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新啟動</translation>
    </message>
    <message>
        <source>Failed to export data, please try again.</source>
        <translation>資料匯出失敗，請再試一次。</translation>
    </message>
    <message>
        <source>Setting data has been successfully exported.</source>
        <translation>設定資料已成功匯出。</translation>
    </message>
</context>
<context>
    <name>DatabaseNoticeDialog</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>The device database is damaged.</source>
        <translation>裝置資料庫已損壞。</translation>
    </message>
    <message>
        <source>The device database could not be created.</source>
        <translation>無法建立裝置資料庫。</translation>
    </message>
    <message>
        <source>The device database could not be opened.</source>
        <translation>無法開啟裝置資料庫。</translation>
    </message>
    <message>
        <source>No group can be saved. Check that its folder can be written to, then start Camvox again.</source>
        <translation>無法儲存任何群組。請確認其所在資料夾可以寫入，然後重新啟動 Camvox。</translation>
    </message>
    <message>
        <source>The file was kept and not replaced, and no group is shown. Put back a saved copy of the file or import a settings package, then start Camvox again.</source>
        <translation>檔案已保留且未被取代，因此不會顯示任何群組。請放回此檔案的備份或匯入設定資料，然後重新啟動 Camvox。</translation>
    </message>
</context>
</TS>
