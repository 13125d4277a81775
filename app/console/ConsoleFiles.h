#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>

// The two files the console saves: the text file of the lines a user may
// read, and the password-protected zip archive of every line. Each takes the
// first free name in its folder ("<base><ext>", then "<base> (1)<ext>", ...).
// A file that cannot be created is skipped without a message. Stateless
// apart from the test seam; GUI thread.
namespace ConsoleFiles {

constexpr const char *kTextBaseName = "Brena_Camvox_console";
constexpr const char *kArchiveBaseName = "Brena_Camvox_console";
constexpr const char *kArchiveEntryName = "Brena_Camvox_detail_console.txt";

// The first free name in `folder` for base + extension.
QString freeName(const QDir &folder, const QString &base, const QString &extension);

// Writes `lines`, each followed by "\n", as UTF-8; the path written, or
// empty when the file could not be created.
QString writeText(const QDir &folder, const QStringList &lines);
// Writes one deflated entry holding `lines` (each followed by "\n", UTF-8),
// encrypted with the traditional zip method under `password`; the path
// written, or empty when the archive could not be created.
QString writeArchive(const QDir &folder, const QStringList &lines, const QString &password);

// Test seam: a path for which this answers true cannot be created (null:
// none refused).
void setRefusalForTest(std::function<bool(const QString &path)> refuse);

} // namespace ConsoleFiles
