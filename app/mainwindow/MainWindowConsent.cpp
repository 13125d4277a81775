// The usage-data consent as the window carries it: both reporters, and the
// analytics helper, which runs only while consent is on.

#include "mainwindow/MainWindow.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "analytics/GoogleAnalytic.h"
#include "platform/HelperProgram.h"

void MainWindow::enableGoogleAnalytic(bool enable)
{
    if (bigData)
        bigData->enableGoogleAnalytic(enable);
    if (bigDataGA4)
        bigDataGA4->enableGoogleAnalytics(enable);
    if (analyticsHelper)
        analyticsHelper->followConsent(enable);
}

void MainWindow::setAnalyticsHelper(HelperProgram *helper)
{
    analyticsHelper = helper;
}

bool MainWindow::usageConsent() const
{
    return bigData && bigData->analytic() && bigData->analytic()->isEnableGA();
}
