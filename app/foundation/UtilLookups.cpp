// Device-model and microphone-brand lookups of Util: fixed texts only.
#include "foundation/Util.h"

#include <QStringList>

namespace {

// The series lists hold whole model names and are compared in full, ignoring case. Each is built
// on first use and then shared by reference.
const QStringList &gwSeriesModels()
{
    static const QStringList list{QStringLiteral("E561"), QStringLiteral("GW57"),
                                  QStringLiteral("E550"), QStringLiteral("GW37")};
    return list;
}

// Kept apart from the first list, but isGWSeries accepts a name from either.
const QStringList &gwSeriesModels2()
{
    static const QStringList list{QStringLiteral("E950"), QStringLiteral("GW17")};
    return list;
}

const QStringList &yb22xSeriesModels()
{
    static const QStringList list{QStringLiteral("YB220UI")};
    return list;
}

const QStringList &yb43xSeriesModels()
{
    static const QStringList list{QStringLiteral("E381"), QStringLiteral("YB430"),
                                  QStringLiteral("YB430U"), QStringLiteral("YB430UI")};
    return list;
}

const QStringList &jn6xxSeriesModels()
{
    static const QStringList list{QStringLiteral("E983"), QStringLiteral("JN635"), QStringLiteral("JN635N"),
                                  QStringLiteral("JN625"), QStringLiteral("JN625N")};
    return list;
}

const QStringList &jn7xxSeriesModels()
{
    static const QStringList list{QStringLiteral("E985"), QStringLiteral("JN715"), QStringLiteral("JN715N")};
    return list;
}

const QStringList &models21x()
{
    static const QStringList list{QStringLiteral("E964"), QStringLiteral("JN423V2"), QStringLiteral("QV420UV2"),
                                  QStringLiteral("JN423NV2"), QStringLiteral("QV420UNV2")};
    return list;
}

// Includes the five names of jn6xxSeriesModels, so JN635 belongs to both is30XSeries and
// isJN6XXSeries. A caller that branches on the series must mind the order of its tests.
const QStringList &models30x()
{
    static const QStringList list{
        QStringLiteral("E982"),     QStringLiteral("JN433V2"),   QStringLiteral("QV430UV2"),
        QStringLiteral("E984"),     QStringLiteral("JN435"),     QStringLiteral("JN435N"),
        QStringLiteral("E380"),     QStringLiteral("HX430"),     QStringLiteral("HX430N"),
        QStringLiteral("HX430W"),   QStringLiteral("E382"),      QStringLiteral("HX430UV2"),
        QStringLiteral("HX430UNV2"), QStringLiteral("E382"),     QStringLiteral("HX430V2"),
        QStringLiteral("HX331"),    QStringLiteral("HX430NV2"),  QStringLiteral("HX331N"),
        QStringLiteral("E983"),     QStringLiteral("JN635"),     QStringLiteral("JN635N"),
        QStringLiteral("JN625"),    QStringLiteral("JN625N")};
    return list;
}

// Substring test: a needle may stand anywhere in the text. This differs from the series checks,
// where QStringList::contains compares whole entries. An empty list gives false.
bool containsAny(const QString &text, const QStringList &needles, Qt::CaseSensitivity cs)
{
    for (const QString &needle : needles) {
        if (text.contains(needle, cs))
            return true;
    }
    return false;
}

} // namespace

// Returns 0, -1 or 1, with 1 for a name that matches neither list. Matching is by case-sensitive
// substring, so "YB430UI" is rated through "YB430".
int Util::getCameraModelSupportedValue(QString model)
{
    static const QStringList unsupported{QStringLiteral("GW17"), QStringLiteral("FK400"), QStringLiteral("FK200")};
    static const QStringList limited{QStringLiteral("GW17"), QStringLiteral("FK400"), QStringLiteral("YB430"),
                                     QStringLiteral("FK200")};
    // Has to come first: GW17, FK400 and FK200 are in both lists and must end as 0. That leaves
    // YB430 as the one entry that leads to -1.
    if (containsAny(model, unsupported, Qt::CaseSensitive))
        return 0;
    if (containsAny(model, limited, Qt::CaseSensitive))
        return -1;
    return 1;
}

// A substring test, so JN635N counts as well, and so does a longer name that contains the model.
bool Util::isDualLensSeries(const QString &model)
{
    return model.contains(QLatin1String("JN635"), Qt::CaseInsensitive);
}

// Uses the same test as isDualLensSeries, but stands alone; a change to one does not carry over to
// the other.
bool Util::doesSupportSegmentTracking(const QString &model)
{
    return model.contains(QLatin1String("JN635"), Qt::CaseInsensitive);
}

// Depends on the brand alone, wherever it stands in the text and in whatever case.
bool Util::isSupportFarEndSpeakerMicrophone(const QString &mic)
{
    return mic.contains(QLatin1String("Sennheiser"), Qt::CaseInsensitive);
}

// Brand and system must appear together as written here: "Bosch CCS" matches inside a longer text,
// "Bosch" alone does not.
bool Util::isDiscussionSystemMicrophone(const QString &mic)
{
    static const QStringList systems{QStringLiteral("AudioTechnica ATUC"), QStringLiteral("Shure MXCW"),
                                     QStringLiteral("Bosch CCS")};
    return containsAny(mic, systems, Qt::CaseInsensitive);
}

// Maps the brand spelling used as key to the one shown. Just AudioTechnica and Clearone change;
// the others map to themselves. Keys are case-sensitive, and a brand that is not listed gives an
// empty string from value(). Each call builds a new table that the caller may change.
QMap<QString, QString> Util::getMicDisplayNameTable()
{
    QMap<QString, QString> table;
    table.insert(QStringLiteral("AudioTechnica"), QStringLiteral("Audio-Technica"));
    table.insert(QStringLiteral("Biamp"), QStringLiteral("Biamp"));
    table.insert(QStringLiteral("Bosch"), QStringLiteral("Bosch"));
    table.insert(QStringLiteral("Clearone"), QStringLiteral("ClearOne"));
    table.insert(QStringLiteral("Nureva"), QStringLiteral("Nureva"));
    table.insert(QStringLiteral("Sennheiser"), QStringLiteral("Sennheiser"));
    table.insert(QStringLiteral("Shure"), QStringLiteral("Shure"));
    table.insert(QStringLiteral("Yamaha"), QStringLiteral("Yamaha"));
    return table;
}

// Modes 1 to 4 have a name; any other number, including 0 and negatives, reads as "Off". The texts
// are fixed and not translated.
QString Util::getHumanTrackingMode(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("Presenter");
    case 2:
        return QStringLiteral("Zone");
    case 3:
        return QStringLiteral("Hybrid");
    case 4:
        return QStringLiteral("Segment");
    default:
        return QStringLiteral("Off");
    }
}

// The whole name must equal an entry: "gw57" passes, while "GW57" with a suffix does not.
bool Util::isGWSeries(const QString &model)
{
    return gwSeriesModels().contains(model, Qt::CaseInsensitive)
        || gwSeriesModels2().contains(model, Qt::CaseInsensitive);
}

bool Util::isYB22XSeries(const QString &model)
{
    return yb22xSeriesModels().contains(model, Qt::CaseInsensitive);
}

// YB430U and YB430UI need their own entries, because "YB430" does not cover them in a whole-name
// comparison.
bool Util::isYB43XSeries(const QString &model)
{
    return yb43xSeriesModels().contains(model, Qt::CaseInsensitive);
}

bool Util::isJN6XXSeries(const QString &model)
{
    return jn6xxSeriesModels().contains(model, Qt::CaseInsensitive);
}

bool Util::isJN7XXSeries(const QString &model)
{
    return jn7xxSeriesModels().contains(model, Qt::CaseInsensitive);
}

// True for the JN6xx names too, so this does not exclude isJN6XXSeries.
bool Util::is30XSeries(const QString &model)
{
    return models30x().contains(model, Qt::CaseInsensitive);
}

bool Util::is21XSeries(const QString &model)
{
    return models21x().contains(model, Qt::CaseInsensitive);
}
