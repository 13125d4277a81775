/*
 * Loads the analytics page into a web view once the event loop runs: the constructor builds the
 * view and starts a single-shot timer, and loadWebpage then reads the debug switch, sizes the view
 * and loads the matching address.
 */
#include "MainWindow.h"

#include "WebPage.h"
#include "analytics/AnalyticsAddresses.h"
#include "ui_MainWindow.h"

#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

namespace {

constexpr int kLoadDelayMs = 100;

} // namespace

MainWindow::MainWindow(const QString &settingsFile, QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , settingsFile(settingsFile)
{
    ui->setupUi(this);
    view = new QWebEngineView(this);
    page = new WebPage(this);
    view->setPage(page);
    // With this window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(kLoadDelayMs, this, &MainWindow::loadWebpage);
}

MainWindow::~MainWindow()
{
    // The form object is no QObject child, unlike the view and page, so it needs its own delete.
    delete ui;
}

QString MainWindow::pageAddress(const QString &server, int debugMode)
{
    return server
           + (debugMode == 1 ? QStringLiteral("/Camvox/bigdata_ga4_debug.html") : QStringLiteral("/Camvox/bigdata_ga4.html"));
}

void MainWindow::loadWebpage()
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("BigData"));
    const int debugMode = settings.value(QStringLiteral("GA4DebugMode"), 0).toInt();
    settings.endGroup();
    view->resize(contentsRect().size());
    view->load(QUrl(pageAddress(AnalyticsAddresses::analyticsPage(settingsFile), debugMode)));
}
