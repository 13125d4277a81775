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
</TS>
