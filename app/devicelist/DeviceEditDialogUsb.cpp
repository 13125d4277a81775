/*
 * Drives the USB-camera form, where the Save button depends on the text fields alone and the
 * camera is checked on the click. The camera rows are put in from outside and have to survive a
 * language change, so updateString() rewrites only row 0, the prompt, and Save takes index 1 and
 * up as a camera. updateString() also puts the camera and channel boxes back on their prompts, so
 * selections have to follow it.
 */
#include "devicelist/DeviceEditDialogUsb.h"

#include "groups/DeviceFieldRules.h"
#include "widgets/UtilWidgets.h"

#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

DeviceEditDialogUsb::DeviceEditDialogUsb(QWidget *parent)
    : DeviceEditDialog(parent)
{
    setupUi(this);
    // White typed text, grey prompts: a prompt never looks like a value.
    for (QLineEdit *field : {MicIpLineEdit, DeviceNameLineEdit}) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::PlaceholderText, QColor(0x76, 0x76, 0x76));
        field->setPalette(colours);
    }
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(400, 394);
    SelectCameraComboBox->setCurrentIndex(0);
    SelectCameraComboBox->setItemDelegate(new QStyledItemDelegate(SelectCameraComboBox));
    // Row 0 is the prompt. If the form supplies no row, setItemData() has nothing to change and
    // does nothing.
    SelectCameraComboBox->setItemData(0, QColor(Qt::white), Qt::ForegroundRole);
    MicIpIncorrectLabel->hide();
    CameraIncorrectLabel->hide();
    MicIpLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(DeviceFieldRules::ipFilterPattern()), MicIpLineEdit));
    createItemMicBrandCombobox();

    connect(MicIpLineEdit, &QLineEdit::textEdited, this, &DeviceEditDialogUsb::enableOkBtn);
    connect(DeviceNameLineEdit, &QLineEdit::textEdited, this, &DeviceEditDialogUsb::enableOkBtn);
    // Slots run in the order they were connected, so for one edit enableOkBtn() sees the name as
    // typed and checkDeviceName() shortens it afterwards.
    connect(DeviceNameLineEdit, &QLineEdit::textEdited, this, &DeviceEditDialogUsb::checkDeviceName);
    connect(SaveButton, &QToolButton::clicked, this, &DeviceEditDialogUsb::on_SaveButton_clicked);
    connect(CancelButton, &QToolButton::clicked, this, &DeviceEditDialogUsb::on_CancelButton_clicked);
    UtilWidgets::setDialogAttribute(this, false);
    // The base constructor has finished by now, so the style sheet exists and the virtual call
    // reaches this class's override.
    configMicChannelsCombobox(true);
}

void DeviceEditDialogUsb::configMicChannelsCombobox(bool enabled)
{
    // A filled box keeps its rows and its selection, so calling this with false only disables the
    // box.
    if (MicChannelCombobox->count() == 0)
        createMicChannelsCombobox();
    MicChannelCombobox->setStyleSheet(channelBoxStyleSheet());
    MicChannelCombobox->setEnabled(enabled);
}

void DeviceEditDialogUsb::createItemMicBrandCombobox()
{
    fillBrandBox(MicBrandCombobox);
}

void DeviceEditDialogUsb::createMicChannelsCombobox()
{
    fillChannelBox(MicChannelCombobox, tr(" Select your MIC channels"), tr("Channels"), tr(" (Default)"));
}

void DeviceEditDialogUsb::updateString()
{
    // retranslateUi would rebuild the camera box from the form: only the
    // texts are applied, and the camera rows stay.
    setWindowTitle(QStringLiteral("Brena Camvox"));
    MicIpLineEdit->setPlaceholderText(tr("MIC IP"));
    DeviceNameLineEdit->setPlaceholderText(tr("Device name"));
    MicIpIncorrectLabel->setText(tr("Please enter the correct IP"));
    CameraIncorrectLabel->setText(tr("Please select a camera"));
    CancelButton->setText(tr("Cancel"));
    SaveButton->setText(tr("Save"));
    const QString prompt = tr("Select Camera");
    // An emptied box gets its prompt row back; otherwise row 0 is overwritten in the current
    // language. Either way the cameras stay at row 1 and up, which on_SaveButton_clicked() relies
    // on.
    if (SelectCameraComboBox->count() == 0)
        SelectCameraComboBox->addItem(prompt);
    SelectCameraComboBox->setItemText(0, prompt);
    // findText() searches from row 0 and meets the prompt just written there, so the index becomes
    // 0 and an earlier camera choice is dropped.
    SelectCameraComboBox->setCurrentIndex(SelectCameraComboBox->findText(prompt));
    DeviceNameLineEdit->clear();
    MicIpLineEdit->clear();
    // The rebuilt box stands on its prompt, which reads as 8 channels until
    // setMicChannelComboboxIndex() selects another row.
    createMicChannelsCombobox();
}

void DeviceEditDialogUsb::setMicChannelComboboxIndex(QString chNum)
{
    selectChannelRow(MicChannelCombobox, chNum);
}

void DeviceEditDialogUsb::setMicBrandComboboxIndex(const QString &micBrand)
{
    selectBrandRow(MicBrandCombobox, micBrand,
                   QStringLiteral("DeviceEditDialogUsb setMicBrandComboboxIndex .. micBrand=%1").arg(micBrand));
}

void DeviceEditDialogUsb::buttonHoverEvent()
{
    resetHover(SaveButton, CancelButton);
}

// The camera plays no part here: Save can be enabled while the prompt is still selected, and the
// click is then refused.
void DeviceEditDialogUsb::enableOkBtn(const QString &)
{
    SaveButton->setEnabled(DeviceFieldRules::linkEnabled({MicIpLineEdit->text()}, DeviceNameLineEdit->text()));
}

void DeviceEditDialogUsb::checkDeviceName(const QString &input)
{
    const QFontMetrics metrics(DeviceNameLineEdit->font());
    const QString fitted = DeviceFieldRules::fitDeviceName(
        input, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
    // setText() emits textChanged but not textEdited, so writing the shortened name starts no
    // second round of checks.
    if (fitted != input)
        DeviceNameLineEdit->setText(fitted);
}

bool DeviceEditDialogUsb::checkIPAddress()
{
    // Hidden first, so the message of an earlier failed attempt goes away once the address is
    // right.
    MicIpIncorrectLabel->hide();
    if (DeviceFieldRules::isValidIpAddress(MicIpLineEdit->text()))
        return true;
    MicIpIncorrectLabel->show();
    return false;
}

void DeviceEditDialogUsb::on_SaveButton_clicked()
{
    // A bad address ends the click here, so the camera is looked at only once the address is
    // valid.
    if (!checkIPAddress())
        return;
    CameraIncorrectLabel->hide();
    // No current row (-1) is no camera chosen, like the prompt row.
    const int camera = SelectCameraComboBox->currentIndex();
    // With the prompt and two cameras the count is 3: index 1 or 2 passes and 0 is refused. A box
    // holding just the prompt fails on the count alone.
    if (SelectCameraComboBox->count() < 2 || camera <= 0) {
        CameraIncorrectLabel->show();
        return;
    }
    emit emitSaveEdit(editIndex, false, selectedChannelCount(MicChannelCombobox),
                      MicBrandCombobox->currentData().toString());
    close();
}

void DeviceEditDialogUsb::on_CancelButton_clicked()
{
    close();
}

void DeviceEditDialogUsb::closeSteps()
{
    MicIpLineEdit->clearFocus();
    DeviceNameLineEdit->clearFocus();
    MicIpIncorrectLabel->hide();
    CameraIncorrectLabel->hide();
    // Sent last, so a listener finds the labels hidden and the focus already given up.
    emit emitClose();
}
