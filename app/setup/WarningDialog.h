#pragma once

#include <QDialog>
#include <QString>

// The warning notice, so far a stand-in the window creates: it keeps the
// message text it was given. GUI thread only; created hidden.
class WarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WarningDialog(QWidget *parent = nullptr);

    void setContentText(QString text) { contentText = text; }
    QString getContentText() const { return contentText; }

private:
    QString contentText;
};
