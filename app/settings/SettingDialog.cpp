#include "settings/SettingDialog.h"

#include "platform/PlatformPaths.h"

#include <QSettings>

SettingDialog::SettingDialog(QWidget *parent)
    : QDialog(parent)
{
}

void SettingDialog::initScreenWidget()
{
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    const QString key = QStringLiteral("ScreenWidget");
    if (!settings.contains(key)) {
        settings.setValue(key, QStringLiteral("0"));
        screenWidgetIndex = 0;
        return;
    }
    screenWidgetIndex = settings.value(key).toString() == QLatin1String("1") ? 0 : 1;
}
