// Every text the program's sources hand to the translator (found by
// lupdate over app/) has a finished translation in Camvox_zh_TW.ts and
// Camvox_uk_UA.ts, keeping its %1-style place holders; and the built
// Camvox_zh_TW.qm and Camvox_uk_UA.qm load from the language folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One entry of a .ts file. Context and source together identify it, since the same source text may
// occur in several contexts with different translations.
struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

// The text of the element just opened. lupdate writes characters XML cannot
// carry (the \r of a "\r\n" line break) as <byte value="xd"/>: these are read
// back as the characters they stand for.
QString elementText(QXmlStreamReader &xml)
{
    // The reader must stand on the element's start tag. Depth counts child elements still open, so
    // only an end tag met at depth 0 belongs to the element itself. The loop stops on that tag,
    // and the caller's next readNext() goes on behind it.
    QString text;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("byte")) {
                const QString value = xml.attributes().value(QLatin1String("value")).toString();
                bool ok = false;
                // A leading x marks a hexadecimal code: "xd" loses its x, and "d" read in base 16
                // gives 13, the carriage return. Without the x the value is read as decimal, and
                // one that is no number adds nothing.
                const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok);
                if (ok)
                    text += QChar(code);
            }
        } else if (xml.isEndElement()) {
            if (depth == 0)
                break;
            --depth;
        }
    }
    return text;
}

QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    // A file that cannot be opened gives an empty list, which the caller sees as having no
    // messages at all.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // The name comes once per context, ahead of its messages, so it is kept and copied
            // into each message until the next name replaces it.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            current = Message();
            current.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            current.source = elementText(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            current.translation = elementText(xml);
            // lupdate marks entries that are not in force with a type attribute, such as
            // "unfinished", so a finished one has no type and more than blanks as its text.
            current.finished = type.isEmpty() && !current.translation.trimmed().isEmpty();
            messages << current;
        }
    }
    return messages;
}

// A set, so order and repetition do not count: "%1 of %2" and "%2: %1" agree, while a text lacking
// %2 differs.
QSet<QString> placeHolders(const QString &text)
{
    QSet<QString> found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
    while (it.hasNext())
        found.insert(it.next().captured());
    return found;
}

} // namespace

// Qt Test pairs each test with the _data slot of the same name and runs it once per row.
class TestSettingsTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everySourceTextTranslated_data();
    void everySourceTextTranslated();
    void builtFilesLoad_data();
    void builtFilesLoad();
};

void TestSettingsTranslations::everySourceTextTranslated_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Traditional Chinese") << "zh_TW";
    QTest::newRow("Ukrainian") << "uk_UA";
}

void TestSettingsTranslations::everySourceTextTranslated()
{
    QFETCH(QString, language);
    const QString sources = qEnvironmentVariable("CAMVOX_SOURCE_DIR");
    // Stops at once when the variable does not point to the source tree, before lupdate is started
    // on a wrong folder.
    QVERIFY(QFile::exists(sources + QStringLiteral("/app/CMakeLists.txt")));
    QTemporaryDir scratch;
    const QString found = scratch.filePath(QStringLiteral("found.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral("lupdate"), {QStringLiteral("-silent"), QStringLiteral("-recursive"),
                                              sources + QStringLiteral("/app"), QStringLiteral("-ts"), found});
    // Waits up to two minutes; the result is also false when lupdate could not be started.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QList<Message> wanted = readTs(found);
    // With an empty or tiny extraction the loop below would find nothing missing and pass, so a
    // plausible number of texts is required first.
    QVERIFY(wanted.size() > 100);
    QHash<QPair<QString, QString>, Message> have;
    for (const Message &message :
         readTs(sources + QStringLiteral("/resources/translations/Camvox_") + language + QStringLiteral(".ts")))
        have.insert({message.context, message.source}, message);
    // Failures are gathered rather than checked one by one, so a single run lists every text that
    // needs work.
    QStringList missing;
    for (const Message &message : wanted) {
        const auto it = have.constFind({message.context, message.source});
        // The end check must come first, as the iterator may not be dereferenced when the text was
        // not found.
        if (it == have.constEnd() || !it->finished)
            missing << message.context + QStringLiteral(": ") + message.source;
        else if (placeHolders(it->translation) != placeHolders(message.source))
            missing << message.context + QStringLiteral(" (place holders): ") + message.source;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void TestSettingsTranslations::builtFilesLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::newRow("zh_TW") << "Camvox_zh_TW.qm" << "HttpRequestPortDialog" << "Set HTTP port"
                           << QString::fromUtf8("設定 HTTP 連接埠");
    QTest::newRow("uk_UA") << "Camvox_uk_UA.qm" << "HttpRequestPasswordDialog" << "Save"
                           << QString::fromUtf8("Зберегти");
}

void TestSettingsTranslations::builtFilesLoad()
{
    QFETCH(QString, file);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QTranslator translator;
    QVERIFY(translator.load(qEnvironmentVariable("CAMVOX_BIN_DIR") + QStringLiteral("/Language/") + file));
    // translate() gives an empty string for an unknown text, so a file that loads but lacks this
    // entry fails here.
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), translation);
}

QTEST_MAIN(TestSettingsTranslations)
#include "tst_settings_translations.moc"
