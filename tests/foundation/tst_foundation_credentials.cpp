// Stored credentials: the marked AES-128 ECB form (checked byte for byte
// against OpenSSL) and the older scrambled form that is still read.
#include "foundation/ConfiguredSecrets.h"
#include "foundation/Util.h"

#include <QtTest>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

namespace {

// Gives the tests a reference result that does not come from the code under test. Padding is off,
// so the input must be a whole number of 16-byte blocks, and the key must supply 16 bytes because
// OpenSSL reads that many from the pointer.
QByteArray opensslEcb(bool encrypt, const QByteArray &in, const QByteArray &key)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The extra 32 bytes leave room for what the cipher calls may write beyond the input length;
    // the real length is set by the truncate at the end.
    QByteArray out(in.size() + 32, '\0');
    int len = 0;
    int total = 0;
    EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr,
                      reinterpret_cast<const unsigned char *>(key.constData()), nullptr, encrypt ? 1 : 0);
    // With OpenSSL's default padding, a 16-byte input would encrypt to 32 bytes, and decryption
    // would try to strip a padding that the stored form does not use.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                     reinterpret_cast<const unsigned char *>(in.constData()), in.size());
    total = len;
    EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len);
    total += len;
    out.truncate(total);
    return out;
}

QByteArray sha256(const QByteArray &data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()), digest);
    return QByteArray(reinterpret_cast<const char *>(digest), SHA256_DIGEST_LENGTH);
}

// Adds one 0x80 byte and then zeros up to the next multiple of 16. The 0x80 is added even when the
// text already fills its blocks, so 15 bytes become 16, 16 become 32, and an empty text becomes
// one full block.
QByteArray padded(const QByteArray &utf8)
{
    QByteArray p = utf8;
    p.append(char(0x80));
    while (p.size() % 16)
        p.append('\0');
    return p;
}

// The older form of a text: its Base64 scrambled with the legacy key.
QString legacyForm(const QString &text)
{
    // Base64 is plain ASCII, so the Latin-1 step loses nothing even for non-Latin texts. XOR with
    // one key is its own inverse, so the call that scrambles here also unscrambles.
    return Util::toXOREncryptUncrypt(QString::fromLatin1(text.toUtf8().toBase64()), ConfiguredSecrets::legacyKey());
}

} // namespace

// Checks both stored forms through Util. New values are compared with OpenSSL's output, then read
// back; older values are built by legacyForm and only read. The marker decides the path: a value
// that contains it is decrypted as AES, and one without it is unscrambled as the older form. The
// data slots supply rows to the test slots of the same name.
class TestCredentials : public QObject
{
    Q_OBJECT

private slots:
    void markerIsDigestOfConstant();
    void storedForm_data();
    void storedForm();
    void threeLetterBlock();
    void markerAtOtherOffset();
    void encryptMode_data();
    void encryptMode();
    void legacyFormIsRead_data();
    void legacyFormIsRead();
    void malformedMarkedValueGivesEmpty_data();
    void malformedMarkedValueGivesEmpty();
    void xorCombinesLatin1Codes();
};

void TestCredentials::markerIsDigestOfConstant()
{
    const QByteArray marker = Util::credentialMarker();
    QCOMPARE(marker.size(), 32);
    // The marker is the raw 32-byte digest, not its 64-character hex text.
    QCOMPARE(marker, sha256(ConfiguredSecrets::credentialMarkerConstant().toUtf8()));
    QVERIFY(ConfiguredSecrets::isMarkerForm(ConfiguredSecrets::credentialMarkerConstant()));
}

void TestCredentials::storedForm_data()
{
    QTest::addColumn<QString>("text");
    // Counts the cipher blocks after the marker, which is the UTF-8 length divided by 16, rounded
    // down, plus one. The non-Latin row has 9 + 1 + 12 = 22 bytes and so needs 2.
    QTest::addColumn<int>("blocks");
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("15 bytes") << QStringLiteral("abcdefghijklmno") << 1;
    QTest::newRow("16 bytes") << QStringLiteral("abcdefghijklmnop") << 2;
    QTest::newRow("17 bytes") << QStringLiteral("abcdefghijklmnopq") << 2;
    // U+00C0 is C3 80 in UTF-8, so the padded block starts C3 80 80. Reading it back must remove
    // exactly one 0x80, or the character would be broken.
    QTest::newRow("A grave (ends in 0x80)") << QStringLiteral("\u00C0") << 1;
    QTest::newRow("ends in 0x80 at block end") << QStringLiteral("abcdefghijklmn\u00C0") << 2;
    QTest::newRow("non-Latin") << QStringLiteral("\u6703\u8B70\u5BA4 \u043A\u0430\u043C\u0435\u0440\u0430") << 2;
    QTest::newRow("emoji") << QStringLiteral("\U0001F3A5 cam") << 1;
    QTest::newRow("percent and quotes") << QStringLiteral("100% \"x\" %s %1 %d") << 2;
}

void TestCredentials::storedForm()
{
    QFETCH(QString, text);
    QFETCH(int, blocks);
    const QVariant stored = Util::brenaEncrypt(text);
    QCOMPARE(int(stored.type()), int(QVariant::ByteArray));
    const QByteArray bytes = stored.toByteArray();
    QCOMPARE(bytes.size(), 32 + 16 * blocks);

    // Byte for byte: marker, then AES-128 ECB of the padded UTF-8 text.
    const QByteArray key = ConfiguredSecrets::credentialKey();
    QCOMPARE(bytes.left(32), Util::credentialMarker());
    QCOMPARE(bytes.mid(32).toHex(), opensslEcb(true, padded(text.toUtf8()), key).toHex());

    QVERIFY(Util::brenaEncryptMode(stored));
    QCOMPARE(Util::brenaDecrypt(stored), text);
    QCOMPARE(Util::aesDecrypt128(bytes), text);
    // The encryption has no random part, so the same text gives the same bytes each time and can
    // be compared directly.
    QCOMPARE(Util::aesEncrypt128(text), bytes);
}

void TestCredentials::threeLetterBlock()
{
    const QByteArray bytes = Util::aesEncrypt128(QStringLiteral("abc"));
    const QByteArray plain = opensslEcb(false, bytes.mid(32), ConfiguredSecrets::credentialKey());
    // Shows the padding itself: 61 62 63 for the letters, one 80, then twelve zero bytes.
    QCOMPARE(plain.toHex(), QByteArray("61626380000000000000000000000000"));
}

// The marker is recognised at any offset, but decryption still starts at byte 32. This value has
// 16 digits, 32 marker bytes and 16 cipher bytes, so the second half of the marker is decrypted
// too and puts 16 meaningless bytes before "secret".
void TestCredentials::markerAtOtherOffset()
{
    const QByteArray marker = Util::credentialMarker();
    const QByteArray cipher = Util::aesEncrypt128(QStringLiteral("secret")).mid(32);
    const QByteArray value = QByteArray("0123456789abcdef") + marker + cipher;
    QVERIFY(Util::brenaEncryptMode(QVariant(value)));

    // The first 32 bytes are dropped, whatever they are.
    QByteArray plain = opensslEcb(false, value.mid(32), ConfiguredSecrets::credentialKey());
    // Repeats the reading rules on OpenSSL's output: skip trailing zeros, remove one 0x80, then
    // cut at the first zero byte that is left. That last cut matters because the meaningless first
    // block may contain a zero.
    int last = plain.size() - 1;
    while (last >= 0 && plain.at(last) == '\0')
        --last;
    if (last >= 0 && quint8(plain.at(last)) == 0x80)
        plain.truncate(last);
    const int zero = plain.indexOf('\0');
    const QString expected = QString::fromUtf8(zero >= 0 ? plain.left(zero) : plain);
    QCOMPARE(Util::brenaDecrypt(QVariant(value)), expected);
}

void TestCredentials::encryptMode_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("marked");
    QTest::newRow("invalid") << QVariant() << false;
    QTest::newRow("plain text") << QVariant(QStringLiteral("hello")) << false;
    QTest::newRow("int") << QVariant(42) << false;
    QTest::newRow("stored") << Util::brenaEncrypt(QStringLiteral("x")) << true;
    QTest::newRow("marker only") << QVariant(Util::credentialMarker()) << true;
    QTest::newRow("marker cut short") << QVariant(Util::credentialMarker().left(31)) << false;
    // Has the right shape, 32 digest bytes and a whole block, but the digest is of another text,
    // so shape alone must not count as marked.
    QTest::newRow("other marker") << QVariant(sha256("00000000-0000-0000-0000-000000000000") + QByteArray(16, 'x'))
                                  << false;
}

void TestCredentials::encryptMode()
{
    QFETCH(QVariant, value);
    QFETCH(bool, marked);
    QCOMPARE(Util::brenaEncryptMode(value), marked);
    QCOMPARE(Util::aesEncryptArrayAES128(value.toByteArray()), marked);
}

void TestCredentials::legacyFormIsRead_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QVariant(QString()) << QString();
    QTest::newRow("absent") << QVariant() << QString();
    QTest::newRow("ascii") << QVariant(legacyForm(QStringLiteral("admin1234"))) << QStringLiteral("admin1234");
    QTest::newRow("latin-1") << QVariant(legacyForm(QStringLiteral("p\u00E4ssw\u00F6rd")))
                             << QStringLiteral("p\u00E4ssw\u00F6rd");
    QTest::newRow("non-Latin") << QVariant(legacyForm(QStringLiteral("\u6703\u8B70")))
                               << QStringLiteral("\u6703\u8B70");
    // The zero byte survives Base64 and appears only after decoding, where the text ends.
    QTest::newRow("cut at zero byte") << QVariant(legacyForm(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")))
                                      << QStringLiteral("ab");
    // Characters outside the Base64 alphabet are skipped.
    const QChar key = ConfiguredSecrets::legacyKey();
    const QString base64 = QString::fromLatin1(QByteArray("pin42").toBase64());
    // The noise goes in before scrambling, so it reappears when the value is unscrambled:
    // "cGluNDI=" becomes "cG", an asterisk, a line break and "luNDI=".
    const QString noisy = base64.left(2) + QStringLiteral("*\n") + base64.mid(2);
    QTest::newRow("noise skipped") << QVariant(Util::toXOREncryptUncrypt(noisy, key)) << QStringLiteral("pin42");
    QTest::newRow("as byte array") << QVariant(legacyForm(QStringLiteral("bytes")).toLatin1())
                                   << QStringLiteral("bytes");
}

void TestCredentials::legacyFormIsRead()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QVERIFY(!Util::brenaEncryptMode(value));
    QCOMPARE(Util::brenaDecrypt(value), expected);
}

void TestCredentials::malformedMarkedValueGivesEmpty_data()
{
    QTest::addColumn<int>("extra");
    // None of these lengths is a multiple of 16, so the cipher part always ends in an incomplete
    // block.
    for (int extra : {1, 15, 17, 20, 31, 33})
        QTest::addRow("%d bytes after the marker", extra) << extra;
}

void TestCredentials::malformedMarkedValueGivesEmpty()
{
    QFETCH(int, extra);
    const QByteArray value = Util::credentialMarker() + QByteArray(extra, 'z');
    // The value still counts as marked, so the empty result comes from the AES path and not from a
    // fallback to the older form.
    QVERIFY(Util::brenaEncryptMode(QVariant(value)));
    QCOMPARE(Util::brenaDecrypt(QVariant(value)), QString());
    QCOMPARE(Util::aesDecrypt128(value), QString());
}

void TestCredentials::xorCombinesLatin1Codes()
{
    const QChar key(0x21);
    // 0x41 ^ 0x21 is 0x60, the backquote, and 0x42 ^ 0x21 is 0x63, the letter c.
    QCOMPARE(Util::toXOREncryptUncrypt(QStringLiteral("AB"), key), QStringLiteral("`c"));
    // A character outside Latin-1 counts as code 0.
    QCOMPARE(Util::toXOREncryptUncrypt(QStringLiteral("\u6703"), key), QString(QChar(0x21)));
    const QString latin = QStringLiteral("Zz\u00FF0");
    QCOMPARE(Util::toXOREncryptUncrypt(Util::toXOREncryptUncrypt(latin, key), key), latin);
    QCOMPARE(Util::toXOREncryptUncrypt(QString(), key), QString());
    // Called directly, the AES reader returns empty for unmarked bytes; only brenaDecrypt goes on
    // to the older form.
    QCOMPARE(Util::aesDecrypt128(QByteArray("no marker here")), QString());
}

QTEST_GUILESS_MAIN(TestCredentials)
#include "tst_foundation_credentials.moc"
