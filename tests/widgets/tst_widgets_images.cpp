// Every image the device rows and the widget kit load from ":/resource/"
// exists in the program's resources, decodes, and has its drawing (SVG) in
// the repository, listed in resources/images/images.txt.
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMovie>
#include <QRegularExpression>
#include <QTest>

namespace {

QString sourceFolder()
{
    return qEnvironmentVariable("CAMVOX_SOURCE_DIR");
}

// images.txt: "output | source.svg ... | options"; comments start with #.
QHash<QString, QStringList> manifest()
{
    QHash<QString, QStringList> rows;
    QFile file(sourceFolder() + QStringLiteral("/resources/images/images.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() < 2)
            continue;
        rows.insert(parts.at(0).trimmed(), parts.at(1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return rows;
}

} // namespace

class TestWidgetImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(!manifest().isEmpty());
    }

    void imageLoads_data()
    {
        QTest::addColumn<QString>("name");
        const char *names[] = {
            // device rows
            "online.png", "offline.png", "ng.png", "cam_ip_green.png", "cam_ip_gray.png", "cam_ip_red.png",
            "cam_usb_blue.png", "cam_usb_gray.png", "cam_usb_red.png", "virtual_gray.gif", "on.png", "off.png",
            "setting_menu_normal.png", "setting_menu_hover.png", "setting_menu_pressed.png",
            "setting_menu_disabled.png", "priority.png",
            // widget kit
            "unselect.png", "select.png", "search.png", "search_x.png",
            // add-device forms and the permission balloon, with @2x and @3x
            "camera.png", "camera@2x.png", "camera@3x.png", "mic.png", "mic@2x.png", "mic@3x.png", "name.png",
            "name@2x.png", "name@3x.png", "help_up_arrow.png", "help_up_arrow@2x.png", "help_up_arrow@3x.png"};
        for (const char *name : names)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void imageLoads()
    {
        QFETCH(QString, name);
        const QString resource = QStringLiteral(":/resource/") + name;
        QVERIFY2(QFileInfo::exists(resource), qPrintable(resource));
        if (name.endsWith(QLatin1String(".gif"))) {
            QMovie movie(resource);
            QVERIFY(movie.isValid());
            QVERIFY(movie.frameCount() > 1);
            QVERIFY(movie.jumpToFrame(0));
            QVERIFY(!movie.currentImage().isNull());
        } else {
            const QImage image(resource);
            QVERIFY(!image.isNull());
            // Not a blank square: some pixel is neither fully transparent
            // nor the same as the first. The unchecked indicator of the
            // row pop-up's entries is the one image meant to draw nothing
            // (the entries are no radio buttons to the eye).
            bool drawn = false;
            for (int y = 0; y < image.height() && !drawn; ++y) {
                for (int x = 0; x < image.width() && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) != 0 && image.pixel(x, y) != image.pixel(0, 0);
            }
            QCOMPARE(drawn, name != QLatin1String("unselect.png"));
        }
        const QHash<QString, QStringList> rows = manifest();
        name.remove(QRegularExpression(QStringLiteral("@[23]x(?=\\.png$)")));
        QVERIFY2(rows.contains(name), qPrintable(name + QStringLiteral(" is not in images.txt")));
        const QStringList sources = rows.value(name);
        QVERIFY(!sources.isEmpty());
        for (const QString &svg : sources) {
            QVERIFY(svg.endsWith(QLatin1String(".svg")));
            QFile file(sourceFolder() + QStringLiteral("/resources/images/") + svg);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(svg));
            QVERIFY(file.readAll().contains("<svg"));
        }
    }
};

QTEST_MAIN(TestWidgetImages)
#include "tst_widgets_images.moc"
