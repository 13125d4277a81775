#pragma once

#include <QDialog>
#include <QVariant>

class BigDataGA4;
class QCloseEvent;
class QSettings;
namespace Ui {
class NavigationDialog;
}

// The first-run introduction: one page that says what the program is for.
// Every close (its "Next" or the title bar) records in settings.ini that it
// was seen (Introduction/FirstNavigationDone = "1", only while absent) and
// emits emitCloseNavigationDialog; "Next" also reports Event_NavigationDone
// to both usage reporters. Escape only hides it.
//
// Created once, hidden, without parent by the main window, which relays
// emitSendUsageData to the older reporter. GUI thread only; owns its form
// and its settings object; the GA4 reporter is the process's (not owned).
class NavigationDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kEventNavigationDone = 0x1100001B;

    explicit NavigationDialog(QWidget *parent = nullptr);
    ~NavigationDialog() override;

    void updateString();
    void changeToPagePTZ();
    int currentPage() const;
    // Closes the dialog, then reports Event_NavigationDone on both paths.
    void finishNavigation();

signals:
    void emitCloseNavigationDialog();
    void emitSendUsageData(int kind, QVariant v1 = -1, QVariant v2 = -1, QVariant v3 = -1, QVariant v4 = -1,
                           QVariant v5 = -1, QVariant v6 = -1);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::NavigationDialog *ui = nullptr;
    QSettings *settings = nullptr;
    BigDataGA4 *bigDataGA4 = nullptr;
};
