/*
 * Places two icon buttons inside a line edit and ties the right one to the text. The constructor
 * creates both and reserves room for the clear button, textChanged drives updateCloseButton, and
 * resizeEvent positions the icons, because no layout does.
 */
#include "widgets/SearchLineEdit.h"

#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton *iconButton(QWidget *parent, const QString &resource)
{
    auto *button = new QToolButton(parent);
    const QPixmap pixmap(resource);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    return button;
}

} // namespace

SearchLineEdit::SearchLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , clearTool(iconButton(this, QStringLiteral(":/resource/search_x.png")))
    , searchTool(iconButton(this, QStringLiteral(":/resource/search.png")))
{
    clearTool->hide();
    searchTool->show();
    connect(clearTool, &QToolButton::clicked, this, &SearchLineEdit::clearButtonClicked);
    connect(this, &QLineEdit::textChanged, this, &SearchLineEdit::updateCloseButton);

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize hint = clearTool->sizeHint();
    // Keeps typed text from running under the clear button. A later setStyleSheet on this field
    // replaces the rule, so padding-right has to be repeated there.
    setStyleSheet(QStringLiteral("QLineEdit { padding-right: %1px; } ").arg(hint.width() + frame + 1));
    const int least = hint.height() + 2 * frame + 2;
    const QSize own = minimumSizeHint();
    setMinimumSize(qMax(own.width(), least), qMax(own.height(), least));
}

void SearchLineEdit::updateCloseButton(const QString &text)
{
    clearTool->setVisible(!text.isEmpty());
}

void SearchLineEdit::clearButtonClicked()
{
    // The text changes first, so textChanged has already hidden the button when the signal goes
    // out.
    clear();
    emit emitClearButtonClicked(QString());
}

void SearchLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize hint = clearTool->sizeHint();
    const QRect area = rect();
    // bottom() + 1 is the height: a field 40 high with a button 20 high gives y = 10, used for
    // both icons.
    const int y = (area.bottom() + 1 - hint.height()) / 2;
    clearTool->move(area.right() - frame - hint.width() - 7, y);
    searchTool->move(7, y);
}
