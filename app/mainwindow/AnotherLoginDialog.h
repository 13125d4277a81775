#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The notice of the another-login mode: another user's login took the
// devices over. OK closes it; every close (OK or the window's own close)
// emits emitAnotherLoginOk(). Fixed 450 x 220, modal, title "Brena Camvox".
//
// Built in code until the Designer form of the message dialogs replaces it.
// GUI thread only; owns its label and button.
class AnotherLoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AnotherLoginDialog(QWidget *parent = nullptr);

    void updateString();
    QString messageText() const;

signals:
    void emitAnotherLoginOk();

private slots:
    void on_OkButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *label;
    QPushButton *okButton;
};
