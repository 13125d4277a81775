#pragma once

#include <QDialog>
#include <QVariant>

// The first-run introduction, so far a stand-in: the usage signal the window relays. GUI
// thread only; created hidden.
class NavigationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NavigationDialog(QWidget *parent = nullptr);

signals:
    void emitSendUsageData(int kind, QVariant v1, QVariant v2, QVariant v3, QVariant v4, QVariant v5, QVariant v6);
};
