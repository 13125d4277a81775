// The pairing page on the real encrypted database, offscreen: channel values
// into the rows, paging and group switches, search, remarks, the title, the
// talker marker, tabs and their usage events, permission overlays, mute
// icons, artwork; the edit paths (presets, modes, remarks, buttons) and the
// retranslation.
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "UsageEventRecorder.h"
#include "FixtureGroups.h"
#include "analytics/BigDataGA4.h"
#include "database/DBManager.h"
#include "database/SqlCipherDriverLoader.h"
#include "setup/PairPresetWidget.h"
#include "widgets/ClickableLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>

#include <memory>

using Reporter = UsageEventRecorder::Reporter;

namespace {

// Builds a complete group record in which each channel holds "0#0", so a test changes just the
// channels it is about. In a channel value the part before '#' is the index in the preset list and
// the part after it the mode number: "3#2" is list item 3 ("Preset 2") with mode Zone.
PTZDevice group(const QString &name, int channels, const QString &cameraName = QStringLiteral("VC-A71P"))
{
    PTZDevice g;
    g.deviceName = name;
    g.cameraName = cameraName;
    g.cameraIP = QStringLiteral("127.0.0.31");
    g.MicIP = QStringLiteral("127.0.0.41");
    g.linkState = QStringLiteral("false");
    g.remoteControl = QStringLiteral("false");
    g.connectType = QStringLiteral("0");
    g.chNum = QString::number(channels);
    g.modePage = QStringLiteral("0");
    g.goPresetTime = QStringLiteral("1000");
    g.goBackDefaultTime = QStringLiteral("0");
    g.selectCoverage = QStringLiteral("0");
    // Channel numbers start at 1 here, while the page counts its rows and channels from 0. The
    // loop fills the slots up to kChannelCount whatever chNum says, so a 12-channel group also has
    // a value in channel 14.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n)
        g.setChannel(n, QStringLiteral("0#0"));
    return g;
}

// Puts "T:" before the source text of any string in the page's own context. A label that was
// translated again is then easy to tell from one that kept its old text.
class Translator : public QTranslator
{
public:
    // A QTranslator that has loaded no file reports itself as empty, and Qt treats installing an
    // empty one as a failure. This one produces its texts in code, so it has to say that it has
    // some.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string tells Qt that there is no translation here, and the source text is used.
        // Strings from other contexts therefore stay as they are.
        if (qstrcmp(context, "PairPresetWidget") != 0)
            return QString();
        return QStringLiteral("T:") + QString::fromUtf8(source);
    }
};

} // namespace

// The database and the recorder live for the whole run, while each test builds its own page.
// QtTest calls init() before every test function and every data row, so groups and recorded events
// do not carry over from one to the next.
class PairPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void channelValues_data();
    void channelValues();
    void setPageCounts_data();
    void setPageCounts();
    void groupSwitch_data();
    void groupSwitch();
    void searchZone();
    void remarksAndTitle();
    void marker_data();
    void marker();
    void markerRepeatAndColour();
    void tabsAndEvents();
    void permissionAndMute();
    void artwork_data();
    void artwork();
    void presetSweep();
    void presetLooksAndModes();
    void presetListIsReadable();
    void remarkEdits();
    void retranslation();
    void badRemarkRows();

private:
    std::unique_ptr<PairPresetWidget> page(const QList<PTZDevice> &groups);
    // Rows count from 0 but the object names in the form count from 1: base "PresetComboBox" with
    // row 1 finds "PresetComboBox2". The result is null if the widget found is not a combo box.
    QComboBox *combo(PairPresetWidget *p, const char *base, int row) const
    {
        return qobject_cast<QComboBox *>(p->form(QByteArray(base + QByteArray::number(row + 1)).constData()));
    }
    QWidget *rowWidget(PairPresetWidget *p, int row) const
    {
        return p->form(QByteArray("ChannelWidget" + QByteArray::number(row + 1)).constData());
    }
    QLabel *label(PairPresetWidget *p, const char *name) const { return qobject_cast<QLabel *>(p->form(name)); }

    DBManager manager;
    UsageEventRecorder recorder;
};

// The order matters: isolation is checked before any settings or database are written, and the
// driver has to be available before initDB() opens the encrypted database. A failure here makes
// QtTest skip the test functions, so none of them runs on a half-prepared environment.
void PairPageTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    MicLogCapture::instance();
    FixtureGroups::writeSettings();
    QVERIFY(SqlCipherDriverLoader::ensureAvailable());
    QCOMPARE(manager.initDB(QString()), 1);
    recorder.attach(BigDataGA4::RequireBigData());
}

// Tests address groups by their position in the stored list. A group left over from an earlier
// test would shift those positions, so the table is emptied first, together with the recorded
// events and the log.
void PairPageTest::init()
{
    QList<PTZDevice> stored;
    manager.getDevice(stored);
    for (const PTZDevice &g : qAsConst(stored))
        QVERIFY(manager.deleteDevice(g.did));
    recorder.clear();
    MicLogCapture::instance().clear();
}

// Stores the groups in the order given and then builds the page on them, so index 0 in
// handleDevicePresetUpdate() is the first group of the list. Returns null when a group cannot be
// stored.
std::unique_ptr<PairPresetWidget> PairPageTest::page(const QList<PTZDevice> &groups)
{
    for (PTZDevice g : groups) {
        if (!manager.addDevice(g))
            return nullptr;
        // The additional data is a second record, tied to the group by aid equal to did. The did
        // is read after addDevice(), so the two inserts cannot change places.
        g.aid = g.did;
        if (!manager.addAdditionalData(g))
            return nullptr;
    }
    auto p = std::make_unique<PairPresetWidget>(&manager, false);
    // Drops the events recorded while the page was built, so a test counts from zero.
    recorder.clear();
    return p;
}

// Item 0 of the preset list is the prompt, so item n is called "Preset n-1": the value "5#3"
// selects item 5 and the search text reads "Preset 4". The mode number is likewise not a list
// position, as the rows with Segment show.
void PairPageTest::channelValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("segment");
    QTest::addColumn<int>("presetItem");
    QTest::addColumn<QString>("modeItem");
    QTest::addColumn<QString>("searchPreset");
    QTest::addColumn<QString>("searchMode");
    QTest::newRow("5#3") << "5#3" << false << 5 << "Hybrid" << "Preset 4" << "Hybrid";
    // Without a '#' the whole text is still read as the preset and the mode falls back to Off.
    // Where there is no number at all, the preset becomes 0, the prompt.
    QTest::newRow("5") << "5" << false << 5 << "Off" << "Preset 4" << "Off";
    QTest::newRow("empty") << "" << false << 0 << "Off" << "Please select camera preset" << "Off";
    QTest::newRow("#") << "#" << false << 0 << "Off" << "Please select camera preset" << "Off";
    QTest::newRow("7") << "7" << false << 7 << "Off" << "Preset 6" << "Off";
    QTest::newRow("1#0") << "1#0" << false << 1 << "Off" << "Preset 0" << "Off";
    // The list has 257 items, 0 to 256, so 256 is the last one that can be selected. 257 and -1
    // leave the combo box without a selection (-1), yet the search text is still computed as value
    // minus one: "Preset 256" and "Preset -2".
    QTest::newRow("256#0") << "256#0" << false << 256 << "Off" << "Preset 255" << "Off";
    QTest::newRow("257#0") << "257#0" << false << -1 << "Off" << "Preset 256" << "Off";
    QTest::newRow("-1#0") << "-1#0" << false << -1 << "Off" << "Preset -2" << "Off";
    QTest::newRow("0#2") << "0#2" << false << 0 << "Zone" << "Please select camera preset" << "Zone";
    // Mode 3 is Hybrid and mode 4 is Segment whether or not Segment is in the list. With Segment
    // the list order is reversed: Segment sits at position 3 and Hybrid at position 4.
    QTest::newRow("3#3 with Segment") << "3#3" << true << 3 << "Hybrid" << "Preset 2" << "Hybrid";
    QTest::newRow("3#4 with Segment") << "3#4" << true << 3 << "Segment" << "Preset 2" << "Segment";
    QTest::newRow("3#3 without Segment") << "3#3" << false << 3 << "Hybrid" << "Preset 2" << "Hybrid";
    // Mode 4 has no list item when the camera offers no Segment, so the combo box shows an empty
    // text, while the search text still names the stored mode.
    QTest::newRow("3#4 without Segment") << "3#4" << false << 3 << "" << "Preset 2" << "Segment";
}

void PairPageTest::channelValues()
{
    QFETCH(QString, value);
    QFETCH(bool, segment);
    PTZDevice g = group(QStringLiteral("A"), 12, segment ? QStringLiteral("vc-jn635") : QStringLiteral("VC-A71P"));
    // Channel 2 is row 1 on the page, which is why the combo boxes and searchItem() are asked for
    // index 1 below.
    g.setChannel(2, value);
    auto p = page({g});
    QVERIFY(p);
    // The fourth argument is the highest mode number offered: 4 adds Segment, 3 leaves it out. The
    // call is made before and after the group is loaded, so the count of 5 below also shows that a
    // repeat does not insert Segment twice.
    p->setHumanTrackingMode(g.cameraName, 1, 1, segment ? 4 : 3, 0);
    p->handleDevicePresetUpdate(0);
    p->setHumanTrackingMode(g.cameraName, 1, 1, segment ? 4 : 3, 0);
    QVERIFY(MicLogCapture::instance().contains(
        QStringLiteral("setHumanTrackingMode .. supportTracking=1, supportTrackingMode=1, maxModeValue=%1, "
                       "isHumanTrackingSupported=1, cameraName=%2")
            .arg(segment ? 4 : 3)
            .arg(g.cameraName)));
    QTEST(combo(p.get(), "PresetComboBox", 1)->currentIndex(), "presetItem");
    QComboBox *modes = combo(p.get(), "HumanTrackingComboBox", 1);
    QCOMPARE(modes->count(), segment ? 5 : 4);
    if (segment)
        QCOMPARE(modes->itemText(3), QStringLiteral("Segment"));
    QTEST(modes->currentText(), "modeItem");
    // The entries are the channel label, the preset text and the mode text, which are the texts a
    // search is compared with.
    const QStringList item = p->searchItem(1);
    QCOMPARE(item.at(0), QStringLiteral("Channel 2"));
    QTEST(item.at(1), "searchPreset");
    QTEST(item.at(2), "searchMode");
    // Segment goes again at position 3 only, and only once.
    p->setHumanTrackingMode(g.cameraName, 1, 1, 3, 0);
    QCOMPARE(modes->count(), 4);
    QCOMPARE(modes->itemText(3), QStringLiteral("Hybrid"));
}

// A page holds eight channels and a started page counts in full: 9 channels need 2 pages. Counts
// above 128 are capped, so 1000 gives 16 pages like 128. The list is enabled when there is more
// than one page to choose from.
void PairPageTest::setPageCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("0") << 0 << 0 << false;
    QTest::newRow("4") << 4 << 1 << false;
    QTest::newRow("9") << 9 << 2 << true;
    QTest::newRow("12") << 12 << 2 << true;
    QTest::newRow("128") << 128 << 16 << true;
    QTest::newRow("1000") << 1000 << 16 << true;
}

void PairPageTest::setPageCounts()
{
    QFETCH(int, count);
    QFETCH(int, items);
    // No database is passed, because the page list is computed from the count alone.
    PairPresetWidget p(nullptr, false);
    p.setPage(count);
    auto *list = qobject_cast<QComboBox *>(p.form("pageComboBox"));
    QCOMPARE(list->count(), items);
    QCOMPARE(label(&p, "pageLabel2")->text(), QStringLiteral("/ %1").arg(items));
    QTEST(list->isEnabled(), "enabled");
}

// The rows shown on the first page are the smaller of 8 and the channel count: 4 channels show 4
// rows, 12 show 8 and leave 4 for page two.
void PairPageTest::groupSwitch_data()
{
    QTest::addColumn<int>("chNum");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("4") << 4 << 4 << 1;
    QTest::newRow("12") << 12 << 8 << 2;
    QTest::newRow("128") << 128 << 8 << 16;
    QTest::newRow("1000") << 1000 << 8 << 16;
}

void PairPageTest::groupSwitch()
{
    QFETCH(int, chNum);
    QFETCH(int, rows);
    // The group under test is the second one, so the call with index 1 is told apart from whatever
    // the page shows for the first group.
    auto p = page({group(QStringLiteral("A"), 8), group(QStringLiteral("B"), chNum)});
    QSignalSpy config(p.get(), &PairPresetWidget::emitChannelConfigButton);
    p->handleDevicePresetUpdate(1);
    QCOMPARE(config.count(), 1);
    QCOMPARE(p->getShowingChannelNumberList().size(), rows);
    for (int r = 0; r < 8; ++r) {
        // isHidden() is used instead of isVisible() because the page itself is not shown. A child
        // of a window that is not shown is not visible, even if nobody has hidden it.
        QCOMPARE(!rowWidget(p.get(), r)->isHidden(), r < rows);
        if (r < rows) {
            QCOMPARE(p->getShowingChannelNumberList().at(r), r);
            QCOMPARE(label(p.get(), QByteArray("ChannelLabel" + QByteArray::number(r + 1)).constData())->text(),
                     QStringLiteral("Channel %1").arg(r + 1));
        }
    }
    // getPage() gives the number of pages of the group, not the page now on display.
    QTEST(p->getPage(), "pages");
    // The last page of the group: channels from 8 * page, none past 128.
    auto *list = qobject_cast<QComboBox *>(p->form("pageComboBox"));
    // With 12 channels the second page starts at 8 and must end before 12. With 1000 it is page
    // 16, which starts at 120 and must end before 128. A group of 4 has one page and skips this.
    if (list->count() > 1) {
        list->setCurrentIndex(list->count() - 1);
        const QList<int> shown = p->getShowingChannelNumberList();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first(), 8 * (list->count() - 1));
        QVERIFY(shown.last() < qMin(chNum, 128));
    }
    // An index outside the list changes nothing.
    p->handleDevicePresetUpdate(5);
    QCOMPARE(p->getCurrentGroupIndex(), 1);
}

void PairPageTest::searchZone()
{
    PTZDevice g = group(QStringLiteral("A"), 12);
    // Channels 11 and 12 lie on the second page and must be found without turning to it. Channel
    // 14 also holds mode Zone but lies beyond the 12 channels of the group, so it must not appear
    // in the result.
    for (int n : {2, 5, 11, 12, 14})
        g.setChannel(n, QStringLiteral("3#2"));
    auto p = page({g});
    p->handleDevicePresetUpdate(0);
    recorder.clear();
    QSignalSpy usage(p.get(), &PairPresetWidget::emitSendUsageData);
    p->searchByFilterString(QStringLiteral("Zone"));
    // The result counts from 0, so channels 2, 5, 11 and 12 come back as 1, 4, 10 and 11.
    QCOMPARE(p->getShowingChannelNumberList(), (QList<int>{1, 4, 10, 11}));
    QVERIFY(p->form("searchNoResultWidget")->isHidden());
    QCOMPARE(usage.count(), 1);
    QCOMPARE(usage.at(0).at(0).toInt(), 0x11000023);
    QCOMPARE(usage.at(0).at(1).toString(), QStringLiteral("Zone"));
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_Search")});

    // The search respects case: "zone" does not match "Zone". With no match the rows give way to
    // the no-result panel, which quotes the text as typed, and the page list is disabled with a
    // page count of one.
    p->searchByFilterString(QStringLiteral("zone"));
    QVERIFY(p->getShowingChannelNumberList().isEmpty());
    for (int r = 0; r < 8; ++r)
        QVERIFY(rowWidget(p.get(), r)->isHidden());
    QVERIFY(!p->form("searchNoResultWidget")->isHidden());
    QCOMPARE(label(p.get(), "searchNoResultTitle")->text(), QStringLiteral("No results found for \"zone\""));
    QCOMPARE(p->getPage(), 1);
    QVERIFY(!p->form("pageComboBox")->isEnabled());
}

void PairPageTest::remarksAndTitle()
{
    const QString longRemark = QStringLiteral("Speaker desk at the far end of the hall, beside the window");
    PTZDevice g = group(QStringLiteral("Hall"), 12);
    g.setRemark(1, QStringLiteral("Chair"));
    g.setRemark(3, longRemark);
    // This group has no camera name to show, so its title must fall back to the camera address,
    // whichever way the page was constructed.
    PTZDevice noName = group(QStringLiteral("Other"), 8, QString());
    noName.cameraName = QLatin1String("");
    noName.cameraIP = QStringLiteral("127.0.0.77");
    PTZDevice address = group(QStringLiteral("Studio"), 8, QStringLiteral("FK400"));
    auto p = page({g, noName, address});
    p->handleDevicePresetUpdate(0);
    auto *field1 = qobject_cast<QLineEdit *>(p->form("Remarks1"));
    auto *field3 = qobject_cast<QLineEdit *>(p->form("Remarks3"));
    QCOMPARE(field1->text(), QStringLiteral("Chair"));
    QVERIFY(field1->toolTip().isEmpty());
    const QFontMetrics metrics(field3->font());
    // A precondition of the checks below: the remark must be wider than 180 pixels in the field's
    // font, or nothing would be cut.
    QVERIFY(metrics.horizontalAdvance(longRemark) > 180);
    QVERIFY(field3->text().endsWith(QStringLiteral("...")));
    const QString lead = field3->text().chopped(3);
    QVERIFY(longRemark.startsWith(lead));
    // The text is cut just after the character that takes it past 180 pixels: the lead is wider
    // than 180, and one character less is not. The dots are added on top of that. The test
    // measures with the field's own font, because the cut moves with the font in use.
    QVERIFY(metrics.boundingRect(lead).width() > 180);
    QVERIFY(metrics.boundingRect(lead.chopped(1)).width() <= 180);
    // The tooltip carries the full remark, converted to rich text so that characters such as '<'
    // are shown and not read as markup. A remark that fits, like "Chair", gets no tooltip.
    QCOMPARE(field3->toolTip(), Qt::convertFromPlainText(longRemark));

    QCOMPARE(label(p.get(), "DeviceName")->text(), QStringLiteral("Hall - VC-A71P"));
    p->handleDevicePresetUpdate(1);
    QCOMPARE(label(p.get(), "DeviceName")->text(), QStringLiteral("Other - 127.0.0.77"));
    p->handleDevicePresetUpdate(2);
    // This camera has a name, but a page built with false shows its address instead. The page
    // built with true, below, shows the name.
    QCOMPARE(label(p.get(), "DeviceName")->text(), QStringLiteral("Studio - 127.0.0.31"));
    // Built directly on the groups already stored. Going through page() would add them a second
    // time and shift the indexes.
    PairPresetWidget shown(&manager, true);
    shown.handleDevicePresetUpdate(2);
    QCOMPARE(qobject_cast<QLabel *>(shown.form("DeviceName"))->text(), QStringLiteral("Studio - FK400"));
    shown.handleDevicePresetUpdate(1);
    QCOMPARE(qobject_cast<QLabel *>(shown.form("DeviceName"))->text(), QStringLiteral("Other - 127.0.0.77"));
}

// The expected points are the top left corner of a 20 by 20 marker, so its centre lies 10 further
// right and down: the origin is drawn around (332, 260). A positive y moves the marker up, a
// negative one down.
void PairPageTest::marker_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("origin") << "0" << "0" << QPoint(322, 250);
    QTest::newRow("x 570") << "570" << "0" << QPoint(654, 250);
    // The right side has a limit: 570 still gives 654, while 571 and 900 both end at 655.
    QTest::newRow("x 571") << "571" << "0" << QPoint(655, 250);
    QTest::newRow("x 900") << "900" << "0" << QPoint(655, 250);
    QTest::newRow("y -1000") << "0" << "-1000" << QPoint(322, 446);
    QTest::newRow("y 1000") << "0" << "1000" << QPoint(322, 41);
    // At -10 the centre of the marker lies exactly on the left edge, so half of it is cut off.
    QTest::newRow("x -600") << "-600" << "0" << QPoint(-10, 250);
    // The text "nan" parses as a valid number in Qt, so a failed conversion would not catch it.
    // The marker must end up at the origin.
    QTest::newRow("nan") << "nan" << "nan" << QPoint(322, 250);
}

void PairPageTest::marker()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    PairPresetWidget p(nullptr, false);
    // The entries are a tag, x, y and z. All four are needed even though this test looks only at x
    // and y, because a shorter list does not move the marker.
    p.drawAutoFocusPoint({QStringLiteral("pos"), x, y, QStringLiteral("1")}, 0, false);
    QWidget *marker = p.form("lbHighLight");
    QTEST(marker->pos(), "topLeft");
    QCOMPARE(marker->size(), QSize(20, 20));
    QVERIFY(!marker->isHidden());
    QVERIFY(label(&p, "lbPos")->text().startsWith(QStringLiteral("Coordinates (")));
    p.hideAutoFocusPoint();
    QVERIFY(marker->isHidden());
    QVERIFY(p.form("lbPos")->isHidden());
}

void PairPageTest::markerRepeatAndColour()
{
    PairPresetWidget p(nullptr, false);
    const QString repeat = QStringLiteral("continue received same coordinates");
    const QStringList point = {QStringLiteral("pos"), QStringLiteral("10"), QStringLiteral("20.5"),
                               QStringLiteral("3")};
    // The log line starts with the fourth identical point: calls 1 to 3 write nothing, call 4
    // writes the first line and call 5 the second, which is max(0, i - 3).
    for (int i = 1; i <= 5; ++i) {
        p.drawAutoFocusPoint(point, 0, false);
        QCOMPARE(MicLogCapture::instance().matching(repeat).size(), qMax(0, i - 3));
    }
    QCOMPARE(label(&p, "lbPos")->text(), QStringLiteral("Coordinates (10, 20.5, 3)"));
    QVERIFY(label(&p, "lbPos")->styleSheet().contains(QStringLiteral("#00ff66")));
    // A second argument of 2 turns the text grey. The point also differs from the one before, so
    // the count of repeat lines stays at 2.
    p.drawAutoFocusPoint({QStringLiteral("pos"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}, 2,
                         false);
    QVERIFY(label(&p, "lbPos")->styleSheet().contains(QStringLiteral("#b8b8b8")));
    QCOMPARE(MicLogCapture::instance().matching(repeat).size(), 2);
    // A z of -1 with the last argument true gives the dark green text and no log line. The next
    // call, with z -2 and false, gives red and logs the negative value.
    p.drawAutoFocusPoint({QStringLiteral("pos"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("-1")}, 0,
                         true);
    QVERIFY(label(&p, "lbPos")->styleSheet().contains(QStringLiteral("#196f3d")));
    QVERIFY(!MicLogCapture::instance().contains(QStringLiteral("received z value < 0")));
    p.drawAutoFocusPoint({QStringLiteral("pos"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("-2")}, 0,
                         false);
    QVERIFY(label(&p, "lbPos")->styleSheet().contains(QStringLiteral("#ff0000")));
    QVERIFY(MicLogCapture::instance().contains(QStringLiteral("received z value < 0")));
    // Fewer than four entries: nothing but the picture.
    const QPoint before = p.form("lbHighLight")->pos();
    // The x of 500 would move the marker if it were read, so the unchanged position shows that the
    // short list was turned away.
    p.drawAutoFocusPoint({QStringLiteral("pos"), QStringLiteral("500")}, 1, false);
    QCOMPARE(p.form("lbHighLight")->pos(), before);
}

void PairPageTest::tabsAndEvents()
{
    PairPresetWidget p(nullptr, false);
    QSignalSpy usage(&p, &PairPresetWidget::emitSendUsageData);
    QSignalSpy channel(&p, &PairPresetWidget::channelClicked);
    QSignalSpy active(&p, &PairPresetWidget::activePositionClicked);
    // Asking for the channel page from code emits channelClicked(false) and no usage event. The
    // mouse click further down emits true and does send one, so receivers can tell the two apart.
    p.showChannelPage();
    QCOMPARE(usage.count(), 0);
    QCOMPARE(channel.count(), 1);
    QCOMPARE(channel.at(0).at(0).toBool(), false);
    p.enableAutoFocus();
    QCOMPARE(p.getCurrentTab(), 1);
    // The tab is already current, so the second call must not send another usage event.
    p.enableAutoFocus();
    QCOMPARE(usage.count(), 1);
    QCOMPARE(usage.at(0).at(1).toString(), QStringLiteral("ActivePosition Mode"));
    QCOMPARE(usage.at(0).at(0).toInt(), 0x11000064);
    auto *tab = qobject_cast<ClickableLabel *>(p.form("lbChannel"));
    QTest::mouseClick(tab, Qt::LeftButton);
    QCOMPARE(channel.count(), 2);
    QCOMPARE(channel.at(1).at(0).toBool(), true);
    QCOMPARE(usage.count(), 2);
    QCOMPARE(usage.at(1).at(1).toString(), QStringLiteral("Channel Mode"));
    QCOMPARE(recorder.keys(Reporter::Ga4).count(QStringLiteral("Event_CurrentTabMode")), 2);
    // A click on this tab only announces the wish through activePositionClicked. The current tab
    // stays 0 until enableAutoFocus() is called, unlike the channel tab, which reports its switch
    // itself.
    QTest::mouseClick(p.form("lbAutoFocus"), Qt::LeftButton);
    QCOMPARE(active.count(), 1);
    QCOMPARE(p.getCurrentTab(), 0);
    // Buttons: the time button always -1 six times.
    QSignalSpy time(&p, &PairPresetWidget::openSettingTriggerTimeWidget);
    QSignalSpy pickup(&p, &PairPresetWidget::openChannelPickupDialog);
    qobject_cast<QPushButton *>(p.form("changeTimePushBtn"))->click();
    qobject_cast<QPushButton *>(p.form("channelConfigBtn"))->click();
    QCOMPARE(time.count(), 1);
    QCOMPARE(time.at(0), (QList<QVariant>{0, -1, -1, -1, -1, -1, -1}));
    QCOMPARE(pickup.count(), 1);
}

void PairPageTest::permissionAndMute()
{
    PTZDevice g = group(QStringLiteral("A"), 12);
    auto p = page({g});
    p->handleDevicePresetUpdate(0);
    // The overlay of the channel configuration button follows two conditions: the button is on
    // view and the permission is missing. With the button off, the overlay stays hidden while the
    // other four appear, and it comes up as soon as the button is turned on.
    p->configChannelConfigBtnVisibility(false);
    p->permissionChange(false);
    for (const char *name : {"RestrictedAllChannelWidget", "RestrictedTimeWidget", "RestrictedConvergeWidget",
                             "RestrictedReconfigureWidget"})
        QVERIFY2(!p->form(name)->isHidden(), name);
    QVERIFY(p->form("RestrictedChannelConfigWidget")->isHidden());
    QVERIFY(!p->form("lbChannel")->isEnabled());
    QVERIFY(label(p.get(), "label_9")->styleSheet().contains(QStringLiteral("#969696")));
    p->configChannelConfigBtnVisibility(true);
    QVERIFY(!p->form("RestrictedChannelConfigWidget")->isHidden());
    p->permissionChange(true);
    QVERIFY(p->form("RestrictedAllChannelWidget")->isHidden());
    QVERIFY(p->form("RestrictedChannelConfigWidget")->isHidden());
    QVERIFY(label(p.get(), "label_9")->styleSheet().contains(QStringLiteral("#44b3ff")));

    // Sets the focus and the audio indicator that the mute calls below must first keep and then
    // clear.
    p->configChannelLabelFocus(2, true);
    p->configAudioIndicatorVisibility(2, true);
    QVERIFY(p->getChannelLabelFocus(2));
    QVERIFY(p->getAudioIndicatorVisibility(2));
    p->configChannelLabelFocus(40, true); // on no visible row
    QVERIFY(!p->getChannelLabelFocus(40));
    // With 2 as the second argument the mute icon stays hidden and the focus survives. With 1,
    // both mute icons appear, and the label focus and audio indicator of the channel are cleared.
    p->configMuteVisibility(true, 2, true);
    QVERIFY(p->form("muteAllPreset")->isHidden());
    QVERIFY(p->getChannelLabelFocus(2));
    p->configMuteVisibility(true, 1, true);
    QVERIFY(!p->form("muteAllPreset")->isHidden());
    QVERIFY(!p->form("muteAllPosition")->isHidden());
    QVERIFY(!p->getChannelLabelFocus(2));
    QVERIFY(!p->getAudioIndicatorVisibility(2));
    p->configMuteVisibility(false, 0, true); // page 0: ignored
    QVERIFY(!p->form("muteAllPreset")->isHidden());
}

// Microphone types 1 and 2 both use the round picture and 0 the square one. The enabled flag
// chooses between the normal and the greyed version of both the microphone and the line.
void PairPageTest::artwork_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("micType");
    QTest::addColumn<QString>("mic");
    QTest::addColumn<QString>("line");
    QTest::newRow("on, round") << true << 1 << "SHURE_R_rear.png" << "line_2.png";
    QTest::newRow("on, square") << true << 0 << "SHURE_rear.png" << "line_2.png";
    QTest::newRow("off, round") << false << 2 << "SHURE_R_rear_un.png" << "line_2_disabled.png";
    QTest::newRow("off, square") << false << 0 << "SHURE_rear_un.png" << "line_2_disabled.png";
}

void PairPageTest::artwork()
{
    QFETCH(bool, enabled);
    QFETCH(int, micType);
    QFETCH(QString, mic);
    QFETCH(QString, line);
    PairPresetWidget p(nullptr, false);
    p.setAutoFocusUI(enabled, micType);
    const QImage shown = label(&p, "label_8")->pixmap()->toImage();
    // QImage compares unequal when the pixel formats differ, and a trip through a pixmap can
    // change the format. The file is therefore converted to the format of the picture on display.
    QCOMPARE(shown, QImage(QStringLiteral(":/resource/") + mic).convertToFormat(shown.format()));
    const QImage axis = label(&p, "widget_3")->pixmap()->toImage();
    QCOMPARE(axis, QImage(QStringLiteral(":/resource/") + line).convertToFormat(axis.format()));
    QCOMPARE(p.getAutoFocusUI(), (QVariantList{enabled, micType}));
}

void PairPageTest::presetSweep()
{
    PTZDevice g = group(QStringLiteral("A"), 128);
    auto p = page({g});
    p->handleDevicePresetUpdate(0);
    QSignalSpy preset(p.get(), &PairPresetWidget::emitUpdatePresetData);
    QSignalSpy usage(p.get(), &PairPresetWidget::emitSendUsageData);
    auto *pages = qobject_cast<QComboBox *>(p->form("pageComboBox"));
    QCOMPARE(pages->count(), 16);
    for (int page = 0; page < 16; ++page) {
        // The lambda writes to this variable by reference. It exists for one pass of the loop, so
        // the connection is cut again before the pass ends.
        QList<int> shownAtReconfig;
        auto link = connect(p.get(), &PairPresetWidget::emitReconfigChannelUi, this,
                            [&] { shownAtReconfig = p->getShowingChannelNumberList(); });
        pages->setCurrentIndex(page);
        disconnect(link);
        // Page 0 is already current, so selecting it changes nothing and there is no earlier page
        // to compare with.
        if (page > 0)
            QCOMPARE(shownAtReconfig.value(0), 8 * (page - 1)); // emitted before the rows changed
        const QList<int> shown = p->getShowingChannelNumberList();
        QCOMPARE(shown.size(), 8);
        for (int row = 0; row < 8; ++row) {
            QCOMPARE(shown.at(row), 8 * page + row);
            // P runs from 1 (page 0, row 0) to 128 (page 15, row 7). It never equals the stored
            // preset 0, which matters because a combo box stays silent when it is set to the index
            // it already has.
            const int P = 1 + (page * 8 + row) % 256;
            // Turning the page can itself report rows whose index changed, so the spy is emptied
            // before the one change that is counted.
            preset.clear();
            combo(p.get(), "PresetComboBox", row)->setCurrentIndex(P);
            QCOMPARE(preset.count(), 1);
            // The signal carries the group index, the row on the page and the list index. The
            // second value stays within 0 to 7 and is not the channel: on page 15 row 7 still
            // reports 7, not 127.
            QCOMPARE(preset.at(0), (QList<QVariant>{0, row, P}));
        }
    }
    QCOMPARE(usage.count(), 0); // no list was opened
    // After a highlighted item the change counts as the user's.
    QComboBox *box = combo(p.get(), "PresetComboBox", 2);
    // The signal is emitted by hand to stand for a user moving through the open list, which does
    // not happen when the index is set from code.
    emit box->highlighted(5);
    box->setCurrentIndex(5);
    QCOMPARE(usage.count(), 1);
    // The usage event uses the numbers a person sees: page 15, row 2 is channel 15 * 8 + 3 = 123,
    // and list item 5 is "Preset 4".
    QCOMPARE(usage.at(0), (QList<QVariant>{0x11000015, 15 * 8 + 3, 4, -1, -1, -1, -1}));
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_SetChannel")});
}

void PairPageTest::presetLooksAndModes()
{
    PTZDevice g = group(QStringLiteral("A"), 12, QStringLiteral("VC-JN635"));
    g.setChannel(1, QStringLiteral("3#2"));
    g.setChannel(2, QStringLiteral("0#0"));
    PTZDevice other = group(QStringLiteral("B"), 12, QStringLiteral("VC-JN635"));
    other.setChannel(1, QStringLiteral("9#0"));
    auto p = page({g, other});
    p->handleDevicePresetUpdate(0);
    QComboBox *row0 = combo(p.get(), "PresetComboBox", 0);
    QComboBox *row1 = combo(p.get(), "PresetComboBox", 1);
    // A row with a chosen preset is styled in white, one that still shows the prompt in grey. The
    // style must follow later changes too, as checked further down.
    QVERIFY(row0->styleSheet().contains(QStringLiteral("#ffffff")));
    QVERIFY(row1->styleSheet().contains(QStringLiteral("#878787")));
    // A group switch: the row whose position changed reports its stored P,
    // with no usage event.
    QSignalSpy preset(p.get(), &PairPresetWidget::emitUpdatePresetData);
    QSignalSpy mode(p.get(), &PairPresetWidget::emitUpdateHumanTrackingData);
    QSignalSpy usage(p.get(), &PairPresetWidget::emitSendUsageData);
    p->handleDevicePresetUpdate(1);
    // Row 0 goes from 3 to 9 and reports it, while the other rows stay at 0 and keep silent. The
    // first value must already be the new group's index, or the preset would be reported for the
    // group just left.
    QCOMPARE(preset.count(), 1);
    QCOMPARE(preset.at(0), (QList<QVariant>{1, 0, 9}));
    QCOMPARE(usage.count(), 0);
    // Going back loads "3#2" into row 0 again, which the next step needs. The signals this causes
    // are then dropped.
    p->handleDevicePresetUpdate(0);
    preset.clear();
    mode.clear();
    // "Please select camera preset" on a Zone row: mode 0 first, then preset 0.
    QList<QString> order;
    // Two spies would count the signals but not show which came first, so both write into one
    // list.
    connect(p.get(), &PairPresetWidget::emitUpdateHumanTrackingData, this, [&] { order << QStringLiteral("mode"); });
    connect(p.get(), &PairPresetWidget::emitUpdatePresetData, this, [&] { order << QStringLiteral("preset"); });
    row0->setCurrentIndex(0);
    QCOMPARE(order, (QList<QString>{QStringLiteral("mode"), QStringLiteral("preset")}));
    QCOMPARE(mode.at(0), (QList<QVariant>{0, 0, 0}));
    QCOMPARE(preset.at(0), (QList<QVariant>{0, 0, 0}));
    QVERIFY(row0->styleSheet().contains(QStringLiteral("#878787")));
    row0->setCurrentIndex(4);
    QVERIFY(row0->styleSheet().contains(QStringLiteral("#ffffff")));
    // Segment 4 and Hybrid 3 at either position.
    QComboBox *modes = combo(p.get(), "HumanTrackingComboBox", 0);
    // The number sent must come from the mode and not from its position: Hybrid is at position 3
    // in the first pass and at 4 in the second, but reports 3 both times, while Segment at
    // position 3 reports 4.
    for (bool segment : {false, true}) {
        p->setHumanTrackingMode(QStringLiteral("VC-JN635"), 1, 1, segment ? 4 : 3, 0);
        mode.clear();
        modes->setCurrentIndex(modes->findText(QStringLiteral("Hybrid")));
        QCOMPARE(mode.last().at(2).toInt(), 3);
        if (segment) {
            modes->setCurrentIndex(modes->findText(QStringLiteral("Segment")));
            QCOMPARE(mode.last().at(2).toInt(), 4);
        }
    }
}

void PairPageTest::presetListIsReadable()
{
    // The list a person opens to choose a preset: light entries on the
    // page's dark ground (they once showed white on white).
    auto p = page({group(QStringLiteral("A"), 8, QStringLiteral("VC-JN635"))});
    p->handleDevicePresetUpdate(0);
    p->resize(900, 600);
    // The list can only be opened and photographed on a window that is really shown, so the test
    // waits for it to be exposed before it clicks.
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    QComboBox *box = combo(p.get(), "PresetComboBox", 0);
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(box->view()->isVisible());
    QAbstractItemView *view = box->view();
    const QImage shot = view->viewport()->grab().toImage();
    // visualRect() answers in logical pixels while the image is in device pixels. With a ratio of
    // 2, a centre at y 50 is row 100 of the image.
    const qreal ratio = shot.devicePixelRatio();
    // Entry 3 ("Preset 2"): not the current one, not under the pointer.
    const QRect entry = view->visualRect(box->model()->index(3, 0));
    // One row of pixels through the middle of the entry crosses its text, so the lightest pixel on
    // it belongs to the letters. The ground is taken close to the right edge, beyond the end of
    // the short text.
    const int y = int(entry.center().y() * ratio);
    int lightest = 0;
    for (int x = 0; x < int(entry.width() * ratio) && x < shot.width(); ++x)
        lightest = qMax(lightest, shot.pixelColor(x, y).lightness());
    const QColor ground = shot.pixelColor(int((entry.right() - 2) * ratio), y);
    // Lightness runs from 0 to 255. The ground must be in the lowest quarter and the text in the
    // highest, so dark text on dark ground fails as surely as light on light.
    QVERIFY2(ground.lightness() < 64, qPrintable(ground.name()));
    QVERIFY2(lightest > 192, qPrintable(QString::number(lightest)));
    box->hidePopup();
}

void PairPageTest::remarkEdits()
{
    PTZDevice g = group(QStringLiteral("A"), 12);
    g.setRemark(2, QStringLiteral("Guest"));
    auto p = page({g});
    p->handleDevicePresetUpdate(0);
    // A field has keyboard focus only in the active window, so the page is shown and activated
    // before the first click.
    p->show();
    QApplication::setActiveWindow(p.get());
    QVERIFY(QTest::qWaitForWindowActive(p.get()));
    QSignalSpy remarks(p.get(), &PairPresetWidget::emitUpdateRemarks);
    QSignalSpy usage(p.get(), &PairPresetWidget::emitSendUsageData);
    auto *field = qobject_cast<QLineEdit *>(p->form("Remarks2"));
    QTest::mouseClick(field, Qt::LeftButton); // focus, then the press finds the row editing
    QVERIFY(field->hasFocus());
    QCOMPARE(remarks.count(), 0);
    field->setText(QStringLiteral("Lectern"));
    // Losing the focus stores the remark and sends the usage event. The two number the channel
    // differently: the event says 2, as a person counts, and emitUpdateRemarks says 1, counted
    // from 0.
    p->form("Remarks3")->setFocus(); // leaving the field
    QCOMPARE(usage.count(), 1);
    QCOMPARE(usage.at(0), (QList<QVariant>{0x11000032, 2, QStringLiteral("Lectern"), -1, -1, -1, -1}));
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_SetRemarks")});
    QCOMPARE(remarks.count(), 1);
    QCOMPARE(remarks.at(0), (QList<QVariant>{1, QStringLiteral("Lectern"), false}));
    // A click into the field that has focus sends its text to be stored.
    auto *third = qobject_cast<QLineEdit *>(p->form("Remarks3"));
    // This field already has the focus, so the click may send its old text. The spy is emptied
    // afterwards to count the next click alone.
    QTest::mouseClick(third, Qt::LeftButton);
    remarks.clear();
    third->setText(QStringLiteral("Desk"));
    QTest::mouseClick(third, Qt::LeftButton);
    QCOMPARE(remarks.count(), 1);
    // The last value tells the two ways apart: true for a click into the focused field, false for
    // leaving it.
    QCOMPARE(remarks.at(0), (QList<QVariant>{2, QStringLiteral("Desk"), true}));
    // Tab in row 8 changes no field.
    QStringList before;
    for (int r = 1; r <= 8; ++r)
        before << qobject_cast<QLineEdit *>(p->form(QByteArray("Remarks" + QByteArray::number(r)).constData()))->text();
    auto *last = qobject_cast<QLineEdit *>(p->form("Remarks8"));
    // Row 8 is the last on the page, so Tab has no next row to go to. The texts of all eight
    // fields are compared, in case a remark ended up in another row.
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    QStringList after;
    for (int r = 1; r <= 8; ++r)
        after << qobject_cast<QLineEdit *>(p->form(QByteArray("Remarks" + QByteArray::number(r)).constData()))->text();
    QCOMPARE(after, before);
}

void PairPageTest::retranslation()
{
    PTZDevice g = group(QStringLiteral("Hall"), 12);
    g.setChannel(1, QStringLiteral("3#2"));
    auto p = page({g});
    p->handleDevicePresetUpdate(0);
    // The title is made of group and camera names, so it must come through the retranslation
    // without the "T:" mark.
    const QString title = label(p.get(), "DeviceName")->text();
    Translator translator;
    QCoreApplication::installTranslator(&translator);
    p->updateString();
    // Removed before the checks, so they read the texts updateString() left in the widgets. A
    // check that fails returns from the function and would otherwise leave the translator
    // installed until it is destroyed.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(label(p.get(), "DeviceName")->text(), title);
    QCOMPARE(p->getShowingChannelNumberList(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (int r = 0; r < 8; ++r) {
        QComboBox *box = combo(p.get(), "PresetComboBox", r);
        // The prompt and 256 presets make 257. A larger count would mean that the texts were added
        // again instead of replaced.
        QCOMPARE(box->count(), 257);
        QCOMPARE(box->itemText(0), QStringLiteral("T:Please select camera preset"));
        for (int j = 1; j < 257; ++j)
            QCOMPARE(box->itemText(j), QStringLiteral("T:Preset %1").arg(j - 1));
        QCOMPARE(combo(p.get(), "HumanTrackingComboBox", r)->itemText(2), QStringLiteral("T:Zone"));
        // Translations of "Channel " keep the number readable after the first blank.
        QCOMPARE(label(p.get(), QByteArray("ChannelLabel" + QByteArray::number(r + 1)).constData())->text(),
                 QStringLiteral("T:Channel %1").arg(r + 1));
    }
    // Renaming the items must not lose the selection: "3#2" still stands at item 3, and its mode
    // text is found under the translated name.
    QCOMPARE(combo(p.get(), "PresetComboBox", 0)->currentIndex(), 3);
    QCOMPARE(p->searchItem(0).at(2), QStringLiteral("T:Zone"));
}

// The first two calls pass -1 in one argument and then the other, the next two pass values too
// large. They have no result to compare, so the test passes when each of them returns.
void PairPageTest::badRemarkRows()
{
    auto p = page({group(QStringLiteral("A"), 12)});
    p->handleDevicePresetUpdate(0);
    p->configRemarks(-1, 0, true);
    p->configRemarks(0, -1, false);
    p->configRemarks(9, 0, false);
    p->configRemarks(0, 500, false);
    // One group is stored, so index 3 has no group and gives an empty list. For a group that
    // exists the list covers all 128 channels, though this one is set to 12.
    QVERIFY(p->getChListByIndex(3).isEmpty());
    QCOMPARE(p->getChListByIndex(0).size(), 128);
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PairPageTest)
#include "tst_setup_pairpage.moc"
