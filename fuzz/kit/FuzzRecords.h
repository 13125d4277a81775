#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

// How the fuzz targets cut an input into the texts a device sends.
namespace FuzzRecords {

// Byte that separates two records (two reads, datagrams or messages).
constexpr char kSeparator = '\x1e';

// The input as bytes, at most 64 KiB of it.
QByteArray bytes(const uint8_t *data, size_t size);

// The bytes cut at every separator; empty pieces are kept.
QList<QByteArray> split(const QByteArray &bytes);

// The text a reader hands over: UTF-8 up to the first NUL byte.
QString text(const QByteArray &bytes);

// The record cut the way the engine's TCP reader hands a line protocol
// over: each piece up to and including its "\n", the rest as a partial
// line; each piece as text().
QList<QString> linePieces(const QByteArray &record);

} // namespace FuzzRecords
