/*
 * Takes the typed camera and microphone data, sends an accepted set out as one signal and shows
 * what came of it. Edits re-evaluate Link and trim the name; a click runs prepareStart, which
 * looks for empty fields, then checks the addresses, sets linkPending and emits
 * updatePairPresetSig. The answer arrives at groupCreated, directly or through
 * handleCreateGroupResult, and counts only while linkPending is set. shownRefusal holds the
 * refusal on display, or -1, so that updateString can translate it again.
 */
#include "devicelist/ConnectDeviceWidgetIp.h"

#include "devicelist/SuccessfullyPairedDialog.h"
#include "foundation/Util.h"
#include "groups/DeviceFieldRules.h"
#include "widgets/UtilWidgets.h"

#include <QAbstractItemView>
#include <QRegularExpressionValidator>
#include <QStyleFactory>
#include <QStyledItemDelegate>

ConnectDeviceWidgetIp::ConnectDeviceWidgetIp(QWidget *parent)
    : ConnectDeviceWidget(parent)
{
    // setupUi creates the child widgets used below, so it must come first.
    setupUi(this);
    // A QWidget subclass draws its style-sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // White typed text, grey prompts: a prompt never looks like a value.
    for (QLineEdit *field : {CameraIpLineEdit, CameraAccountLineEdit, CameraPasswordLineEdit, MicIpLineEdit,
                             DeviceNameLineEdit}) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::PlaceholderText, QColor(0x76, 0x76, 0x76));
        field->setPalette(colours);
    }
    CameraIpLineEdit->setFocus();
    LinkToolButton->setEnabled(false);
    hideErrorLabels();
    LinkResultLabel->hide();
    const QRegularExpression ipPattern(DeviceFieldRules::ipFilterPattern());
    CameraIpLineEdit->setValidator(new QRegularExpressionValidator(ipPattern, CameraIpLineEdit));
    MicIpLineEdit->setValidator(new QRegularExpressionValidator(ipPattern, MicIpLineEdit));

    // User edits only: text the program sets does not re-evaluate Link.
    connect(CameraIpLineEdit, &QLineEdit::textEdited, this, &ConnectDeviceWidgetIp::enableLinkBtn);
    connect(MicIpLineEdit, &QLineEdit::textEdited, this, &ConnectDeviceWidgetIp::enableLinkBtn);
    connect(DeviceNameLineEdit, &QLineEdit::textEdited, this, &ConnectDeviceWidgetIp::enableLinkBtn);
    // Slots run in the order of connection: Link is judged on the name as typed, then the name is
    // trimmed.
    connect(DeviceNameLineEdit, &QLineEdit::textEdited, this, &ConnectDeviceWidgetIp::checkDeviceName);
    connect(LinkToolButton, &QToolButton::clicked, this, &ConnectDeviceWidgetIp::prepareStart);

    notice = new SuccessfullyPairedDialog(this);
    // Queued, so the slot runs from the event loop after the notice's emitting code has returned.
    connect(notice, &SuccessfullyPairedDialog::emitUpdateMainLayoutSign, this,
            &ConnectDeviceWidgetIp::updateMainLayoutSign, Qt::QueuedConnection);
    configMicChannelsCombobox();
    RestrictedWidget->hide();
    createItemMicBrandCombobox();
}

void ConnectDeviceWidgetIp::configMicChannelsCombobox()
{
    // This form offers no channel count: every group starts with 8.
}

void ConnectDeviceWidgetIp::hideErrorLabels()
{
    CameraIpIncorrectLabel->hide();
    CameraAccountIncorrectLabel->hide();
    CameraPasswordIncorrectLabel->hide();
    MicIpIncorrectLabel->hide();
}

void ConnectDeviceWidgetIp::createItemMicBrandCombobox()
{
    MicBrandCombobox->clear();
    auto *windowsStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (windowsStyle) {
        // setStyle does not take ownership; with the box as parent, the style is freed together
        // with it.
        windowsStyle->setParent(MicBrandCombobox);
        MicBrandCombobox->setStyle(windowsStyle);
    }
    MicBrandCombobox->setItemDelegate(new QStyledItemDelegate(MicBrandCombobox));
    // The display table is ordered by key: the rows come in the brand order.
    const QMap<QString, QString> names = Util::getMicDisplayNameTable();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // The name is what the user sees; the key travels as user data, which prepareStart reads
        // back with currentData.
        MicBrandCombobox->addItem(it.value(), it.key());
        const int row = MicBrandCombobox->count() - 1;
        MicBrandCombobox->setItemData(row, QColor(Qt::white), Qt::ForegroundRole);
        MicBrandCombobox->setItemData(row, QSize(270, 40), Qt::SizeHintRole);
    }
    QAbstractItemView *popup = MicBrandCombobox->view();
    popup->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    popup->setAutoScroll(false);
    popup->setMinimumWidth(MicBrandCombobox->width());
    MicBrandCombobox->setCurrentIndex(0);
}

void ConnectDeviceWidgetIp::enableLinkBtn(QString)
{
    // The slot's argument is only the text of the field just edited, so all three fields are read
    // afresh.
    LinkToolButton->setEnabled(DeviceFieldRules::linkEnabled({CameraIpLineEdit->text(), MicIpLineEdit->text()},
                                                             DeviceNameLineEdit->text()));
}

void ConnectDeviceWidgetIp::checkDeviceName(QString input)
{
    const QFontMetrics metrics(DeviceNameLineEdit->font());
    const QString fitted = DeviceFieldRules::fitDeviceName(
        input, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
    // setText moves the cursor to the end, so it is called only when the name really changed. It
    // emits textChanged but not textEdited, so this slot is not entered again.
    if (fitted != input)
        DeviceNameLineEdit->setText(fitted);
}

bool ConnectDeviceWidgetIp::checkIPAddress()
{
    // Only the address labels are reset here. The account and password labels may be shown below,
    // but it is prepareStart that clears them beforehand.
    CameraIpIncorrectLabel->hide();
    MicIpIncorrectLabel->hide();
    const DeviceFieldRules::Outcome outcome = DeviceFieldRules::checkAddresses(
        CameraIpLineEdit->text(), MicIpLineEdit->text(), CameraAccountLineEdit->text(),
        CameraPasswordLineEdit->text());
    if (outcome.account)
        CameraAccountIncorrectLabel->show();
    if (outcome.password)
        CameraPasswordIncorrectLabel->show();
    if (outcome.cameraIp)
        CameraIpIncorrectLabel->show();
    if (outcome.micIp)
        MicIpIncorrectLabel->show();
    return outcome.passed;
}

void ConnectDeviceWidgetIp::prepareStart()
{
    hideErrorLabels();
    LinkResultLabel->hide();
    shownRefusal = -1;
    const QString cameraIp = CameraIpLineEdit->text();
    const QString micIp = MicIpLineEdit->text();
    const QString account = CameraAccountLineEdit->text();
    const QString password = CameraPasswordLineEdit->text();
    const QString name = DeviceNameLineEdit->text();
    // A failure here ends the attempt before the addresses are checked. The name is passed as well
    // but has no label of its own.
    const DeviceFieldRules::Outcome empty =
        DeviceFieldRules::checkEmpty(cameraIp, micIp, account, password, name);
    if (!empty.passed) {
        CameraIpIncorrectLabel->setVisible(empty.cameraIp);
        MicIpIncorrectLabel->setVisible(empty.micIp);
        CameraAccountIncorrectLabel->setVisible(empty.account);
        CameraPasswordIncorrectLabel->setVisible(empty.password);
        return;
    }
    if (!checkIPAddress())
        return;
    const QString brand = MicBrandCombobox->currentData().toString();
    // Set before the emit: a directly connected receiver may call groupCreated before the emit
    // returns, and its answer would be dropped if the flag were still false.
    linkPending = true;
    emit updatePairPresetSig(brand, micIp, cameraIp, account, password, 8, name, 0);
    // Leaves LinkResultLabel alone, so a refusal shown during the emit stays visible.
    hideErrorLabels();
}

void ConnectDeviceWidgetIp::groupCreated(ConnectDeviceWidgetIp::CreateOutcome outcome)
{
    if (!linkPending)
        return;
    // Each Link takes one answer: a second one finds the flag cleared and returns above.
    linkPending = false;
    if (outcome == CreateOutcome::Created) {
        hideErrorLabels();
        LinkResultLabel->hide();
        shownRefusal = -1;
        notice->show();
        notice->updateString();
        return;
    }
    // Stored first because resultText reads it; GroupLimit is 1 and WriteFailed is 2.
    shownRefusal = int(outcome);
    LinkResultLabel->setText(resultText());
    LinkResultLabel->show();
}

void ConnectDeviceWidgetIp::handleCreateGroupResult(int result)
{
    // Recorded even when no Link is pending. A value such as 5 is only recorded: linkPending keeps
    // its state, so a later 0, -1 or -2 can still answer the same Link.
    lastCreateResult = result;
    switch (result) {
    case 0:
        groupCreated(CreateOutcome::Created);
        break;
    case -1:
        groupCreated(CreateOutcome::WriteFailed);
        break;
    case -2:
        groupCreated(CreateOutcome::GroupLimit);
        break;
    default:
        break;
    }
}

QString ConnectDeviceWidgetIp::resultText() const
{
    // With -1, meaning no refusal, no case matches and the empty string is returned.
    switch (CreateOutcome(shownRefusal)) {
    case CreateOutcome::GroupLimit:
        return tr("No more groups can be added: the largest number of groups is reached.");
    case CreateOutcome::WriteFailed:
        return tr("The group could not be saved. Please try again.");
    case CreateOutcome::Created:
        break;
    }
    return QString();
}

void ConnectDeviceWidgetIp::updateMainLayoutSign()
{
    emit emitTourDialogShow();
}

void ConnectDeviceWidgetIp::updateString()
{
    // The form's texts only: typed text, the brand and Link's state stay.
    retranslateUi(this);
    // The refusal text is chosen in code, so it is set again here, after retranslateUi has handled
    // the form's own texts.
    if (shownRefusal >= 0)
        LinkResultLabel->setText(resultText());
}

void ConnectDeviceWidgetIp::handleWindowFlagChanged(bool stayOnTop)
{
    UtilWidgets::windowFlagChanged(notice, stayOnTop);
}

void ConnectDeviceWidgetIp::permissionChange(bool isAdmin)
{
    // raise() puts the widget above its siblings, so it covers those it overlaps.
    RestrictedWidget->setVisible(!isAdmin);
    if (!isAdmin)
        RestrictedWidget->raise();
}
