#pragma once

#include <QDialog>

// The update offer, so far a stand-in: it checks nothing; it records its
// set-up and the state of its "do not remind" box, and has the signal that
// asks the program to end for an installation. GUI thread only; created
// hidden.
class SwUpgradeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SwUpgradeDialog(QWidget *parent = nullptr);
    void updateString() {}
    void setupDialog() { ++setups; }
    void updateCheckedBox(bool checked) { boxChecked = checked; }
    int setupCount() const { return setups; }
    bool isBoxChecked() const { return boxChecked; }

signals:
    void closeSystemApp();

private:
    int setups = 0;
    bool boxChecked = false;
};
