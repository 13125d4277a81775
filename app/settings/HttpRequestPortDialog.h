#pragma once

#include "widgets/ClosingDialog.h"

#include <QString>

#include <memory>

namespace Ui {
class HttpRequestPortDialog;
}
class QLabel;
class QLineEdit;
class QToolButton;

// Asks for the remote-control TCP port (1 to 5 digits). Save with a value
// below 65536 emits emitSetHttpRequestPort(text) and stays open: the
// settings dialog closes it after a successful bind (handlePortCheck true)
// and, after a failed one, shows why in red (showPortRefused). Every close
// puts the port in force back into the field, hides the red text and emits
// emitCloseSubDialog(2).
//
// Top-level (no parent), owned by the settings dialog. GUI thread only.
class HttpRequestPortDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit HttpRequestPortDialog(QWidget *parent = nullptr);
    ~HttpRequestPortDialog() override;

    // Shows `port` in the field and makes it the port in force.
    void setPortLineEdit(const QString &port);
    QString getPort() const { return savedPort; }
    // The result of a bind: pass keeps `port` and hides the red text;
    // otherwise "Please enter the correct port" shows.
    void handlePortCheck(const QString &port, bool pass);
    // A saved port the server could not listen on: `why` in red, the dialog
    // stays open with the typed port.
    void showPortRefused(const QString &why);
    void updateString();

    // The form's widgets, for the settings dialog's tests and screenshots.
    QLineEdit *portLineEdit() const;
    QLabel *incorrectLabel() const;
    QToolButton *saveButton() const;
    QToolButton *cancelButton() const;

signals:
    void emitSetHttpRequestPort(QString port);
    void emitCloseSubDialog(int buttonClickedType);

protected:
    void closeSteps() override;

private slots:
    void on_SaveButton_clicked();
    void on_CancelButton_clicked();

private:
    void restore();
    void showIncorrect(const QString &text);

    std::unique_ptr<Ui::HttpRequestPortDialog> ui;
    QString savedPort = QStringLiteral("80");
};
