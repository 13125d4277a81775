/*
 * Turns a group's stored channel strings into up to eight visible rows of preset, tracking mode
 * and remark, and narrows them by a search. Loading a group copies its strings into channelValues
 * and remarksList and parses the former into allItems; a search picks filteredItems from these,
 * and fillRows writes the rows and notes in shownChannels which channel each one shows. Later
 * steps find a row through shownChannels, so it must match the rows before values, remarks or
 * indicators are set. A change in a row's list first becomes a signal of the page and then reaches
 * a handler; the link methods cut that second step while code fills the lists. Channels count from
 * 0 here, but from 1 in the group's own accessors.
 */
#include "setup/PairPresetWidget.h"

#include "ui_PairPresetWidget.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "database/DBManager.h"
#include "devicelist/HelpInfoWidget.h"
#include "foundation/Util.h"
#include "pairing/ChannelValue.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QTextDocument>
#include <QFontMetrics>
#include <QListView>
#include <QMovie>
#include <QStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace {

// The %1 is the text colour. The constructor fills it twice, grey for a row still on the prompt
// and white for a chosen preset, so both looks share the same box.
const char *const kPresetBase =
    "QComboBox { background-color: #0e0e0e; border: 1px solid #565656; border-radius: 4px; padding-left: 8px; "
    "font: 13px 'Arial'; color: %1; } "
    "QComboBox::drop-down { border: none; width: 24px; } ";

// The list's own look: a combo box with a style of its own does not pass its
// style sheet's item-view rules to the list it pops up, which then showed
// white entries on a white ground.
const char *const kPresetListLook = "background-color: #0e0e0e; color: #ffffff; selection-background-color: #0599ff; "
                                    "selection-color: #ffffff; border: 1px solid #565656; outline: none;";

// Gives one preset list its popup look. The style is shared by the eight boxes and stays owned by
// the page, because setStyle takes no ownership.
void setupDropDown(QComboBox *box, QStyle *style)
{
    box->setStyle(style);
    QAbstractItemView *view = box->view();
    view->setStyleSheet(QString::fromLatin1(kPresetListLook));
    view->setMinimumHeight(302);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setAutoScroll(false);
}

} // namespace

// The order of the steps matters: buildRows needs the form, the loops need the row arrays, and the
// style strings must exist before a row uses them. The handlers are connected after the lists are
// filled, so filling them here does not count as an edit.
PairPresetWidget::PairPresetWidget(DBManager *db, bool showName, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PairPresetWidget)
    , manager(db)
    , showCameraName(showName)
{
    // 1. Form, hidden; the groups.
    ui->setupUi(this);
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);
    hide();
    if (manager)
        manager->getDevice(groupList);
    buildRows();

    // 2. Looks that carry state.
    presetGreyStyle = QString::fromLatin1(kPresetBase).arg(QStringLiteral("#878787"));
    presetWhiteStyle = QString::fromLatin1(kPresetBase).arg(QStringLiteral("#ffffff"));
    labelWhiteStyle = QStringLiteral("color: #ffffff; font: 13px 'Arial'; background: transparent;");
    labelBlueStyle = QStringLiteral("color: rgb(5, 153, 255); font: 13px 'Arial'; background: transparent;");
    // Until the first page fill, row r stands for channel r, which gives the methods that look up
    // shownChannels a valid mapping from the start.
    for (int r = 0; r < kRows; ++r)
        shownChannels.append(r);

    // 3. Tracking lists.
    for (int r = 0; r < kRows; ++r) {
        QComboBox *box = trackingBox[r];
        box->clear();
        box->setItemDelegate(new QStyledItemDelegate(box));
        // The keys stay untranslated in the code and are only marked for the translation tools;
        // tr(key) looks them up at run time. Positions are 0 Off, 1 Presenter, 2 Zone, 3 Hybrid
        // until setHumanTrackingMode inserts Segment.
        for (const char *key : {QT_TR_NOOP("Off"), QT_TR_NOOP("Presenter"), QT_TR_NOOP("Zone"), QT_TR_NOOP("Hybrid")})
            box->addItem(tr(key));
        for (int i = 1; i < box->count(); ++i)
            box->setItemData(i, QColor(Qt::white), Qt::ForegroundRole);
        box->hide();
    }
    setPresetValue();

    // 4. Preset lists.
    listStyle = QStyleFactory::create(QStringLiteral("Windows"));
    // The factory returns null for a style it does not know. In that case setStyle(nullptr) leaves
    // the boxes on the application's style.
    if (listStyle)
        listStyle->setParent(this);
    for (int r = 0; r < kRows; ++r) {
        QComboBox *box = presetBox[r];
        box->setItemDelegate(new QStyledItemDelegate(box));
        fillPresetList(box);
        setupDropDown(box, listStyle);
        box->setStyleSheet(presetGreyStyle);
        rowPresetIndex[r] = 0;
        // The tracking box beside it is hidden, so the preset box also takes over its width. Both
        // widths are those of the form at this moment.
        box->setMinimumWidth(box->width() + trackingBox[r]->width());
    }

    // 5. Rows and remark fields.
    for (int r = 0; r < kRows; ++r) {
        signalHint[r]->hide();
        channelLabel[r]->setStyleSheet(labelWhiteStyle);
        remarkField[r]->installEventFilter(this);
        // Tab moves down the remark column, from one row to the next.
        if (r > 0)
            setTabOrder(remarkField[r - 1], remarkField[r]);
    }
    ui->Remarks->hide();

    // 6. Coverage list, the legend.
    fillCoverageList();
    currentGroupIndex = 0;
    helpInfo = new HelpInfoWidget(this);
    helpInfo->hide();

    // 7. The page's own edit paths, the controls, the search.
    linkPresetLists(true);
    linkTrackingLists(true);
    connect(this, &PairPresetWidget::remarksItemChanged, this, &PairPresetWidget::receiveRemarksItemChanged);
    linkPageList(true);
    connect(ui->searchLineEdit, &QLineEdit::textEdited, this, &PairPresetWidget::searchByFilterString);
    connect(ui->searchLineEdit, &SearchLineEdit::emitClearButtonClicked, this,
            &PairPresetWidget::searchByFilterString);
    // These connections are permanent and only forward a control's change, with its row number, as
    // a signal of the page. Cutting a link method's connection therefore silences the page's
    // handler, but not another listener to the same signal.
    for (int r = 0; r < kRows; ++r) {
        connect(presetBox[r], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, r](int index) { emit comboboxItemChanged(r, index); });
        connect(trackingBox[r], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, r](int index) { emit humanTrackingComboboxItemChanged(r, index); });
        // highlighted comes from the user moving through the open list, not from setCurrentIndex,
        // so the flag tells a user's choice from a value set by code.
        connect(presetBox[r], QOverload<int>::of(&QComboBox::highlighted), this,
                [this](int) { userTouchedList = true; });
        connect(trackingBox[r], QOverload<int>::of(&QComboBox::highlighted), this,
                [this](int) { userTouchedList = true; });
        connect(remarkField[r], &QLineEdit::editingFinished, this, [this, r] { emit remarksItemChanged(r); });
    }
    connect(ui->pageComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { emit pageComboboxItemChanged(index); });
    // The on_ handlers are not declared as slots, so setupUi does not connect them by name. These
    // explicit connections are what makes them run, once per click.
    connect(ui->changeTimePushBtn, &QPushButton::clicked, this, &PairPresetWidget::on_changeTimePushBtn_clicked);
    connect(ui->channelConfigBtn, &QPushButton::clicked, this, &PairPresetWidget::on_channelConfigBtn_clicked);
    connect(ui->labelHumanTrackingInfo, &QToolButton::clicked, this,
            &PairPresetWidget::on_labelHumanTrackingInfo_clicked);
    connect(ui->okBtn, &QPushButton::clicked, this, &PairPresetWidget::on_okBtn_clicked);
    connect(ui->lbChannel, &ClickableLabel::clicked, this, &PairPresetWidget::tabChannelClicked);
    connect(ui->lbAutoFocus, &ClickableLabel::clicked, this, &PairPresetWidget::tabActivePositionClicked);
    // Hovering recolours a tab label only while the other tab is current; the label of the current
    // tab keeps its look.
    connect(ui->lbChannel, &ClickableLabel::mouseEnterLabel, this, [this] {
        if (currentTab == 1)
            setTabLabelColour(ui->lbChannel, true);
    });
    connect(ui->lbChannel, &ClickableLabel::mouseLeaveLabel, this, [this] {
        if (currentTab == 1)
            setTabLabelColour(ui->lbChannel, false);
    });
    connect(ui->lbAutoFocus, &ClickableLabel::mouseEnterLabel, this, [this] {
        if (currentTab == 0)
            setTabLabelColour(ui->lbAutoFocus, true);
    });
    connect(ui->lbAutoFocus, &ClickableLabel::mouseLeaveLabel, this, [this] {
        if (currentTab == 0)
            setTabLabelColour(ui->lbAutoFocus, false);
    });
    connect(ui->editSetupBtn, &QPushButton::clicked, this, &PairPresetWidget::on_editSetupBtn_clicked);
    connect(ui->cbCoverage, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PairPresetWidget::on_cbCoverage_currentIndexChanged);

    // 8. What starts hidden; the marker animation.
    noResultTitleHeight = ui->searchNoResultTitle->height();
    noResultTitleY = ui->searchNoResultTitle->y();
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->searchLineEdit, ui->pageLabel1, ui->pageComboBox, ui->pageLabel2, ui->label_3,
             ui->labelHumanTrackingInfo, ui->searchNoResultWidget, ui->humanTrackingInfoWidget, ui->label_5,
             ui->lbAutoFocus, ui->autoFocusPage, ui->muteAllPreset, ui->muteAllPosition, ui->lbHighLight, ui->lbPos,
             ui->RestrictedAllChannelWidget, ui->RestrictedTimeWidget, ui->RestrictedChannelConfigWidget,
             ui->RestrictedConvergeWidget, ui->RestrictedReconfigureWidget})
        w->hide();
    // "@3x": Qt reads it at pixel ratio 3, a 20 x 20 image.
    ui->changeTimePushBtn->setPixmap(QPixmap(QStringLiteral(":/resource/time@3x.png")));
    movieNormal = new QMovie(QStringLiteral(":/resource/Highlights.gif"), QByteArray(), this);
    movieGrey = new QMovie(QStringLiteral(":/resource/Highlights_grey.gif"), QByteArray(), this);
    ui->lbHighLight->setMovie(movieNormal);
    // setPaused has no effect on a movie that is not running, so it must be started before it can
    // be paused on its first frames.
    movieNormal->start();
    // The marker's animation runs only while the marker can be seen.
    movieNormal->setPaused(true);
    ui->lbHighLight->installEventFilter(this);
    applyTabLook(true);
    BigDataGA4::RequireBigData();
}

// Defined here, where the form's class is complete; unique_ptr could not delete it from the
// header, which only declares it.
PairPresetWidget::~PairPresetWidget() = default;

// The position in each array is the row number, so all six arrays must list their widgets in the
// same order. A swapped entry would show one channel's value beside another channel's label.
void PairPresetWidget::buildRows()
{
    rowWidget = {ui->ChannelWidget1, ui->ChannelWidget2, ui->ChannelWidget3, ui->ChannelWidget4,
                 ui->ChannelWidget5, ui->ChannelWidget6, ui->ChannelWidget7, ui->ChannelWidget8};
    channelLabel = {ui->ChannelLabel1, ui->ChannelLabel2, ui->ChannelLabel3, ui->ChannelLabel4,
                    ui->ChannelLabel5, ui->ChannelLabel6, ui->ChannelLabel7, ui->ChannelLabel8};
    signalHint = {ui->SignalHint1, ui->SignalHint2, ui->SignalHint3, ui->SignalHint4,
                  ui->SignalHint5, ui->SignalHint6, ui->SignalHint7, ui->SignalHint8};
    presetBox = {ui->PresetComboBox1, ui->PresetComboBox2, ui->PresetComboBox3, ui->PresetComboBox4,
                 ui->PresetComboBox5, ui->PresetComboBox6, ui->PresetComboBox7, ui->PresetComboBox8};
    trackingBox = {ui->HumanTrackingComboBox1, ui->HumanTrackingComboBox2, ui->HumanTrackingComboBox3,
                   ui->HumanTrackingComboBox4, ui->HumanTrackingComboBox5, ui->HumanTrackingComboBox6,
                   ui->HumanTrackingComboBox7, ui->HumanTrackingComboBox8};
    remarkField = {ui->Remarks1, ui->Remarks2, ui->Remarks3, ui->Remarks4,
                   ui->Remarks5, ui->Remarks6, ui->Remarks7, ui->Remarks8};
    for (QWidget *row : rowWidget)
        row->setAttribute(Qt::WA_StyledBackground, true);
}

// Builds 257 entries: index 0 is the prompt and index k + 1 is preset k, so index 6 reads "Preset
// 5". This is the numbering of the stored value and of presetText, which lets setPresetValue use
// the value as the index.
void PairPresetWidget::fillPresetList(QComboBox *box)
{
    // Clearing the box and adding the first item both change the current index. Blocked, neither
    // is reported as a choice.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(tr("Please select camera preset"));
    for (int k = 0; k <= 255; ++k)
        box->addItem(tr("Preset ") + QString::number(k));
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, QColor(Qt::white), Qt::ForegroundRole);
}

// Index 0 means no coverage and index i means coverage i, so the index can serve as the coverage
// number without conversion.
void PairPresetWidget::fillCoverageList()
{
    QComboBox *box = ui->cbCoverage;
    const QSignalBlocker blocker(box);
    box->clear();
    box->setItemDelegate(new QStyledItemDelegate(box));
    box->addItem(tr("Coverage not assigned"));
    for (int i = 1; i <= 8; ++i)
        box->addItem(tr("Coverage ") + QString::number(i));
    for (int i = 0; i < box->count(); ++i) {
        box->setItemData(i, QColor(Qt::white), Qt::ForegroundRole);
        box->setItemData(i, QSize(260, 40), Qt::SizeHintRole);
    }
    // The popup shows five of the nine entries at once and scrolls for the others.
    box->setMaxVisibleItems(5);
}

void PairPresetWidget::applyPresetLook(QComboBox *box, bool chosen)
{
    box->setStyleSheet(chosen ? presetWhiteStyle : presetGreyStyle);
}

// Connects or cuts the handler for preset changes. UniqueConnection keeps a repeated "on" from
// adding a second connection, which would run the handler twice for one change.
void PairPresetWidget::linkPresetLists(bool on)
{
    if (on)
        connect(this, &PairPresetWidget::comboboxItemChanged, this, &PairPresetWidget::receiveComboboxItemChanged,
                Qt::UniqueConnection);
    else
        disconnect(this, &PairPresetWidget::comboboxItemChanged, this,
                   &PairPresetWidget::receiveComboboxItemChanged);
}

void PairPresetWidget::linkTrackingLists(bool on)
{
    if (on)
        connect(this, &PairPresetWidget::humanTrackingComboboxItemChanged, this,
                &PairPresetWidget::receiveHumanTrackingComboboxItemChanged, Qt::UniqueConnection);
    else
        disconnect(this, &PairPresetWidget::humanTrackingComboboxItemChanged, this,
                   &PairPresetWidget::receiveHumanTrackingComboboxItemChanged);
}

void PairPresetWidget::linkPageList(bool on)
{
    if (on)
        connect(this, &PairPresetWidget::pageComboboxItemChanged, this,
                &PairPresetWidget::receivePageComboboxItemChanged, Qt::UniqueConnection);
    else
        disconnect(this, &PairPresetWidget::pageComboboxItemChanged, this,
                   &PairPresetWidget::receivePageComboboxItemChanged);
}

// The test to make before groupList.at(currentGroupIndex). A reload may shorten the list without
// moving the index, so the index alone proves nothing.
bool PairPresetWidget::hasCurrentGroup() const
{
    return currentGroupIndex >= 0 && currentGroupIndex < groupList.size();
}

int PairPresetWidget::currentChannelCount() const
{
    return hasCurrentGroup() ? ChannelValue::channelCount(groupList.at(currentGroupIndex).chNum) : 0;
}

// The same manager again costs no reload. With a null manager the groups already read stay in
// place, because generateDeviceList returns before it clears them.
void PairPresetWidget::setDatabaseManager(DBManager *db)
{
    if (db == manager)
        return;
    manager = db;
    generateDeviceList();
}

// Keeps currentGroupIndex and refreshes the channel and remark strings from the new list. The rows
// change only with a later fill.
void PairPresetWidget::setDeviceList(const QList<PTZDevice> &list)
{
    groupList = list;
    generateChannelList();
    generateRemarksList();
}

void PairPresetWidget::generateDeviceList()
{
    // Counts the request, even when there is no manager to read from.
    ++reloadCount;
    if (!manager)
        return;
    groupList.clear();
    manager->getDevice(groupList);
    generateChannelList();
    generateRemarksList();
}

// Copies the current group's strings so that channel n lands at index n - 1. Without a current
// group the list stays empty, and readers must check its size or use value().
void PairPresetWidget::generateChannelList()
{
    channelValues.clear();
    if (!hasCurrentGroup())
        return;
    const PTZDevice &group = groupList.at(currentGroupIndex);
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        channelValues.append(group.channel(n));
}

// Builds two lists of equal length, the full remarks and their cut forms. The full list must be
// complete first, because getDisplayRemarksString reads from it.
void PairPresetWidget::generateRemarksList()
{
    remarksList.clear();
    displayRemarksList.clear();
    if (!hasCurrentGroup())
        return;
    const PTZDevice &group = groupList.at(currentGroupIndex);
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        remarksList.append(group.remark(n));
    for (int c = 0; c < remarksList.size(); ++c)
        displayRemarksList.append(getDisplayRemarksString(c));
}

// Returns the remark as it is up to 180 pixels, measured in the font of the first row's field;
// otherwise the shortest lead wider than 180 plus "...". With characters of 10 pixels, a remark of
// 30 keeps 19 of them.
QString PairPresetWidget::getDisplayRemarksString(int channel) const
{
    const QString remark = remarksList.value(channel);
    if (remark.isEmpty())
        return remark;
    const QFontMetrics metrics(remarkField[0]->font());
    if (metrics.boundingRect(remark).width() <= 180)
        return remark;
    for (int length = 0; length < remark.size(); ++length) {
        const QString lead = remark.left(length);
        if (metrics.boundingRect(lead).width() > 180)
            return lead + QStringLiteral("...");
    }
    // Reached when only the last character passes the limit: at 10 pixels each, a remark of 19
    // measures 190, but its longest tested lead of 18 measures just 180. The remark is then shown
    // whole.
    return remark;
}

QStringList PairPresetWidget::getChListByIndex(int groupIndex) const
{
    QStringList channels;
    if (groupIndex < 0 || groupIndex >= groupList.size())
        return channels;
    const PTZDevice &group = groupList.at(groupIndex);
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        channels.append(group.channel(n));
    return channels;
}

// Text for a stored preset value, which is one above the preset's number: 0 gives the prompt, 1
// gives "Preset 0" and 6 gives "Preset 5".
QString PairPresetWidget::presetText(int preset) const
{
    return preset == 0 ? tr("Please select camera preset") : tr("Preset ") + QString::number(preset - 1);
}

// The key is known only at run time, so the translation tools cannot collect it from this call.
// The mode names must be marked elsewhere, as the constructor does for its four.
QString PairPresetWidget::modeText(int mode) const
{
    return tr(ChannelValue::modeKey(mode));
}

// Reverse of modeText, by comparing translated texts. It finds a mode only if the text is in the
// current language; otherwise it returns 0.
int PairPresetWidget::modeOfText(const QString &text) const
{
    for (int mode = 1; mode <= 4; ++mode) {
        if (text == modeText(mode))
            return mode;
    }
    return 0;
}

// Prepares the search texts for the full number of channels, whatever the group has; value(c)
// gives an empty string past the end. Must follow generateChannelList. searchByFilterString later
// limits the search to the group's own count.
void PairPresetWidget::generateAllPresetItemList()
{
    allItems.clear();
    rawItems.clear();
    filteredItems.clear();
    for (int c = 0; c < ChannelValue::kMaxChannels; ++c) {
        const ChannelValue::Parsed v = ChannelValue::parse(channelValues.value(c));
        const QString n = QString::number(c + 1);
        const ChannelItem item{tr("Channel ") + n, presetText(v.preset), modeText(v.mode)};
        allItems.append(item);
        filteredItems.append(item);
        // The same channel in unformatted form: its number, the stored preset value and the mode
        // part as parsed.
        rawItems.append(ChannelItem{n, QString::number(v.preset), v.modePart});
    }
}

// Selects by text, not by position, because a mode's position depends on the list: Hybrid is at 3
// without Segment and at 4 with it. If the list lacks the mode, index -1 leaves nothing selected.
void PairPresetWidget::setTrackingItem(int row, int mode)
{
    QComboBox *box = trackingBox[row];
    int found = -1;
    for (int i = 0; i < box->count(); ++i) {
        if (modeOfText(box->itemText(i)) == mode && box->itemText(i) == modeText(mode)) {
            found = i;
            break;
        }
    }
    box->setCurrentIndex(found);
}

// Writes the stored values into the rows, so shownChannels must already describe them. A channel
// without a stored string leaves its row as it was.
void PairPresetWidget::setPresetValue()
{
    for (int r = 0; r < shownChannels.size() && r < kRows; ++r) {
        const int c = shownChannels.at(r);
        if (c < 0 || c >= channelValues.size())
            continue;
        const ChannelValue::Parsed v = ChannelValue::parse(channelValues.at(c));
        // A value outside 0 to kMaxPreset shows as no selection instead of a wrong preset.
        presetBox[r]->setCurrentIndex(v.preset >= 0 && v.preset <= ChannelValue::kMaxPreset ? v.preset : -1);
        setTrackingItem(r, v.mode);
        configRemarks(r, c, true);
    }
}

void PairPresetWidget::setHumanTrackingModeValue()
{
    for (int r = 0; r < shownChannels.size() && r < kRows; ++r) {
        const int c = shownChannels.at(r);
        if (c < 0 || c >= channelValues.size())
            continue;
        setTrackingItem(r, ChannelValue::parse(channelValues.at(c)).mode);
    }
}

void PairPresetWidget::setHumanTrackingMode(bool isSupported, int maxModeValue)
{
    // The tracking handler is cut for the whole change, since inserting, removing and selecting
    // entries would otherwise reach it like edits.
    Q_UNUSED(isSupported)
    linkTrackingLists(false);
    // Segment needs a current group, a camera that supports it and a maximum mode of at least 4.
    const bool segment = hasCurrentGroup() &&
                         Util::doesSupportSegmentTracking(groupList.at(currentGroupIndex).cameraName) &&
                         maxModeValue >= 4;
    for (QComboBox *box : trackingBox) {
        // The counts tell the two forms of the list apart, 4 without Segment and 5 with it, so
        // repeated calls neither add it twice nor remove Hybrid in its place.
        if (segment && box->count() == 4) {
            box->insertItem(3, tr("Segment"));
            box->setItemData(3, QColor(Qt::white), Qt::ForegroundRole);
        } else if (!segment && box->count() == 5) {
            box->removeItem(3);
        }
        box->hide();
    }
    // Positions may have shifted, so the stored modes are selected again while the handler is
    // still cut.
    setHumanTrackingModeValue();
    linkTrackingLists(true);
}

int PairPresetWidget::getFromChannelLabel(const QString &label) const
{
    return ChannelValue::channelOfLabel(label);
}

void PairPresetWidget::configRemarks(int row, int channel, bool complete)
{
    // Recorded before the range checks, so a call that changes no field is also noted.
    lastRemarks = {row, channel, complete};
    // A row or channel outside the lists (a label that read -1) does nothing.
    if (row < 0 || row >= shownChannels.size() || row >= kRows || channel < 0 ||
        channel >= displayRemarksList.size())
        return;
    const int c = shownChannels.at(row);
    if (c < 0 || c >= remarksList.size())
        return;
    QLineEdit *field = remarkField[row];
    if (complete) {
        // An equal text is not written again, which leaves the cursor and the tool tip alone. The
        // full remark needs no tool tip, so a new text clears it.
        if (field->text() != remarksList.at(c)) {
            field->setText(remarksList.at(c));
            field->setToolTip(QString());
        }
        return;
    }
    const QString shown = displayRemarksList.at(channel);
    if (field->text() != shown) {
        field->setText(shown);
        // The tool tip carries the full remark only if the field shows a cut one. The conversion
        // escapes it, so a remark such as "<b>" appears literally instead of being read as rich
        // text.
        field->setToolTip(shown != remarksList.at(channel) ? Qt::convertFromPlainText(remarksList.at(c))
                                                           : QString());
    }
}

// Row r takes filteredItems[start + r]; with start 8 the first row shows the ninth hit. The method
// appends to shownChannels, so the caller must clear it first, or the row numbers would no longer
// match.
void PairPresetWidget::fillRows(int start)
{
    for (int r = 0; r < kRows; ++r) {
        const int i = start + r;
        if (i >= 0 && i < filteredItems.size()) {
            rowWidget[r]->show();
            const ChannelItem &item = filteredItems.at(i);
            shownChannels.append(getFromChannelLabel(item.channel));
            channelLabel[r]->setText(item.channel);
            // The blue colour and the signal hint belonged to the channel shown here before, so a
            // refilled row starts without them.
            if (channelLabel[r]->styleSheet() == labelBlueStyle)
                channelLabel[r]->setStyleSheet(labelWhiteStyle);
            signalHint[r]->hide();
        } else {
            rowWidget[r]->hide();
        }
    }
}

void PairPresetWidget::showRemarkDisplays()
{
    for (int r = 0; r < shownChannels.size() && r < kRows; ++r) {
        const int c = shownChannels.at(r);
        if (c < 0 || c >= displayRemarksList.size())
            continue;
        // The display form with its tool tip, as configRemarks(r, c, false)
        // leaves a field that did not show it yet.
        const QString shown = displayRemarksList.at(c);
        const QString full = remarksList.value(c);
        // Written without comparing, because configRemarks skips a field whose text already
        // matches, and that field could keep another channel's tool tip.
        remarkField[r]->setText(shown);
        remarkField[r]->setToolTip(shown != full ? Qt::convertFromPlainText(full) : QString());
        configRemarks(r, c, false);
    }
}

// Narrows allItems to the hits, shows the first eight and resizes the page list. Without a current
// group nothing changes. It also serves as the reset: an empty text matches every channel.
void PairPresetWidget::searchByFilterString(const QString &input)
{
    if (!hasCurrentGroup())
        return;
    QString filter = input;
    const QFontMetrics metrics(ui->searchLineEdit->font());
    // Text wider than 180 pixels is cut to its shortest lead beyond that width, and the cut text
    // is what is searched. setText does not emit textEdited, so the search does not start itself
    // again.
    if (!input.isEmpty() && metrics.boundingRect(input).width() > 180) {
        for (int length = 0; length < input.size(); ++length) {
            const QString lead = input.left(length);
            if (metrics.boundingRect(lead).width() > 180) {
                filter = lead;
                ui->searchLineEdit->setText(lead);
                break;
            }
        }
    }
    filteredItems.clear();
    shownChannels.clear();
    // allItems also has entries beyond the group's channels; the limit keeps these out of the
    // hits.
    const int count = qMin(currentChannelCount(), allItems.size());
    for (int c = 0; c < count; ++c) {
        const ChannelItem &item = allItems.at(c);
        // A case-sensitive match anywhere in one of the three texts. In a group of 16 channels,
        // "Channel 1" finds channel 1 and channels 10 to 16.
        if (item.channel.contains(filter) || item.preset.contains(filter) || item.mode.contains(filter))
            filteredItems.append(item);
    }
    // fillRows comes before setPresetValue, which looks up in shownChannels the channels whose
    // values it writes.
    fillRows(0);
    setPage(filteredItems.size());
    setPresetValue();
    if (filteredItems.isEmpty()) {
        ui->searchNoResultTitle->setText(tr("No results found for ") + QLatin1Char('"') + filter + QLatin1Char('"'));
        placeNoResultTitle();
        ui->searchNoResultWidget->show();
        setPage(1);
    } else {
        ui->searchNoResultWidget->hide();
    }
    // An empty filter is not reported, so the reset on a change of group does not count as a
    // search.
    if (!filter.isEmpty())
        sendUsage(BigData::Event_Search, BigDataGA4::Event_Search, filter);
    emit emitReconfigChannelUi(currentGroupIndex);
}

// Fits the title to a width of 650 and lets extra lines grow upwards. With a designed height of 20
// at y 100, a title of height 40 moves to y 80, and its lower edge stays at 120.
void PairPresetWidget::placeNoResultTitle()
{
    QLabel *title = ui->searchNoResultTitle;
    title->adjustSize();
    // heightForWidth is not positive for a label without word wrap; the height from adjustSize
    // then stands.
    title->resize(650, title->heightForWidth(650) > 0 ? title->heightForWidth(650) : title->height());
    const int height = title->height();
    if (height != noResultTitleHeight && title->y() == noResultTitleY)
        title->move(title->x(), noResultTitleY - (height - noResultTitleHeight));
    else if (height == noResultTitleHeight && title->y() != noResultTitleY)
        title->move(title->x(), noResultTitleY);
}

// Rebuilds the page list for a number of channels, not of pages. Filling it moves the current
// index to the first page; the blocker and the cut link keep that from being taken as a page
// change.
void PairPresetWidget::setPage(int count)
{
    linkPageList(false);
    const int pages = ChannelValue::pageCount(count);
    {
        const QSignalBlocker blocker(ui->pageComboBox);
        ui->pageComboBox->clear();
        for (int p = 1; p <= pages; ++p)
            ui->pageComboBox->addItem(QString::number(p));
    }
    ui->pageLabel2->setText(QStringLiteral("/ ") + QString::number(pages));
    ui->pageComboBox->setEnabled(ui->pageComboBox->count() > 1);
    linkPageList(true);
}

// Returns how many pages there are, not which one is shown.
int PairPresetWidget::getPage() const
{
    return ui->pageComboBox->count();
}

// Loads a group in dependent steps: strings, then search texts, then an empty search that fills
// the rows. An index outside the list is recorded but changes nothing on the page.
void PairPresetWidget::handleDevicePresetUpdate(int groupIndex)
{
    lastPresetUpdate = groupIndex;
    if (groupIndex < 0 || groupIndex >= groupList.size())
        return;
    linkPresetLists(false);
    linkTrackingLists(false);
    // The mute states are kept per page of one group, so they are dropped on a change of group and
    // survive a refresh of the same one.
    if (groupIndex != currentGroupIndex) {
        perPageMuteEnabled = false;
        pageMuteStates.clear();
    }
    currentGroupIndex = groupIndex;
    generateChannelList();
    generateAllPresetItemList();
    setDeviceName();
    setPage(currentChannelCount());
    linkPresetLists(true);
    ui->searchLineEdit->clear();
    // clear() does not emit textEdited, so the search has to be called to show all channels again.
    searchByFilterString(QString());
    {
        const QSignalBlocker blocker(ui->pageComboBox);
        ui->pageComboBox->setCurrentIndex(0);
    }
    // The search above wrote the rows' remarks from the list as it was before this reload. Both
    // calls are needed to replace them with this group's remarks in their cut form.
    generateRemarksList();
    showRemarkDisplays();
    linkTrackingLists(true);
    emit emitChannelConfigButton();
}

void PairPresetWidget::setDeviceName()
{
    ++deviceNameUpdates;
    if (!hasCurrentGroup())
        return;
    const PTZDevice &group = groupList.at(currentGroupIndex);
    // The camera's name is used if it is not empty and either its model is known or the page was
    // told to show names; otherwise the address stands in the title.
    const bool nameShown = !group.cameraName.isEmpty() &&
                           (Util::getCameraModelSupportedValue(group.cameraName) != 0 || showCameraName);
    const QString title = group.deviceName + QStringLiteral(" - ") + (nameShown ? group.cameraName : group.cameraIP);
    // Names are entered text: plain format here and the conversion for the tool tip keep markup in
    // them from being interpreted.
    ui->DeviceName->setTextFormat(Qt::PlainText);
    ui->DeviceName->setText(title);
    ui->DeviceName->setToolTip(Qt::convertFromPlainText(title));
}

// Finds the row by channel: with channels 8 to 15 shown, channel 9 is row 1. A channel not shown
// is ignored and not remembered, and fillRows hides the hints, so the caller must set the state
// again after a page fill.
void PairPresetWidget::configAudioIndicatorVisibility(int channel, bool visible)
{
    const int r = shownChannels.indexOf(channel);
    if (r >= 0 && r < kRows)
        signalHint[r]->setVisible(visible);
}

void PairPresetWidget::configChannelLabelFocus(int channel, bool focused)
{
    // Recorded for channels without a visible row as well.
    focusCalls.append({channel, focused});
    const int r = shownChannels.indexOf(channel);
    if (r >= 0 && r < kRows)
        channelLabel[r]->setStyleSheet(focused ? labelBlueStyle : labelWhiteStyle);
}

bool PairPresetWidget::getAudioIndicatorVisibility(int channel) const
{
    const int r = shownChannels.indexOf(channel);
    // isHidden reads the hint's own state. isVisible would also be false whenever the page itself
    // is hidden.
    return r >= 0 && r < kRows && !signalHint[r]->isHidden();
}

bool PairPresetWidget::getChannelLabelFocus(int channel) const
{
    const int r = shownChannels.indexOf(channel);
    // The style sheet is the only record of the focus, so the label must carry exactly one of the
    // two prepared strings.
    return r >= 0 && r < kRows && channelLabel[r]->styleSheet() == labelBlueStyle;
}

// Reads the unfiltered list, so the answer does not depend on the search. A channel outside it
// gives an empty list.
QStringList PairPresetWidget::searchItem(int channel) const
{
    if (channel < 0 || channel >= allItems.size())
        return {};
    const ChannelItem &item = allItems.at(channel);
    return {item.channel, item.preset, item.mode};
}

// Searches all descendants by object name; null if none has it.
QWidget *PairPresetWidget::form(const char *objectName) const
{
    return findChild<QWidget *>(QLatin1String(objectName));
}

// Sends one event to both reporters, each with its own code for it. Both take six values, and the
// four not used here are filled with -1.
void PairPresetWidget::sendUsage(int oldCode, int ga4Code, const QVariant &data1, const QVariant &data2)
{
    const QVariant none(-1);
    emit emitSendUsageData(oldCode, data1, data2, none, none, none, none);
    emit BigDataGA4::RequireBigData()->sendCommand(ga4Code, data1, data2, none, none, none, none);
}
