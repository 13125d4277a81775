<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA">
<context>
    <name>ComboboxItem</name>
    <message>
        <source>ACC/PW Error</source>
        <translation>Помилка входу</translation>
    </message>
    <message>
        <source>Device is occupied</source>
        <translation>Пристрій зайнятий</translation>
    </message>
    <message>
        <source>Resourse Short</source>
        <translation>Бракує ресурсів</translation>
    </message>
</context>
<context>
    <name>ConnectDeviceWidgetIp</name>
    <message>
        <source>Camera IP</source>
        <translation>IP камери</translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation>Введіть правильну IP-адресу</translation>
    </message>
    <message>
        <source>Camera Account</source>
        <translation>Обліковий запис камери</translation>
    </message>
    <message>
        <source>Please enter the correct account</source>
        <translation>Введіть правильний обліковий запис</translation>
    </message>
    <message>
        <source>Camera Password</source>
        <translation>Пароль камери</translation>
    </message>
    <message>
        <source>Please enter the correct password</source>
        <translation>Введіть правильний пароль</translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation>IP мікрофона</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Назва пристрою</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>З'єднати</translation>
    </message>
    <message>
        <source>No more groups can be added: the largest number of groups is reached.</source>
        <translation>Більше груп додати не можна: досягнуто найбільшої кількості груп.</translation>
    </message>
    <message>
        <source>The group could not be saved. Please try again.</source>
        <translation>Не вдалося зберегти групу. Спробуйте ще раз.</translation>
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
        <translation>Ви увійшли як користувач, і доступні лише деякі функції. Натисніть піктограму та увійдіть як адміністратор, щоб отримати всі права.</translation>
    </message>
</context>
<context>
    <name>SettingDialog</name>
    <message>
        <source>Brena Camvox information</source>
        <translation>Відомості Brena Camvox</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Система</translation>
    </message>
    <message>
        <source>HTTP Request</source>
        <translation>Запити HTTP</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>Довідка</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Політика конфіденційності</translation>
    </message>
    <message>
        <source>Camera Setting</source>
        <translation>Налаштування камери</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версія</translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation>Перевірити оновлення</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Мова</translation>
    </message>
    <message>
        <source>Help us improve our services with usage data</source>
        <translation>Допоможіть покращити наші послуги даними про використання</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Увімкнути</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Вимкнути</translation>
    </message>
    <message>
        <source>Automatically run Camvox on PC startup</source>
        <translation>Запускати Camvox під час старту ПК</translation>
    </message>
    <message>
        <source>Screen widget</source>
        <translation>Віджет на екрані</translation>
    </message>
    <message>
        <source>Put Camvox at a glance on your device desktop</source>
        <translation>Camvox завжди на виду на робочому столі</translation>
    </message>
    <message>
        <source>Pause Tracking</source>
        <translation>Призупинення стеження</translation>
    </message>
    <message>
        <source>Stay put</source>
        <translation>Залишатися на місці</translation>
    </message>
    <message>
        <source>Back to Preset 0</source>
        <translation>Повернутися до пресету 0</translation>
    </message>
    <message>
        <source>Behavior of close button on title bar</source>
        <translation>Дія кнопки закриття в заголовку</translation>
    </message>
    <message>
        <source>Minimize application</source>
        <translation>Згорнути програму</translation>
    </message>
    <message>
        <source>Close application</source>
        <translation>Закрити програму</translation>
    </message>
    <message>
        <source>Setting data</source>
        <translation>Дані налаштувань</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Імпорт</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Експорт</translation>
    </message>
    <message>
        <source>Virtual camera layout</source>
        <translation>Компонування віртуальної камери</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Один кадр</translation>
    </message>
    <message>
        <source>Side-by-side</source>
        <translation>Поруч</translation>
    </message>
    <message>
        <source>Display channel remarks on virtual camera</source>
        <translation>Показувати примітки каналів на віртуальній камері</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Увімк.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Вимк.</translation>
    </message>
    <message>
        <source>Mirror channel remarks</source>
        <translation>Віддзеркалити примітки каналів</translation>
    </message>
    <message>
        <source>Switching camera delay time</source>
        <translation>Затримка перемикання камери</translation>
    </message>
    <message>
        <source>0.5 sec</source>
        <translation>0,5 с</translation>
    </message>
    <message>
        <source>1 sec</source>
        <translation>1 с</translation>
    </message>
    <message>
        <source>2 sec</source>
        <translation>2 с</translation>
    </message>
    <message>
        <source>3 sec</source>
        <translation>3 с</translation>
    </message>
    <message>
        <source>4 sec</source>
        <translation>4 с</translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation>5 с</translation>
    </message>
    <message>
        <source>Auto-center on speaker</source>
        <translation>Автоцентрування на мовці</translation>
    </message>
    <message>
        <source>HTTP default login username</source>
        <translation>Типове ім’я входу HTTP</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Скинути пароль</translation>
    </message>
    <message>
        <source>A password is required for HTTP basic authentication</source>
        <translation>Для базової автентифікації HTTP потрібен пароль</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Скинути</translation>
    </message>
    <message>
        <source>HTTP Port</source>
        <translation>Порт HTTP</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Змінити</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>Посібник користувача</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Читати</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Консоль</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Відкрити</translation>
    </message>
</context>
<context>
    <name>SuccessfullyPairedDialog</name>
    <message>
        <source>Your device has been successfully paired.</source>
        <translation>Ваш пристрій успішно сполучено.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Гаразд</translation>
    </message>
</context>
<context>
    <name>ConnectDeviceWidgetUsb</name>
    <message>
        <source>Select Camera</source>
        <translation>Виберіть камеру</translation>
    </message>
    <message>
        <source>Please select a camera</source>
        <translation>Будь ласка, виберіть камеру</translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation>IP мікрофона</translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation>Введіть правильну IP-адресу</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Назва пристрою</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>З'єднати</translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation> Виберіть канали мікрофона</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>каналів</translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation> (типово)</translation>
    </message>
    <message>
        <source>No more groups can be added: the largest number of groups is reached.</source>
        <translation>Більше груп додати не можна: досягнуто найбільшої кількості груп.</translation>
    </message>
    <message>
        <source>The group could not be saved. Please try again.</source>
        <translation>Не вдалося зберегти групу. Спробуйте ще раз.</translation>
    </message>
</context>
<context>
    <name>DeviceEditDialogIp</name>
    <message>
        <source>Camera IP</source>
        <translation>IP камери</translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation>Введіть правильну IP-адресу</translation>
    </message>
    <message>
        <source>Camera Account</source>
        <translation>Обліковий запис камери</translation>
    </message>
    <message>
        <source>Please enter the correct account</source>
        <translation>Введіть правильний обліковий запис</translation>
    </message>
    <message>
        <source>Camera Password</source>
        <translation>Пароль камери</translation>
    </message>
    <message>
        <source>Please enter the correct password</source>
        <translation>Введіть правильний пароль</translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation>IP мікрофона</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Назва пристрою</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Зберегти</translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation> Виберіть канали мікрофона</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>каналів</translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation> (типово)</translation>
    </message>
</context>
<context>
    <name>DeviceEditDialogUsb</name>
    <message>
        <source>Select Camera</source>
        <translation>Виберіть камеру</translation>
    </message>
    <message>
        <source>Please select a camera</source>
        <translation>Будь ласка, виберіть камеру</translation>
    </message>
    <message>
        <source>MIC IP</source>
        <translation>IP мікрофона</translation>
    </message>
    <message>
        <source>Please enter the correct IP</source>
        <translation>Введіть правильну IP-адресу</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Назва пристрою</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Зберегти</translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation> Виберіть канали мікрофона</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>каналів</translation>
    </message>
    <message>
        <source> (Default)</source>
        <translation> (типово)</translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <source>ACC/PW Error</source>
        <translation>Помилка входу</translation>
    </message>
    <message>
        <source>Select your device</source>
        <translation>Виберіть пристрій</translation>
    </message>
    <message>
        <source>Set Preset</source>
        <translation>Задати позиції</translation>
    </message>
    <message>
        <source>Link more devices  </source>
        <translation>Додати пристрої  </translation>
    </message>
</context>
<context>
    <name>HelpInfoWidget</name>
    <message>
        <source>Device Status</source>
        <translation>Стан пристроїв</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>Пристрій у мережі</translation>
    </message>
    <message>
        <source>Virtualcam is enabled</source>
        <translation>Віртуальну камеру ввімкнено</translation>
    </message>
    <message>
        <source>Virtualcam is sent to third party program</source>
        <translation>Віртуальна камера передається іншій програмі</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>Пристрій не в мережі</translation>
    </message>
    <message>
        <source>Incorrect account or password</source>
        <translation>Неправильний обліковий запис або пароль</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MicAccountDialog</name>
    <message>
        <source>Unable to connect to microphone device, please enter username and password to reconnect.</source>
        <translation>Не вдалося під’єднатися до мікрофонної системи. Введіть ім’я користувача та пароль, щоб під’єднатися знову.</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Ім’я користувача</translation>
    </message>
    <message>
        <source>Please enter the correct username</source>
        <translation>Введіть правильне ім’я користувача</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Please enter the correct password</source>
        <translation>Введіть правильний пароль</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Оновити</translation>
    </message>
    <message>
        <source>Group: </source>
        <translation>Група: </translation>
    </message>
    <message>
        <source>
MIC: </source>
        <translation>
Мікрофон: </translation>
    </message>
</context>
<context>
    <name>PriorityInfoDialog</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;This priority group is used in the following scenarios:&lt;/p&gt;&lt;blockquote&gt;&lt;p&gt;1. For audio signal input.&lt;/p&gt;&lt;p&gt;2. For when no sound detected in a period, will go to Preset 0.&lt;/p&gt;&lt;p&gt;3. For Multiple Speaker Mode.&lt;/p&gt;&lt;/blockquote&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Пріоритетна група діє в таких випадках:&lt;/p&gt;&lt;blockquote&gt;&lt;p&gt;1. Для входу звукового сигналу.&lt;/p&gt;&lt;p&gt;2. Коли якийсь час не чути звуку: перехід до позиції 0.&lt;/p&gt;&lt;p&gt;3. Для режиму кількох доповідачів.&lt;/p&gt;&lt;/blockquote&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Do not show again</source>
        <translation>Більше не показувати</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ScreenWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Resume/Pause</source>
        <translation>Відновити/Призупинити</translation>
    </message>
    <message>
        <source>Open Camvox</source>
        <translation>Відкрити Camvox</translation>
    </message>
    <message>
        <source>Voice tracking is running</source>
        <translation>Голосове відстеження працює</translation>
    </message>
    <message>
        <source>Voice tracking is paused</source>
        <translation>Голосове відстеження призупинено</translation>
    </message>
</context>
<context>
    <name>WarningDialog</name>
    <message>
        <source>The setting process is interrupted due to camera or microphone disconnection. Please check your device status.</source>
        <translation>Процес налаштування перервано через від’єднання камери або мікрофона. Перевірте стан пристроїв.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>NavigationDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Діалог</translation>
    </message>
    <message>
        <source>What is Camvox?</source>
        <translation>Що таке Camvox?</translation>
    </message>
    <message>
        <source>Uniquely simple software for voice tracking with Brena Pro AV cameras.</source>
        <translation>Унікально проста програма для голосового відстеження з камерами Brena Pro AV.</translation>
    </message>
    <message>
        <source>Never been easier! A setup time less than 15 minutes is all it takes. It is as simple as pairing the camera presets with the corresponding channels on the microphone. </source>
        <translation>Ще ніколи не було так просто! Налаштування триває менше 15 хвилин: достатньо поєднати пресети камери з відповідними каналами мікрофона. </translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далі</translation>
    </message>
</context>
<context>
    <name>TourDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Діалог</translation>
    </message>
    <message>
        <source>How to start voice tracking</source>
        <translation>Як почати голосове відстеження</translation>
    </message>
    <message>
        <source>Connect cameras and microphones through IP or USB to Camvox.</source>
        <translation>Підключіть камери та мікрофони до Camvox через IP або USB.</translation>
    </message>
    <message>
        <source>Pair camera presets with the corresponding channels on the microphone.</source>
        <translation>Поєднайте пресети камери з відповідними каналами мікрофона.</translation>
    </message>
    <message>
        <source>Voice tracking setting complete, a specific icon will be shown once the microphone channel is picked up.</source>
        <translation>Після налаштування голосового відстеження, щойно канал мікрофона вловить голос, з’явиться спеціальний значок.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далі</translation>
    </message>
    <message>
        <source>How to start virtual camera</source>
        <translation>Як запустити віртуальну камеру</translation>
    </message>
    <message>
        <source>Connect cameras through USB to Camvox.</source>
        <translation>Підключіть камери до Camvox через USB.</translation>
    </message>
    <message>
        <source>* Still need IP to connect the microphone to Camvox.</source>
        <translation>* Мікрофон однаково підключається до Camvox через IP.</translation>
    </message>
    <message>
        <source>Pair camera presets with the corresponding channels on the microphone. Choose Brena Virtual Camera as your video source when starting a video conferencing meeting. </source>
        <translation>Поєднайте пресети камери з відповідними каналами мікрофона. Розпочинаючи відеоконференцію, виберіть Brena Virtual Camera як джерело відео. </translation>
    </message>
    <message>
        <source>Multiple cameras from Camvox will be automatically switched on your video conferencing meeting when the corresponding microphone channel is detected.</source>
        <translation>Коли виявлено відповідний канал мікрофона, камери Camvox автоматично перемикаються у вашій відеоконференції.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
</TS>
