// A device database that is there but cannot be used, as a start finds it:
// cut short, overwritten, keyed with another passphrase, or with one page
// that fails its checksum. The started and shown window tells it once, names
// the file and says it was kept; the empty page says the same instead of the
// first-start text; the file keeps every byte. A sound file shows nothing of
// it.
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "WindowStartRig.h"
#include "database/DBManager.h"
#include "mainwindow/DatabaseNoticeDialog.h"
#include "mainwindow/MainWindow.h"
#include "platform/PlatformPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

namespace {

constexpr qint64 kPage = 4096;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class MainWindowDatabaseNoticeTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }

    void unusableDatabaseIsTold_data();
    void unusableDatabaseIsTold();
};

void MainWindowDatabaseNoticeTest::unusableDatabaseIsTold_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("headline"); // empty: no notice
    const QString notOpened = QStringLiteral("The device database could not be opened.");
    const QString damaged = QStringLiteral("The device database is damaged.");
    QTest::newRow("sound file") << "none" << "";
    QTest::newRow("cut short") << "cut" << notOpened;
    QTest::newRow("cut at a page") << "cut at page" << notOpened;
    QTest::newRow("random bytes") << "random" << notOpened;
    QTest::newRow("another passphrase") << "key" << notOpened;
    QTest::newRow("one page fails its checksum") << "page" << damaged;
}

void MainWindowDatabaseNoticeTest::unusableDatabaseIsTold()
{
    QFETCH(QString, damage);
    QFETCH(QString, headline);
    if (damage == QLatin1String("key"))
        writeSetting(QStringLiteral("Secrets/DatabasePassphrase"), QStringLiteral("another-passphrase-0123"));
    QList<PTZDevice> groups;
    for (int i = 0; i < 6; ++i)
        groups << group(QStringLiteral("Room %1").arg(i), QStringLiteral("192.0.2.%1").arg(50 + i));
    QCOMPARE(seed(groups).size(), groups.size());
    if (damage == QLatin1String("key")) {
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.remove(QStringLiteral("Secrets"));
    }
    const QString path = QFileInfo(PlatformPaths::databaseFile()).absoluteFilePath();
    QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.size() >= 4 * kPage);
    QCOMPARE(bytes.size() % kPage, 0);
    if (damage == QLatin1String("cut")) {
        bytes.truncate(bytes.size() / 2 + 100);
    } else if (damage == QLatin1String("cut at page")) {
        bytes.truncate((bytes.size() / kPage / 2) * kPage);
    } else if (damage == QLatin1String("random")) {
        for (char &b : bytes)
            b = char(QRandomGenerator::global()->bounded(256));
    } else if (damage == QLatin1String("page")) {
        // A byte in the middle of the last page.
        const int at = int(bytes.size() - kPage / 2);
        bytes[at] = char(bytes.at(at) ^ 0x01);
    }
    QVERIFY(writeBytes(path, bytes));
    const QByteArray before = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);

    std::unique_ptr<MainWindow> window = build();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QLabel *pageText = window->findChild<QLabel *>(QStringLiteral("NotPairedStringLabel"));
    DatabaseNoticeDialog *notice = window->databaseNoticeDialog();
    if (headline.isEmpty()) {
        QVERIFY(!notice);
        QCOMPARE(window->groups().size(), groups.size());
        return;
    }
    QVERIFY(window->groups().isEmpty());
    QVERIFY(!window->getCreateNewDb());
    // Told once, over the window, naming the file and what became of it.
    QVERIFY(notice);
    QVERIFY(QTest::qWaitFor([notice] { return notice->isVisible(); }, 5000));
    QCOMPARE(notice->headlineLabel()->text(), headline);
    QCOMPARE(notice->fileLabel()->text(), QDir::toNativeSeparators(path));
    QVERIFY2(notice->messageLabel()->text().contains(QLatin1String("kept and not replaced")),
             qPrintable(notice->messageLabel()->text()));
    // The page says the same, not the first-start text.
    QVERIFY(pageText->isVisible());
    QCOMPARE(pageText->text(), headline);
    QTest::mouseClick(notice->okButton(), Qt::LeftButton);
    QVERIFY(notice->isHidden());
    // Shown once only.
    window->hide();
    window->show();
    QCoreApplication::processEvents();
    QVERIFY(notice->isHidden());
    window.reset();
    QCOMPARE(QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256), before);
}

QTEST_MAIN(MainWindowDatabaseNoticeTest)
#include "tst_mainwindow_databasenotice.moc"
