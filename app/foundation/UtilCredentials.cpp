// Encryption of stored credentials: the marked AES-128 form that is written,
// and the older scrambled form that is still read.
#include "foundation/Util.h"

#include "foundation/AES.h"
#include "foundation/ConfiguredSecrets.h"

#include <QCryptographicHash>

#include <exception>

namespace {

// Length of a SHA-256 digest in bytes; it must agree with what credentialMarker returns, since
// aesDecrypt128 skips this many bytes.
constexpr int kMarkerLength = 32;
constexpr int kBlockLength = 16;
constexpr int kKeyLength = 16;

// A copy of the configured credential key that is wiped when it goes out of
// scope.
class CredentialKeyBuffer
{
public:
    // Fills exactly kKeyLength bytes: a longer configured key is cut, a shorter one is filled up
    // with zero bytes.
    CredentialKeyBuffer()
    {
        QByteArray configured = ConfiguredSecrets::credentialKey();
        for (int i = 0; i < kKeyLength; ++i)
            bytes[i] = i < configured.size() ? static_cast<unsigned char>(configured.at(i)) : 0;
        AES::Wipe(configured.data(), static_cast<std::size_t>(configured.size()));
    }
    // Runs during stack unwinding too, so the key is wiped even when a cipher call throws.
    ~CredentialKeyBuffer() { AES::Wipe(bytes, sizeof bytes); }
    CredentialKeyBuffer(const CredentialKeyBuffer &) = delete;
    CredentialKeyBuffer &operator=(const CredentialKeyBuffer &) = delete;

    unsigned char bytes[kKeyLength];
};

// Text up to, not including, the first zero byte.
QString utf8UpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes);
}

void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        AES::Wipe(bytes.data(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

// Stored values are recognised by this digest. If the configured constant changes, values written
// before are no longer recognised and brenaDecrypt reads them as the older form.
QByteArray Util::credentialMarker()
{
    return QCryptographicHash::hash(ConfiguredSecrets::credentialMarkerConstant().toUtf8(),
                                    QCryptographicHash::Sha256);
}

QVariant Util::brenaEncrypt(const QString &text)
{
    return QVariant(aesEncrypt128(text));
}

// The marker decides the path: marked values go to AES, anything else is treated as the older
// scrambled text.
QString Util::brenaDecrypt(const QVariant &value)
{
    if (brenaEncryptMode(value))
        return aesDecrypt128(value.toByteArray());

    const QString scrambled = value.toString();
    // The scrambling lies over the Base64 text, so it has to come off before fromBase64 can
    // decode.
    const QString base64 = toXOREncryptUncrypt(scrambled, ConfiguredSecrets::legacyKey());
    QByteArray decoded = QByteArray::fromBase64(base64.toUtf8());
    const QString text = utf8UpToZero(decoded);
    wipe(decoded);
    return text;
}

// A stored string also converts to a byte array, so older values get past this test and are told
// apart by the missing marker.
bool Util::brenaEncryptMode(const QVariant &value)
{
    if (!value.isValid() || !value.canConvert<QByteArray>())
        return false;
    return aesEncryptArrayAES128(value.toByteArray());
}

// Looks for the marker alone; a true result says nothing about the length of the rest or whether
// it can be decrypted.
bool Util::aesEncryptArrayAES128(const QByteArray &bytes)
{
    return bytes.contains(credentialMarker());
}

// Result layout: 32 marker bytes, then the cipher blocks. "abc" becomes 3 text bytes, one 0x80 and
// 12 zeros, which is one block, so 48 bytes are stored.
QByteArray Util::aesEncrypt128(const QString &text)
{
    QByteArray plain = text.toUtf8();
    // Added even when the text already fills whole blocks: 16 bytes grow to 17 and are padded to
    // 32. Empty text still yields one block.
    plain.append(static_cast<char>(0x80));
    while (plain.size() % kBlockLength != 0)
        plain.append('\0');

    QByteArray result = credentialMarker();
    CredentialKeyBuffer key;
    AES aes(AESKeyLength::AES_128);
    // The returned array belongs to this function and holds as many bytes as the padded input.
    unsigned char *cipher = aes.EncryptECB(reinterpret_cast<const unsigned char *>(plain.constData()),
                                           static_cast<unsigned int>(plain.size()), key.bytes);
    result.append(reinterpret_cast<const char *>(cipher), plain.size());
    delete[] cipher;
    wipe(plain);
    return result;
}

// Each failure gives a null string. A missing marker is silent, while a bad length or an exception
// is logged.
QString Util::aesDecrypt128(const QByteArray &bytes)
{
    if (!aesEncryptArrayAES128(bytes))
        return QString();

    const QByteArray cipher = bytes.mid(kMarkerLength);
    if (cipher.size() % kBlockLength != 0) {
        // Never the value itself: only its shape.
        writeLog(QStringLiteral("Util::aesDecrypt128"),
                 QStringLiteral("stored credential is not a whole number of cipher blocks (%1 bytes after the "
                                "marker); read as empty")
                     .arg(cipher.size()),
                 false, TraceHub::ERROR);
        return QString();
    }

    QByteArray plain;
    try {
        CredentialKeyBuffer key;
        AES aes(AESKeyLength::AES_128);
        unsigned char *out = aes.DecryptECB(reinterpret_cast<const unsigned char *>(cipher.constData()),
                                            static_cast<unsigned int>(cipher.size()), key.bytes);
        // Copied first, then the cipher's own buffer is wiped and freed; this order must stay.
        plain = QByteArray(reinterpret_cast<const char *>(out), cipher.size());
        AES::Wipe(out, static_cast<std::size_t>(cipher.size()));
        delete[] out;
    } catch (const std::exception &) {
        writeLog(QStringLiteral("Util::aesDecrypt128"), QStringLiteral("stored credential could not be decrypted; read as empty"),
                 false, TraceHub::ERROR);
        return QString();
    }

    // Undoes the padding of aesEncrypt128: step back over the zeros, then drop one 0x80. For "abc"
    // the loop stops at index 3 and truncate(3) leaves the text. With empty input last starts at
    // -1 and nothing is read.
    int last = plain.size() - 1;
    while (last >= 0 && plain.at(last) == '\0')
        --last;
    // The cast matters where char is signed: there the byte reads as -128 and would not equal
    // 0x80.
    if (last >= 0 && static_cast<unsigned char>(plain.at(last)) == 0x80)
        plain.truncate(last);

    const QString text = utf8UpToZero(plain);
    wipe(plain);
    return text;
}

// XOR is its own inverse, so one function scrambles and restores: 0x41 with key 0x05 gives 0x44,
// and again gives 0x41. Characters above 0xff count as 0 and cannot be restored; a key above 0xff
// also counts as 0.
QString Util::toXOREncryptUncrypt(QString text, QChar key)
{
    const ushort keyCode = key.unicode() <= 0xff ? key.unicode() : 0;
    for (int i = 0; i < text.size(); ++i) {
        const ushort code = text.at(i).unicode() <= 0xff ? text.at(i).unicode() : 0;
        text[i] = QChar(static_cast<ushort>(code ^ keyCode));
    }
    return text;
}
