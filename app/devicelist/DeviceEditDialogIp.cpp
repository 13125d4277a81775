/*
 * Drives the network-camera form: typing decides whether Save is enabled, Save checks the
 * addresses, account and password, and only a passed check sends the edit on and closes the
 * dialog. One object serves every opening, so updateString() resets texts and channel rows before
 * the selections are made, and closeSteps() clears what an opening leaves behind. The hidden
 * channel box is still live state: it carries the count from the filling to Save.
 */
#include "devicelist/DeviceEditDialogIp.h"

#include "groups/DeviceFieldRules.h"
#include "widgets/UtilWidgets.h"

#include <QRegularExpressionValidator>

DeviceEditDialogIp::DeviceEditDialogIp(QWidget *parent)
    : DeviceEditDialog(parent)
{
    setupUi(this);
    // White typed text, grey prompts: a prompt never looks like a value.
    for (QLineEdit *field : {CameraIpLineEdit, CameraAccountLineEdit, CameraPasswordLineEdit, MicIpLineEdit, DeviceNameLineEdit}) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::PlaceholderText, QColor(0x76, 0x76, 0x76));
        field->setPalette(colours);
    }
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(400, 517);
    hideErrorLabels();
    const QRegularExpression ipPattern(DeviceFieldRules::ipFilterPattern());
    // A validator acts on typing; setText() goes past it. An address filled in by the device list
    // is therefore judged only by checkInputData(). Each validator has its field as parent and is
    // freed with it.
    CameraIpLineEdit->setValidator(new QRegularExpressionValidator(ipPattern, CameraIpLineEdit));
    MicIpLineEdit->setValidator(new QRegularExpressionValidator(ipPattern, MicIpLineEdit));
    createItemMicBrandCombobox();

    // User edits only: the filling's plain assignments re-evaluate nothing.
    for (QLineEdit *field :
         {CameraIpLineEdit, MicIpLineEdit, DeviceNameLineEdit, CameraAccountLineEdit, CameraPasswordLineEdit})
        connect(field, &QLineEdit::textEdited, this, &DeviceEditDialogIp::enableOkBtn);
    connect(DeviceNameLineEdit, &QLineEdit::textEdited, this, &DeviceEditDialogIp::checkDeviceName);
    connect(SaveButton, &QToolButton::clicked, this, &DeviceEditDialogIp::on_SaveButton_clicked);
    connect(CancelButton, &QToolButton::clicked, this, &DeviceEditDialogIp::on_CancelButton_clicked);

    // No channel count in this dialog: the name row and the buttons move up.
    CancelButton->move(CancelButton->x(), DeviceNameWidget->y());
    // Both buttons take the name row's y while that is still the old one, and only then does the
    // name row take the channel box's y. Moving the name row first would put the buttons on top of
    // it.
    SaveButton->move(SaveButton->x(), DeviceNameWidget->y());
    DeviceNameWidget->move(DeviceNameWidget->x(), MicChannelCombobox->y());
    MicChannelCombobox->hide();
    // setFixedSize() set the minimum and the maximum height to 517, so both have to be lowered:
    // 467 is 50 pixels less, for the row taken away.
    setMinimumHeight(467);
    setMaximumHeight(467);
    UtilWidgets::setDialogAttribute(this, false);
    // The dark channel box (its row stays hidden here).
    configMicChannelsCombobox(true);
}

void DeviceEditDialogIp::hideErrorLabels()
{
    CameraIpIncorrectLabel->hide();
    CameraAccountIncorrectLabel->hide();
    CameraPasswordIncorrectLabel->hide();
    MicIpIncorrectLabel->hide();
}

void DeviceEditDialogIp::configMicChannelsCombobox(bool enabled)
{
    // The rows are made only while the box is empty, so a later call changes style and enabled
    // state without losing the selected row.
    if (MicChannelCombobox->count() == 0)
        createMicChannelsCombobox();
    MicChannelCombobox->setStyleSheet(channelBoxStyleSheet());
    MicChannelCombobox->setEnabled(enabled);
}

void DeviceEditDialogIp::createItemMicBrandCombobox()
{
    fillBrandBox(MicBrandCombobox);
}

void DeviceEditDialogIp::createMicChannelsCombobox()
{
    fillChannelBox(MicChannelCombobox, tr(" Select your MIC channels"), tr("Channels"), tr(" (Default)"));
}

void DeviceEditDialogIp::updateString()
{
    // retranslateUi() applies the form's own title and texts, so the title and the emptied fields
    // have to come after it. The channel rows are rebuilt in the current language further down,
    // which puts the box back on its prompt; a count selected before this call is lost.
    retranslateUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    // The generated form's texts: the name and MIC address start empty.
    DeviceNameLineEdit->clear();
    MicIpLineEdit->clear();
    createMicChannelsCombobox();
}

void DeviceEditDialogIp::setMicChannelComboboxIndex(QString chNum)
{
    selectChannelRow(MicChannelCombobox, chNum);
}

void DeviceEditDialogIp::setMicBrandComboboxIndex(const QString &micBrand)
{
    selectBrandRow(MicBrandCombobox, micBrand,
                   QStringLiteral("DeviceEditDialogIp setMicBrandComboboxIndex .. micBrand=%1").arg(micBrand));
}

void DeviceEditDialogIp::buttonHoverEvent()
{
    resetHover(SaveButton, CancelButton);
}

// Five fields share this slot and the argument is the text of just one of them, so all are read
// afresh.
void DeviceEditDialogIp::enableOkBtn(const QString &)
{
    SaveButton->setEnabled(DeviceFieldRules::linkEnabled(
        {CameraIpLineEdit->text(), MicIpLineEdit->text(), CameraAccountLineEdit->text(),
         CameraPasswordLineEdit->text()},
        DeviceNameLineEdit->text()));
}

void DeviceEditDialogIp::checkDeviceName(const QString &input)
{
    // The name is measured in pixels in the field's own font, so the limit depends on which
    // letters are typed and not only on how many.
    const QFontMetrics metrics(DeviceNameLineEdit->font());
    const QString fitted = DeviceFieldRules::fitDeviceName(
        input, [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
    // setText() does not emit textEdited, so the correction does not call this method again.
    // Writing only when the text differs leaves the cursor where it is while the name fits.
    if (fitted != input)
        DeviceNameLineEdit->setText(fitted);
}

bool DeviceEditDialogIp::checkInputData()
{
    hideErrorLabels();
    // A blank anywhere in the account or password counts as no account or
    // password: the add form's check then runs unchanged.
    const QString account = CameraAccountLineEdit->text();
    const QString password = CameraPasswordLineEdit->text();
    const DeviceFieldRules::Outcome outcome = DeviceFieldRules::checkAddresses(
        CameraIpLineEdit->text(), MicIpLineEdit->text(),
        account.contains(QLatin1Char(' ')) ? QString() : account,
        password.contains(QLatin1Char(' ')) ? QString() : password);
    // All labels are set from the one outcome, so several can show at once. A password such as "ab
    // cd" was handed over as an empty string, while the field still shows what was typed.
    CameraAccountIncorrectLabel->setVisible(outcome.account);
    CameraPasswordIncorrectLabel->setVisible(outcome.password);
    CameraIpIncorrectLabel->setVisible(outcome.cameraIp);
    MicIpIncorrectLabel->setVisible(outcome.micIp);
    return outcome.passed;
}

void DeviceEditDialogIp::on_SaveButton_clicked()
{
    if (!checkInputData())
        return;
    // Sent before close(), while the dialog is still open and its fields hold the edit. With the
    // channel box on its prompt row the reported count is 8.
    emit emitSaveEdit(editIndex, true, selectedChannelCount(MicChannelCombobox),
                      MicBrandCombobox->currentData().toString());
    close();
}

void DeviceEditDialogIp::on_CancelButton_clicked()
{
    close();
}

void DeviceEditDialogIp::closeSteps()
{
    for (QLineEdit *field :
         {CameraIpLineEdit, CameraAccountLineEdit, CameraPasswordLineEdit, MicIpLineEdit, DeviceNameLineEdit})
        field->clearFocus();
    // The object is reused and updateString() does not touch the labels' visibility, so an error
    // left by a refused Save would show again at the next opening.
    hideErrorLabels();
    emit emitClose();
}
