/*
 * Runs one fake microphone, picked by maker name, and prints when the program reaches it, until
 * "quit" is typed. run() finds the maker, takes its entry from SoakBrandTable, starts a
 * SoakMicPeer with it and has watch() connect to the signals of the fake inside. It then enters
 * the event loop, in which typed lines set who is talking. table() lists the same makers with form
 * brand, port and transport. The handlers keep references to the caller's output stream and to
 * locals of run(), so they are valid only while run() has not returned.
 */
#include "MakerFake.h"

#include "FakeBoschRest.h"
#include "FakeMicServer.h"
#include "FakeTccm.h"
#include "FakeTesiraServer.h"
#include "PrintableBytes.h"
#include "SoakBrandTable.h"
#include "SoakMicPeer.h"
#include "SoakStdinReader.h"
#include "mic/MicBrandInfo.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QTime>
#include <QTimer>

#include <memory>

namespace {

// One row of the maker list: the name typed by the user, the key to the brand table and the text
// to pick in the form. Several makers can share a form brand, so that one cannot serve as a key.
struct Maker
{
    const char *name;
    SoakBrandTable::Brand brand;
    const char *formBrand; // as the add-device form lists it
};

// In the order of the form's brand list.
const Maker kMakers[] = {
    {"audio-technica", SoakBrandTable::AudioTechnica, "Audio-Technica"},
    {"biamp", SoakBrandTable::Biamp, "Biamp"},
    {"bosch-dicentis", SoakBrandTable::BoschDicentis, "Bosch"},
    {"bosch-ccs", SoakBrandTable::BoschCcs, "Bosch"},
    {"clearone-converge", SoakBrandTable::ClearoneConverge, "ClearOne"},
    {"clearone-bma360d", SoakBrandTable::ClearoneBeamformer, "ClearOne"},
    {"nureva", SoakBrandTable::Nureva, "Nureva"},
    {"sennheiser-tcc2", SoakBrandTable::SennheiserTcc2, "Sennheiser"},
    {"sennheiser-tccm", SoakBrandTable::SennheiserTccm, "Sennheiser"},
    {"sennheiser-ewdx", SoakBrandTable::SennheiserEwdx, "Sennheiser"},
    {"shure", SoakBrandTable::Shure, "Shure"},
    {"yamaha", SoakBrandTable::Yamaha, "Yamaha"},
};

// Long first messages (a WebSocket handshake) are cut here.
constexpr int kShownBytes = 160;
// What the fakes record is dropped this often: a polled brand is asked
// every second for as long as the fake runs.
constexpr int kTrimMs = 60000;

// Makes names comparable however they are typed: "Sennheiser TCC2" and "sennheiser-tcc2" both
// become "sennheisertcc2". Lowering comes first, since the pattern would remove capitals.
QString folded(const QString &name)
{
    return name.toLower().remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
}

// The port comes from the program's own brand information, so the fake listens where the program
// dials even if that number changes.
quint16 defaultPort(const SoakBrandTable::Entry &entry)
{
    return quint16(MicBrandInfo::of(entry.targetKey, entry.variant).port);
}

// Channels count from 0 inside and from 1 on the screen: 0 and 3 are printed as "1,4". The "talk"
// command takes the 1 off again.
QString channelList(const QList<int> &channels)
{
    QStringList numbers;
    for (int channel : channels)
        numbers << QString::number(channel + 1);
    return numbers.join(QLatin1Char(','));
}

// The first line of what a connection sent, with the value of every JSON
// "password" field hidden (the program logs in with a maker's account).
QString firstLine(const QByteArray &bytes)
{
    // Without a line feed the whole chunk is taken; otherwise the line feed is kept and passes
    // through printableBytes() with the rest.
    const int end = bytes.indexOf('\n');
    QString line = QString::fromLatin1(end < 0 ? bytes : bytes.left(end + 1));
    // The pattern asks for no closing quote, so a value that runs to the end of the text is hidden
    // too. Key and spacing stay: "password": "abc" is shown as "password": "***". It is static so
    // that it is compiled once, not for each message.
    static const QRegularExpression password(QStringLiteral("(\"password\"\\s*:\\s*\")[^\"]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    line.replace(password, QStringLiteral("\\1***"));
    return printableBytes(line.toLatin1(), kShownBytes);
}

QString now()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

// Prints when the program reaches the fake: each connection opened and
// closed with the first line it sends, or the first request of each path.
void watch(QObject *fake, QObject *context, QTextStream &out)
{
    // The fakes have different signals, so the real type decides what can be shown. The first two
    // branches return, and what remains is treated as HTTP.
    if (auto *server = qobject_cast<FakeMicServer *>(fake)) {
        // The set must outlive this function, so the lambda shares ownership of it. It holds the
        // connections whose first bytes were shown; later bytes are ignored, or a polled brand
        // would fill the screen.
        auto shown = std::make_shared<QSet<int>>();
        QObject::connect(server, &FakeMicServer::connectionOpened, context, [server, &out](int id) {
            // The signal carries only the id, so the peer is read from the newest event. This
            // needs the server to record the event before it emits.
            const FakeMicServer::ConnectionEvent event = server->events().last();
            out << now() << " open #" << id << " from " << event.peer.toString() << ':' << event.peerPort << Qt::endl;
        });
        QObject::connect(server, &FakeMicServer::connectionClosed, context,
                         [&out](int id) { out << now() << " closed #" << id << Qt::endl; });
        QObject::connect(server, &FakeMicServer::bytesReceived, context,
                         [shown, &out](int id, const QByteArray &bytes) {
                             if (shown->contains(id))
                                 return;
                             shown->insert(id);
                             out << now() << " #" << id << " < " << firstLine(bytes) << Qt::endl;
                         });
        return;
    }
    if (auto *tesira = qobject_cast<FakeTesiraServer *>(fake)) {
        // The command signal is used without a connection id, so one flag does the work of the set
        // above. Each newly opened shell sets it again, and the next command is printed.
        auto first = std::make_shared<bool>(true);
        QObject::connect(tesira, &FakeTesiraServer::shellOpened, context, [first, &out] {
            *first = true;
            out << now() << " SSH shell opened (account accepted)" << Qt::endl;
        });
        QObject::connect(tesira, &FakeTesiraServer::commandReceived, context, [first, &out](const QString &command) {
            if (!*first)
                return;
            *first = false;
            out << now() << " < " << command << Qt::endl;
        });
        QObject::connect(tesira, &FakeTesiraServer::connectionClosed, context,
                         [&out] { out << now() << " closed" << Qt::endl; });
        return;
    }
    // For HTTP the path is remembered, not the connection: a path is printed once per run, however
    // often it is polled.
    auto paths = std::make_shared<QSet<QString>>();
    auto showPath = [paths, &out](const QString &path) {
        if (paths->contains(path))
            return;
        paths->insert(path);
        out << now() << " request " << path << Qt::endl;
    };
    // A fake of any other type gets no connection here and runs without output of this kind.
    if (auto *rest = qobject_cast<FakeBoschRest *>(fake))
        QObject::connect(rest, &FakeHttpServer::requestReceived, context, showPath);
    else if (auto *tccm = qobject_cast<FakeTccm *>(fake))
        QObject::connect(tccm, &FakeTccm::requestReceived, context,
                         [showPath](const FakeCameraRequest &request) { showPath(QString::fromLatin1(request.path)); });
}

} // namespace

QString MakerFake::table()
{
    QStringList lines;
    for (const Maker &maker : kMakers) {
        const SoakBrandTable::Entry entry = SoakBrandTable::entry(maker.brand);
        // Negative widths pad on the right and positive ones on the left, so names line up at the
        // left and ports at the right: 23 takes five places as "   23".
        lines << QStringLiteral("  %1 %2 %3 %4")
                     .arg(QLatin1String(maker.name), -18)
                     .arg(QLatin1String(maker.formBrand), -15)
                     .arg(defaultPort(entry), 5)
                     .arg(entry.transport);
    }
    return lines.join(QLatin1Char('\n'));
}

int MakerFake::run(const QString &name, const QHostAddress &address, bool portSet, quint16 port,
                   const QString &password, QTextStream &out, QTextStream &err)
{
    const Maker *maker = nullptr;
    for (const Maker &candidate : kMakers) {
        // Both sides are folded. No two names in the list fold to the same text, so at most one
        // matches and the loop needs no early end.
        if (folded(QLatin1String(candidate.name)) == folded(name))
            maker = &candidate;
    }
    if (!maker) {
        QStringList names;
        for (const Maker &candidate : kMakers)
            names << QLatin1String(candidate.name);
        err << "camvox-fakemic: unknown maker " << name << " (" << names.join(QStringLiteral(", ")) << ')'
            << Qt::endl;
        return 2;
    }
    const SoakBrandTable::Entry entry = SoakBrandTable::entry(maker->brand);
    // portSet is separate from port because 0 is a value of its own: it is passed on, and the port
    // in use is read from peer.port() after the start.
    if (!portSet)
        port = defaultPort(entry);

    SoakMicPeer peer(entry, false, 1, password);
    peer.setListenAddress(address, port);
    QString error;
    if (!peer.start(&error)) {
        err << "camvox-fakemic: " << error;
        // The hint is limited to 1 to 1023; port 0 is excluded because it does not name a low
        // port.
        if (port != 0 && port < 1024)
            err << " (ports below 1024 need root)";
        err << Qt::endl;
        return 1;
    }
    // Connected only once the start has succeeded. The peer is the context object, so the
    // connections end with it.
    watch(peer.fake(), &peer, out);
    QTimer trim;
    QObject::connect(&trim, &QTimer::timeout, &peer, &SoakMicPeer::trimRecords);
    trim.start(kTrimMs);

    out << "camvox-fakemic " << maker->name << " (" << entry.brandText << ", " << entry.transport
        << ") listening on " << address.toString() << ':' << peer.port() << Qt::endl;
    out << "in the add-device form choose " << maker->formBrand << Qt::endl;
    // The one fake that checks an account; the program asks for it.
    if (entry.brand == SoakBrandTable::Biamp)
        out << "account " << peer.micUsername() << " / " << peer.micPassword() << Qt::endl;
    out << "talkers possible at channels " << channelList(entry.talkChannels) << Qt::endl;

    SoakStdinReader input;
    QObject::connect(&input, &SoakStdinReader::lineRead, &peer, [&](const QByteArray &line) {
        // Case and extra blanks are evened out: "  Talk   3 " becomes "talk" and "3".
        const QStringList words = QString::fromUtf8(line).simplified().toLower().split(QLatin1Char(' '),
                                                                                     Qt::SkipEmptyParts);
        if (words.isEmpty())
            return;
        if (words.first() == QLatin1String("quit")) {
            QCoreApplication::quit();
            return;
        }
        if (words.first() == QLatin1String("quiet") && words.size() == 1) {
            // -1 means that nobody talks; channels start at 0.
            peer.setTalker(-1);
            out << "ok" << Qt::endl;
            return;
        }
        // Stays false unless the line is exactly "talk" and a number, so this single test also
        // catches an unknown word, a missing channel and one that is no number.
        bool ok = false;
        const int channel = words.size() == 2 && words.first() == QLatin1String("talk") ? words.at(1).toInt(&ok) : 0;
        if (!ok) {
            out << "unknown command (talk <n>, quiet, quit)" << Qt::endl;
            return;
        }
        // The typed number counts from 1 and the entry from 0, so "talk 1" looks for channel 0. A
        // channel not in the entry is refused and the current talker stays as it is.
        if (!entry.talkChannels.contains(channel - 1)) {
            out << "channel " << channel << " cannot talk here (channels " << channelList(entry.talkChannels) << ')'
                << Qt::endl;
            return;
        }
        peer.setTalker(channel - 1);
        out << "ok" << Qt::endl;
    });
    // Uses the application object made by the caller, which must exist before run() is called.
    // After "quit" the reader, timer and peer are destroyed on return.
    return QCoreApplication::exec();
}
