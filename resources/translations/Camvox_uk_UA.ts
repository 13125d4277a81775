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
</TS>
