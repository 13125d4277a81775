/*
 * Fills and reads the combo boxes that the edit dialogs share. A channel count travels as text:
 * fillChannelBox() writes the rows, selectChannelRow() finds one by its text and
 * selectedChannelCount() turns the current text back into a number, so the row wording and the
 * parser have to agree. A brand travels as item data, with its key behind the display name. A box
 * must be filled before a row is selected in it.
 */
#include "devicelist/DeviceEditDialog.h"

#include "foundation/Util.h"
#include "groups/DeviceFieldRules.h"
#include "widgets/UtilWidgets.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace {

// The dark channel-count box; %1 is the text colour.
const char kChannelBoxTemplate[] =
    "QComboBox { font: 14px \"Arial\"; color: %1; background-color: #0e0e0e; border: 1px solid #565656;"
    " border-radius: 5px; padding-left: 10px; }"
    "QComboBox::drop-down { border: none; width: 30px; }"
    "QComboBox::down-arrow { image: url(:/resource/arrow1_normal.png); }"
    "QComboBox::down-arrow:hover { image: url(:/resource/arrow1_hover.png); }"
    "QComboBox::down-arrow:on { image: url(:/resource/arrow1_pressed.png); }"
    "QComboBox QAbstractItemView { background-color: #0e0e0e; color: %1; outline: none;"
    " selection-background-color: #0599ff; }"
    "QComboBox QAbstractItemView::item { min-height: 40px; }"
    "QComboBox QAbstractItemView::item:hover { background-color: #0599ff; }"
    "QComboBox QAbstractItemView::item:selected { background-color: #0599ff; }"
    "QScrollBar:vertical { background: #0e0e0e; width: 8px; }"
    "QScrollBar::handle:vertical { background: #434343; border-radius: 4px; min-height: 20px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }";

// The counts 8 x k for k = 2 to 16. 8 itself is left out because it is what channelCountOfText()
// answers when none of these is found.
const QStringList kCounts = {QStringLiteral("16"), QStringLiteral("24"),  QStringLiteral("32"),
                             QStringLiteral("40"), QStringLiteral("48"),  QStringLiteral("56"),
                             QStringLiteral("64"), QStringLiteral("72"),  QStringLiteral("80"),
                             QStringLiteral("88"), QStringLiteral("96"),  QStringLiteral("104"),
                             QStringLiteral("112"), QStringLiteral("120"), QStringLiteral("128")};

} // namespace

// The single arg() call replaces both %1 places in the template, so the box and its drop-down list
// get the same text colour.
DeviceEditDialog::DeviceEditDialog(QWidget *parent)
    : ClosingDialog(parent)
    , channelStyle(new QString(QString::fromLatin1(kChannelBoxTemplate).arg(QStringLiteral("#ffffff"))))
{
}

DeviceEditDialog::~DeviceEditDialog()
{
    delete channelStyle;
}

void DeviceEditDialog::configMicChannelsCombobox(bool)
{
}

int DeviceEditDialog::channelCountOfText(const QString &rowText)
{
    bool holdsCount = false;
    for (const QString &count : kCounts) {
        if (rowText.contains(count)) {
            holdsCount = true;
            break;
        }
    }
    if (!holdsCount)
        return 8;
    // Empty parts are kept because the number is expected in second place: " 16 Channels" splits
    // into "", "16" and "Channels" and gives 16. In "16 Channels" the second part is no number, so
    // the result is 8.
    const QStringList parts = rowText.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    bool ok = false;
    const int value = parts.size() > 1 ? parts.at(1).toInt(&ok, 10) : 0;
    return ok ? value : 8;
}

void DeviceEditDialog::fillBrandBox(QComboBox *box)
{
    box->clear();
    auto *windowsStyle = QStyleFactory::create(QStringLiteral("Windows"));
    // setStyle() does not take ownership, so the box becomes the style's parent and frees it. If
    // no such style can be created, the box keeps the style it has.
    if (windowsStyle) {
        windowsStyle->setParent(box);
        box->setStyle(windowsStyle);
    }
    box->setItemDelegate(new QStyledItemDelegate(box));
    const QMap<QString, QString> names = Util::getMicDisplayNameTable();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // The key goes into the user data: selectBrandRow() compares it, and the dialogs report it
        // on Save through currentData().
        box->addItem(it.value(), it.key());
        const int row = box->count() - 1;
        box->setItemData(row, QColor(Qt::white), Qt::ForegroundRole);
        box->setItemData(row, QSize(260, 40), Qt::SizeHintRole);
    }
    box->view()->setMinimumWidth(box->width());
    box->setCurrentIndex(0);
}

void DeviceEditDialog::fillChannelBox(QComboBox *box, const QString &prompt, const QString &channelsWord,
                                      const QString &defaultWord)
{
    box->clear();
    box->addItem(prompt);
    for (int row = 1; row <= 16; ++row)
        box->addItem(DeviceFieldRules::channelRowText(row, channelsWord, defaultWord));
    for (int row = 0; row < box->count(); ++row)
        box->setItemData(row, QSize(260, 40), Qt::SizeHintRole);
    box->setCurrentIndex(0);
}

// A substring search from row 0 on, so the order of the rows matters: "8" also occurs in "48" and
// "80", and the 8-channel row is chosen because it comes first.
void DeviceEditDialog::selectChannelRow(QComboBox *box, const QString &chNum)
{
    int chosen = 0;
    if (!chNum.isEmpty()) {
        for (int row = 0; row < box->count(); ++row) {
            if (box->itemText(row).contains(chNum, Qt::CaseSensitive)) {
                chosen = row;
                break;
            }
        }
    }
    // An empty box has no row 0 to fall back on, hence -1, Qt's index for no selection.
    box->setCurrentIndex(box->count() > 0 ? chosen : -1);
}

void DeviceEditDialog::selectBrandRow(QComboBox *box, const QString &micBrand, const QString &logLine)
{
    Util::writeLog(QStringLiteral("setMicBrandComboboxIndex"), logLine, false, TraceHub::MAJOR_MSG);
    if (micBrand.isEmpty() || box->count() == 0) {
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        return;
    }
    for (int row = 0; row < box->count(); ++row) {
        const QString key = box->itemData(row).toString();
        // The key is looked for inside the stored brand, so the brand may hold more text than the
        // key. An empty key is passed over because every string contains the empty string, and
        // such a row would match any brand.
        if (!key.isEmpty() && micBrand.contains(key, Qt::CaseInsensitive)) {
            box->setCurrentIndex(row);
            return;
        }
    }
    box->setCurrentIndex(0);
}

void DeviceEditDialog::resetHover(QAbstractButton *save, QAbstractButton *cancel)
{
    UtilWidgets::buttonHoverEvent(save);
    UtilWidgets::buttonHoverEvent(cancel);
}

int DeviceEditDialog::selectedChannelCount(const QComboBox *box)
{
    return channelCountOfText(box->currentText());
}
