/*
 * Answers every certificate error with false, which makes Qt WebEngine reject it.
 */
#include "WebPage.h"

WebPage::WebPage(QObject *parent)
    : QWebEnginePage(parent)
{
}

bool WebPage::certificateError(const QWebEngineCertificateError &)
{
    return false;
}
