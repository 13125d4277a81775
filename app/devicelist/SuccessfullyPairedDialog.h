#pragma once

#include <QDialog>

namespace Ui {
class SuccessfullyPairedDialog;
}

// The notice "Your device has been successfully paired." after a group was
// created from an add-device form. OK reports emitUpdateMainLayoutSign once
// and closes; closing by the title bar or Escape reports nothing. Closing
// only hides it, so the owner shows the same instance again. Titled
// "Brena Camvox", modal but shown with show(). GUI thread only; owns its form.
class SuccessfullyPairedDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SuccessfullyPairedDialog(QWidget *parent = nullptr);
    ~SuccessfullyPairedDialog() override;

    void updateString();

signals:
    void emitUpdateMainLayoutSign();

private slots:
    void okButtonClicked();

private:
    Ui::SuccessfullyPairedDialog *ui;
};
