/*
 * Shows and edits a microphone's pick-up mode and passes the choice on as signals. The model text
 * kept by setMicModel steers the dialog: it picks the mode rows, the hint, the threshold panel and
 * what Save emits. Set the model first and the row afterwards with setIndex, because refilling the
 * list drops the selection. A change of row runs on_PickupComboBox_currentIndexChanged, which
 * brings hint, panel and map button into line with it. Save checks the threshold of a Biamp model
 * before it emits and closes.
 */
#include "setup/ChannelPickupDialog.h"

#include "ui_ChannelPickupDialog.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "groups/PickupDialogRules.h"
#include "widgets/UtilWidgets.h"

#include <QAbstractItemView>
#include <QDoubleValidator>
#include <QListView>
#include <QToolButton>

namespace {

constexpr int kWidth = 452;
constexpr int kHeight = 430;

const char *const kListStyle =
    "QListView { background-color: #0e0e0e; color: #ffffff; border: 1px solid #565656; outline: none; }"
    "QListView::item { height: 36px; padding-left: 8px; background-color: #0e0e0e; color: #ffffff; }"
    "QListView::item:hover, QListView::item:selected { background-color: #0599ff; color: #ffffff; }";

// A dark list without automatic scrolling under a combo box.
void darkList(QComboBox *box)
{
    auto *view = new QListView(box);
    view->setStyleSheet(QString::fromLatin1(kListStyle));
    view->setAutoScroll(false);
    // The combo box takes ownership of the view, so nothing here deletes it.
    box->setView(view);
}

} // namespace

ChannelPickupDialog::ChannelPickupDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::ChannelPickupDialog)
{
    ui->setupUi(this);
    applyTexts();
    // Comes after setupUi, so that this size holds whatever size the form brings along.
    setFixedSize(kWidth, kHeight);
    setModal(true);
    UtilWidgets::setDialogAttribute(this, false);

    darkList(ui->PickupComboBox);
    darkList(ui->TalkerPositionAdvancedComboBox);
    // Dot decimals whatever the default locale: the field and Save agree.
    auto *validator = new QDoubleValidator(0.01, 1.0, 2, ui->IntensityThresholdLineEdit);
    validator->setLocale(QLocale::c());
    // setValidator does not take ownership; the validator is freed by its parent, the line edit
    // given to its constructor.
    ui->IntensityThresholdLineEdit->setValidator(validator);

    ui->CoverageMapInfoWidget->hide();
    ui->hintLabel->hide();
    ui->IntensityThresholdWidget->hide();
    ui->IntensityThresholdIncorrectLabel->hide();
    // The starting rows are set before the signals are linked, so the change handler does not run
    // during construction.
    ui->PickupComboBox->setCurrentIndex(-1);
    ui->TalkerPositionAdvancedComboBox->setCurrentIndex(0);

    // The handlers are named like auto-connected slots but are declared as plain methods, so
    // setupUi does not link them by name. These connections are their only link; declaring them as
    // slots as well could run each handler twice per click.
    connect(ui->SaveButton, &QToolButton::clicked, this, &ChannelPickupDialog::on_SaveButton_clicked);
    connect(ui->CancelButton, &QToolButton::clicked, this, &ChannelPickupDialog::on_CancelButton_clicked);
    connect(ui->MapButton, &QToolButton::clicked, this, &ChannelPickupDialog::on_MapButton_clicked);
    connect(ui->labelCoverageMapInfo, &QPushButton::clicked, this,
            &ChannelPickupDialog::on_labelCoverageMapInfo_clicked);
    connect(ui->okBtn, &QPushButton::clicked, this, &ChannelPickupDialog::on_okBtn_clicked);
    connect(ui->PickupComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ChannelPickupDialog::on_PickupComboBox_currentIndexChanged);
}

// Defined here because the unique_ptr needs the complete Ui type to delete the form, and the
// header only declares it.
ChannelPickupDialog::~ChannelPickupDialog() = default;

void ChannelPickupDialog::applyTexts()
{
    setWindowTitle(QStringLiteral("Brena Camvox"));
}

void ChannelPickupDialog::setMicModel(QString model)
{
    ui->PickupComboBox->clear();
    // Stored before the rows are added: the first row put into an empty box becomes the current
    // one, and the change handler this triggers reads micModel.
    micModel = model;
    ui->micModelName->setText(PickupDialogRules::modelLabel(model));
    const QStringList modes = PickupDialogRules::modeNames(model);
    for (int row = 0; row < modes.size(); ++row) {
        ui->PickupComboBox->addItem(modes.at(row));
        ui->PickupComboBox->setItemData(row, QColor(Qt::white), Qt::ForegroundRole);
    }
}

void ChannelPickupDialog::setIndex(int index, int intensityThreshold)
{
    ui->PickupComboBox->setCurrentIndex(index);
    ui->IntensityThresholdLineEdit->setText(PickupDialogRules::thresholdText(intensityThreshold));
    ui->IntensityThresholdIncorrectLabel->hide();
    // Selecting the row that is already current emits no change signal, so the hint and the
    // threshold panel are set directly here for the two brands that have hints.
    if (micModel.contains(QLatin1String("Shure")) || micModel.contains(QLatin1String("Biamp")))
        configHintVisibility(true, index);
}

void ChannelPickupDialog::configHintVisibility(bool visible, int index)
{
    Q_UNUSED(visible)
    using Brand = PickupDialogRules::Brand;
    // Shure first, then Biamp (a Nureva text shows no hint).
    const Brand brand = micModel.contains(QLatin1String("Shure"))   ? Brand::Shure
                        : micModel.contains(QLatin1String("Biamp")) ? Brand::Biamp
                                                                    : Brand::None;
    if (brand == Brand::Shure) {
        // Another row, such as -1 for an emptied list, leaves the previous hint text in place.
        if (index == 0 || index == 1)
            ui->hintLabel->setText(PickupDialogRules::hint(brand, index));
        ui->hintLabel->show();
        ui->IntensityThresholdWidget->hide();
    } else if (brand == Brand::Biamp) {
        // The threshold panel belongs to row 0 and is hidden for row 1. Another row leaves both
        // panel and text as they were.
        if (index == 0) {
            ui->hintLabel->setText(PickupDialogRules::hint(brand, 0));
            ui->IntensityThresholdWidget->show();
        } else if (index == 1) {
            ui->hintLabel->setText(PickupDialogRules::hint(brand, 1));
            ui->IntensityThresholdWidget->hide();
        }
        ui->hintLabel->show();
    } else {
        ui->hintLabel->clear();
        ui->hintLabel->hide();
        ui->IntensityThresholdWidget->hide();
    }
}

void ChannelPickupDialog::setMapButtonShown(bool shown)
{
    ui->MapButton->setVisible(shown);
    ui->labelCoverageMapInfo->setVisible(shown);
}

void ChannelPickupDialog::configChannelMapBtnVisibility(bool visible)
{
    configHintVisibility(true, visible ? 0 : ui->PickupComboBox->currentIndex());
    setMapButtonShown(visible);
}

void ChannelPickupDialog::on_PickupComboBox_currentIndexChanged(int index)
{
    if (!ui->hintLabel->isHidden())
        configHintVisibility(true, index);
    // Only row 1 of a model whose text contains "hdl410", in this exact spelling, offers the map.
    // Changing from row 1 to row 0 makes this false and hides the map button and its info label
    // again.
    const bool map = index == 1 && micModel.contains(QLatin1String("hdl410"));
    configHintVisibility(true, map ? 0 : ui->PickupComboBox->currentIndex());
    setMapButtonShown(map);
}

void ChannelPickupDialog::configTalkerPositionOnlyVisibility(bool visible, bool talkerPositionOnly)
{
    if (!visible) {
        ui->TalkerPositionAdvancedWidget->hide();
        // Back to row 0, so that a later Save for a Shure model emits false instead of a choice
        // left over from the group shown before.
        ui->TalkerPositionAdvancedComboBox->setCurrentIndex(0);
        return;
    }
    ui->TalkerPositionAdvancedWidget->show();
    ui->TalkerPositionAdvancedLabel->setText(tr("Channel Information"));
    ui->TalkerPositionAdvancedComboBox->setCurrentIndex(talkerPositionOnly ? 1 : 0);
}

void ChannelPickupDialog::on_SaveButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->SaveButton);
    const int idx = ui->PickupComboBox->currentIndex();
    // For Biamp models the validator alone is not enough, since it lets unfinished text such as an
    // empty field stand; the text is therefore checked again here. In row 0 an invalid threshold
    // shows the error label and keeps the dialog open with nothing emitted. In row 1 the mode is
    // emitted anyway, and the threshold follows only if it is valid.
    if (micModel.contains(QLatin1String("Biamp"))) {
        const int threshold = PickupDialogRules::thresholdHundredths(ui->IntensityThresholdLineEdit->text());
        const bool valid = PickupDialogRules::isValidThreshold(threshold);
        // The threshold belongs to "Parle Azimuth" only: in "Tesira Logic"
        // (its panel hidden) a kept invalid value does not hold the mode back.
        if (!valid && idx == 0) {
            ui->IntensityThresholdIncorrectLabel->show();
            return;
        }
        ui->IntensityThresholdIncorrectLabel->hide();
        emit emitSetChannelPickup(idx);
        if (valid)
            emit emitSetIntensityThreshold(threshold);
        close();
        return;
    }
    // Shure models report the talker position choice first and the mode second; models of neither
    // brand report the mode alone. The index is -1 if no row is selected.
    if (micModel.contains(QLatin1String("Shure")))
        emit emitSetTalkerPositionOnly(ui->TalkerPositionAdvancedComboBox->currentIndex() == 1);
    emit emitSetChannelPickup(idx);
    close();
}

void ChannelPickupDialog::on_CancelButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    close();
}

void ChannelPickupDialog::on_MapButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->MapButton);
    emit emitShowChannelMapDialog();
    emit emitSendUsageData(BigData::Event_ChannelMapSetting, -1, -1, -1, -1, -1, -1);
    // The reporter is taken on first use: building it starts its local web
    // channel, which the window does at its own step of the start-up.
    if (!bigDataGA4)
        bigDataGA4 = BigDataGA4::RequireBigData();
    emit bigDataGA4->sendCommand(BigDataGA4::Event_ChannelMapSetting, -1, -1, -1, -1, -1, -1);
}

void ChannelPickupDialog::on_labelCoverageMapInfo_clicked()
{
    if (ui->CoverageMapInfoWidget->isHidden()) {
        ui->CoverageMapInfoWidget->show();
        // Raised above its sibling widgets, which could otherwise cover it where they overlap.
        ui->CoverageMapInfoWidget->raise();
    } else {
        ui->CoverageMapInfoWidget->hide();
    }
}

void ChannelPickupDialog::on_okBtn_clicked()
{
    ui->CoverageMapInfoWidget->hide();
}

void ChannelPickupDialog::closeSteps()
{
    // The dialog is reused, so a panel left open would still be there at the next showing.
    ui->CoverageMapInfoWidget->hide();
}

void ChannelPickupDialog::updateString()
{
    ui->retranslateUi(this);
    // Repeated after retranslateUi, which may put the form's own title back. The mode rows come
    // from PickupDialogRules and not from the form, so they are refilled as well.
    applyTexts();
    setMicModel(micModel);
}

bool ChannelPickupDialog::isChannelMapBtnVisible() const
{
    // isHidden reads the button's own flag and is right even before the dialog is shown, when
    // isVisible would be false for every child.
    return !ui->MapButton->isHidden();
}

bool ChannelPickupDialog::isTalkerPositionOnlyVisible() const
{
    return !ui->TalkerPositionAdvancedWidget->isHidden();
}

bool ChannelPickupDialog::isTalkerPositionOnlyTicked() const
{
    return ui->TalkerPositionAdvancedComboBox->currentIndex() == 1;
}

int ChannelPickupDialog::getPickupMode() const
{
    return ui->PickupComboBox->currentIndex();
}

int ChannelPickupDialog::getIntensityThreshold() const
{
    return PickupDialogRules::thresholdHundredths(ui->IntensityThresholdLineEdit->text());
}
