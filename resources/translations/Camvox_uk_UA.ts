<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA">
<context>
    <name>ChannelPickupDialog</name>
    <message>
        <source>Microphone Model</source>
        <translation>Модель мікрофона</translation>
    </message>
    <message>
        <source>(None)</source>
        <translation>(немає)</translation>
    </message>
    <message>
        <source>Pickup Mode</source>
        <translation>Режим захоплення</translation>
    </message>
    <message>
        <source>Coverage Map Setting</source>
        <translation>Налаштування карти покриття</translation>
    </message>
    <message>
        <source>Channel Information</source>
        <translation>Інформація каналу</translation>
    </message>
    <message>
        <source>Automixer Gate Out</source>
        <translation>Вихід гейту автомікшера</translation>
    </message>
    <message>
        <source>Talker Position</source>
        <translation>Положення мовця</translation>
    </message>
    <message>
        <source>Intensity Threshold</source>
        <translation>Поріг інтенсивності</translation>
    </message>
    <message>
        <source>Please enter the correct intensity threshold</source>
        <translation>Введіть правильний поріг інтенсивності</translation>
    </message>
    <message>
        <source>Set the intensity threshold for Biamp&apos;s &quot;Parle Azimuth&quot; mode. The setting range is between 0.01 and 1.00, with increments of 0.01 for each step.</source>
        <translation>Установіть поріг інтенсивності для режиму Biamp «Parle Azimuth». Діапазон — від 0.01 до 1.00 з кроком 0.01.</translation>
    </message>
    <message>
        <source>Coverage Map Setting supports adding and setting MIC channel manually.</source>
        <translation>Налаштування карти покриття дозволяє вручну додавати й налаштовувати канали мікрофона.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
        <source>Lobe</source>
        <translation>Пелюстка</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Покриття</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Напрямок</translation>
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
        <translation>Оберіть Lobe: Autocoverage має бути вимкнено</translation>
    </message>
    <message>
        <source>Select Coverage, Autocoverage needs to be turned on</source>
        <translation>Оберіть Coverage: Autocoverage має бути увімкнено</translation>
    </message>
    <message>
        <source>The Instance Tag of the block to be controlled must be:<byte value="xd"/>
Parlé microphone block: BrenaParleMicX (X=1-6).<byte value="xd"/>
Logic Meter Block Parle Processing Block active mic output: BrenaActiveMic.</source>
        <translation>Instance Tag блоку, яким керують, має бути:<byte value="xd"/>
Блок мікрофона Parlé: BrenaParleMicX (X=1-6).<byte value="xd"/>
Logic Meter Block Parle Processing Block active mic output: BrenaActiveMic.</translation>
    </message>
    <message>
        <source>The Instance Tag of the block to be controlled must be:<byte value="xd"/>
Logic Meter block: BrenaMeterX (X=1-4).</source>
        <translation>Instance Tag блоку, яким керують, має бути:<byte value="xd"/>
Блок Logic Meter: BrenaMeterX (X=1-4).</translation>
    </message>
</context>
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
    <name>HttpRequestPasswordDialog</name>
    <message>
        <source>Set HTTP request password</source>
        <translation>Встановіть пароль для HTTP-запитів</translation>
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
        <source>*Only letters (a-z and A-Z), digits (0-9) are allowed.
*Maximum 10 characters long.</source>
        <translation>*Дозволено лише літери (a-z та A-Z) і цифри (0-9).
*Не більше 10 символів.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Зберегти</translation>
    </message>
</context>
<context>
    <name>HttpRequestPortDialog</name>
    <message>
        <source>Set HTTP port</source>
        <translation>Встановіть HTTP-порт</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Please enter the correct port</source>
        <translation>Введіть правильний порт</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Зберегти</translation>
    </message>
</context>
<context>
    <name>SwUpgradeDialog</name>
    <message>
        <source>New software version is available</source>
        <translation>Доступна нова версія програми</translation>
    </message>
    <message>
        <source>Current software version:</source>
        <translation>Поточна версія програми:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Your software is up to date.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Ваша програма оновлена до останньої версії.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Release note&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Примітки до випуску&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Want to update now?</source>
        <translation>Оновити зараз?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Так</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Ні</translation>
    </message>
    <message>
        <source>Do not remind me this version again.</source>
        <translation>Більше не нагадувати про цю версію.</translation>
    </message>
    <message>
        <source>Downloading... please wait</source>
        <translation>Завантаження... зачекайте</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
</context>
<context>
    <name>AnotherLoginDialog</name>
    <message>
        <source>Another user login detected, please click OK to re-login.</source>
        <translation>Виявлено вхід іншого користувача. Натисніть «OK», щоб увійти знову.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>BrenaSplashScreen</name>
    <message>
        <source>Copyright © Brena. All rights reserved.</source>
        <translation>Copyright © Brena. Усі права захищено.</translation>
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
        <translation>Якщо закрити програму, пристрій буде від’єднано. Ви впевнені, що хочете вийти?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>GroupLimitDialog</name>
    <message>
        <source>Only up to 25 groups can be added.</source>
        <translation>Можна додати не більше 25 груп.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>No camera nor microphone paired yet.</source>
        <translation>Ще не спарено жодної камери чи мікрофона.</translation>
    </message>
    <message>
        <source>Voice tracking of all groups are resumed by remote controller</source>
        <translation>Голосове стеження всіх груп відновлено дистанційним керуванням</translation>
    </message>
    <message>
        <source>Add your device</source>
        <translation>Додайте пристрій</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Voice tracking of all groups are paused by remote controller</source>
        <translation>Голосове стеження всіх груп призупинено дистанційним керуванням</translation>
    </message>
    <message>
        <source>Voice tracking of all groups are enabled by remote controller</source>
        <translation>Голосове стеження всіх груп увімкнено дистанційним керуванням</translation>
    </message>
    <message>
        <source>Voice tracking of all groups are disabled by remote controller</source>
        <translation>Голосове стеження всіх груп вимкнено дистанційним керуванням</translation>
    </message>
    <message>
        <source>Voice tracking of a group is enabled by remote controller</source>
        <translation>Голосове стеження групи увімкнено дистанційним керуванням</translation>
    </message>
    <message>
        <source>Voice tracking of a group is disabled by remote controller</source>
        <translation>Голосове стеження групи вимкнено дистанційним керуванням</translation>
    </message>
</context>
<context>
    <name>NotSupportDialog</name>
    <message>
        <source>USB connection is not supported on macOS.</source>
        <translation>USB-з’єднання не підтримується в macOS.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Only up to 25 groups can be added.</source>
        <translation>Можна додати не більше 25 груп.</translation>
    </message>
</context>
<context>
    <name>QMainWindow</name>
    <message>
        <source>Connect Camera via IP</source>
        <translation>Під’єднати камеру через IP</translation>
    </message>
</context>
<context>
    <name>SqlCipherDriver</name>
    <message>
        <source>Error opening database</source>
        <translation>Помилка відкриття бази даних</translation>
    </message>
    <message>
        <source>No passphrase was given for the encrypted database</source>
        <translation>Не задано парольну фразу для зашифрованої бази даних</translation>
    </message>
    <message>
        <source>Unable to encrypt the plain database: %1</source>
        <translation>Не вдалося зашифрувати незашифровану базу даних: %1</translation>
    </message>
    <message>
        <source>Unable to begin transaction</source>
        <translation>Не вдалося почати транзакцію</translation>
    </message>
    <message>
        <source>Unable to commit transaction</source>
        <translation>Не вдалося зафіксувати транзакцію</translation>
    </message>
    <message>
        <source>Unable to rollback transaction</source>
        <translation>Не вдалося відкотити транзакцію</translation>
    </message>
</context>
<context>
    <name>SqlCipherResult</name>
    <message>
        <source>Unable to execute statement</source>
        <translation>Не вдалося виконати інструкцію</translation>
    </message>
    <message>
        <source>The database is not open</source>
        <translation>Базу даних не відкрито</translation>
    </message>
    <message>
        <source>Unable to execute multiple statements at a time</source>
        <translation>Не можна виконати кілька інструкцій одночасно</translation>
    </message>
    <message>
        <source>The statement is empty</source>
        <translation>Інструкція порожня</translation>
    </message>
    <message>
        <source>Parameter count mismatch</source>
        <translation>Кількість параметрів не збігається</translation>
    </message>
    <message>
        <source>Unable to bind parameters</source>
        <translation>Не вдалося прив’язати параметри</translation>
    </message>
    <message>
        <source>No statement is prepared</source>
        <translation>Жодну інструкцію не підготовлено</translation>
    </message>
    <message>
        <source>Unable to fetch row</source>
        <translation>Не вдалося отримати рядок</translation>
    </message>
</context>
<context>
    <name>ActionWidget</name>
    <message>
        <source>Edit</source>
        <translation>Редагувати</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Пріоритет</translation>
    </message>
</context>
<context>
    <name>DeleteConfirmDialog</name>
    <message>
        <source>Are you sure you want to delete this link?</source>
        <translation>Ви впевнені, що хочете видалити це з’єднання?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Видалити</translation>
    </message>
</context>
<context>
    <name>PairPresetWidget</name>
    <message>
        <source>Channel </source>
        <translation>Канал </translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Preset </source>
        <translation>Пресет </translation>
    </message>
    <message>
        <source>Please select camera preset</source>
        <translation>Виберіть пресет камери</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Вимк.</translation>
    </message>
    <message>
        <source>Presenter</source>
        <translation>Доповідач</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Зона</translation>
    </message>
    <message>
        <source>Hybrid</source>
        <translation>Гібрид</translation>
    </message>
    <message>
        <source>Segment</source>
        <translation>Сегмент</translation>
    </message>
    <message>
        <source>Active Position</source>
        <translation>Активна позиція</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Мікрофон</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>Примітки</translation>
    </message>
    <message>
        <source>Channel Configure</source>
        <translation>Налаштування каналів</translation>
    </message>
    <message>
        <source>      Time</source>
        <translation>      Час</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Координати</translation>
    </message>
</context>
</TS>
