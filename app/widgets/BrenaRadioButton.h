#pragma once

#include <QRadioButton>

// A radio button whose look follows the mouse: hovering switches it to the
// highlighted style and reports its type; leaving only reports, the owner
// puts the plain style back with setHoverStyle(false). Type 2 is the only
// type with a distinct checked indicator; type -1 (after construction)
// reports hovering and never changes its style. GUI thread only.
class BrenaRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit BrenaRadioButton(QWidget *parent = nullptr);

    void setType(int type);
    int getType() const { return type; }
    // The highlighted (#0599ff) or plain (#000000) background.
    void setHoverStyle(bool hover);

signals:
    void emitHover(int type);
    void emitHoverLeave(int type);

protected:
    bool event(QEvent *event) override;

private:
    int type = -1;
};
