#pragma once

#include <QDialog>

// The settings dialog, so far only what the group start-up asks of it: the
// export button of the settings package, enabled while groups exist. The
// dialog itself comes later. GUI thread only.
class SettingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingDialog(QWidget *parent = nullptr);

    void setExportButtonEnable(bool enabled) { exportEnabled = enabled; }
    bool isExportButtonEnabled() const { return exportEnabled; }

    // Applies the stored language (settings.ini `languageSelected`, else the
    // system locale) to the program's translations (SettingDialogLanguage.cpp).
    void initLanguage();

private:
    bool exportEnabled = false;
};
