#pragma once

#include "widgets/ClosingDialog.h"

#include <QPointer>

#include <memory>

class ComboboxItem;
class QPushButton;

namespace Ui {
class DeleteConfirmDialog;
}

// The question put before a group is deleted: "Are you sure you want to
// delete this link?" with Delete and Cancel. It holds the device-list row
// to delete and hands it back on Delete (delComboItem); it deletes nothing
// itself. Every close (Delete, Cancel, Esc, the window's button) emits
// emitHoverChangeAllow(true), after delComboItem on Delete.
//
// The row is a guarded reference: a row destroyed while the question is
// open (the list was rebuilt) is handed back as null. GUI thread only; the
// device list owns the one instance, created without a parent.
class DeleteConfirmDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit DeleteConfirmDialog(QWidget *parent = nullptr);
    ~DeleteConfirmDialog() override;

    void setComboboxItem(ComboboxItem *item);
    ComboboxItem *comboboxItem() const { return item; }
    void updateString();

    void on_DeleteButton_clicked();
    void on_CancelButton_clicked();

    QPushButton *deleteButton() const;
    QPushButton *cancelButton() const;

signals:
    void delComboItem(ComboboxItem *item);
    void emitHoverChangeAllow(bool isAllow);

protected:
    void closeSteps() override;

private:
    std::unique_ptr<Ui::DeleteConfirmDialog> ui;
    QPointer<ComboboxItem> item;
};
