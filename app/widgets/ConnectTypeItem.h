#pragma once

#include <QWidget>

namespace Ui {
class ConnectTypeItem;
}

// One row of a ConnectTypeComboBox pop-up: a 270 x 40 black item with a
// label, turning blue (#0599ff) while the pointer is over it. The label is
// plain text (it shows camera model names that devices report). GUI thread
// only; owns its form.
class ConnectTypeItem : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectTypeItem(QWidget *parent = nullptr);
    ~ConnectTypeItem() override;

    // The label's text and colour (the forms pass "#ffffff").
    void setLabel(const QString &text, const QString &colour);
    QString getLabel() const;

signals:
    void hover(bool isHover);

public slots:
    void hoverSlot(bool isHover);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::ConnectTypeItem *ui;
};
