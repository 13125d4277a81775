/*
 * Builds one fixed-width list row from labels and turns numeric camera and microphone states into
 * icons, texts and tool tips. The status icons hold the states themselves, in a dynamic property,
 * and the getters read them back from there. A camera state picks a pixmap or the animation and
 * then either restores the stored camera name or shows a status text over it. Each icon's resource
 * name is kept beside it, which lets updateString tell what is really on display after a language
 * change. Clicks on the switch and the action button leave as signals that carry the row.
 */
#include "devicelist/ComboboxItem.h"

#include "foundation/Util.h"
#include "widgets/ClickableLabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QVariant>

const QString ComboboxItem::ONLINE_RESOURCE = QStringLiteral(":/resource/online.png");
const QString ComboboxItem::OFFLINE_RESOURCE = QStringLiteral(":/resource/offline.png");
const QString ComboboxItem::NG_RESOURCE = QStringLiteral(":/resource/ng.png");
const QString ComboboxItem::IP_ONLINE_RESOURCE = QStringLiteral(":/resource/cam_ip_green.png");
const QString ComboboxItem::IP_OFFLINE_RESOURCE = QStringLiteral(":/resource/cam_ip_gray.png");
const QString ComboboxItem::IP_FAILEDLOGIN_RESOURCE = QStringLiteral(":/resource/cam_ip_red.png");
const QString ComboboxItem::USB_ONLINE_RESOURCE = QStringLiteral(":/resource/cam_usb_blue.png");
const QString ComboboxItem::USB_OFFLINE_RESOURCE = QStringLiteral(":/resource/cam_usb_gray.png");
const QString ComboboxItem::USB_FAILEDLOGIN_RESOURCE = QStringLiteral(":/resource/cam_usb_red.png");
const QString ComboboxItem::USB_VIRTUAL_RESOURCE = QStringLiteral(":/resource/virtual_gray.gif");
const QString ComboboxItem::SWITCH_ON_RESOURCE = QStringLiteral(":/resource/on.png");
const QString ComboboxItem::SWITCH_OFF_RESOURCE = QStringLiteral(":/resource/off.png");

namespace {

// Both status icons use this property name, each for its own state, so setters and getters must go
// through the same constant.
const char kStateProperty[] = "ONLINE";

// A label whose font is `pixels` high (0: the label's own font) and whose
// height is that font's line height plus 2.
void fitHeight(QLabel *label, int pixels)
{
    if (pixels > 0) {
        QFont font = label->font();
        font.setPixelSize(pixels);
        label->setFont(font);
    }
    // The fixed height takes effect at once, so the line heights can be summed before the row is
    // ever shown. A later font change does not adjust it.
    label->setFixedHeight(label->fontMetrics().height() + 2);
}

// Overlays belong to no layout: they sit at the row's corner and take their size from the style
// sheet. Mouse events pass through them, otherwise they would block the switch and action button
// below.
QLabel *overlayLabel(QWidget *parent, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    label->move(0, 0);
    return label;
}

} // namespace

ComboboxItem::ComboboxItem(QWidget *parent)
    : QWidget(parent)
{
    // The children must exist before they are connected, and must have their fixed heights before
    // buildLayout places the second divider.
    buildChildren();
    // The cast selects the slot without arguments, because the signal that takes a ComboboxItem
    // has the same name.
    connect(switchButton, &ClickableLabel::clicked, this,
            static_cast<void (ComboboxItem::*)()>(&ComboboxItem::toggleRecordClicked));
    connect(actionButton, &ClickableLabel::clicked, this, &ComboboxItem::actionButtonClicked);
    buildLayout();
}

ComboboxItem::~ComboboxItem() = default;

void ComboboxItem::buildChildren()
{
    linkNameLabel = new QLabel(this);
    linkNameLabel->setTextFormat(Qt::PlainText);
    linkNameLabel->setFixedWidth(kLinkNameWidth);
    fitHeight(linkNameLabel, 15);

    switchButton = new ClickableLabel(this);
    switchButton->setFixedSize(28, 20);
    switchButton->setStyleSheet(QStringLiteral("background-color:transparent;"));
    switchButton->setPixmap(QPixmap(SWITCH_ON_RESOURCE));

    actionButton = new ClickableLabel(this);
    actionButton->setFixedSize(20, 20);
    actionButton->setStyleSheet(
        QStringLiteral("QLabel {border-image: url(:/resource/setting_menu_normal.png);}"
                       "QLabel:hover {border-image: url(:/resource/setting_menu_hover.png);}"
                       "QLabel:pressed {border-image: url(:/resource/setting_menu_pressed.png);}"
                       "QLabel:disabled {border-image: url(:/resource/setting_menu_disabled.png);}"));
    // Hidden until setActionButtonVisibility(true) is called for this row.
    actionButton->hide();

    camStatusIcon = new QLabel(this);
    camStatusIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Zero is CAMERA_OFFLINE, so getCamStatus has a valid answer before the first setCamStatus,
    // although no icon is shown and camIconResource is still empty.
    camStatusIcon->setProperty(kStateProperty, 0);
    fitHeight(camStatusIcon, 0);

    camNameLabel = new QLabel(this);
    camNameLabel->setTextFormat(Qt::PlainText);
    camNameLabel->setFixedWidth(kCameraNameWidth);
    camNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitHeight(camNameLabel, 13);

    micStatusIcon = new QLabel(this);
    micStatusIcon->setAlignment(Qt::AlignVCenter);
    // Read back with toInt, false gives 0, which is MIC_OFFLINE.
    micStatusIcon->setProperty(kStateProperty, false);
    fitHeight(micStatusIcon, 15);

    micLabel = new QLabel(this);
    micLabel->setTextFormat(Qt::PlainText);
    micLabel->setFixedWidth(30);
    micLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitHeight(micLabel, 15);

    micAddress = new QLabel(this);
    micAddress->setTextFormat(Qt::PlainText);
    // This label serves as storage for the address: getMicIP reads the text back, but nobody sees
    // it. Its own sheet outranks the row's, so the text stays transparent when setTextColor turns
    // the labels white.
    micAddress->setStyleSheet(QStringLiteral("QLabel {color : transparent;background-color:transparent;}"));
    micAddress->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    // The style sheet size excludes the border: 282 plus 3 on both sides makes 288 wide, which
    // fits the row width of 290, and 57 becomes 63 high.
    selectFrame = overlayLabel(this, QStringLiteral(
        "QLabel {min-width:282px; min-height:57px; max-width:282px; max-height:57px; border: 3px solid #004b7d; "
        "border-radius:3px; background-color:transparent;}"));
    selectFrame->hide();
    const QString divider = QStringLiteral("QLabel {min-width:294px; min-height:1px; max-width:294px; "
                                           "max-height:1px; background-color: rgb(26, 26, 26);}");
    divider1 = overlayLabel(this, divider);
    divider2 = overlayLabel(this, divider);
    divider2->hide();

    priorityIndicator = new QLabel(this);
    priorityIndicator->setFixedSize(17, 17);
    priorityIndicator->setStyleSheet(
        QStringLiteral("QLabel {border-image: url(:/resource/priority.png);border:0px;background-color:transparent;}"));
    // Without this the left column would lose the mark's 17 pixels whenever it is hidden, and both
    // text lines would shift sideways.
    QSizePolicy keepPlace = priorityIndicator->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    priorityIndicator->setSizePolicy(keepPlace);
    priorityIndicator->hide();

    // One movie serves the row for its whole life; showCameraAnimation attaches it to the icon and
    // showCameraPixmap detaches it.
    movie = new QMovie(USB_VIRTUAL_RESOURCE, QByteArray(), this);

    // Names by which tests and tools find what a person sees in the row.
    const struct {
        QWidget *widget;
        const char *name;
    } named[] = {{linkNameLabel, "linkNameLabel"}, {switchButton, "switchButton"},
                 {actionButton, "actionButton"},   {camStatusIcon, "camStatusIcon"},
                 {camNameLabel, "camNameLabel"},   {micStatusIcon, "micStatusIcon"},
                 {micLabel, "micLabel"},           {micAddress, "micAddress"}};
    for (const auto &n : named)
        n.widget->setObjectName(QString::fromLatin1(n.name));
}

void ComboboxItem::buildLayout()
{
    setFixedWidth(kRowWidth);

    auto *leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(7, 5, 5, 5);
    leftColumn->addWidget(priorityIndicator, 0, Qt::AlignVCenter);

    auto *firstLine = new QHBoxLayout;
    firstLine->setContentsMargins(0, 10, 0, 0);
    firstLine->setSpacing(0);
    firstLine->addSpacing(5);
    firstLine->addWidget(linkNameLabel, 0, Qt::AlignLeft);
    firstLine->addSpacing(25);
    firstLine->addWidget(actionButton, 0, Qt::AlignLeft);
    firstLine->addWidget(switchButton, 0, Qt::AlignRight);
    firstLine->addSpacing(13);

    auto *secondLine = new QHBoxLayout;
    secondLine->setContentsMargins(0, 5, 0, 10);
    secondLine->setSpacing(0);
    secondLine->addSpacing(5);
    secondLine->addWidget(camStatusIcon, 0, Qt::AlignLeft);
    secondLine->addSpacing(5);
    secondLine->addWidget(camNameLabel, 0, Qt::AlignLeft);
    secondLine->addSpacing(29);
    secondLine->addWidget(micStatusIcon, 0, Qt::AlignRight);
    secondLine->addSpacing(12);
    secondLine->addWidget(micLabel, 0, Qt::AlignRight);
    secondLine->addSpacing(10);

    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addLayout(firstLine);
    lines->addLayout(secondLine);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addLayout(leftColumn);
    row->addLayout(lines);

    // Placed by hand and only once, from the fixed label heights. It lies 10 pixels above the
    // bottom edge that height() reports, since 22 - 12 = 10.
    divider2->move(0, firstLineHeight() + secondLineHeight() + 12);
}

int ComboboxItem::firstLineHeight() const
{
    // The action button counts even while hidden, so showing it does not change the row's height.
    // The result is at least 20, the fixed height of both buttons.
    return qMax(linkNameLabel->QWidget::height(),
                qMax(switchButton->QWidget::height(), actionButton->QWidget::height()));
}

int ComboboxItem::secondLineHeight() const
{
    return qMax(qMax(camStatusIcon->QWidget::height(), camNameLabel->QWidget::height()),
                qMax(micStatusIcon->QWidget::height(), micLabel->QWidget::height()));
}

int ComboboxItem::height() const
{
    // With lines of 20 and 19 pixels this gives 61, and the second divider sits at 51.
    return firstLineHeight() + secondLineHeight() + 22;
}

void ComboboxItem::setLinkName(const QString &name)
{
    linkNameLabel->setText(name);
}

QString ComboboxItem::getLinkName() const
{
    return linkNameLabel->text();
}

bool ComboboxItem::isStatusText(const QString &text) const
{
    // Every status text given to setCamName must be listed here with exactly the same source
    // string. One left out would be stored as the camera name and shown again when the camera
    // comes online. The comparison uses the current language, so callers must pass a fresh
    // translation.
    return text == tr("ACC/PW Error") || text == tr("Device is occupied") || text == tr("Resourse Short")
        || text == tr("Certificate changed");
}

QString ComboboxItem::trustTip(const QString &what, const QString &remedy)
{
    return what + QLatin1Char('\n') + remedy;
}

void ComboboxItem::setCamName(const QString &name)
{
    if (!isStatusText(name))
        camName = name;
    camNameLabel->setText(name);
}

void ComboboxItem::setMicName(const QString &name)
{
    micLabel->setText(name);
}

QString ComboboxItem::getMicName() const
{
    return micLabel->text();
}

void ComboboxItem::setMicIP(const QString &ip)
{
    micAddress->setText(ip);
}

QString ComboboxItem::getMicIP() const
{
    return micAddress->text();
}

void ComboboxItem::setLinkEnabled(bool enabled)
{
    // Changes the flag and the picture but emits nothing, so the device list can set the switch
    // without getting a click report back.
    linkEnabled = enabled;
    switchButton->setPixmap(QPixmap(enabled ? SWITCH_ON_RESOURCE : SWITCH_OFF_RESOURCE));
}

void ComboboxItem::logCamStatus(const char *word, const QString &reason) const
{
    // The last two values go in through one arg call, which replaces both in a single pass. A
    // group name containing something like %4 is therefore logged as it is and not taken for a
    // placeholder.
    Util::writeLog(QStringLiteral("setCamStatus"),
                   QStringLiteral("=> setCamStatus %1 .. deviceId=%2, deviceName=%3, reason=%4")
                       .arg(QLatin1String(word))
                       .arg(camDeviceID)
                       .arg(linkNameLabel->text(), reason));
}

void ComboboxItem::showCameraPixmap(const QString &resource)
{
    // Only a refused certificate explains itself in a tool tip (set after).
    setCameraTip(QString());
    if (movie->state() != QMovie::NotRunning)
        movie->stop();
    // Detaching the movie keeps a later frame from painting over the pixmap.
    camStatusIcon->setMovie(nullptr);
    camStatusIcon->setPixmap(QPixmap(resource));
    camIconResource = resource;
}

void ComboboxItem::setCameraTip(const QString &tip)
{
    camStatusIcon->setToolTip(tip);
    camNameLabel->setToolTip(tip);
}

void ComboboxItem::showCameraAnimation()
{
    setCameraTip(QString());
    // Stopping and jumping to frame 0 makes the animation start from its beginning, even when it
    // was already playing.
    if (movie->state() != QMovie::NotRunning)
        movie->stop();
    camStatusIcon->setMovie(movie);
    movie->jumpToFrame(0);
    movie->start();
    camIconResource = USB_VIRTUAL_RESOURCE;
}

void ComboboxItem::setCamStatus(int state, int type, const QString &reason)
{
    // Recorded before the type is checked, so getCamStatus can return a state that changed nothing
    // on screen. CAMERA_OCCUPIED with type 0, for example, reads back as 5 while icon and name
    // stay as they were. The _TB values 50 to 52 fall to the default and are likewise only
    // recorded.
    camStatusIcon->setProperty(kStateProperty, state);
    // The first three states treat any type other than 0 as USB, so -1 gets a USB icon. The
    // remaining states require an exact match and otherwise leave the display alone.
    const bool ip = type == 0;
    const bool usb = type == 1;
    switch (state) {
    case CAMERA_OFFLINE:
        logCamStatus("OFFLINE", reason);
        showCameraPixmap(ip ? IP_OFFLINE_RESOURCE : USB_OFFLINE_RESOURCE);
        // Showing the stored name again replaces a status text left by an earlier state.
        setCamName(camName);
        break;
    case CAMERA_ONLINE:
        logCamStatus("ONLINE", reason);
        showCameraPixmap(ip ? IP_ONLINE_RESOURCE : USB_ONLINE_RESOURCE);
        setCamName(camName);
        break;
    case CAMERA_ONLINE_WITHOUT_LOGIN:
        showCameraPixmap(ip ? IP_FAILEDLOGIN_RESOURCE : USB_FAILEDLOGIN_RESOURCE);
        setCamName(tr("ACC/PW Error"));
        break;
    case CAMERA_ONLINE_WITH_VIRTUAL_ONAIR:
        if (!usb)
            break;
        logCamStatus("ONAIR", reason);
        showCameraAnimation();
        break;
    case CAMERA_ONLINE_WITH_VIRTUAL:
        if (!usb)
            break;
        logCamStatus("VIRTUAL", reason);
        showCameraPixmap(USB_ONLINE_RESOURCE);
        setCamName(camName);
        break;
    case CAMERA_OCCUPIED:
        if (!usb)
            break;
        showCameraPixmap(USB_FAILEDLOGIN_RESOURCE);
        setCamName(tr("Device is occupied"));
        break;
    case CAMERA_BANDWIDTH_NOT_ENOUGH:
        if (!usb)
            break;
        showCameraPixmap(USB_FAILEDLOGIN_RESOURCE);
        setCamName(tr("Resourse Short"));
        break;
    case CAMERA_CERTIFICATE_CHANGED:
        // Network cameras only (a USB camera has no certificate).
        if (!ip)
            break;
        logCamStatus("CERTIFICATE_CHANGED", reason);
        // The pixmap comes first because showCameraPixmap clears the tool tip that
        // showCertificateChanged then sets.
        showCameraPixmap(IP_FAILEDLOGIN_RESOURCE);
        showCertificateChanged();
        break;
    default:
        break;
    }
}

int ComboboxItem::getCamStatus() const
{
    return camStatusIcon->property(kStateProperty).toInt();
}

void ComboboxItem::setMicStatus(int state)
{
    micStatusIcon->setProperty(kStateProperty, state);
    QString resource;
    // Stays empty for offline and online, which removes the tip of an earlier refused state from
    // both labels.
    QString tip;
    switch (state) {
    case MIC_OFFLINE:
        resource = OFFLINE_RESOURCE;
        break;
    case MIC_ONLINE:
        resource = ONLINE_RESOURCE;
        break;
    case MIC_NG:
        resource = NG_RESOURCE;
        tip = tr("Incorrect account or password");
        break;
    case MIC_CERTIFICATE_CHANGED:
        resource = NG_RESOURCE;
        tip = trustTip(tr("Certificate changed"), tr("Edit the group to trust the new certificate."));
        break;
    case MIC_HOST_KEY_CHANGED:
        resource = NG_RESOURCE;
        tip = trustTip(tr("Host key changed"), tr("Edit the group to trust the new host key."));
        break;
    default:
        // An unknown state has already been stored, but the previous icon and tips remain.
        return;
    }
    micStatusIcon->setPixmap(QPixmap(resource));
    micResource = resource;
    micStatusIcon->setToolTip(tip);
    micLabel->setToolTip(tip);
}

void ComboboxItem::updateString()
{
    const int mic = getMicStatus();
    // The range test relies on MIC_NG to MIC_HOST_KEY_CHANGED being consecutive, 2 to 4. Offline
    // and online carry no text, so they need no refresh.
    if (mic >= MIC_NG && mic <= MIC_HOST_KEY_CHANGED)
        setMicStatus(mic);
    // The state alone is not enough, since it is also recorded for a USB camera whose display it
    // leaves unchanged; the icon shows whether the warning was drawn. Calling
    // showCertificateChanged directly avoids a second log line.
    if (getCamStatus() == CAMERA_CERTIFICATE_CHANGED && camIconResource == IP_FAILEDLOGIN_RESOURCE)
        showCertificateChanged();
}

void ComboboxItem::showCertificateChanged()
{
    // isStatusText recognises this text, so camName keeps the real name for the next online or
    // offline state.
    setCamName(tr("Certificate changed"));
    setCameraTip(trustTip(tr("Certificate changed"), tr("Edit the group to trust the new certificate.")));
}

int ComboboxItem::getMicStatus() const
{
    return micStatusIcon->property(kStateProperty).toInt();
}

void ComboboxItem::setTextColor(bool)
{
    // Set on the row, the sheet reaches the child labels; a rule in a label's own sheet still wins
    // over it.
    setStyleSheet(QStringLiteral("QLabel {color: white; font: 14px \"Arial\"; background-color:transparent;}"));
}

void ComboboxItem::setSelectFrameVisibility(bool visible)
{
    selectFrame->setVisible(visible);
    divider1->setVisible(!visible);
    // Hiding the frame does not bring the second divider back; the caller must ask for it with
    // setDivider2Visibility.
    if (visible)
        divider2->setVisible(false);
}

void ComboboxItem::setDivider2Visibility(bool visible)
{
    divider2->setVisible(visible);
}

void ComboboxItem::setActionButtonVisibility(bool visible)
{
    actionButton->setVisible(visible);
}

void ComboboxItem::setPriorityIndicatorVisibility(bool visible)
{
    priorityIndicator->setVisible(visible);
}

bool ComboboxItem::getPriorityIndicatorVisibility() const
{
    // isHidden reports the mark's own flag. isVisible would also be false while the row or its
    // list is not on screen.
    return !priorityIndicator->isHidden();
}

void ComboboxItem::toggleRecordClicked()
{
    // The switch flips before the signal goes out, so a receiver calling getLinkEnabled sees the
    // new value.
    setLinkEnabled(!linkEnabled);
    setTextColor(linkEnabled);
    // The argument selects the signal overload, so this does not call the slot again.
    emit toggleRecordClicked(this);
}

void ComboboxItem::actionButtonClicked()
{
    emit emitActionButtonClicked(this);
}
