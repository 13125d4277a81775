/*
 * Builds, as plain text, the shell commands, the AppleScript source and the property list for the
 * login item, and both writes and reads the administrator-check sentence. A path passes through
 * shellQuote while a command is composed, and the finished command passes through
 * appleScriptEscape in administratorScript. The order follows from how the text is unpacked:
 * AppleScript undoes its escapes first and hands the shell what is left.
 */
#include "platform/MacScripts.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace MacScripts {

QString effectiveIdentifier(const QString &bundleIdentifier)
{
    return bundleIdentifier.isEmpty() ? QString::fromLatin1(kFallbackBundleIdentifier) : bundleIdentifier;
}

QString loginItemFileName(const QString &bundleIdentifier)
{
    return effectiveIdentifier(bundleIdentifier) + QStringLiteral(".plist");
}

QString shellQuote(const QString &word)
{
    QString quoted = word;
    // A backslash means nothing inside single quotes, so a quote has to close the word, add an
    // escaped quote and open the word again: it's becomes 'it'\''s', which the shell joins into
    // one word.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString appleScriptEscape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    // One pass over the input, so a backslash added here is never escaped a second time. The '\''
    // that shellQuote produces becomes '\\'' and reaches the shell in its first form.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString installCommand(const QString &stagedFile, const QString &launchAgentsFolder)
{
    // Both paths go in through one arg call, which replaces the markers in a single pass. With two
    // chained calls, a staged file name holding "%2" would have the folder put into it.
    return QStringLiteral("chown root %1 && /bin/mv %1 %2")
        .arg(shellQuote(stagedFile), shellQuote(launchAgentsFolder));
}

QString uninstallCommand(const QString &installedFile)
{
    return QStringLiteral("rm ") + shellQuote(installedFile);
}

QString grantCommand(const QString &launchAgentsFolder)
{
    return QStringLiteral("chown root ") + shellQuote(launchAgentsFolder);
}

QString administratorScript(const QString &shellCommand)
{
    return QStringLiteral("do shell script \"") + appleScriptEscape(shellCommand)
           + QStringLiteral("\" with administrator privileges");
}

// The identifier is written as given: the fallback is not applied here, so an empty one gives an
// empty Label.
QByteArray loginItemPropertyList(const QString &bundleIdentifier, const QString &executablePath)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1); // one tab, as the system writer does
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("dict"));
    // A dict is a flat run of elements in which each key is followed by its value, so the order of
    // these calls carries the meaning.
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("Label"));
    xml.writeTextElement(QStringLiteral("string"), bundleIdentifier);
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("ProgramArguments"));
    xml.writeStartElement(QStringLiteral("array"));
    xml.writeTextElement(QStringLiteral("string"), executablePath);
    xml.writeTextElement(QStringLiteral("string"), QStringLiteral("-runMode"));
    xml.writeTextElement(QStringLiteral("string"), QStringLiteral("autoLaunched"));
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("RunAtLoad"));
    // A property list expresses a boolean as an empty element named true; a string with that text
    // would be another type.
    xml.writeEmptyElement(QStringLiteral("true"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString administratorCheckText(const QString &user, const QString &group, bool member)
{
    return QStringLiteral("%1 is %2 : %3").arg(user, group).arg(member ? 1 : 0);
}

AdministratorAnswer parseAdministratorCheck(const QString &text)
{
    AdministratorAnswer answer;
    // "anna is admin : 1" gives anna, is, admin, a colon and 1. Empty parts are kept, so a doubled
    // blank or a blank in a name changes the count and the text is no answer.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 5)
        return answer;
    bool ok = false;
    const int flag = parts.at(4).toInt(&ok);
    // The count alone does not refuse the failure texts: "Failed to get current user" has five
    // parts too, and is turned away because "user" is not a number.
    if (!ok)
        return answer;
    answer.answered = true;
    answer.administrator = flag != 0;
    return answer;
}

} // namespace MacScripts
