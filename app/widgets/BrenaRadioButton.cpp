/*
 * Builds the button's whole style sheet from its type and a hover flag, and turns hover events
 * into signals that carry the type. The type is read when the sheet is built, so setType has to
 * come before the setHoverStyle call that should show it.
 */
#include "widgets/BrenaRadioButton.h"

#include <QEvent>

BrenaRadioButton::BrenaRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
    // Hover enter and leave reach event() only with this attribute.
    setAttribute(Qt::WA_Hover, true);
}

void BrenaRadioButton::setType(int value)
{
    type = value;
}

void BrenaRadioButton::setHoverStyle(bool hover)
{
    const QString background = hover ? QStringLiteral("#0599ff") : QStringLiteral("#000000");
    // For types other than 2 a checked button shows the same image as an unchecked one.
    const QString checked = type == 2 ? QStringLiteral("image:url(:/resource/select.png)")
                                      : QStringLiteral("image:url(:/resource/unselect.png)");
    // The sheet's own hover rule keeps the background blue under the pointer even after
    // setHoverStyle(false).
    setStyleSheet(QStringLiteral("QRadioButton{ font: 13px \"Arial\"; color: #ffffff; background-color: %1; "
                                 "padding-top: 5px; padding-bottom: 5px; padding-left: 10px; }"
                                 "QRadioButton::indicator{ width:13px; height:13px; }"
                                 "QRadioButton::indicator::unchecked{ image:url(:/resource/unselect.png); }"
                                 "QRadioButton::indicator::checked{ %2; }"
                                 "QRadioButton:hover{ background-color: #0599ff; color: rgb(255, 255, 255); }")
                      .arg(background, checked));
}

bool BrenaRadioButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter) {
        if (type != -1)
            setHoverStyle(true);
        emit emitHover(type);
    } else if (event->type() == QEvent::HoverLeave) {
        emit emitHoverLeave(type);
    }
    // The base class still gets the hover events, which it needs for its own repainting.
    return QRadioButton::event(event);
}
