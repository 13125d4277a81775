#pragma once

#include <QDialog>

// The warning notice, so far a stand-in the window creates. GUI
// thread only; created hidden.
class WarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WarningDialog(QWidget *parent = nullptr);
};
