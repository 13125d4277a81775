// The four message dialogs and the splash screen: texts by reason, what each
// close emits and when, the common form. With CAMVOX_GRAB_DIR set (and a
// real display, e.g. under xvfb-run with QT_QPA_PLATFORM=xcb) each is also
// saved there as a PNG to be looked at.
#include "mainwindow/AnotherLoginDialog.h"
#include "mainwindow/BrenaSplashScreen.h"
#include "mainwindow/CloseConfirmDialog.h"
#include "mainwindow/GroupLimitDialog.h"
#include "mainwindow/NotSupportDialog.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Also the text before any updateString() call and for a reason without a text of its own.
const QString kUsbText = QStringLiteral("USB connection is not supported on macOS.");
const QString kLimitText = QStringLiteral("Only up to 25 groups can be added.");

// Does nothing unless CAMVOX_GRAB_DIR is set. Otherwise the widget is shown for the picture and
// hidden again, so callers show it themselves afterwards in both cases.
void grab(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("CAMVOX_GRAB_DIR");
    if (folder.isEmpty())
        return;
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    QDir().mkpath(folder);
    QVERIFY(widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    widget->hide();
}

// True when the image holds more than one colour.
bool drawn(const QImage &image)
{
    // Samples every third pixel in each direction against the top left one, so the image must not
    // be empty and finer marks can slip through.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

} // namespace

class MainWindowDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void commonForm();
    void notSupportReasons_data();
    void notSupportReasons();
    void closeConfirmation();
    void anotherLoginNotice_data();
    void anotherLoginNotice();
    void groupLimit();
    void splashScreen();
    void splashTextsStandClear();
};

void MainWindowDialogsTest::commonForm()
{
    NotSupportDialog notSupport;
    GroupLimitDialog limit;
    AnotherLoginDialog another;
    CloseConfirmDialog confirm;
    // The list needs one element type, hence the casts to the common base.
    for (QDialog *d : {static_cast<QDialog *>(&notSupport), static_cast<QDialog *>(&limit),
                       static_cast<QDialog *>(&another), static_cast<QDialog *>(&confirm)}) {
        // Size, minimum and maximum agree, which fixes the dialog: the user cannot resize it.
        QCOMPARE(d->size(), QSize(450, 220));
        QCOMPARE(d->minimumSize(), QSize(450, 220));
        QCOMPARE(d->maximumSize(), QSize(450, 220));
        QCOMPARE(d->windowTitle(), QStringLiteral("Brena Camvox"));
        QVERIFY(d->isModal());
        QVERIFY(!(d->windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(d->isHidden());
    }
    QCOMPARE(confirm.findChild<QPushButton *>(QStringLiteral("CancelButton"))->text(), QStringLiteral("Cancel"));
    QCOMPARE(confirm.findChild<QPushButton *>(QStringLiteral("OkButton"))->text(), QStringLiteral("OK"));
    QCOMPARE(confirm.messageText(),
             QStringLiteral("Your device will be disconnected if you close the software. Are you sure you want to exit?"));
    QCOMPARE(another.messageText(), QStringLiteral("Another user login detected, please click OK to re-login."));
}

void MainWindowDialogsTest::notSupportReasons_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("-3") << -3 << kUsbText;
    QTest::newRow("-2") << -2 << kLimitText;
    QTest::newRow("5, no text of its own") << 5 << kUsbText;
}

void MainWindowDialogsTest::notSupportReasons()
{
    QFETCH(int, reason);
    QFETCH(QString, text);
    NotSupportDialog dialog;
    QCOMPARE(dialog.messageText(), kUsbText);
    dialog.updateString(reason);
    QCOMPARE(dialog.messageText(), text);
    // The window re-translates with -3: back to the USB text.
    dialog.updateString(-3);
    // In the -2 row another text was set just before, so this shows that updateString() replaces a
    // text and does not just fill in a missing one.
    QCOMPARE(dialog.messageText(), kUsbText);
    dialog.updateString(-2);
    grab(&dialog, QStringLiteral("NotSupportDialog_limit"));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("button")), Qt::LeftButton);
    QVERIFY(dialog.isHidden());
}

void MainWindowDialogsTest::closeConfirmation()
{
    CloseConfirmDialog dialog;
    // Before the spy exists, so the hiding inside grab() cannot enter the counts.
    grab(&dialog, QStringLiteral("CloseConfirmDialog"));
    QSignalSpy spy(&dialog, &CloseConfirmDialog::closeSystemAndResetState);

    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("CancelButton")), Qt::LeftButton);
    QVERIFY(dialog.isHidden());
    QCOMPARE(spy.count(), 0);

    dialog.show();
    // Closing the window otherwise than by a button counts as Cancel and emits nothing.
    dialog.close();
    QCOMPARE(spy.count(), 0);

    dialog.show();
    bool hiddenWhenEmitted = false;
    // Within one thread the lambda runs inside the emit, so it records whether the dialog was
    // hidden by then; a check after the click would only see the end state.
    connect(&dialog, &CloseConfirmDialog::closeSystemAndResetState, this,
            [&]() { hiddenWhenEmitted = dialog.isHidden(); });
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkButton")), Qt::LeftButton);
    // Still 1 in all, since the two closings above added nothing.
    QCOMPARE(spy.count(), 1);
    QVERIFY(hiddenWhenEmitted);
}

void MainWindowDialogsTest::anotherLoginNotice_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("OK") << true;
    QTest::newRow("the window's close control") << false;
}

void MainWindowDialogsTest::anotherLoginNotice()
{
    QFETCH(bool, byButton);
    AnotherLoginDialog dialog;
    // Once is enough for the picture, and the close row stays free of the extra show and hide.
    if (byButton)
        grab(&dialog, QStringLiteral("AnotherLoginDialog"));
    QSignalSpy spy(&dialog, &AnotherLoginDialog::emitAnotherLoginOk);
    dialog.show();
    if (byButton)
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkButton")), Qt::LeftButton);
    else
        dialog.close();
    QVERIFY(dialog.isHidden());
    // Unlike the close confirmation, this dialog reports either way of closing, and only once.
    QCOMPARE(spy.count(), 1);
}

void MainWindowDialogsTest::groupLimit()
{
    GroupLimitDialog dialog;
    dialog.updateString();
    QCOMPARE(dialog.messageText(), kLimitText);
    grab(&dialog, QStringLiteral("GroupLimitDialog"));
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkButton")), Qt::LeftButton);
    QVERIFY(dialog.isHidden());
}

void MainWindowDialogsTest::splashScreen()
{
    QPixmap picture(527, 336);
    // Picture and image share one colour, so any other colour drawn() finds must come from what
    // the splash paints over the picture.
    picture.fill(QColor(QStringLiteral("#202020")));
    BrenaSplashScreen splash(picture);
    QCOMPARE(splash.pixmap().size(), QSize(527, 336));
    QVERIFY(!BrenaSplashScreen::copyrightText().isEmpty());
    QImage image(527, 336, QImage::Format_ARGB32);
    image.fill(QColor(QStringLiteral("#202020")));
    {
        // The painter has to end before the image is read, hence the block.
        QPainter painter(&image);
        splash.render(&painter);
    }
    QVERIFY(drawn(image));
    grab(&splash, QStringLiteral("BrenaSplashScreen"));
}

// The splash as every start shows it: the start picture with the name and the
// copyright line drawn over it. Across the band of the two lines nothing as
// bright as the name lies outside the name's own box, and the copyright
// line's box holds its grey text and nothing brighter.
void MainWindowDialogsTest::splashTextsStandClear()
{
    BrenaSplashScreen splash(QPixmap(QStringLiteral(":/resource/start_page.png")));
    QCOMPARE(splash.pixmap().size(), QSize(527, 336));
    QImage image(splash.pixmap().size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        splash.render(&painter);
    }
    // The two boxes are worked out here from fonts and areas of the test's own, so a change to the
    // splash's text layout has to be followed here. Centred in areas ending at y 424 and 479, the
    // lines lie around y 212 and 239, inside the picture's 336 rows.
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(18);
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPixelSize(10);
    const QRect title = QFontMetrics(titleFont)
                            .boundingRect(QRect(QPoint(0, 0), QPoint(524, 424)), Qt::AlignCenter,
                                          QStringLiteral("Brena Camvox"))
                            .adjusted(-2, -2, 2, 2);
    const QRect copyright = QFontMetrics(smallFont)
                                .boundingRect(QRect(QPoint(0, 0), QPoint(524, 479)), Qt::AlignCenter,
                                              BrenaSplashScreen::copyrightText())
                                .adjusted(-1, -1, 1, 1);
    // The boxes must not overlap, or a pixel could belong to both lines.
    QVERIFY(title.bottom() < copyright.top());

    int brightOutsideTitle = 0;
    int brightInTitle = 0;
    for (int y = title.top() - 4; y <= copyright.bottom() + 4; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) <= 200)
                continue;
            if (title.contains(x, y))
                ++brightInTitle;
            else
                ++brightOutsideTitle;
        }
    }
    // Shows that the name was drawn at all; on a blank image the zero below would prove nothing.
    QVERIFY(brightInTitle > 20);
    QCOMPARE(brightOutsideTitle, 0);

    int greyText = 0;
    for (int y = copyright.top(); y <= copyright.bottom(); ++y) {
        for (int x = copyright.left(); x <= copyright.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            // Grey 91 to 160 counts as text: 90 is still taken as background, and 161 is already
            // too bright for it.
            if (grey > 90 && grey <= 160)
                ++greyText;
        }
    }
    QVERIFY(greyText > 20);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(MainWindowDialogsTest)
#include "tst_mainwindow_dialogs.moc"
