#pragma once

#include <QLineEdit>

class QToolButton;

// A text field with a search icon at the left (no action) and a clear
// button at the right that is visible exactly while the field holds text.
// Clicking the clear button empties the field and reports an empty text.
// Owners that want the text to start after the search icon give the field a
// left padding in their own style sheet. GUI thread only; owns both buttons.
class SearchLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchLineEdit(QWidget *parent = nullptr);

    QToolButton *clearButton() const { return clearTool; }
    QToolButton *searchButton() const { return searchTool; }

signals:
    void emitClearButtonClicked(const QString &text);

public slots:
    void updateCloseButton(const QString &text);
    void clearButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *clearTool;
    QToolButton *searchTool;
};
