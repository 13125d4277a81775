#pragma once

#include <QDialog>
#include <QString>

// The warning before a settings package import, so far a stand-in: the
// members the settings dialog uses. Continue closes, then emits emitImport();
// every close emits emitCloseSubDialog(). The file picker and the form come
// with the settings package dialogs. Top-level, owned by the settings
// dialog; GUI thread only.
class ImportConfirmDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImportConfirmDialog(QWidget *parent = nullptr);

    // The package chosen after Continue; empty until the picker exists.
    QString getImportFilePath() const { return importFilePath; }
    void updateString() {}
    // Continue: close, then relay the import.
    void confirm();

signals:
    void emitImport();
    void emitCloseSubDialog();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString importFilePath;
};
