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
    <message>
        <source>Certificate changed</source>
        <translation>Сертифікат змінено</translation>
    </message>
    <message>
        <source>Incorrect account or password</source>
        <translation>Неправильний обліковий запис або пароль</translation>
    </message>
    <message>
        <source>Edit the group to trust the new certificate.</source>
        <translation>Відредагуйте групу, щоб довіряти новому сертифікату.</translation>
    </message>
    <message>
        <source>Host key changed</source>
        <translation>Ключ хоста змінено</translation>
    </message>
    <message>
        <source>Edit the group to trust the new host key.</source>
        <translation>Відредагуйте групу, щоб довіряти новому ключу хоста.</translation>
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
        <translation>З&apos;єднати</translation>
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
    <message>
        <source>Remote control is not listening: port %1 is in use by another program.</source>
        <translation>Дистанційне керування не працює: порт %1 зайнятий іншою програмою.</translation>
    </message>
    <message>
        <source>Remote control is not listening: no permission to use port %1.</source>
        <translation>Дистанційне керування не працює: немає дозволу на використання порту %1.</translation>
    </message>
    <message>
        <source>Remote control is not listening: port %1 could not be opened.</source>
        <translation>Дистанційне керування не працює: не вдалося відкрити порт %1.</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program.</source>
        <translation>Порт %1 зайнятий іншою програмою.</translation>
    </message>
    <message>
        <source>No permission to use port %1.</source>
        <translation>Немає дозволу на використання порту %1.</translation>
    </message>
    <message>
        <source>Port %1 could not be opened.</source>
        <translation>Не вдалося відкрити порт %1.</translation>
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
        <translation>З&apos;єднати</translation>
    </message>
    <message>
        <source> Select your MIC channels</source>
        <translation> Виберіть канали мікрофона</translation>
    </message>
    <message>
        <source>Channels</source>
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
        <source>Channels</source>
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
        <source>Channels</source>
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
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Could not reach the update server. Please try again later.</source>
        <translation>Не вдалося з&apos;єднатися з сервером оновлень. Спробуйте пізніше.</translation>
    </message>
    <message>
        <source>The update could not be downloaded. Please try again later.</source>
        <translation>Не вдалося завантажити оновлення. Спробуйте пізніше.</translation>
    </message>
    <message>
        <source>The downloaded update could not be verified. Nothing was installed.</source>
        <translation>Завантажене оновлення не пройшло перевірку. Нічого не встановлено.</translation>
    </message>
    <message>
        <source>The download was stopped: the update is larger than %1. Nothing was installed.</source>
        <translation>Завантаження зупинено: оновлення більше за %1. Нічого не встановлено.</translation>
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
    <message>
        <source>You have not paired the camera with microphone.</source>
        <translation>Ви ще не спарували камеру з мікрофоном.</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Адміністратор</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Користувач</translation>
    </message>
    <message>
        <source>Connect Camera via IP</source>
        <translation>Під’єднати камеру через IP</translation>
    </message>
    <message>
        <source>Connect Camera via USB</source>
        <translation>Під’єднати камеру через USB</translation>
    </message>
    <message>
        <source>Open </source>
        <translation>Відкрити </translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Вийти</translation>
    </message>
    <message>
        <source>Enable Screen Widget</source>
        <translation>Увімкнути віджет на екрані</translation>
    </message>
    <message>
        <source>Disable Screen Widget</source>
        <translation>Вимкнути віджет на екрані</translation>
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
    <message>
        <source>Select Camera</source>
        <translation>Виберіть камеру</translation>
    </message>
    <message>
        <source>Add your device</source>
        <translation>Додайте пристрій</translation>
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
    <message>
        <source>Device Name</source>
        <translation>Назва пристрою</translation>
    </message>
    <message>
        <source>E.g., Preset 1, Channel 2 or Zone</source>
        <translation>Напр.: Пресет 1, Канал 2 або Зона</translation>
    </message>
    <message>
        <source>Human tracking</source>
        <translation>Стеження за людиною</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Канал 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Канал 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Канал 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Канал 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Канал 5</translation>
    </message>
    <message>
        <source>Channel 6</source>
        <translation>Канал 6</translation>
    </message>
    <message>
        <source>Channel 7</source>
        <translation>Канал 7</translation>
    </message>
    <message>
        <source>Channel 8</source>
        <translation>Канал 8</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>Перейти до</translation>
    </message>
    <message>
        <source>Suggestions:
*Make sure that all words are spelled correctly.
*Try different words. E.g. Preset 1, Channel 2, Presenter, Zone.
</source>
        <translation>Поради:
*Переконайтеся, що всі слова написано правильно.
*Спробуйте інші слова. Напр.: Пресет 1, Канал 2, Доповідач, Зона.
</translation>
    </message>
    <message>
        <source>Position view</source>
        <translation>Перегляд позиції</translation>
    </message>
    <message>
        <source>Re-configure</source>
        <translation>Переналаштувати</translation>
    </message>
    <message>
        <source>To trigger the human tracking after camera presets are called when the microphone channel is picked up. You may choose the specific tracking mode that includes Presenter, Zone, or Hybrid tracking. 

A possible use case might be:
Set the presenter area of the training room as MIC Channel 1, pair up with camera Preset 1, then choose Presenter mode for Human Tracking. 

With this setup, the camera first goes to Preset 1 after a speaker starts talking in the presenter area(MIC Channel 1), then the camera tracking(Presenter Mode) will be automatically turned on. 

*Please note the default of the Human Tracking option is Off.</source>
        <translation>Стеження за людиною вмикається після виклику пресетів камери, коли спрацьовує канал мікрофона. Можна вибрати режим стеження: Доповідач, Зона або Гібрид. 

Можливий сценарій використання:
Призначте зону доповідача в навчальній аудиторії каналом мікрофона 1, спаруйте його з пресетом камери 1 і виберіть для стеження за людиною режим «Доповідач». 

За такого налаштування, коли мовець починає говорити в зоні доповідача (канал мікрофона 1), камера спершу переходить до пресету 1, а потім автоматично вмикається стеження камери (режим «Доповідач»). 

*Зверніть увагу: за замовчуванням стеження за людиною вимкнено.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Coverage not assigned</source>
        <translation>Покриття не призначено</translation>
    </message>
    <message>
        <source>Coverage </source>
        <translation>Покриття </translation>
    </message>
    <message>
        <source>No results found for </source>
        <translation>Нічого не знайдено за запитом </translation>
    </message>
</context>
<context>
    <name>ChannelMapDialog</name>
    <message>
        <source>Channel Map</source>
        <translation>Карта каналів</translation>
    </message>
    <message>
        <source>Add Coverage</source>
        <translation>Додати покриття</translation>
    </message>
    <message>
        <source>Remove Coverage</source>
        <translation>Видалити покриття</translation>
    </message>
    <message>
        <source>Space area: 16.8 x 16.8 m</source>
        <translation>Площа простору: 16,8 x 16,8 м</translation>
    </message>
    <message>
        <source>(None)</source>
        <translation>(немає)</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Координати</translation>
    </message>
</context>
<context>
    <name>SettingTriggerTimeWidget</name>
    <message>
        <source>Time to trigger Preset</source>
        <translation>Час до виклику пресету</translation>
    </message>
    <message>
        <source>Multiple Speakers Mode behavior</source>
        <translation>Поведінка режиму кількох мовців</translation>
    </message>
    <message>
        <source>Count speaker by audio signal</source>
        <translation>Рахувати мовців за аудіосигналом</translation>
    </message>
    <message>
        <source>Only count the channel with preset position</source>
        <translation>Рахувати лише канали з позицією пресету</translation>
    </message>
    <message>
        <source>Time to trigger</source>
        <translation>Час спрацювання</translation>
    </message>
    <message>
        <source>Time to quit</source>
        <translation>Час виходу</translation>
    </message>
    <message>
        <source>&quot;Time to trigger&quot; and &quot;Time to quit&quot; must be three times larger than &quot;Time to trigger Preset&quot;, 
or this function can not work.</source>
        <translation>«Час спрацювання» і «Час виходу» мають бути щонайменше втричі більшими за «Час до виклику пресету», 
інакше ця функція не працюватиме.</translation>
    </message>
    <message>
        <source>Time to go to Preset 0</source>
        <translation>Час до переходу на пресет 0</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Хвилини</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>хв</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Секунди</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>с</translation>
    </message>
    <message>
        <source>Please enter the correct minutes</source>
        <translation>Введіть правильну кількість хвилин</translation>
    </message>
    <message>
        <source>Please enter the correct seconds</source>
        <translation>Введіть правильну кількість секунд</translation>
    </message>
    <message>
        <source>The number in seconds needs bigger than &quot;Time to trigger preset&quot;</source>
        <translation>Кількість секунд має бути більшою за «Час до виклику пресету»</translation>
    </message>
    <message>
        <source>Far end speakers trigger Preset 0</source>
        <translation>Мовці на віддаленій стороні викликають пресет 0</translation>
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
        <source>In Multiple Speaker Mode, when select &quot;Back to Preset 0&quot;, camera will  be triggered by 3 times of different voice sources  then enter &quot;Multiple Speaker Mode&quot; and change camera position to Preset 0.

&quot;Time to trigger&quot;  is to set trigger time for &quot;Multiple Speaker Mode&quot; by 3 times of different voice sources and &quot;Time to quit&quot; is to quit &quot;Multiple Speaker Mode&quot; without 3 times of different voice sources.</source>
        <translation>Якщо для режиму кількох мовців вибрано «Повернутися до пресету 0», камера після 3 спрацювань від різних джерел голосу переходить у «Режим кількох мовців» і змінює позицію на пресет 0.

«Час спрацювання» задає проміжок, за який 3 спрацювання від різних джерел голосу вмикають «Режим кількох мовців», а «Час виходу» — проміжок без 3 різних джерел голосу, після якого «Режим кількох мовців» завершується.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>5 sec</source>
        <translation>5 с</translation>
    </message>
    <message>
        <source>10 sec</source>
        <translation>10 с</translation>
    </message>
    <message>
        <source>15 sec</source>
        <translation>15 с</translation>
    </message>
    <message>
        <source>20 sec</source>
        <translation>20 с</translation>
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
        <source>Disable</source>
        <translation>Вимкнути</translation>
    </message>
    <message>
        <source>Enable after below time interval</source>
        <translation>Увімкнути через вказаний нижче інтервал</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Вимк.</translation>
    </message>
    <message>
        <source>Back to Preset 0</source>
        <translation>Повернутися до пресету 0</translation>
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
    <name>ScreenWidget</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Voice tracking is running</source>
        <translation>Голосове відстеження працює</translation>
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
        <source>Voice tracking is paused</source>
        <translation>Голосове відстеження призупинено</translation>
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
    <name>ConsoleDialog</name>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продовжити</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Консоль</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Пошук...</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистити</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Зберегти</translation>
    </message>
</context>
<context>
    <name>ImportConfirmDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Діалог</translation>
    </message>
    <message>
        <source>Importing the setting data with this procedure will overwrite all current data include pair up setting between camera preset and microphone channels.

Camvox will restart once the setting data is complete.

Are you sure you want to continue?</source>
        <translation>Імпорт налаштувань цим способом замінить усі поточні дані, зокрема прив’язку передустановок камер до каналів мікрофонів.

Після завершення імпорту Camvox перезапуститься.

Продовжити?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продовжити</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Camvox files(*.cmvx)</source>
        <translation>Файли Camvox(*.cmvx)</translation>
    </message>
</context>
<context>
    <name>TransferDataDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Діалог</translation>
    </message>
    <message>
        <source>Incorrect import format, please try again.</source>
        <translation>Неправильний формат імпорту, спробуйте ще раз.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The data you are trying to import is from a later 
version of Camvox. You need to upgrade the application 
first and try again.</source>
        <translation>Дані, які ви імпортуєте, створено новішою 
версією Camvox. Спершу оновіть програму 
і спробуйте ще раз.</translation>
    </message>
    <message>
        <source>Setting data has been successfully imported.</source>
        <translation>Налаштування успішно імпортовано.</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Перезапустити</translation>
    </message>
    <message>
        <source>Failed to export data, please try again.</source>
        <translation>Не вдалося експортувати дані, спробуйте ще раз.</translation>
    </message>
    <message>
        <source>Setting data has been successfully exported.</source>
        <translation>Налаштування успішно експортовано.</translation>
    </message>
</context>
<context>
    <name>DatabaseNoticeDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The device database is damaged.</source>
        <translation>Базу даних пристроїв пошкоджено.</translation>
    </message>
    <message>
        <source>The device database could not be created.</source>
        <translation>Не вдалося створити базу даних пристроїв.</translation>
    </message>
    <message>
        <source>The device database could not be opened.</source>
        <translation>Не вдалося відкрити базу даних пристроїв.</translation>
    </message>
    <message>
        <source>No group can be saved. Check that its folder can be written to, then start Camvox again.</source>
        <translation>Жодну групу не можна зберегти. Перевірте, чи можна записувати в його папку, і запустіть Camvox знову.</translation>
    </message>
    <message>
        <source>The file was kept and not replaced, and no group is shown. Put back a saved copy of the file or import a settings package, then start Camvox again.</source>
        <translation>Файл збережено без змін і не замінено, тому групи не показано. Поверніть збережену копію файлу або імпортуйте налаштування, потім запустіть Camvox знову.</translation>
    </message>
</context>
</TS>
