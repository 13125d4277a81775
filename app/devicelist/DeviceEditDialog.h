#pragma once

#include "widgets/ClosingDialog.h"

#include <QString>

class QAbstractButton;
class QComboBox;

// The common base of the two edit-device dialogs (by IP and for USB
// cameras). It holds the dark style sheet of the channel-count box and the
// box fillers both dialogs share: the brand list, the channel-count list and
// the choice of a row from a stored brand or count. It never writes the
// database: the device list fills a dialog and reads its fields back.
// Every close (Save, Cancel, the window's close control, Escape) runs the
// dialog's closeSteps(). GUI thread only; the widgets are owned by Qt's parent-child tree.
class DeviceEditDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit DeviceEditDialog(QWidget *parent = nullptr);
    ~DeviceEditDialog() override;

    // Prepares the channel-count row; empty here.
    virtual void configMicChannelsCombobox(bool enabled);

    // The channel-count box's style sheet (text colour #ffffff).
    const QString &channelBoxStyleSheet() const { return *channelStyle; }

    // The channel count a row text of the channel-count list stands for:
    // 8 unless the text holds one of the counts 16..128, then its second
    // blank-separated part read as a decimal number.
    static int channelCountOfText(const QString &rowText);

protected:
    // Eight brand rows in key order (display name, key as data, white text,
    // 260 x 40 rows), the "Windows" style, row 0 selected.
    static void fillBrandBox(QComboBox *box);
    // 17 rows: the prompt, then 8 x k channels (k = 1 marked as default);
    // cleared first and left on row 0.
    static void fillChannelBox(QComboBox *box, const QString &prompt, const QString &channelsWord,
                               const QString &defaultWord);
    // The first row whose text contains `chNum` (case-sensitive); row 0 when
    // none does or the text is empty.
    static void selectChannelRow(QComboBox *box, const QString &chNum);
    // The first row whose key occurs in `micBrand` regardless of case; row 0
    // when none does or the text is empty. Logs `logLine` first (level 4).
    static void selectBrandRow(QComboBox *box, const QString &micBrand, const QString &logLine);
    // Save and then Cancel lose a hover look left from an earlier opening.
    static void resetHover(QAbstractButton *save, QAbstractButton *cancel);
    // The channel count of the box's selected row.
    static int selectedChannelCount(const QComboBox *box);

private:
    QString *channelStyle = nullptr;
};
