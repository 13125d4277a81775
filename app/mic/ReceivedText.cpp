/*
 * Finds the first NUL with indexOf() and decodes what precedes it.
 */
#include "mic/ReceivedText.h"

namespace ReceivedText {

QString decodeUpToNul(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul >= 0 ? bytes.left(nul) : bytes);
}

} // namespace ReceivedText
