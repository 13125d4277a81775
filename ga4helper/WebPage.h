#pragma once

#include <QWebEnginePage>

// The analytics page's web page: a certificate that fails verification is
// never accepted, so such a page or resource is not loaded.
class WebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit WebPage(QObject *parent = nullptr);

protected:
    bool certificateError(const QWebEngineCertificateError &error) override;
};
