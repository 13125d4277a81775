/*
 * Collects a camera choice and microphone data, sends an accepted set out as one signal and shows
 * what came of it. The camera list feeds the combo box as both model and view, and its current row
 * is what prepareStart reads; row 0 is the prompt, so cameras start at row 1. An accepted Link
 * sets linkPending and emits updatePairPresetSig, and groupCreated takes one answer for it.
 * shownRefusal keeps the refusal on display, or -1, for translation in updateString.
 */
#include "devicelist/ConnectDeviceWidgetUsb.h"

#include "devicelist/SuccessfullyPairedDialog.h"
#include "foundation/Util.h"
#include "groups/DeviceFieldRules.h"
#include "widgets/ConnectTypeItem.h"
#include "widgets/NoFocusFrameDelegate.h"
#include "widgets/UtilWidgets.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace {
// Shared by createItem and updateString, so the prompt row keeps its colour when it is translated.
const QString kWhite = QStringLiteral("#ffffff");
} // namespace

ConnectDeviceWidgetUsb::ConnectDeviceWidgetUsb(QWidget *parent)
    : ConnectDeviceWidget(parent)
{
    setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);
    for (QLineEdit *field : {MicIpLineEdit, DeviceNameLineEdit}) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::PlaceholderText, QColor(0x76, 0x76, 0x76));
        field->setPalette(colours);
    }
    // enableLinkBtn runs only on user edits, so the starting state has to be set here.
    LinkToolButton->setEnabled(false);
    CameraIncorrectLabel->hide();
    MicIpIncorrectLabel->hide();
    LinkResultLabel->hide();
    MicIpLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(DeviceFieldRules::ipFilterPattern()), MicIpLineEdit));

    connect(MicIpLineEdit, &QLineEdit::textEdited, this, &ConnectDeviceWidgetUsb::enableLinkBtn);
    connect(DeviceNameLineEdit, &QLineEdit::textEdited, this, &ConnectDeviceWidgetUsb::enableLinkBtn);
    connect(DeviceNameLineEdit, &QLineEdit::textEdited, this, &ConnectDeviceWidgetUsb::checkDeviceName);
    connect(LinkToolButton, &QToolButton::clicked, this, &ConnectDeviceWidgetUsb::prepareStart);

    // The list is both the model and the pop-up of the camera box.
    cameras = new QListWidget(SelectCameraComboBox);
    cameras->setObjectName(QStringLiteral("CameraListWidget"));
    auto *rowDelegate = new NoFocusFrameDelegate(cameras);
    rowDelegate->setItemHeight(40);
    cameras->setItemDelegate(rowDelegate);
    // A combo box can show a QListWidget in its pop-up only if it has the list's own model first;
    // setView must follow setModel.
    SelectCameraComboBox->setModel(cameras->model());
    SelectCameraComboBox->setView(cameras);
    SelectCameraComboBox->setItemDelegate(new QStyledItemDelegate(SelectCameraComboBox));
    // Connected before the first row is made, so that selecting row 0 below already reaches the
    // box.
    connect(cameras, &QListWidget::currentItemChanged, SelectCameraComboBox,
            &ConnectTypeComboBox::currentItemChanged_slot);
    // Choosing in the pop-up moves the list's current row.
    connect(SelectCameraComboBox, QOverload<int>::of(&QComboBox::activated), cameras,
            QOverload<int>::of(&QListWidget::setCurrentRow));
    createItem(tr("Select Camera"));
    setCurrentRow(0);

    notice = new SuccessfullyPairedDialog(this);
    connect(notice, &SuccessfullyPairedDialog::emitUpdateMainLayoutSign, this,
            &ConnectDeviceWidgetUsb::updateMainLayoutSign, Qt::QueuedConnection);
    configMicChannelsCombobox();
    createItemMicBrandCombobox();
}

void ConnectDeviceWidgetUsb::configMicChannelsCombobox()
{
    // Filling only an empty box keeps the user's choice when this is called again.
    if (MicChannelCombobox->count() == 0)
        createMicChannelsCombobox();
    MicChannelCombobox->show();
}

void ConnectDeviceWidgetUsb::createMicChannelsCombobox()
{
    MicChannelCombobox->clear();
    MicChannelCombobox->addItem(tr(" Select your MIC channels"));
    // The prompt takes index 0, so a row's index equals its channel number: the row for 8 channels
    // sits at index 8, and the box has 17 rows in all.
    for (int row = 1; row <= 16; ++row)
        MicChannelCombobox->addItem(DeviceFieldRules::channelRowText(row, tr("Channels"), tr(" (Default)")));
    for (int row = 0; row < MicChannelCombobox->count(); ++row)
        MicChannelCombobox->setItemData(row, QSize(270, 40), Qt::SizeHintRole);
    MicChannelCombobox->setCurrentIndex(0);
}

void ConnectDeviceWidgetUsb::createItemMicBrandCombobox()
{
    MicBrandCombobox->clear();
    auto *windowsStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (windowsStyle) {
        // The box does not own a style given to setStyle; the parent frees it with the box.
        windowsStyle->setParent(MicBrandCombobox);
        MicBrandCombobox->setStyle(windowsStyle);
    }
    MicBrandCombobox->setItemDelegate(new QStyledItemDelegate(MicBrandCombobox));
    const QMap<QString, QString> names = Util::getMicDisplayNameTable();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // The key goes in as user data, and prepareStart sends that key, not the displayed name.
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

void ConnectDeviceWidgetUsb::createItem(QString name)
{
    SelectCameraComboBox->createItem(cameras, name, kWhite);
    // The box's QStyledItemDelegate takes a row's size from the item's size hint, so each new row
    // needs its own. The index relies on the new row being the last one.
    cameras->item(cameras->count() - 1)->setSizeHint(QSize(270, 40));
}

void ConnectDeviceWidgetUsb::setCurrentRow(int row)
{
    // Both must be set: setCurrentIndex does not emit activated, so the list would not follow the
    // box, and prepareStart reads the list.
    cameras->setCurrentRow(row);
    SelectCameraComboBox->setCurrentIndex(row);
}

QString ConnectDeviceWidgetUsb::getCameraModelName(int row)
{
    return SelectCameraComboBox->getCameraModelName(cameras, row);
}

void ConnectDeviceWidgetUsb::clearCameraList()
{
    SelectCameraComboBox->clearAll(cameras);
    // The closed box's text is reset separately from the rows. While the list has no current row,
    // currentRow() is -1 and prepareStart stops at its camera check.
    SelectCameraComboBox->setCurrentTypeString(QString());
}

void ConnectDeviceWidgetUsb::enableLinkBtn(QString)
{
    // The camera is not considered here: Link can be enabled while the prompt row is selected, and
    // prepareStart then shows the camera label.
    LinkToolButton->setEnabled(DeviceFieldRules::linkEnabled({MicIpLineEdit->text()}, DeviceNameLineEdit->text()));
}

void ConnectDeviceWidgetUsb::checkDeviceName(QString input)
{
    const QFontMetrics metrics(DeviceNameLineEdit->font());
    const QString fitted = DeviceFieldRules::fitDeviceName(
        input, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
    // Rewriting the text moves the cursor to the end, so an unchanged name is left alone. setText
    // does not emit textEdited, so the slot does not call itself.
    if (fitted != input)
        DeviceNameLineEdit->setText(fitted);
}

bool ConnectDeviceWidgetUsb::checkIPAddress()
{
    MicIpIncorrectLabel->hide();
    if (DeviceFieldRules::isValidIpAddress(MicIpLineEdit->text()))
        return true;
    MicIpIncorrectLabel->show();
    return false;
}

void ConnectDeviceWidgetUsb::prepareStart()
{
    LinkResultLabel->hide();
    shownRefusal = -1;
    const int camera = cameras->currentRow();
    // Covers the prompt at row 0 as well as -1, a list without a current row. The checks run one
    // by one and the first failure ends the attempt, so at most one new label appears per click.
    if (camera <= 0) {
        CameraIncorrectLabel->show();
        return;
    }
    const QString micIp = MicIpLineEdit->text();
    if (micIp.isEmpty()) {
        MicIpIncorrectLabel->show();
        return;
    }
    const QString name = DeviceNameLineEdit->text();
    // An empty name has no label in this form; the attempt ends without a message.
    if (name.isEmpty())
        return;
    if (!checkIPAddress())
        return;
    // The word passed here is the one the rows were built with; updateString rebuilds the rows, so
    // the two stay in the same language.
    const int chNum = DeviceFieldRules::channelCount(MicChannelCombobox->currentIndex(),
                                                     MicChannelCombobox->currentText(), tr("Channels"));
    // Must precede the emit, since a direct connection can deliver the answer to groupCreated
    // while the emit is still running.
    linkPending = true;
    emit updatePairPresetSig(MicBrandCombobox->currentData().toString(), micIp, QString(), QString(), QString(),
                             chNum, name, camera);
    setCurrentRow(0);
    MicChannelCombobox->setCurrentIndex(0);
    CameraIncorrectLabel->hide();
    MicIpIncorrectLabel->hide();
}

void ConnectDeviceWidgetUsb::groupCreated(ConnectDeviceWidgetIp::CreateOutcome outcome)
{
    if (!linkPending)
        return;
    // Cleared before the outcome is handled, so a repeated answer to the same Link changes nothing
    // on screen.
    linkPending = false;
    if (outcome == CreateOutcome::Created) {
        LinkResultLabel->hide();
        shownRefusal = -1;
        notice->show();
        notice->updateString();
        return;
    }
    // resultText picks its message from this field, so the assignment comes first.
    shownRefusal = int(outcome);
    LinkResultLabel->setText(resultText());
    LinkResultLabel->show();
}

void ConnectDeviceWidgetUsb::handleCreateGroupResult(int result)
{
    // Stored whether or not a Link is pending. Every value other than 0 and -2 counts as a failed
    // write: 5 leads to WriteFailed here, while the IP form ignores it.
    lastResult = result;
    if (result == 0)
        groupCreated(CreateOutcome::Created);
    else if (result == -2)
        groupCreated(CreateOutcome::GroupLimit);
    else
        groupCreated(CreateOutcome::WriteFailed);
}

QString ConnectDeviceWidgetUsb::resultText() const
{
    // The value -1 matches no case and gives the empty string, as Created does.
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

void ConnectDeviceWidgetUsb::updateMainLayoutSign()
{
    emit emitTourDialogShow();
}

void ConnectDeviceWidgetUsb::updateString()
{
    // Texts only: the typed MIC IP and name, the brand and the selected
    // camera stay; the channel list goes back to its prompt row.
    MicIpLineEdit->setPlaceholderText(tr("MIC IP"));
    DeviceNameLineEdit->setPlaceholderText(tr("Device Name"));
    LinkToolButton->setText(tr("Link"));
    CameraIncorrectLabel->setText(tr("Please select a camera"));
    MicIpIncorrectLabel->setText(tr("Please enter the correct IP"));
    // item(0) is null when the list is empty. The prompt is relabelled before the box's text is
    // read back below, so a selected prompt appears in the new language.
    if (QListWidgetItem *prompt = cameras->item(0)) {
        if (auto *row = qobject_cast<ConnectTypeItem *>(cameras->itemWidget(prompt)))
            row->setLabel(tr("Select Camera"), kWhite);
    }
    // The closed box keeps showing the selected row's label.
    SelectCameraComboBox->setCurrentTypeString(getCameraModelName(cameras->currentRow()));
    // The rows contain translated words, so the whole list is built anew rather than relabelled.
    createMicChannelsCombobox();
    if (shownRefusal >= 0)
        LinkResultLabel->setText(resultText());
}

void ConnectDeviceWidgetUsb::handleWindowFlagChanged(bool stayOnTop)
{
    // Only the notice is handed on; the form's own flags are not touched here.
    UtilWidgets::windowFlagChanged(notice, stayOnTop);
}
