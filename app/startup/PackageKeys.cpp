/*
 * Answers whether one settings key may enter or leave a settings package, by looking it up in a
 * fixed list of groups and their keys. The list is built at the first question and only read after
 * that. SettingsPackage asks it both when it collects rows for an export and when it takes rows
 * from a package, so a change here alters both directions.
 */
#include "startup/PackageKeys.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

// Keys are listed per group, and a match needs both: appVersion travels under BigData but not at
// top level. The comparison is case-sensitive, so a name must be spelled here exactly as it is in
// the settings file.
QHash<QString, QSet<QString>> buildTable()
{
    const auto set = [](const QStringList &keys) { return QSet<QString>(keys.begin(), keys.end()); };
    QHash<QString, QSet<QString>> table;
    // ImportFileName is not listed, so a package cannot bring its own value for it;
    // prepareImport() writes that key itself.
    table.insert(QStringLiteral("General"),
                 set({QStringLiteral("indexSelected"), QStringLiteral("languageSelected"),
                      QStringLiteral("CloseButtonBehavior"), QStringLiteral("ScreenWidget"),
                      QStringLiteral("PauseTracking"), QStringLiteral("lastLaunchDate"),
                      QStringLiteral("enableCoordinates"), QStringLiteral("MTR"), QStringLiteral("ZR"),
                      QStringLiteral("PC")}));
    table.insert(QStringLiteral("BigData"),
                 set({QStringLiteral("appVersion"), QStringLiteral("UserDataCollectAgree"),
                      QStringLiteral("EverEnableGa"), QStringLiteral("InstallDateTime"), QStringLiteral("TrackingID"),
                      QStringLiteral("GA4DebugMode"), QStringLiteral("MTR"), QStringLiteral("ZR"),
                      QStringLiteral("PC")}));
    // The remote-control password travels as CertificateEx only; the legacy
    // key is read from older packages and stored as CertificateEx.
    table.insert(QStringLiteral("Http"),
                 set({QStringLiteral("port"), QStringLiteral("CertificateEx"), QStringLiteral("certificate")}));
    table.insert(QStringLiteral("Update"),
                 set({QStringLiteral("UpdateNotRemindChecked"), QStringLiteral("UpdateRemindVersion")}));
    table.insert(QStringLiteral("KeepMicCommand"),
                 set({QStringLiteral("Shure"), QStringLiteral("Sennheiser TCCM"), QStringLiteral("Sennheiser"),
                      QStringLiteral("Yamaha"), QStringLiteral("Clearone"), QStringLiteral("Nureva"),
                      QStringLiteral("AudioTechnica"), QStringLiteral("Biamp"), QStringLiteral("Bosch"),
                      QStringLiteral("RetryConnection"), QStringLiteral("AudioLocation"), QStringLiteral("VirtualCam"),
                      QStringLiteral("OnlineDevice"), QStringLiteral("ActivePosition")}));
    table.insert(QStringLiteral("Priority"),
                 set({QStringLiteral("PriorityDeviceId"), QStringLiteral("PriorityDeviceId2"),
                      QStringLiteral("PinDeviceId"), QStringLiteral("InfoChecked")}));
    table.insert(QStringLiteral("Introduction"), set({QStringLiteral("FirstNavigationDone")}));
    table.insert(QStringLiteral("CameraSetting"),
                 set({QStringLiteral("VirtualCamLayout"), QStringLiteral("VirtualCamRemarks"),
                      QStringLiteral("VirtualCamMirror"), QStringLiteral("VirtualCamCenterCharacter"),
                      QStringLiteral("VirtualCamSwitchDelayTime")}));
    table.insert(QStringLiteral("AiSetting"), set({QStringLiteral("AiFrontFace")}));
    return table;
}

} // namespace

bool PackageKeys::travels(const QString &group, const QString &key)
{
    // A local static is initialised once even when several threads ask first at the same time, and
    // later calls only read it.
    static const QHash<QString, QSet<QString>> table = buildTable();
    const QString place = group.isEmpty() ? QStringLiteral("General") : group;
    // constFind() leaves the table unchanged for an unknown group, where operator[] on a non-const
    // table would insert an empty one.
    const auto found = table.constFind(place);
    return found != table.constEnd() && found->contains(key);
}
