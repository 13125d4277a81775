#pragma once

#include <QMainWindow>
#include <QString>

namespace Ui {
class MainWindow;
}
class QWebEngineView;
class WebPage;

// The helper's only window, never shown: a web view that loads the
// analytics page 100 ms after construction and keeps it loaded. The page
// (outside this program) connects to the main program's web channel.
//
// GUI thread only. Owns the form, the view and the page.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `settingsFile`: where "BigData/GA4DebugMode" (and an optional
    // "BigData/GA4PageAddress") are read.
    explicit MainWindow(const QString &settingsFile, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The address of the page for a "GA4DebugMode" value: the debug page
    // for 1, the normal page for anything else.
    static QString pageAddress(const QString &server, int debugMode);

public slots:
    void loadWebpage();

private:
    Ui::MainWindow *ui;
    QWebEngineView *view;
    WebPage *page;
    QString settingsFile;
};
