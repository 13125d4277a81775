// The settings dialog's language start: what the another-login mode needs of
// it before the dialog itself is built. The language box comes with it.
#include "settings/SettingDialog.h"

#include "platform/LanguageChoice.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

void SettingDialog::initLanguage()
{
    QSettings stored(PlatformPaths::settingsFile(), QSettings::IniFormat);
    const LanguageChoice::Language language =
        LanguageChoice::choose(stored.value(QStringLiteral("languageSelected")), QLocale::system().name());
    currentLanguageIndex = int(language);
    // One translator for the program's life, replaced on each call.
    static QTranslator *translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    if (language == LanguageChoice::Language::English)
        return;
    auto *loaded = new QTranslator();
    if (loaded->load(QStringLiteral("Camvox_") + LanguageChoice::code(language), PlatformPaths::languageFolder())) {
        QCoreApplication::installTranslator(loaded);
        translator = loaded;
    } else {
        delete loaded;
    }
}

QString SettingDialog::getNowLang() const
{
    const auto language = LanguageChoice::Language(currentLanguageIndex);
    if (language == LanguageChoice::Language::English)
        return QStringLiteral("en_US");
    return LanguageChoice::code(language);
}
