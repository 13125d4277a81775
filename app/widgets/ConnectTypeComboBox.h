#pragma once

#include <QComboBox>

class QListWidget;
class QListWidgetItem;

// A combo box whose pop-up is a QListWidget of ConnectTypeItem rows and whose
// closed box shows currentTypeString (drawn at (10, 23)), not the model's
// item text. The owner creates the list, installs its model and view here
// and connects the list's currentItemChanged to currentItemChanged_slot.
// GUI thread only; the rows are children of the combo box.
class ConnectTypeComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ConnectTypeComboBox(QWidget *parent = nullptr);

    // Appends a row showing text in colour to list.
    void createItem(QListWidget *list, const QString &text, const QString &colour);
    // The label of row `row`; empty for a null list, a missing row or a row
    // without a ConnectTypeItem.
    QString getCameraModelName(QListWidget *list, int row) const;
    void clearAll(QListWidget *list);
    void setCurrentTypeString(const QString &text);
    QString getCurrentTypeString() const { return currentTypeString; }

signals:
    void emitCurrentIndexChanged(int idx);

public slots:
    void currentItemChanged_slot(QListWidgetItem *current, QListWidgetItem *previous);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString currentTypeString;
};
