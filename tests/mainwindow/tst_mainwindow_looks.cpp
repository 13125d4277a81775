// What the window looks like around the first group, as a user gets there:
// the add form of a first start stands whole in the left column, and after
// the form's Link the pairing page stands where every later start puts it
// and the logo block below the column still shows the maker's word mark.
#include "EventLoopWait.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "WindowStartRig.h"
#include "database/SqlCipherDriverLoader.h"
#include "mainwindow/MainWindow.h"
#include "setup/PairPresetWidget.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// Pixels of the word mark's grey (#8c8c8c) in what the label paints.
int wordMarkPixels(QLabel *logo)
{
    const QImage image = logo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qAbs(qRed(p) - 0x8c) < 16 && qAbs(qGreen(p) - 0x8c) < 16 && qAbs(qBlue(p) - 0x8c) < 16 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class MainWindowLooksTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
        MicLogCapture::instance();
    }
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }
    void firstGroupKeepsThePageAndTheLogo();
    void firstStartFormStandsWhole();
};

void MainWindowLooksTest::firstStartFormStandsWhole()
{
    std::unique_ptr<MainWindow> window = build();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *form = window->findChild<QWidget *>(QStringLiteral("connectDeviceWidgetIp"));
    QVERIFY(form->isVisible());
    // Nothing of a field or of Link is cut off or covered by the title, the
    // selector or the logo block.
    for (const char *name : {"CameraIpLineEdit", "CameraAccountLineEdit", "CameraPasswordLineEdit", "MicBrandCombobox",
                             "MicIpLineEdit", "DeviceNameLineEdit", "LinkToolButton"}) {
        QWidget *field = form->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(field && field->isVisible(), name);
        QVERIFY2(field->visibleRegion() == QRegion(field->rect()), name);
        const QRect inWindow(field->mapTo(window.get(), QPoint(0, 0)), field->size());
        for (const char *above : {"SelectCameraModelComboBox", "ConnectDeviceLabel", "Brena_logo"}) {
            QWidget *other = window->findChild<QWidget *>(QString::fromLatin1(above));
            const QRect otherRect(other->mapTo(window.get(), QPoint(0, 0)), other->size());
            QVERIFY2(!inWindow.intersects(otherRect), qPrintable(QStringLiteral("%1 under %2").arg(name, above)));
        }
    }
    QLabel *logo = window->findChild<QLabel *>(QStringLiteral("Brena_logo"));
    QVERIFY(wordMarkPixels(logo) > 50);

    // The title's drop shadow follows its letters, not a box around them:
    // just right of the title, above its letters, the column's own colour.
    QLabel *title = window->findChild<QLabel *>(QStringLiteral("ConnectDeviceLabel"));
    const QRect titleRect(title->mapTo(window.get(), QPoint(0, 0)), title->size());
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = titleRect.top() + 2; y <= titleRect.top() + 6; ++y)
        QCOMPARE(QColor(shot.pixel(titleRect.right() + 2, y)).name(), QStringLiteral("#282828"));
}

void MainWindowLooksTest::firstGroupKeepsThePageAndTheLogo()
{
    QRect pageAfterLink;
    {
        std::unique_ptr<MainWindow> window = build();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto *form = window->findChild<QWidget *>(QStringLiteral("connectDeviceWidgetIp"));
        const QList<QPair<const char *, QString>> typed{{"CameraIpLineEdit", QStringLiteral("127.0.0.1")},
                                                        {"CameraAccountLineEdit", QStringLiteral("admin")},
                                                        {"CameraPasswordLineEdit", QStringLiteral("secret")},
                                                        {"MicIpLineEdit", QStringLiteral("127.0.0.1")},
                                                        {"DeviceNameLineEdit", QStringLiteral("Room")}};
        for (const auto &field : typed) {
            auto *edit = form->findChild<QLineEdit *>(QString::fromLatin1(field.first));
            QVERIFY2(edit, field.first);
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, field.second);
        }
        QWidget *link = form->findChild<QWidget *>(QStringLiteral("LinkToolButton"));
        QVERIFY(link->isEnabled());
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(EventLoopWait::until([&]() { return window->groups().size() == 1; }, 5000));

        PairPresetWidget *page = window->pairPresetWidget();
        QVERIFY(EventLoopWait::until([&]() { return page->isVisible(); }, 5000));
        pageAfterLink = page->geometry();
        QLabel *logo = window->findChild<QLabel *>(QStringLiteral("Brena_logo"));
        QVERIFY(logo->isVisible());
        QVERIFY(wordMarkPixels(logo) > 50);
    }
    // The next start, with that one group: the page stands where it stood.
    std::unique_ptr<MainWindow> restarted = build();
    restarted->show();
    QVERIFY(QTest::qWaitForWindowExposed(restarted.get()));
    QCOMPARE(restarted->groups().size(), 1);
    QVERIFY(restarted->pairPresetWidget()->isVisible());
    QCOMPARE(pageAfterLink, restarted->pairPresetWidget()->geometry());
    QVERIFY(wordMarkPixels(restarted->findChild<QLabel *>(QStringLiteral("Brena_logo"))) > 50);
}

QTEST_MAIN(MainWindowLooksTest)
#include "tst_mainwindow_looks.moc"
