// The settings package dialogs, offscreen: the System page's Import and
// Export buttons with their usage events, the import warning and its file
// chooser, and the result dialog's texts, buttons and closing signals.
#include "settings/ImportConfirmDialog.h"
#include "settings/PathPicker.h"
#include "settings/SettingDialog.h"
#include "settings/TransferDataDialog.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "platform/PlatformPaths.h"
#include "TestEnvironment.h"
#include "UsageEventRecorder.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Reporter = UsageEventRecorder::Reporter;

// Notes how many usage events had arrived when a widget was shown.
class ShowWatcher : public QObject
{
public:
    // The recorder is kept by reference and read when the show event comes, so it must outlive the
    // watcher. The test object owns it, while a watcher is local to one test.
    ShowWatcher(const UsageEventRecorder &recorder)
        : recorder(recorder)
    {
    }
    // -1 means that no show has been seen, which a count of 0 could not tell apart from a show
    // before the first event.
    int eventsAtShow = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The first show alone is noted. Once eventsAtShow is 0 or more, a later show leaves it
        // unchanged, so events that arrive afterwards cannot raise the number.
        if (event->type() == QEvent::Show && eventsAtShow < 0)
            eventsAtShow = recorder.events.size();
        // The base class returns false, so the watched widget still receives its own show event.
        return QObject::eventFilter(watched, event);
    }

private:
    const UsageEventRecorder &recorder;
};

} // namespace

// One recorder is attached to both reporters for the whole run and emptied between tests. The
// choosers are replaced before each test and given back after it, so no test waits for a person.
class TestSettingsPackageDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportReportsBeforeSignal();
    void importReportsBeforeWarning();
    void cancelOpensNoChooser();
    void continueClosesThenImports();
    void exportFolderChoice();
    void resultTypes_data();
    void resultTypes();
    void closing_data();
    void closing();
    void unknownTypeKeepsTexts();

private:
    std::unique_ptr<SettingDialog> makeDialog();

    BigData *older = nullptr;
    BigDataGA4 *ga4 = nullptr;
    // Hears both reporters, so one user action leaves two entries here. That is why the tests
    // expect a count of 2.
    UsageEventRecorder recorder;
    int fileAsks = 0;
    int folderAsks = 0;
};

void TestSettingsPackageDialogs::initTestCase()
{
    // Comes first because the next line creates a folder. When this fails, the function returns
    // and QtTest runs none of the test functions.
    QVERIFY(TestEnvironment::isIsolated());
    QDir().mkpath(PlatformPaths::productFolder());
    older = BigData::RequireBigData();
    ga4 = BigDataGA4::RequireBigData();
    recorder.attach(older);
    recorder.attach(ga4);
}

// QtTest calls this before each test function and before each data row, so the counters and the
// chooser replacements never carry over.
void TestSettingsPackageDialogs::init()
{
    recorder.clear();
    fileAsks = 0;
    folderAsks = 0;
    // The path comes back just for the exact title and filter; otherwise the answer is empty. A
    // wrong title therefore shows up as a failed path comparison in continueClosesThenImports.
    PathPicker::setFileAskForTest([this](QWidget *, const QString &title, const QString &, const QString &filter) {
        ++fileAsks;
        return title == QLatin1String("Brena Camvox") && filter == QLatin1String("Camvox files(*.cmvx)")
                   ? QStringLiteral("/chosen/package.cmvx")
                   : QString();
    });
    PathPicker::setFolderAskForTest([this](QWidget *, const QString &title, const QString &) {
        ++folderAsks;
        return title == QLatin1String("Brena Camvox") ? QStringLiteral("/chosen/folder") : QString();
    });
}

// Runs after a failed test as well. The replacements set in init() capture this object, so they
// must not stay installed in PathPicker's static hooks.
void TestSettingsPackageDialogs::cleanup()
{
    PathPicker::setFileAskForTest(nullptr);
    PathPicker::setFolderAskForTest(nullptr);
}

std::unique_ptr<SettingDialog> TestSettingsPackageDialogs::makeDialog()
{
    auto dialog = std::make_unique<SettingDialog>();
    // Connected after construction, so whatever the constructor emits through this signal does not
    // reach the older reporter.
    connect(dialog.get(), &SettingDialog::emitSendUsageData, older, &BigData::receiveCommand);
    // The constructor can record events of its own through GA4, which needs no connection made
    // here. Emptying the recorder lets the tests count from zero.
    recorder.clear();
    return dialog;
}

void TestSettingsPackageDialogs::exportReportsBeforeSignal()
{
    auto dialog = makeDialog();
    // QPushButton::click() does nothing on a disabled button, so the state is set here and not
    // assumed.
    dialog->setExportButtonEnable(true);
    int eventsAtSignal = -1;
    // The connection is direct, so the lambda runs inside the emit and sees the events recorded up
    // to that moment. A result of 2 proves that both reporters came first; -1 would mean that the
    // signal never came.
    connect(dialog.get(), &SettingDialog::emitExportSettingData, this,
            [&]() { eventsAtSignal = recorder.events.size(); });
    dialog->ExportButton->click();
    QCOMPARE(eventsAtSignal, 2);
    QCOMPARE(recorder.keys(Reporter::MeasurementProtocol), QStringList({"Event_ExportSetting"}));
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList({"Event_ExportSetting"}));
    // The key is the same for both reporters, but the commands they send must differ.
    QVERIFY(recorder.events.at(0).command != recorder.events.at(1).command);
    // qAsConst keeps the range loop from detaching the shared container.
    for (const UsageEventRecorder::Event &e : qAsConst(recorder.events))
        QCOMPARE(e.values, QVariantList({-1, -1, -1, -1, -1, -1}));
}

void TestSettingsPackageDialogs::importReportsBeforeWarning()
{
    auto dialog = makeDialog();
    ShowWatcher watcher(recorder);
    // The filter must be in place before the click, because the warning is shown while click() is
    // still running.
    dialog->importConfirm()->installEventFilter(&watcher);
    dialog->ImportButton->click();
    // click() has returned and the warning is still open, so the page does not block while it
    // waits for the answer.
    QVERIFY(dialog->importConfirm()->isVisible());
    QCOMPARE(watcher.eventsAtShow, 2);
    QCOMPARE(recorder.keys(Reporter::MeasurementProtocol), QStringList({"Event_ImportSetting"}));
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList({"Event_ImportSetting"}));
    QVERIFY(recorder.events.at(0).command != recorder.events.at(1).command);
    QVERIFY(dialog->importConfirm()->messageText().contains(
        QStringLiteral("Camvox will restart once the setting data is complete.")));
    dialog->importConfirm()->close();
}

void TestSettingsPackageDialogs::cancelOpensNoChooser()
{
    auto dialog = makeDialog();
    QSignalSpy imports(dialog.get(), &SettingDialog::emitImport);
    dialog->ImportButton->click();
    // Found by object name: if the button is renamed in the dialog, findChild returns null here.
    dialog->importConfirm()->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    QVERIFY(!dialog->importConfirm()->isVisible());
    QCOMPARE(imports.count(), 0);
    QCOMPARE(fileAsks, 0);
}

void TestSettingsPackageDialogs::continueClosesThenImports()
{
    auto dialog = makeDialog();
    QStringList order;
    // Both lambdas append to one list, so its order is the order of the signals: the warning
    // reports its closing before the import begins.
    connect(dialog->importConfirm(), &ImportConfirmDialog::emitCloseSubDialog, this, [&]() { order << "closed"; });
    connect(dialog.get(), &SettingDialog::emitImport, this, [&]() {
        order << "import";
        QCOMPARE(dialog->getImportFilePath(), QStringLiteral("/chosen/package.cmvx"));
    });
    dialog->ImportButton->click();
    dialog->importConfirm()->findChild<QPushButton *>(QStringLiteral("ContinueButton"))->click();
    QVERIFY(!dialog->importConfirm()->isVisible());
    QCOMPARE(order, QStringList({"closed", "import"}));
    // One ask over the whole path, including the getImportFilePath() call made inside the import
    // handler.
    QCOMPARE(fileAsks, 1);
}

void TestSettingsPackageDialogs::exportFolderChoice()
{
    auto dialog = makeDialog();
    QCOMPARE(dialog->getExportFilePath(), QStringLiteral("/chosen/folder"));
    // A second call with another answer shows that the folder is asked for again and the first
    // choice is not reused. The next init() puts the usual replacement back.
    PathPicker::setFolderAskForTest([](QWidget *, const QString &, const QString &) { return QString(); });
    QVERIFY(dialog->getExportFilePath().isEmpty());
}

void TestSettingsPackageDialogs::resultTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("button");
    QTest::newRow("0") << 0 << "Incorrect import format, please try again." << "OK";
    QTest::newRow("1") << 1
                       << "The data you are trying to import is from a later \nversion of Camvox. You need to "
                          "upgrade the application \nfirst and try again."
                       << "OK";
    QTest::newRow("2") << 2 << "Setting data has been successfully imported." << "Restart";
    QTest::newRow("3") << 3 << "Failed to export data, please try again." << "OK";
    QTest::newRow("4") << 4 << "Setting data has been successfully exported." << "OK";
}

void TestSettingsPackageDialogs::resultTypes()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, button);
    TransferDataDialog dialog;
    // Title and size are checked before a type is set, so they must come from the constructor.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Brena Camvox"));
    QCOMPARE(dialog.size(), QSize(450, 220));
    dialog.setDialogType(type);
    QCOMPARE(dialog.getDialogType(), type);
    QCOMPARE(dialog.messageText(), message);
    QCOMPARE(dialog.buttonText(), button);
}

void TestSettingsPackageDialogs::closing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("restarts");
    // Six types closed in two ways give twelve rows. Type 7 has no texts of its own and must still
    // close normally; type 2 is the one that expects a restart.
    for (int type : {0, 1, 2, 3, 4, 7}) {
        for (bool byButton : {true, false}) {
            QTest::addRow("type %d by %s", type, byButton ? "button" : "window") << type << byButton
                                                                                 << (type == 2 ? 1 : 0);
        }
    }
}

void TestSettingsPackageDialogs::closing()
{
    QFETCH(int, type);
    QFETCH(bool, byButton);
    QFETCH(int, restarts);
    TransferDataDialog dialog;
    QStringList order;
    // Both signals write to the same list, which lets the test check their order as well as their
    // number.
    connect(&dialog, &TransferDataDialog::emitRestartApp, this, [&]() { order << "restart"; });
    connect(&dialog, &TransferDataDialog::emitCloseSubDialog, this, [&]() { order << "close"; });
    dialog.setDialogType(type);
    dialog.show();
    if (byButton)
        dialog.findChild<QPushButton *>(QStringLiteral("button"))->click();
    else
        dialog.close();
    QVERIFY(!dialog.isVisible());
    QStringList expected;
    if (restarts)
        expected << "restart";
    expected << "close";
    // The whole list is compared, so a close signal sent twice fails too. Type 2 must give
    // restart, then close, whether the button or the window closes it; type 4 gives just close.
    QCOMPARE(order, expected);
}

void TestSettingsPackageDialogs::unknownTypeKeepsTexts()
{
    TransferDataDialog dialog;
    // Type 3 first puts known texts in place. Type 7 then replaces the stored number but leaves
    // the message and the button text as they were.
    dialog.setDialogType(3);
    dialog.setDialogType(7);
    QCOMPARE(dialog.getDialogType(), 7);
    QCOMPARE(dialog.messageText(), QStringLiteral("Failed to export data, please try again."));
    QCOMPARE(dialog.buttonText(), QStringLiteral("OK"));
}

// The .moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSettingsPackageDialogs)
#include "tst_settings_package.moc"
