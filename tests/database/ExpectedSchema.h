#pragma once

#include <QString>
#include <QStringList>

// The table layouts the device database must have, spelled out here on their
// own (not taken from the code under test): one "<column> <declaration>"
// entry per column, in table order.
namespace ExpectedSchema {

QStringList columns(const QString &table);
// Names only, in order.
QStringList names(const QString &table);
// "CREATE TABLE <table> (<col decl>, ...)" as the database must store it.
QString createStatement(const QString &table);
// The ten tables of the current layout.
QStringList currentTables();

} // namespace ExpectedSchema
