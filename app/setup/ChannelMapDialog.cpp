/*
 * Lets the user place a microphone icon and up to eight coverage areas on a map. The dialog takes
 * the mouse and hover events itself and hands them to the icon and the area widgets, which answer
 * with signals carrying their new geometry. It keeps that geometry in mic and areas for its hit
 * tests and passes changes on through emitUpdateCoverageData. selectedIndex steers a drag: from 0
 * up, events go to that area alone; at -1 they go to the icon and each visible area. Visibility of
 * an area's widget is what marks its slot as taken.
 */
#include "setup/ChannelMapDialog.h"

#include "ui_ChannelMapDialog.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "setup/CoverageWidget.h"
#include "setup/PictureWidget.h"
#include "widgets/UtilWidgets.h"

#include <QFontMetrics>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QMovie>

namespace {
// Top left corner of the map in dialog coordinates. The icon and the area widgets are laid over
// the map from here, while boxes and mic count from the map's own corner.
const QPoint kMapOrigin(30, 84);
const QSize kMapSize(CoverageGeometry::kMapWidth, CoverageGeometry::kMapHeight);
} // namespace

ChannelMapDialog::ChannelMapDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ChannelMapDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(600, 645);
    UtilWidgets::setDialogAttribute(this, false);
    ui->widget->setAttribute(Qt::WA_StyledBackground, true);
    // Both styles have to be set before the first setButtonLook call, which applies one of them.
    enabledStyle = QStringLiteral(
        "QToolButton { background-color: #464646; color: #ffffff; border: none; border-radius: 4px; font: 15px 'Arial'; } "
        "QToolButton:hover { background-color: #1EA3FF; } QToolButton:pressed { background-color: #0489E5; }");
    disabledStyle = QStringLiteral("QToolButton { background-color: #464646; color: #616161; border: none; "
                                   "border-radius: 4px; font: 15px 'Arial'; }");
    setButtonLook(ui->AddButton, true);
    setButtonLook(ui->RemoveButton, false);

    marker = new QMovie(QStringLiteral(":/resource/Highlights.gif"), QByteArray(), this);
    ui->lbHighLight->setMovie(marker);
    // Pausing has no effect on a movie that is not running, so it is started first.
    marker->start();
    marker->setPaused(true); // resumes while the dialog is shown
    ui->lbHighLight->hide();
    ui->lbPos->hide();
    ui->labelMicModelName->hide();
    // A model name containing markup characters is shown as it is and not rendered.
    ui->labelMicModelName->setTextFormat(Qt::PlainText);

    for (int i = 0; i < 8; ++i) {
        Item item;
        item.coverageIdx = i;
        // An empty rectangle: its right edge -1 lies left of its left edge 0, so computeContain
        // matches no point in it until updateEditableCorner supplies real corners.
        for (QRect &r : item.r)
            r = QRect(QPoint(0, 0), QPoint(-1, -1));
        // The slot must exist before initCoverageWidget stores the widget in it. Each of the eight
        // slots gets a widget here, and later code uses them without a null check.
        areas.append(item);
        initCoverageWidget(i);
    }
    icon = new PictureWidget(this);
    icon->setGeometry(QRect(kMapOrigin, kMapSize));
    icon->show();
    // The icon covers the same rectangle as the area widgets, so it is raised to stay visible
    // above them.
    icon->raise();
    connect(icon, &PictureWidget::emitUpdateMicDevicePosition, this, &ChannelMapDialog::updateMicDevicePosition);
    connect(icon, &PictureWidget::emitShowMicModelName, this, &ChannelMapDialog::configMicModelNameVisibility);
    connect(ui->AddButton, &QToolButton::clicked, this, &ChannelMapDialog::on_AddButton_clicked);
    connect(ui->RemoveButton, &QToolButton::clicked, this, &ChannelMapDialog::on_RemoveButton_clicked);
    // Makes Qt send the hover events that event() handles.
    setAttribute(Qt::WA_Hover, true);
    BigDataGA4::RequireBigData();
}

ChannelMapDialog::~ChannelMapDialog() = default;

// Creates the hidden widget of one slot. The index given to it comes back in its signals and
// selects the slot there.
void ChannelMapDialog::initCoverageWidget(int index)
{
    auto *w = new CoverageWidget(index, this);
    w->setGeometry(QRect(kMapOrigin, kMapSize));
    w->hide();
    areas[index].widget = w;
    connect(w, &CoverageWidget::emitUpdateCoverageArea, this, &ChannelMapDialog::updateCoverageArea);
    connect(w, &CoverageWidget::emitUpdateEditableCorner, this, &ChannelMapDialog::updateEditableCorner);
}

// Gives null when no child has this name.
QWidget *ChannelMapDialog::form(const char *objectName) const
{
    return findChild<QWidget *>(QLatin1String(objectName));
}

void ChannelMapDialog::setButtonLook(QWidget *button, bool enabled)
{
    button->setEnabled(enabled);
    button->setStyleSheet(enabled ? enabledStyle : disabledStyle);
}

// Asks isHidden and not isVisible, because isVisible is false for every child while the dialog
// itself is closed. Areas loaded before the dialog is shown therefore count already.
bool ChannelMapDialog::isVisibleArea(int index) const
{
    return !areas.at(index).widget->isHidden();
}

// Row 0 is the microphone, row i belongs to slot i - 1, so row 3 fills areas[2]. Rows past the
// eighth area are ignored. An empty list is stored but leaves the map as it was.
void ChannelMapDialog::loadCoverageData(QList<CoverageData> list)
{
    coverageRows = list;
    if (list.isEmpty())
        return;
    ui->lbHighLight->hide();
    ui->lbPos->hide();
    icon->hide();
    for (const Item &item : qAsConst(areas))
        item.widget->hide();
    const CoverageData &m = list.first();
    mic = {m.left, m.right, m.top, m.bottom};
    icon->setSelectedRect(m.left, m.right, m.top, m.bottom);
    icon->show();
    // With left 100 and right 142 the centre lies at x = 121.
    const QPoint micCentre((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    for (int i = 1; i < list.size() && i <= areas.size(); ++i) {
        const CoverageData &row = list.at(i);
        Item &item = areas[i - 1];
        item.box = {row.left, row.right, row.top, row.bottom};
        // A box not in use keeps its widget hidden, which leaves the slot free for the Add button.
        if (item.box.inUse()) {
            item.widget->setSelectedRect(row.left, row.right, row.top, row.bottom);
            item.widget->setMicDevicePosition(micCentre);
            item.widget->show();
        }
    }
    icon->raise();
}

// The name is kept beside the label because configMicModelNameVisibility measures its width.
void ChannelMapDialog::setMicModelName(QString name)
{
    micModelName = name;
    ui->labelMicModelName->setText(name);
}

// Uses the first free slot, which need not be the last: with slots 0, 1 and 3 visible, n is 3 and
// slot 2 is taken. The usage event then carries 4, the count including the new area.
void ChannelMapDialog::on_AddButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->AddButton);
    int n = 0;
    for (int i = 0; i < areas.size(); ++i)
        n += isVisibleArea(i) ? 1 : 0;
    for (int i = 0; i < areas.size(); ++i) {
        if (!isVisibleArea(i)) {
            areas[i].widget->setVisibleCoverageWidgetCnt(n);
            break;
        }
    }
    icon->raise();
    configAddButtonAbility();
    emit emitSendUsageData(BigData::Event_AddCoverage, n + 1, -1, -1, -1, -1, -1);
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_AddCoverage, n + 1, -1, -1, -1, -1, -1);
}

// Removal is announced as a rectangle of four zeros for the selected slot. The slot's box is
// emptied and its widget hidden, so Add can take it again.
void ChannelMapDialog::on_RemoveButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->RemoveButton);
    if (selectedIndex < 0)
        return;
    const int index = selectedIndex;
    emit emitUpdateCoverageData(deviceId, index, 0, 0, 0, 0);
    // Usage counts areas from 1, so slot 0 is reported as 1.
    emit emitSendUsageData(BigData::Event_RemoveCoverage, index + 1, -1, -1, -1, -1, -1);
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_RemoveCoverage, index + 1, -1, -1, -1, -1, -1);
    areas[index].box = CoverageGeometry::Box();
    areas[index].widget->hide();
    areas[index].widget->clearCoverageMode();
    // Cleared before the buttons are updated, as configRemoveButtonAbility reads it to switch
    // Remove off.
    selectedIndex = -1;
    configAddButtonAbility();
    configRemoveButtonAbility();
}

// A point in one of the four corner rectangles counts as a hit even where the box itself does not
// contain it.
bool ChannelMapDialog::computeContain(int index, QPoint p) const
{
    const Item &item = areas.at(index);
    if (item.box.contains(p))
        return true;
    for (const QRect &r : item.r) {
        if (p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom())
            return true;
    }
    return false;
}

// Decides what the following drag acts on. The icon is tested first, then the areas from the
// highest slot down, so where areas overlap the higher slot wins.
void ChannelMapDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = CoverageWidget::mapPoint(event);
    pressPoint = p;
    if (mic.contains(p)) {
        // With no selection, moves and the release go to the icon and the visible areas together.
        // It must be set before configRemoveButtonAbility runs below.
        selectedIndex = -1;
        icon->setPressed(true);
        icon->mousePressEvent(event);
        for (int i = areas.size() - 1; i >= 0; --i) {
            if (!isVisibleArea(i))
                continue;
            configRemoveButtonAbility();
            CoverageWidget *w = areas.at(i).widget;
            w->setEditable(false);
            w->setMicPressed(true);
            w->mousePressEvent(event);
        }
        return;
    }
    int found = -1;
    for (int i = areas.size() - 1; i >= 0; --i) {
        if (isVisibleArea(i) && computeContain(i, p)) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        selectedIndex = found;
        configRemoveButtonAbility();
        icon->setPressed(false);
        areas.at(found).widget->mousePressEvent(event);
        // Only one area can be edited at a time, so the other visible ones leave edit mode.
        for (int i = 0; i < areas.size(); ++i) {
            if (i != selectedIndex && isVisibleArea(i))
                areas.at(i).widget->setEditable(false);
        }
    } else {
        if (selectedIndex >= 0)
            areas.at(selectedIndex).widget->setEditable(false);
        icon->setPressed(false);
    }
}

void ChannelMapDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (selectedIndex >= 0) {
        areas.at(selectedIndex).widget->mouseMoveEvent(event);
        return;
    }
    icon->mouseMoveEvent(event);
    for (int i = areas.size() - 1; i >= 0; --i) {
        if (isVisibleArea(i))
            areas.at(i).widget->mouseMoveEvent(event);
    }
}

// Ends the drag that mousePressEvent began, along the same split: selected area alone, or icon
// with the visible areas.
void ChannelMapDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (selectedIndex >= 0) {
        const QPoint r = CoverageWidget::mapPoint(event);
        for (int i = areas.size() - 1; i >= 0; --i) {
            // Editing starts only if press and release both hit the same area, so a drag that ends
            // outside it does not turn editing on. The highest matching slot wins, as on press.
            if (isVisibleArea(i) && computeContain(i, pressPoint) && computeContain(i, r)) {
                areas.at(i).widget->setEditable(true);
                break;
            }
        }
        areas.at(selectedIndex).widget->mouseReleaseEvent(event);
        return;
    }
    icon->mouseReleaseEvent(event);
    // Copied before the areas handle the release below, so pullBack works with the boxes held at
    // this moment. The visibility list has one entry per slot, in slot order.
    QList<CoverageGeometry::Box> boxes;
    QList<bool> visible;
    for (int i = 0; i < areas.size(); ++i) {
        boxes.append(areas.at(i).box);
        visible.append(isVisibleArea(i));
    }
    for (int i = areas.size() - 1; i >= 0; --i) {
        if (!visible.at(i))
            continue;
        configRemoveButtonAbility();
        areas.at(i).widget->mouseReleaseEvent(event);
        areas.at(i).widget->setMicPressed(false);
    }
    // pullBack works out places for the icon and the areas together. Only when it reports a move
    // are the widgets and the stored boxes replaced by its result.
    const CoverageGeometry::Layout layout = CoverageGeometry::pullBack(mic, boxes, visible);
    if (!layout.moved)
        return;
    const QPoint at = layout.iconPlace; // never all zero: right is left + 42
    // The icon measures 42 by 42: placed at x = 10, its right edge is 52.
    icon->setSelectedRect(at.x(), at.x() + 42, at.y(), at.y() + 42);
    for (int i = 0; i < areas.size(); ++i) {
        if (!visible.at(i))
            continue;
        const CoverageGeometry::Box &b = layout.areas.at(i);
        areas[i].box = b;
        areas.at(i).widget->setSelectedRect(b.left, b.right, b.top, b.bottom);
    }
    mic = layout.icon;
}

bool ChannelMapDialog::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        e->accept();
        return true;
    case QEvent::HoverMove: {
        // Hover positions come in dialog coordinates: (130, 184) becomes (100, 100) on the map,
        // where it can be compared with mic and the boxes.
        const QPoint p = static_cast<QHoverEvent *>(e)->pos() - kMapOrigin;
        icon->setHover(mic.contains(p));
        for (int i = 0; i < areas.size(); ++i) {
            if (isVisibleArea(i))
                areas.at(i).widget->setHover(areas.at(i).box.contains(p));
        }
        e->accept();
        return true;
    }
    default:
        return QDialog::event(e);
    }
}

// Takes an area's new geometry from its widget. An index outside the slots is dropped, and the
// stored box is renewed before the change is passed on.
void ChannelMapDialog::updateCoverageArea(int coverageIdx, int left, int right, int top, int bottom)
{
    if (coverageIdx < 0 || coverageIdx >= areas.size())
        return;
    areas[coverageIdx].box = {left, right, top, bottom};
    emit emitUpdateCoverageData(deviceId, coverageIdx, left, right, top, bottom);
}

// The corners serve the hit test only; they are not passed on to the outside.
void ChannelMapDialog::updateEditableCorner(int coverageIdx, QRect r1, QRect r2, QRect r3, QRect r4)
{
    if (coverageIdx < 0 || coverageIdx >= areas.size())
        return;
    Item &item = areas[coverageIdx];
    item.r[0] = r1;
    item.r[1] = r2;
    item.r[2] = r3;
    item.r[3] = r4;
}

// Hidden areas get the centre too, so one added later already knows where the microphone is. Index
// -1 in the signal stands for the microphone.
void ChannelMapDialog::updateMicDevicePosition(int left, int right, int top, int bottom)
{
    mic = {left, right, top, bottom};
    const QPoint centre((left + right) / 2, (top + bottom) / 2);
    for (const Item &item : qAsConst(areas))
        item.widget->setMicDevicePosition(centre);
    emit emitUpdateCoverageData(deviceId, -1, left, right, top, bottom);
}

void ChannelMapDialog::configMicModelNameVisibility(bool isVisible)
{
    QLabel *label = ui->labelMicModelName;
    const int w = QFontMetrics(label->font()).horizontalAdvance(micModelName);
    // 77 is the map's offset 30, the icon's width 42 and a gap of 5. In the 600 wide dialog, a 120
    // wide name at mic.left 100 starts at 177. At mic.left 500 it would end at 697, so it goes to
    // the left and starts at 405, ending 5 before the icon.
    const int x = mic.left + 77 + w <= width() ? mic.left + 77 : mic.left + 25 - w;
    label->setGeometry(x, mic.top + 50, w, label->height());
    label->setVisible(isVisible);
}

// The values and the counter are kept on each call, but the marker and its coordinates appear only
// while channelPickup is 1.
void ChannelMapDialog::setHighLightPosition(QPoint point, QPointF coordinate, bool unused)
{
    highLightMarker = point;
    highLightCoordinates = coordinate;
    highLightOn = unused;
    ++highLightCount;
    Q_UNUSED(unused)
    if (channelPickup != 1)
        return;
    ui->lbHighLight->move(point);
    ui->lbHighLight->show();
    ui->lbHighLight->raise();
    ui->lbPos->setText(tr("Coordinates") + QStringLiteral(" (") + QString::number(coordinate.x(), 'g', 6) +
                       QStringLiteral(", ") + QString::number(coordinate.y(), 'g', 6) + QStringLiteral(")"));
    ui->lbPos->show();
}

// Add is available while at least one of the eight slots is free.
void ChannelMapDialog::configAddButtonAbility()
{
    bool anyHidden = false;
    for (int i = 0; i < areas.size(); ++i)
        anyHidden = anyHidden || !isVisibleArea(i);
    setButtonLook(ui->AddButton, anyHidden);
}

// Remove needs both a visible area and a selection.
void ChannelMapDialog::configRemoveButtonAbility()
{
    bool anyVisible = false;
    for (int i = 0; i < areas.size(); ++i)
        anyVisible = anyVisible || isVisibleArea(i);
    setButtonLook(ui->RemoveButton, anyVisible && selectedIndex >= 0);
}

// loadCoverageData changes which areas are visible without touching the buttons, so their state is
// worked out anew on each show.
void ChannelMapDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    configAddButtonAbility();
    configRemoveButtonAbility();
    marker->setPaused(false);
}

void ChannelMapDialog::hideEvent(QHideEvent *e)
{
    // Nothing is seen of a hidden dialog: its marker animation rests.
    marker->setPaused(true);
    QDialog::hideEvent(e);
}

void ChannelMapDialog::updateString()
{
    ui->retranslateUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    ui->lbPos->clear();
    ui->lbHighLight->clear();
    // clear() also detaches the movie from the label, so it has to be set again.
    ui->lbHighLight->setMovie(marker);
    ui->labelMicModelName->setText(tr("(None)"));
}
