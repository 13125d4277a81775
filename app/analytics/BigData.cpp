#include "analytics/BigData.h"

#include "analytics/DeviceInfo.h"
#include "analytics/GoogleAnalytic.h"
#include "analytics/UsageForms.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QUuid>

BigData::BigData(QObject *parent)
    : QObject(parent)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.network.ssl.warning=false"));
    client = new GoogleAnalytic();
    client->setParent(this);
    client->setGoogleAnalytic(getUserID());
    device = new DeviceInfo();
    device->setParent(this);
    const QMetaObject &meta = staticMetaObject;
    pageEnum = meta.enumerator(meta.indexOfEnumerator("PAGE"));
    eventEnum = meta.enumerator(meta.indexOfEnumerator("EVENT"));
    page = 0;
}

BigData::~BigData() = default;

BigData *BigData::RequireBigData()
{
    static BigData *instance = new BigData();
    return instance;
}

void BigData::enableGoogleAnalytic(bool enable)
{
    client->enableGoogleAnalytic(enable);
}

QString BigData::getUserID()
{
    QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("UserInfo"));
    const QString key = QStringLiteral("userID");
    if (QFileInfo::exists(file.fileName()))
        return file.value(key).toString();
    const QString id = QUuid::createUuid().toString();
    file.setValue(key, id);
    file.sync();
    return id;
}

void BigData::receiveCommand(int command, QVariant data1, QVariant data2, QVariant data3, QVariant data4,
                             QVariant data5, QVariant data6)
{
    emit commandReceived(command, data1, data2, data3, data4, data5, data6);
    if (!client->isEnableGA())
        return;
    if (command == Program_Start) {
        sendStartPageView();
        return;
    }
    const char *name = eventEnum.valueToKey(command);
    if (!name)
        return;
    const QByteArray key(name);
    const QString category = QString::fromLatin1(key);
    const QString pageName = page == 0 ? QString() : QString::fromLatin1(pageEnum.valueToKey(page));
    const QString language = device->getLanguage();
    QString action = category;
    QString label;
    switch (UsageForms::formOf(key)) {
    case UsageForms::Form::Plain:
        break;
    case UsageForms::Form::Label:
        if (UsageForms::isAbsent(data1))
            return;
        label = UsageForms::asText(data1);
        break;
    case UsageForms::Form::Switch:
        if (UsageForms::isAbsent(data1))
            return;
        label = UsageForms::switchLabel(key, data1);
        break;
    case UsageForms::Form::LabelAndValue:
        if (UsageForms::isAbsent(data1))
            return;
        action = UsageForms::asText(data2);
        label = UsageForms::asIntegerText(data1);
        break;
    case UsageForms::Form::TrackingMode:
        if (UsageForms::isAbsent(data1))
            return;
        action = UsageForms::trackingModeLabel(data2);
        label = UsageForms::asIntegerText(data1);
        break;
    default:
        return;
    }
    // A value's text may be empty but is never absent: only a plain event
    // has no label.
    if (UsageForms::formOf(key) != UsageForms::Form::Plain && label.isNull())
        label = QStringLiteral("");
    if (action.isNull())
        action = QStringLiteral("");
    client->sendEvent(category, action, label, 0, pageName, language);
}

void BigData::sendStartPageView()
{
    const QString name = QString::fromLatin1(pageEnum.valueToKey(Program_Start));
    const QString path = name + QStringLiteral("?") + QStringLiteral("Country=") + device->getCountry()
                         + QStringLiteral("&Language=") + device->getLanguage() + QStringLiteral("&OS=")
                         + device->getOS() + QStringLiteral("&CPUType=") + device->getCPUType()
                         + QStringLiteral("&Cores=") + device->getCores() + QStringLiteral("&RAM=") + device->getRAM()
                         + QStringLiteral("&ScreenResolution=") + device->getScreenResolution();
    client->sendPageView(path, name, device->getLanguage(), device->getUserAgent());
    page = Program_Start;
}
