/*
 * Runs a small frameless window that stays on top, shows whether voice tracking is running and
 * offers a button to pause or resume it and one to open the main program. trackingRunning is the
 * state a click flips, and buttonRunning is the state the button was last drawn for. Presses,
 * moves and releases on the content frame are passed to the window's own mouse handlers, which
 * drag it and, at the end, pull it back if needed.
 */
#include "setup/ScreenWidget.h"
#include "ui_ScreenWidget.h"

#include "groups/WindowShellRules.h"
#include "widgets/WindowComposition.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

// setButtonState fills %1 with the path of the picture.
const char *const kButtonStyle =
    "QPushButton{border-radius:27px;background-color:#0599ff;border:1px solid #0599ff;"
    "background-image:url(%1);background-position:center;background-repeat:no-repeat;}"
    "QPushButton:hover{background-color:#1ea3ff;border:1px solid #1ea3ff;}"
    "QPushButton:pressed{background-color:#0489e5;border:1px solid #0489e5;}";

} // namespace

ScreenWidget::ScreenWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ScreenWidget)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(kWidth, kHeight);
    WindowComposition::makeTranslucent(this, QColor(0x12, 0x12, 0x12));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.85);
    connect(ui->contentWidget, &CustomMoveFrame::framePress, this, &ScreenWidget::doMousePress);
    connect(ui->contentWidget, &CustomMoveFrame::frameRelease, this, &ScreenWidget::doMouseRelease);
    connect(ui->contentWidget, &CustomMoveFrame::frameMove, this, &ScreenWidget::doMouseMove);
    connect(ui->btnPlay, &QPushButton::clicked, this, &ScreenWidget::on_btnPlay_clicked);
    connect(ui->btnOpenCamvox, &QPushButton::clicked, this, &ScreenWidget::on_btnOpenCamvox_clicked);
}

ScreenWidget::~ScreenWidget()
{
    delete ui;
}

QPushButton *ScreenWidget::playButton() const
{
    return ui->btnPlay;
}

QPushButton *ScreenWidget::openButton() const
{
    return ui->btnOpenCamvox;
}

QLabel *ScreenWidget::stateLabel() const
{
    return ui->lbTrackingState;
}

QWidget *ScreenWidget::contentFrame() const
{
    return ui->contentWidget;
}

// Stores the state without redrawing. The button keeps its picture until setButtonState is called,
// but the next click already flips the value set here.
void ScreenWidget::setTrackingMode(bool running)
{
    trackingRunning = running;
}

void ScreenWidget::applyState(bool running)
{
    ui->lbTrackingState->setText(running ? tr("Voice tracking is running") : tr("Voice tracking is paused"));
}

void ScreenWidget::setButtonState(bool running)
{
    buttonRunning = running;
    // The picture shows what a click will do, not the present state: pause while tracking runs,
    // resume while it is paused.
    const QString image = running ? QStringLiteral(":/resource/pause_normal.png")
                                  : QStringLiteral(":/resource/resume_normal.png");
    ui->btnPlay->setStyleSheet(QString::fromLatin1(kButtonStyle).arg(image));
    applyState(running);
}

void ScreenWidget::updateString()
{
    // As the form has it, the title included.
    ui->retranslateUi(this);
    // retranslateUi may put the form's text back on the state label, so the text for the current
    // state is written after it.
    applyState(trackingRunning);
}

// Flips the state before sending it, so the signal carries the new value. The button is drawn
// after the signal, so a slot that calls setTrackingMode meanwhile has the last word on what is
// shown.
void ScreenWidget::on_btnPlay_clicked()
{
    trackingRunning = !trackingRunning;
    emit submitStatus(trackingRunning);
    setButtonState(trackingRunning);
}

void ScreenWidget::on_btnOpenCamvox_clicked()
{
    emit openCamvox();
}

void ScreenWidget::doMousePress(QMouseEvent *event)
{
    mousePressEvent(event);
}

void ScreenWidget::doMouseRelease(QMouseEvent *event)
{
    mouseReleaseEvent(event);
}

void ScreenWidget::doMouseMove(QMouseEvent *event)
{
    mouseMoveEvent(event);
}

void ScreenWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setCursor(Qt::ClosedHandCursor);
    pressed = true;
    pressPoint = event->pos();
}

void ScreenWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed)
        return;
    // The position is relative to the window, which moves along, so the difference is just what is
    // still missing. Gripped at (20, 10) with the mouse now at (25, 12), the window moves by (5,
    // 2) and the mouse is over (20, 10) again.
    move(pos() + (event->pos() - pressPoint));
}

void ScreenWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setCursor(Qt::ArrowCursor);
    pressed = false;
    pressPoint = QPoint(0, 0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QPoint to;
    // The point in "to" is used only if pullBack returns true. The check runs against the primary
    // screen, and the size stays unchanged.
    if (WindowShellRules::pullBack(QRect(pos(), size()), screen->geometry(), screen->availableGeometry(), &to))
        setGeometry(to.x(), to.y(), width(), height());
}
