#pragma once

#include <QDialog>

// The update offer, so far a stand-in: the signal that asks the program to
// end for an installation. GUI thread only; created hidden.
class SwUpgradeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SwUpgradeDialog(QWidget *parent = nullptr);
    void updateString() {}

signals:
    void closeSystemApp();
};
