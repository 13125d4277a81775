/*
 * Keeps the console lines in `lines` and shows those that pass isFiltered() in logView.
 * appendToConsole() feeds both, a changed keyword rebuilds the view from the buffer, and clearing
 * or closing empties both. The view has to follow the buffer's order and the current keyword,
 * because trimming removes the first view block without comparing texts. Pausing flips `running`
 * and emits enableConsole(); appendToConsole() itself does not look at the flag. Saving reads the
 * buffer, so the keyword does not limit what the files hold.
 */
#include "console/ConsoleDialog.h"
#include "ui_ConsoleDialog.h"

#include "console/ConsoleFiles.h"
#include "foundation/ConfiguredSecrets.h"
#include "settings/PathPicker.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kMicDataMarker = QStringLiteral("Received mic data");

const char kButtonStyle[] =
    "QPushButton{background-color:#464646;border-radius:5px;font: 15px \"Arial\";color:#ffffff;border:none;}"
    "QPushButton:hover{background-color:#1EA3FF;}QPushButton:pressed{background-color:#0489E5;}";

QPushButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(135, 34);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    return button;
}

} // namespace

ConsoleDialog::ConsoleDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::ConsoleDialog)
{
    ui->setupUi(this);
    // CustomizeWindowHint switches off the default title bar hints, so the title and the close
    // button have to be asked for explicitly.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));
    setModal(false);
    setSizeGripEnabled(true);

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet(
        QStringLiteral("font: 21px \"Arial\";color:#ffffff;background-color:transparent;"));

    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setMinimumSize(200, 26);
    searchEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    searchEdit->setStyleSheet(QStringLiteral("color:#ffffff;background-color:rgb(14, 14, 14);font: 12px \"Arial\";"
                                             "border:1px solid #565656;padding-left:5px;border-radius:5px;"));

    logView = new QPlainTextEdit(this);
    logView->setObjectName(QStringLiteral("logView"));
    logView->setReadOnly(true);
    logView->setStyleSheet(QStringLiteral("font: 14px \"Arial\";color:#ffffff;border:none;padding-left:10px;"
                                          "padding-right:10px;background-color:rgb(14, 14, 14);"));

    clearButton = makeButton(this, "clearButton");
    actionButton = makeButton(this, "actionButton");
    saveButton = makeButton(this, "saveButton");

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(0);
    outer->addWidget(titleLabel, 0, Qt::AlignCenter);
    outer->addSpacing(6);
    outer->addWidget(searchEdit, 0, Qt::AlignRight);
    outer->addSpacing(6);
    outer->addWidget(logView, 1);
    outer->addSpacing(10);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(clearButton);
    row->addSpacing(20);
    row->addStretch();
    row->addWidget(actionButton);
    row->addSpacing(20);
    row->addWidget(saveButton);
    row->addStretch();
    row->addSpacing(20);
    // The clear button and its spacing take 20 pixels plus the button's width on the left; the
    // same minimum width left blank on the right keeps the middle pair centred.
    row->addSpacing(clearButton->minimumWidth());
    outer->addLayout(row);

    connect(clearButton, &QPushButton::clicked, this, &ConsoleDialog::on_clearButton_clicked);
    connect(actionButton, &QPushButton::clicked, this, &ConsoleDialog::on_actionButton_clicked);
    connect(saveButton, &QPushButton::clicked, this, &ConsoleDialog::on_saveButton_clicked);
    // textEdited reports user edits only, so text set by code does not start a rebuild.
    connect(searchEdit, &QLineEdit::textEdited, this, &ConsoleDialog::handleFilterKeywordChanged);
    // Sets the captions, so it must come after all the widgets are created. A later call keeps the
    // pause caption in step with `running`.
    updateString();
}

ConsoleDialog::~ConsoleDialog()
{
    // The widgets are children of the dialog and are deleted with it; the form object is not, so
    // it is deleted here.
    delete ui;
}

bool ConsoleDialog::isMicDataLine(const QString &line)
{
    return line.contains(kMicDataMarker, Qt::CaseInsensitive);
}

bool ConsoleDialog::isFiltered(const QString &line) const
{
    // The mic data test holds whatever the keyword is: typing "mic" does not bring up "Received
    // mic data 3", while "error" does show "Network Error 5".
    return !isMicDataLine(line) && (keyword.isEmpty() || line.contains(keyword, Qt::CaseInsensitive));
}

QStringList ConsoleDialog::viewLines() const
{
    QStringList shown;
    for (QTextBlock block = logView->document()->firstBlock(); block.isValid(); block = block.next())
        shown.append(block.text());
    // An empty document still has one empty block, which must not count as a line. A single shown
    // line without text therefore also reads as none.
    if (shown.size() == 1 && shown.first().isEmpty())
        shown.clear();
    return shown;
}

void ConsoleDialog::removeFirstViewLine()
{
    const QTextBlock first = logView->document()->firstBlock();
    QTextCursor cursor(first);
    // Selecting up to the start of the next block takes the line break along, so the whole block
    // goes. The last block has no break after it; its text is removed and an empty block stays.
    if (first.next().isValid())
        cursor.setPosition(first.next().position(), QTextCursor::KeepAnchor);
    else
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void ConsoleDialog::appendToConsole(const QString &log)
{
    // The check runs before the append, so the buffer settles at 10001 lines: at 10000 nothing is
    // removed, at 10001 one line goes and the new one takes its place.
    if (lines.size() > kLineLimit) {
        const QString oldest = lines.takeFirst();
        // Each keyword change rebuilds the view, so the current keyword also tells whether the
        // oldest line is in the view. If it is, it is the first one there.
        if (isFiltered(oldest))
            removeFirstViewLine();
    }
    lines.append(log);
    if (isFiltered(log))
        logView->appendPlainText(log);
}

void ConsoleDialog::handleFilterKeywordChanged(const QString &text)
{
    if (text == keyword)
        return;
    // Must be set before the loop below, since isFiltered() reads the member and not the
    // parameter.
    keyword = text;
    ++rebuilds;
    logView->clear();
    QStringList shown;
    for (const QString &line : qAsConst(lines)) {
        if (isFiltered(line))
            shown.append(line);
    }
    // One setPlainText() call with the joined lines replaces up to 10001 separate appends.
    if (!shown.isEmpty())
        logView->setPlainText(shown.join(QLatin1Char('\n')));
}

void ConsoleDialog::on_actionButton_clicked()
{
    running = !running;
    emit enableConsole(running);
    // The caption names what the next click will do, so a running console shows "Pause".
    actionButton->setText(running ? tr("Pause") : tr("Resume"));
}

void ConsoleDialog::on_clearButton_clicked()
{
    // Keyword and running state stay as they are; lines that arrive later are filtered as before.
    lines.clear();
    logView->clear();
}

void ConsoleDialog::updateString()
{
    titleLabel->setText(tr("Console"));
    searchEdit->setPlaceholderText(tr("Search..."));
    clearButton->setText(tr("Clear"));
    actionButton->setText(running ? tr("Pause") : tr("Resume"));
    saveButton->setText(tr("Save"));
}

void ConsoleDialog::on_saveButton_clicked()
{
    const QString chosen = PathPicker::folder(this, QStringLiteral("Brena Camvox"),
                                              QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    // Without an existing folder nothing is written and no folder window is opened.
    if (chosen.isEmpty() || !QDir(chosen).exists())
        return;
    const QDir folder(chosen);
    saveChannelInfo(folder);
    archiveDetailInfo(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absolutePath()));
}

void ConsoleDialog::saveChannelInfo(const QDir &folder)
{
    // The keyword plays no part here: lines hidden by the filter are saved too, and mic data alone
    // is left out.
    QStringList readable;
    for (const QString &line : qAsConst(lines)) {
        if (!isMicDataLine(line))
            readable.append(line);
    }
    ConsoleFiles::writeText(folder, readable);
}

void ConsoleDialog::archiveDetailInfo(const QDir &folder)
{
    ConsoleFiles::writeArchive(folder, lines, ConfiguredSecrets::consoleArchivePassword());
}

void ConsoleDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A pause does not outlast hiding the window. The constructor sets `running` but emits
    // nothing, so showing the dialog is what switches the console on.
    running = true;
    emit enableConsole(true);
    actionButton->setText(tr("Pause"));
}

void ConsoleDialog::closeSteps()
{
    running = false;
    // Emitted before the emptying, so that a directly connected source can stop before the buffer
    // and the view are cleared.
    emit enableConsole(false);
    searchEdit->clear();
    // Clearing the field by code does not reach handleFilterKeywordChanged(). Without this line
    // the next opening would filter by a keyword that the empty field no longer shows.
    keyword.clear();
    lines.clear();
    logView->clear();
}
