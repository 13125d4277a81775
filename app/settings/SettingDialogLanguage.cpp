// The settings dialog's language: the choice at start and the change from
// the language box (translation loaded, installed, texts applied again, the
// window told). The another-login mode uses initLanguage alone.
#include "settings/SettingDialog.h"

#include "foundation/Util.h"
#include "platform/LanguageChoice.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>

namespace {

QString &languageFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

void SettingDialog::setLanguageFolder(const QString &folder)
{
    languageFolderOverride() = folder;
}

QString SettingDialog::languageFolder()
{
    return languageFolderOverride().isEmpty() ? PlatformPaths::languageFolder() : languageFolderOverride();
}

void SettingDialog::initLanguage()
{
    initLanguage(QLocale::system().name());
}

void SettingDialog::initLanguage(const QString &localeName)
{
    const LanguageChoice::Language language =
        LanguageChoice::choose(settings->value(QStringLiteral("languageSelected")), localeName);
    const int index = int(language);
    if (index == 0 && currentLanguage.isEmpty())
        currentLanguage = QStringLiteral("en_US");
    // A different index runs on_comboBox_currentIndexChanged, which loads.
    comboBox->setCurrentIndex(index);
}

void SettingDialog::on_comboBox_currentIndexChanged(int index)
{
    QString file = QStringLiteral("/Camvox.qm");
    QString code = QStringLiteral("en_US");
    if (index == 1) {
        file = QStringLiteral("/Camvox_zh_TW.qm");
        code = QStringLiteral("zh_TW");
    } else if (index == 2) {
        file = QStringLiteral("/Camvox_uk_UA.qm");
        code = QStringLiteral("uk_UA");
    }
    QCoreApplication::removeTranslator(&translator);
    const bool loaded = translator.load(languageFolder() + file);
    currentLanguage = code;
    currentLanguageIndex = index;
    if (loaded) {
        QCoreApplication::installTranslator(&translator);
        updateString();
        emit languageChanged();
        Util::updateString(index);
        Util::writeLog(QStringLiteral("on_comboBox_currentIndexChanged"),
                       QStringLiteral("updateString = %1").arg(index), false, TraceHub::MAJOR_MSG);
    }
    reportUsage("Event_Language", index);
}
