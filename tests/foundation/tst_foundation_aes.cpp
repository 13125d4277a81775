// The AES class against the FIPS-197 and SP 800-38A known answers and against
// OpenSSL's EVP interface (used here only as an independent reference).
#include "foundation/AES.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QtTest>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <vector>

Q_DECLARE_METATYPE(AESKeyLength)

namespace {

// The order matters in one place: againstOpenSsl adds the numeric value (ECB 0, CBC 1, CFB 2) to
// its random seed, so moving an entry changes the data that test runs on.
enum class Mode { ECB, CBC, CFB };

// Turns hex text into bytes: "6bc1" becomes 0x6b, 0xc1. Where char is signed, 0xc1 is held as -63
// and converts back to 193 in the unsigned vector. fromHex skips characters that are not hex
// digits, so a typing error in a constant shortens the result instead of failing here.
std::vector<unsigned char> bytes(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(QByteArray(hex));
    return std::vector<unsigned char>(b.begin(), b.end());
}

// The tests compare this text rather than raw vectors, so a mismatch prints readable values. toHex
// writes lower-case digits, so the expected constants must be lower case too.
QByteArray hex(const std::vector<unsigned char> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size())).toHex();
}

// Takes the key size in bytes: 24 gives AES_192. A size that is neither 16 nor 24 falls through to
// AES_256, so callers must pass 16, 24 or 32.
AESKeyLength lengthFor(size_t keyBytes)
{
    return keyBytes == 16 ? AESKeyLength::AES_128 : keyBytes == 24 ? AESKeyLength::AES_192 : AESKeyLength::AES_256;
}

const EVP_CIPHER *evpCipher(Mode mode, size_t keyBytes)
{
    switch (mode) {
    case Mode::ECB:
        return keyBytes == 16 ? EVP_aes_128_ecb() : keyBytes == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
    case Mode::CBC:
        return keyBytes == 16 ? EVP_aes_128_cbc() : keyBytes == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
    case Mode::CFB:
    default:
        return keyBytes == 16 ? EVP_aes_128_cfb128() : keyBytes == 24 ? EVP_aes_192_cfb128() : EVP_aes_256_cfb128();
    }
}

// Runs OpenSSL's cipher as the reference for ours(). The key size picks the cipher, and the input
// must be whole 16-byte blocks because padding is off.
std::vector<unsigned char> evp(bool encrypt, Mode mode, const std::vector<unsigned char> &in,
                               const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::vector<unsigned char> out(in.size() + 32);
    int len = 0;
    int total = 0;
    EVP_CipherInit_ex(ctx.get(), evpCipher(mode, key.size()), nullptr, key.data(),
                      mode == Mode::ECB ? nullptr : iv.data(), encrypt ? 1 : 0);
    // Has to follow the init call, which sets up the context. With padding left on, encryption
    // would append a full extra block and decryption would try to strip one, so neither would
    // match ours().
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EVP_CipherUpdate(ctx.get(), out.data(), &len, in.data(), int(in.size()));
    total = len;
    // Final writes behind what Update produced, hence the offset. For whole blocks without padding
    // it adds nothing, so total stays at the input length.
    EVP_CipherFinal_ex(ctx.get(), out.data() + total, &len);
    total += len;
    out.resize(size_t(total));
    return out;
}

// Runs the class under test through its vector forms. A new AES object, sized from the key, is
// made per call, so no object state carries over between checks. ECB takes no iv, which is why
// fips197 can pass an empty one.
std::vector<unsigned char> ours(bool encrypt, Mode mode, const std::vector<unsigned char> &in,
                                const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv)
{
    AES aes(lengthFor(key.size()));
    switch (mode) {
    case Mode::ECB:
        return encrypt ? aes.EncryptECB(in, key) : aes.DecryptECB(in, key);
    case Mode::CBC:
        return encrypt ? aes.EncryptCBC(in, key, iv) : aes.DecryptCBC(in, key, iv);
    case Mode::CFB:
    default:
        return encrypt ? aes.EncryptCFB(in, key, iv) : aes.DecryptCFB(in, key, iv);
    }
}

// The same, through the array forms.
std::vector<unsigned char> oursArray(bool encrypt, Mode mode, const std::vector<unsigned char> &in,
                                     const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv)
{
    AES aes(lengthFor(key.size()));
    const unsigned int n = unsigned(in.size());
    unsigned char *out = nullptr;
    switch (mode) {
    case Mode::ECB:
        out = encrypt ? aes.EncryptECB(in.data(), n, key.data()) : aes.DecryptECB(in.data(), n, key.data());
        break;
    case Mode::CBC:
        out = encrypt ? aes.EncryptCBC(in.data(), n, key.data(), iv.data())
                      : aes.DecryptCBC(in.data(), n, key.data(), iv.data());
        break;
    case Mode::CFB:
        out = encrypt ? aes.EncryptCFB(in.data(), n, key.data(), iv.data())
                      : aes.DecryptCFB(in.data(), n, key.data(), iv.data());
        break;
    }
    // The returned buffer is read as n bytes, the same as the input, and belongs to the caller, so
    // it is copied and then released with delete[]. If the class throws on a bad length, control
    // never gets here and out is still null.
    std::vector<unsigned char> result(out, out + n);
    delete[] out;
    return result;
}

// Four 16-byte blocks, 64 bytes in all, so chaining from one block to the next is exercised and
// not just the first step with the IV. The rows of sp80038a_data share this text and kSp800Iv.
const char *kSp800Plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                          "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char *kSp800Iv = "000102030405060708090a0b0c0d0e0f";
const char *kKey128 = "2b7e151628aed2a6abf7158809cf4f3c";
const char *kKey192 = "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b";
const char *kKey256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";

} // namespace

// Lets Mode travel through QTest columns and QFETCH. It specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace, and before the first addColumn<Mode>.
Q_DECLARE_METATYPE(Mode)

class TestAes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs the test once per
    // row. The column names and types given there must match the QFETCH lines.
    void fips197_data();
    void fips197();
    void sp80038a_data();
    void sp80038a();
    void againstOpenSsl_data();
    void againstOpenSsl();
    void lengthMustBeWholeBlocks_data();
    void lengthMustBeWholeBlocks();
    void emptyInputGivesEmptyResult();
    void shortVectorKeyIsRefused();
    void helpers();
};

void TestAes::fips197_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("appendix B") << QByteArray(kKey128) << QByteArray("3243f6a8885a308d313198a2e0370734")
                                << QByteArray("3925841d02dc09fbdc118597196a0b32");
    QTest::newRow("C.1 AES-128") << QByteArray("000102030405060708090a0b0c0d0e0f")
                                 << QByteArray("00112233445566778899aabbccddeeff")
                                 << QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("C.2 AES-192") << QByteArray("000102030405060708090a0b0c0d0e0f1011121314151617")
                                 << QByteArray("00112233445566778899aabbccddeeff")
                                 << QByteArray("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("C.3 AES-256")
        << QByteArray("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
        << QByteArray("00112233445566778899aabbccddeeff") << QByteArray("8ea2b7ca516745bfeafc49904b496089");
}

void TestAes::fips197()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    const auto k = bytes(key.constData());
    QCOMPARE(hex(ours(true, Mode::ECB, bytes(plain.constData()), k, {})), cipher);
    QCOMPARE(hex(ours(false, Mode::ECB, bytes(cipher.constData()), k, {})), plain);
}

void TestAes::sp80038a_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("ECB-AES128") << Mode::ECB << QByteArray(kKey128)
                                << QByteArray("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                                              "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4");
    QTest::newRow("ECB-AES192") << Mode::ECB << QByteArray(kKey192)
                                << QByteArray("bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
                                              "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e");
    QTest::newRow("ECB-AES256") << Mode::ECB << QByteArray(kKey256)
                                << QByteArray("f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
                                              "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7");
    QTest::newRow("CBC-AES128") << Mode::CBC << QByteArray(kKey128)
                                << QByteArray("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                              "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    QTest::newRow("CBC-AES192") << Mode::CBC << QByteArray(kKey192)
                                << QByteArray("4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
                                              "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd");
    QTest::newRow("CBC-AES256") << Mode::CBC << QByteArray(kKey256)
                                << QByteArray("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                              "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    QTest::newRow("CFB128-AES128") << Mode::CFB << QByteArray(kKey128)
                                   << QByteArray("3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
                                                 "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6");
    QTest::newRow("CFB128-AES192") << Mode::CFB << QByteArray(kKey192)
                                   << QByteArray("cdc80d6fddf18cab34c25909c99a417467ce7f7f81173621961a2b70171d3d7a"
                                                 "2e1e8a1dd59b88b1c8e60fed1efac4c9c05f9f9ca9834fa042ae8fba584b09ff");
    QTest::newRow("CFB128-AES256") << Mode::CFB << QByteArray(kKey256)
                                   << QByteArray("dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
                                                 "df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471");
}

// Checks four paths per row: vector and array forms, each encrypting and decrypting. Decryption
// starts from the published cipher text, not from our own output, so each direction stands on its
// own.
void TestAes::sp80038a()
{
    QFETCH(Mode, mode);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipher);
    const auto k = bytes(key.constData());
    const auto iv = bytes(kSp800Iv);
    const auto plain = bytes(kSp800Plain);
    QCOMPARE(hex(ours(true, mode, plain, k, iv)), cipher);
    QCOMPARE(hex(ours(false, mode, bytes(cipher.constData()), k, iv)), QByteArray(kSp800Plain));
    QCOMPARE(hex(oursArray(true, mode, plain, k, iv)), cipher);
    QCOMPARE(hex(oursArray(false, mode, bytes(cipher.constData()), k, iv)), QByteArray(kSp800Plain));
}

void TestAes::againstOpenSsl_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("keyBytes");
    const struct {
        const char *name;
        Mode mode;
    } modes[] = {{"ECB", Mode::ECB}, {"CBC", Mode::CBC}, {"CFB", Mode::CFB}};
    for (const auto &m : modes) {
        for (int keyBytes : {16, 24, 32})
            QTest::addRow("%s-%d", m.name, keyBytes * 8) << m.mode << keyBytes;
    }
}

void TestAes::againstOpenSsl()
{
    QFETCH(Mode, mode);
    QFETCH(int, keyBytes);
    // A fixed seed per row makes a failure repeatable. For CBC with 24 bytes it is 0x5eed0000 +
    // 168 + 1 = 0x5eed00a9; the nine sums differ, so no two rows start from the same seed.
    QRandomGenerator random(0x5eed0000u + quint32(keyBytes) * 7u + quint32(mode));
    for (int round = 0; round < 50; ++round) {
        std::vector<unsigned char> key(static_cast<size_t>(keyBytes));
        std::vector<unsigned char> iv(16);
        // The upper bound of bounded is exclusive, so this draws 1 to 8 blocks, 16 to 128 bytes,
        // and never a partial block, which the class would reject.
        std::vector<unsigned char> data(size_t(16 * random.bounded(1, 9)));
        for (auto &b : key)
            b = static_cast<unsigned char>(random.bounded(256));
        for (auto &b : iv)
            b = static_cast<unsigned char>(random.bounded(256));
        for (auto &b : data)
            b = static_cast<unsigned char>(random.bounded(256));
        const auto expected = evp(true, mode, data, key, iv);
        QCOMPARE(hex(ours(true, mode, data, key, iv)), hex(expected));
        QCOMPARE(hex(ours(false, mode, expected, key, iv)), hex(data));
        // Decrypting data that was never encrypted also agrees.
        QCOMPARE(hex(ours(false, mode, data, key, iv)), hex(evp(false, mode, data, key, iv)));
    }
}

void TestAes::lengthMustBeWholeBlocks_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<int>("length");
    // The lengths sit around the block boundaries: 15 and 17 on either side of 16, 31 just under
    // 32, 1 as the smallest, and 20 well inside a block.
    for (int length : {1, 15, 17, 20, 31}) {
        QTest::addRow("ECB enc %d", length) << Mode::ECB << true << length;
        QTest::addRow("ECB dec %d", length) << Mode::ECB << false << length;
        QTest::addRow("CBC dec %d", length) << Mode::CBC << false << length;
        QTest::addRow("CFB enc %d", length) << Mode::CFB << true << length;
    }
}

void TestAes::lengthMustBeWholeBlocks()
{
    QFETCH(Mode, mode);
    QFETCH(bool, encrypt);
    QFETCH(int, length);
    const std::vector<unsigned char> data(size_t(length), 0x41);
    const std::vector<unsigned char> key(16, 1);
    const std::vector<unsigned char> iv(16, 2);
    for (bool arrayForm : {false, true}) {
        try {
            if (arrayForm)
                oursArray(encrypt, mode, data, key, iv);
            else
                ours(encrypt, mode, data, key, iv);
            // Reached only if nothing was thrown. QFAIL returns from the test, so the array form
            // is not tried once the vector form has failed. Other exception types are not caught
            // here.
            QFAIL("no length error");
        } catch (const std::length_error &e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Plaintext length must be divisible by 16"));
        }
    }
}

void TestAes::emptyInputGivesEmptyResult()
{
    const std::vector<unsigned char> key(32, 7);
    const std::vector<unsigned char> iv(16, 0);
    AES aes(AESKeyLength::AES_256);
    QVERIFY(aes.EncryptECB(std::vector<unsigned char>(), key).empty());
    QVERIFY(aes.DecryptCBC(std::vector<unsigned char>(), key, iv).empty());
    QVERIFY(aes.EncryptCFB(std::vector<unsigned char>(), key, iv).empty());
    // C++ has no zero-length arrays, so a single byte provides a valid pointer while the length
    // passed is 0.
    unsigned char none[1] = {0};
    // Even for length 0 the array form must return a pointer that is not null and that the caller
    // releases with delete[].
    unsigned char *out = aes.EncryptECB(none, 0, key.data());
    QVERIFY(out != nullptr);
    delete[] out;
}

// The vector forms know their sizes and check them: AES-256 needs a 32-byte key, so 16 bytes are
// refused. The second call has a key of the right size but an 8-byte IV where 16 are needed, so
// there it is the IV that is refused.
void TestAes::shortVectorKeyIsRefused()
{
    AES aes(AESKeyLength::AES_256);
    const std::vector<unsigned char> data(16, 0);
    QVERIFY_EXCEPTION_THROWN(aes.EncryptECB(data, std::vector<unsigned char>(16, 1)), std::invalid_argument);
    QVERIFY_EXCEPTION_THROWN(aes.EncryptCBC(data, std::vector<unsigned char>(32, 1), std::vector<unsigned char>(8, 0)),
                             std::invalid_argument);
}

void TestAes::helpers()
{
    AES aes(AESKeyLength::AES_128);
    unsigned char raw[3] = {1, 2, 3};
    std::vector<unsigned char> v = aes.ArrayToVector(raw, 3);
    QCOMPARE(v.size(), size_t(3));
    QCOMPARE(int(v[2]), 3);
    // Compares addresses, not contents: VectorToArray must return the vector's own storage. The
    // pointer is therefore valid only while v lives and is not resized, and it must not be passed
    // to delete[].
    QCOMPARE(aes.VectorToArray(v), v.data());
}

// Runs the slots with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAes)
#include "tst_foundation_aes.moc"
