/*
 * Connects the form's two buttons to handlers that both end in close(); closeSteps() then resets
 * the hover look of both buttons and reports that hover may change again. The row has to be set
 * with setComboboxItem() before the question is shown, because Delete passes on whatever is held
 * at the moment of the click.
 */
#include "devicelist/DeleteConfirmDialog.h"

#include "ui_DeleteConfirmDialog.h"

#include "devicelist/ComboboxItem.h"
#include "widgets/UtilWidgets.h"

#include <QPushButton>

DeleteConfirmDialog::DeleteConfirmDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::DeleteConfirmDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(450, 220);
    UtilWidgets::setDialogAttribute(this, false);
    connect(ui->DeleteButton, &QPushButton::clicked, this, &DeleteConfirmDialog::on_DeleteButton_clicked);
    connect(ui->CancelButton, &QPushButton::clicked, this, &DeleteConfirmDialog::on_CancelButton_clicked);
}

// Defaulted here, where ui_DeleteConfirmDialog.h is included, because unique_ptr needs the
// complete form class to delete it.
DeleteConfirmDialog::~DeleteConfirmDialog() = default;

QPushButton *DeleteConfirmDialog::deleteButton() const
{
    return ui->DeleteButton;
}

QPushButton *DeleteConfirmDialog::cancelButton() const
{
    return ui->CancelButton;
}

void DeleteConfirmDialog::setComboboxItem(ComboboxItem *row)
{
    item = row;
}

void DeleteConfirmDialog::updateString()
{
    ui->retranslateUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
}

void DeleteConfirmDialog::on_DeleteButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->DeleteButton);
    emit delComboItem(item.data());
    close();
}

void DeleteConfirmDialog::on_CancelButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    close();
}

void DeleteConfirmDialog::closeSteps()
{
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    UtilWidgets::buttonHoverEvent(ui->DeleteButton);
    emit emitHoverChangeAllow(true);
}
