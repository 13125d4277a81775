#include "platform/LanguageChoice.h"

// A missing value gives English whatever the locale; the locale decides only when a value is
// stored but is not 0, 1 or 2. Text converts too: "2" gives Ukrainian, while 7 or "abc" with
// locale "zh_TW" gives Traditional Chinese.
LanguageChoice::Language LanguageChoice::choose(const QVariant &stored, const QString &localeName)
{
    bool number = false;
    const int index = stored.isValid() ? stored.toInt(&number) : 0;
    if (!stored.isValid() || (number && index == 0))
        return Language::English;
    if (number && index == 1)
        return Language::TraditionalChinese;
    if (number && index == 2)
        return Language::Ukrainian;
    if (localeName.contains(QLatin1String("zh_TW")))
        return Language::TraditionalChinese;
    if (localeName.contains(QLatin1String("uk_UA")))
        return Language::Ukrainian;
    return Language::English;
}

QString LanguageChoice::code(Language language)
{
    switch (language) {
    case Language::TraditionalChinese:
        return QStringLiteral("zh_TW");
    case Language::Ukrainian:
        return QStringLiteral("uk_UA");
    case Language::English:
        break;
    }
    return QStringLiteral("en");
}
