// The windows drawn with clear parts (the status legend, the desktop mini
// window with its round corners): clear where a compositor
// blends them, opaque in a colour that fits where none runs, since an X
// server without a compositing manager shows clear pixels black. What is
// checked is what the window paints (grabbed), for both answers of the
// desktop.
#include "TestEnvironment.h"
#include "devicelist/HelpInfoWidget.h"
#include "setup/ScreenWidget.h"
#include "widgets/WindowComposition.h"

#include <QImage>
#include <QTest>

#include <memory>

namespace {

std::unique_ptr<QWidget> makeWindow(const QString &name)
{
    if (name == QLatin1String("HelpInfoWidget"))
        return std::make_unique<HelpInfoWidget>();
    return std::make_unique<ScreenWidget>();
}

} // namespace

class TestWindowComposition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
    }

    void cleanup()
    {
        WindowComposition::setCompositedForTests(-1);
    }

    void clearOnlyWhereBlended_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("composited");
        QTest::addColumn<QString>("corner");
        const QList<QPair<const char *, const char *>> windows{{"HelpInfoWidget", "#282828"},
                                                               {"ScreenWidget", "#121212"}};
        for (const auto &w : windows) {
            QTest::addRow("%s, compositor", w.first) << QString::fromLatin1(w.first) << true << QString();
            QTest::addRow("%s, no compositor", w.first)
                << QString::fromLatin1(w.first) << false << QString::fromLatin1(w.second);
        }
    }

    void clearOnlyWhereBlended()
    {
        QFETCH(QString, window);
        QFETCH(bool, composited);
        QFETCH(QString, corner);
        WindowComposition::setCompositedForTests(composited ? 1 : 0);
        QCOMPARE(WindowComposition::isComposited(), composited);
        std::unique_ptr<QWidget> shown = makeWindow(window);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QImage image = shown->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                clear += qAlpha(image.pixel(x, y)) < 255 ? 1 : 0;
        }
        if (composited) {
            QVERIFY(clear > 0);
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        } else {
            QCOMPARE(clear, 0);
            QCOMPARE(QColor(image.pixel(0, 0)).name(), corner);
        }
    }
};

QTEST_MAIN(TestWindowComposition)
#include "tst_widgets_composition.moc"
