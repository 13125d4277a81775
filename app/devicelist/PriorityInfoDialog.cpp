/*
 * Shows the priority explanation and saves its check box straight to the settings file. The OK
 * button only closes the dialog; the closing work sits in closeSteps.
 */
#include "devicelist/PriorityInfoDialog.h"

#include "ui_PriorityInfoDialog.h"

#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "widgets/UtilWidgets.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>

PriorityInfoDialog::PriorityInfoDialog(QWidget *parent)
    : ClosingDialog(parent)
    , settings(new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat))
    , ui(new Ui::PriorityInfoDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(450, 304);
    UtilWidgets::setDialogAttribute(this, false);
    // Connected after setupUi, so a state set by the form itself is not written to the settings.
    connect(ui->priorityCheckBox, &QCheckBox::stateChanged, this, &PriorityInfoDialog::priorityCheckBoxStateChanged);
    connect(ui->OkButton, &QPushButton::clicked, this, &QWidget::close);
}

PriorityInfoDialog::~PriorityInfoDialog() = default;

void PriorityInfoDialog::updateString()
{
    ui->retranslateUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
}

// Only a full tick gives "1"; any other state gives "0". endGroup must follow the write, or the
// next group opened on this object would be nested under Priority. sync writes the file at once
// instead of waiting for a later flush.
void PriorityInfoDialog::priorityCheckBoxStateChanged(int state)
{
    Util::beginGroup(settings.get(), QStringLiteral("Priority"));
    settings->setValue(QStringLiteral("InfoChecked"),
                       state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    settings->endGroup();
    settings->sync();
}

void PriorityInfoDialog::closeSteps()
{
    UtilWidgets::buttonHoverEvent(ui->OkButton);
    emit emitHoverChangeAllow(true);
}
