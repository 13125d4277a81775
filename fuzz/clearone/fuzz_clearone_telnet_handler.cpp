// Arbitrary device text through the ClearOne telnet handler, as the engine
// hands it over (NUL removed, local 8-bit text, "\n" and "=> " removed, the
// account given again before each text).

#include "ChannelReportCheck.h"
#include "FuzzInput.h"
#include "mic/handlers/ClearoneHandler.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_clearone_telnet_handler";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = []() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QCoreApplication(argc, argv);
    }();
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const FuzzInput input(data, size);
    ClearoneHandler handler;
    ChannelReportCheck check(&handler);
    handler.setChList(input.channelList());
    handler.setFocusedChannel(input.focusedChannel());
    handler.setAllMuted(input.muted());
    handler.setConsoleLogEnabled(true);
    for (QByteArray record : input.records()) {
        record.replace('\0', QByteArray());
        QString text = QString::fromLocal8Bit(record);
        text.remove(QLatin1Char('\n'));
        text.remove(QStringLiteral("=> "));
        handler.setMicAccount(QStringLiteral("user"), QStringLiteral("secret"));
        handler.triggerToParserMicReplyData(text);
        static_cast<GetMicObjectHandler *>(&handler)->parserMicReplyData();
        if (handler.getBnnList().size() > ClearoneHandler::kMaxBnnItems)
            std::abort();
    }
    if (input.muted() && check.onReports != 0)
        std::abort(); // no channel is reported on while all are muted
    return 0;
}
