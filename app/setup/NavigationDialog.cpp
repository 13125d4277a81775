/*
 * Shows the introduction pages and records in the settings file that they were done.
 * finishNavigation goes through close(), so the button and the window's own closing share
 * closeEvent, which stores the mark and tells the listeners. Usage data is sent only when the
 * button ends the introduction.
 */
#include "setup/NavigationDialog.h"
#include "ui_NavigationDialog.h"

#include "analytics/BigDataGA4.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "setup/DialogCentring.h"
#include "widgets/UtilWidgets.h"

#include <QCloseEvent>
#include <QSettings>

NavigationDialog::NavigationDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::NavigationDialog)
{
    settings = new QSettings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    ui->setupUi(this);
    UtilWidgets::setDialogAttribute(this, false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Needs the size that setupUi has given the window.
    DialogCentring::centreOnPrimaryScreen(this);
    changeToPagePTZ();
    bigDataGA4 = BigDataGA4::RequireBigData();
    connect(ui->pagePTZNextBtn, &QToolButton::clicked, this, &NavigationDialog::finishNavigation);
}

NavigationDialog::~NavigationDialog()
{
    // Created without a parent, so it must be deleted here.
    delete settings;
    delete ui;
}

void NavigationDialog::updateString()
{
    ui->retranslateUi(this);
}

void NavigationDialog::changeToPagePTZ()
{
    ui->stackedWidget->setCurrentIndex(0);
}

int NavigationDialog::currentPage() const
{
    return ui->stackedWidget->currentIndex();
}

void NavigationDialog::closeEvent(QCloseEvent *event)
{
    Util::beginGroup(settings, QStringLiteral("Introduction"));
    const QString key = QStringLiteral("FirstNavigationDone");
    // Written once; a value already there, "0" included, stays.
    if (settings->value(key).isNull())
        settings->setValue(key, QStringLiteral("1"));
    // Closes the group opened above; otherwise the next closing would look for the key in a nested
    // group.
    settings->endGroup();
    // Writes the mark to the file at once instead of waiting for QSettings to do it later.
    settings->sync();
    emit emitCloseNavigationDialog();
    event->accept();
}

void NavigationDialog::finishNavigation()
{
    // closeEvent runs inside this call, so the mark is stored and emitCloseNavigationDialog sent
    // before the usage data.
    close();
    emit emitSendUsageData(kEventNavigationDone, -1, -1, -1, -1, -1, -1);
    if (bigDataGA4)
        emit bigDataGA4->sendCommand(kEventNavigationDone, -1, -1, -1, -1, -1, -1);
}
