/*
 * Tells the user why the device database cannot be used, and holds the notice back until a given
 * window is on screen. kindOf() turns the open result into a kind, which the constructor stores
 * and updateString() uses to pick the headline and the advice. showWhenShown() queues the notice
 * at once for a visible window; otherwise eventFilter() waits for that window's Show event.
 */
#include "mainwindow/DatabaseNoticeDialog.h"
#include "ui_DatabaseNoticeDialog.h"

#include "database/DBManager.h"
#include "widgets/UtilWidgets.h"

#include <QDir>
#include <QEvent>
#include <QTimer>

DatabaseNoticeDialog::Kind DatabaseNoticeDialog::kindOf(int result, bool fileHadContent)
{
    // Tested before the result code: a file that held nothing beforehand counts as not created,
    // even if the result says damaged.
    if (!fileHadContent)
        return Kind::NotCreated;
    return result == DBManager::kDamaged ? Kind::Damaged : Kind::NotOpened;
}

DatabaseNoticeDialog::DatabaseNoticeDialog(Kind kind, const QString &file, QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::DatabaseNoticeDialog)
    , kind(kind)
{
    ui->setupUi(this);
    UtilWidgets::setDialogAttribute(this, false);
    setFixedSize(450, 280);
    ui->fileLabel->setText(QDir::toNativeSeparators(file));
    connect(ui->OkButton, &QPushButton::clicked, this, &QWidget::close);
    updateString();
}

DatabaseNoticeDialog::~DatabaseNoticeDialog() = default;

QLabel *DatabaseNoticeDialog::headlineLabel() const { return ui->titleLabel; }
QLabel *DatabaseNoticeDialog::fileLabel() const { return ui->fileLabel; }
QLabel *DatabaseNoticeDialog::messageLabel() const { return ui->message; }
QPushButton *DatabaseNoticeDialog::okButton() const { return ui->OkButton; }

QString DatabaseNoticeDialog::headline() const
{
    switch (kind) {
    case Kind::Damaged:
        return tr("The device database is damaged.");
    case Kind::NotCreated:
        return tr("The device database could not be created.");
    case Kind::NotOpened:
        break;
    }
    return tr("The device database could not be opened.");
}

void DatabaseNoticeDialog::updateString()
{
    ui->retranslateUi(this);
    // Set after retranslateUi(), which puts the form's own texts back and would overwrite the ones
    // that depend on the kind.
    ui->titleLabel->setText(headline());
    if (kind == Kind::NotCreated) {
        ui->message->setText(tr("No group can be saved. Check that its folder can be written to, "
                                "then start Camvox again."));
    } else {
        ui->message->setText(tr("The file was kept and not replaced, and no group is shown. Put back a "
                                "saved copy of the file or import a settings package, then start "
                                "Camvox again."));
    }
}

void DatabaseNoticeDialog::showWhenShown(QWidget *window)
{
    if (window->isVisible()) {
        // The zero timer runs show() from the event loop once the current call has returned. With
        // the dialog as its context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, &QWidget::show);
        return;
    }
    watched = window;
    window->installEventFilter(this);
}

bool DatabaseNoticeDialog::eventFilter(QObject *object, QEvent *event)
{
    if (object == watched && event->type() == QEvent::Show) {
        // Watching ends at the first Show, so hiding and showing the window later does not bring
        // the notice back.
        watched->removeEventFilter(this);
        watched = nullptr;
        // After the window's own show handling, on top of it.
        QTimer::singleShot(0, this, &QWidget::show);
    }
    return ClosingDialog::eventFilter(object, event);
}

void DatabaseNoticeDialog::closeSteps()
{
    // OK is connected straight to close(), so its hover look is cleared here and not in a click
    // handler.
    UtilWidgets::buttonHoverEvent(ui->OkButton);
}
