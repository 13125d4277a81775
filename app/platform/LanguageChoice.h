#pragma once

#include <QString>
#include <QVariant>

// Which interface language a start uses: the stored `languageSelected`
// (absent or 0 English, 1 Traditional Chinese, 2 Ukrainian), any other value
// by the system locale's name ("zh_TW" or "uk_UA" in it), else English.
//
// Stateless; any thread.
class LanguageChoice
{
public:
    enum class Language { English = 0, TraditionalChinese = 1, Ukrainian = 2 };

    static Language choose(const QVariant &stored, const QString &localeName);
    // The suffix of the program's translation file: "en", "zh_TW", "uk_UA".
    static QString code(Language language);
};
