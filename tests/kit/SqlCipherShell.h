#pragma once

#include <QString>
#include <QStringList>

// SQLCipher's own command-line shell ("sqlcipher"), used to look at an
// encrypted file independently of the program's driver. The key goes in
// through standard input, never on the command line.
namespace SqlCipherShell {

struct Result {
    bool ran = false;   // the shell started and ended normally
    int exitCode = -1;
    QStringList lines;  // standard output without the key pragma's "ok"
    QString errors;
};

bool isAvailable();
// Runs `script` on `file` keyed with `passphrase`.
Result run(const QString &file, const QString &passphrase, const QString &script);

} // namespace SqlCipherShell
