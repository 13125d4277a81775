/*
 * Encrypts and decrypts data in 16-byte blocks. The vector forms check their sizes and call the
 * array forms, which check the length, allocate the output, expand the key into round keys, run
 * the mode's loop and release the round keys. Each block goes through EncryptBlock or
 * DecryptBlock, which work on a 4 by 4 byte state with the lookup tables at the top. The object
 * holds only Nk and Nr, set by the constructor; round keys live for one call, and their size
 * follows from Nr.
 */
#include "foundation/AES.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Indexed by the byte to replace, in the rounds and in the key schedule. It must stay a matching
// pair with kInvSBox, or decryption no longer undoes encryption.
const unsigned char kSBox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

// Undoes kSBox: kSBox[0x00] is 0x63, and kInvSBox[0x63] is 0x00.
const unsigned char kInvSBox[256] = {
    0x52, 0x09, 0x6a, 0xd5, 0x30, 0x36, 0xa5, 0x38, 0xbf, 0x40, 0xa3, 0x9e, 0x81, 0xf3, 0xd7, 0xfb,
    0x7c, 0xe3, 0x39, 0x82, 0x9b, 0x2f, 0xff, 0x87, 0x34, 0x8e, 0x43, 0x44, 0xc4, 0xde, 0xe9, 0xcb,
    0x54, 0x7b, 0x94, 0x32, 0xa6, 0xc2, 0x23, 0x3d, 0xee, 0x4c, 0x95, 0x0b, 0x42, 0xfa, 0xc3, 0x4e,
    0x08, 0x2e, 0xa1, 0x66, 0x28, 0xd9, 0x24, 0xb2, 0x76, 0x5b, 0xa2, 0x49, 0x6d, 0x8b, 0xd1, 0x25,
    0x72, 0xf8, 0xf6, 0x64, 0x86, 0x68, 0x98, 0x16, 0xd4, 0xa4, 0x5c, 0xcc, 0x5d, 0x65, 0xb6, 0x92,
    0x6c, 0x70, 0x48, 0x50, 0xfd, 0xed, 0xb9, 0xda, 0x5e, 0x15, 0x46, 0x57, 0xa7, 0x8d, 0x9d, 0x84,
    0x90, 0xd8, 0xab, 0x00, 0x8c, 0xbc, 0xd3, 0x0a, 0xf7, 0xe4, 0x58, 0x05, 0xb8, 0xb3, 0x45, 0x06,
    0xd0, 0x2c, 0x1e, 0x8f, 0xca, 0x3f, 0x0f, 0x02, 0xc1, 0xaf, 0xbd, 0x03, 0x01, 0x13, 0x8a, 0x6b,
    0x3a, 0x91, 0x11, 0x41, 0x4f, 0x67, 0xdc, 0xea, 0x97, 0xf2, 0xcf, 0xce, 0xf0, 0xb4, 0xe6, 0x73,
    0x96, 0xac, 0x74, 0x22, 0xe7, 0xad, 0x35, 0x85, 0xe2, 0xf9, 0x37, 0xe8, 0x1c, 0x75, 0xdf, 0x6e,
    0x47, 0xf1, 0x1a, 0x71, 0x1d, 0x29, 0xc5, 0x89, 0x6f, 0xb7, 0x62, 0x0e, 0xaa, 0x18, 0xbe, 0x1b,
    0xfc, 0x56, 0x3e, 0x4b, 0xc6, 0xd2, 0x79, 0x20, 0x9a, 0xdb, 0xc0, 0xfe, 0x78, 0xcd, 0x5a, 0xf4,
    0x1f, 0xdd, 0xa8, 0x33, 0x88, 0x07, 0xc7, 0x31, 0xb1, 0x12, 0x10, 0x59, 0x27, 0x80, 0xec, 0x5f,
    0x60, 0x51, 0x7f, 0xa9, 0x19, 0xb5, 0x4a, 0x0d, 0x2d, 0xe5, 0x7a, 0x9f, 0x93, 0xc9, 0x9c, 0xef,
    0xa0, 0xe0, 0x3b, 0x4d, 0xae, 0x2a, 0xf5, 0xb0, 0xc8, 0xeb, 0xbb, 0x3c, 0x83, 0x53, 0x99, 0x61,
    0x17, 0x2b, 0x04, 0x7e, 0xba, 0x77, 0xd6, 0x26, 0xe1, 0x69, 0x14, 0x63, 0x55, 0x21, 0x0c, 0x7d,
};

// Multiplies in GF(2^8) by shift and add, where adding is XOR: for each set bit of b, the matching
// doubling of a goes into product. With a = 0x80 and b = 3, product takes 0x80, a becomes 0x1b,
// and the result is 0x80 ^ 0x1b = 0x9b.
constexpr unsigned char gfMultiply(unsigned char a, unsigned char b)
{
    unsigned char product = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (b & 1)
            product ^= a;
        // The top bit must be read before the shift drops it; it decides whether the doubled value
        // is reduced with 0x1b.
        const bool high = (a & 0x80) != 0;
        a = static_cast<unsigned char>(a << 1);
        if (high)
            a ^= 0x1b;
        b >>= 1;
    }
    return product;
}

// Products with the constants of MixColumns and InvMixColumns.
struct MultiplicationTables {
    unsigned char by2[256];
    unsigned char by3[256];
    unsigned char by9[256];
    unsigned char by11[256];
    unsigned char by13[256];
    unsigned char by14[256];
};

// Being constexpr, it lets the compiler fill the tables, so the column steps do lookups instead of
// multiplying for every byte.
constexpr MultiplicationTables makeMultiplicationTables()
{
    // The braces zero the arrays; before C++20 a constexpr function may not leave a local
    // uninitialised.
    MultiplicationTables t{};
    for (int i = 0; i < 256; ++i) {
        const unsigned char v = static_cast<unsigned char>(i);
        t.by2[i] = gfMultiply(v, 2);
        t.by3[i] = gfMultiply(v, 3);
        t.by9[i] = gfMultiply(v, 9);
        t.by11[i] = gfMultiply(v, 11);
        t.by13[i] = gfMultiply(v, 13);
        t.by14[i] = gfMultiply(v, 14);
    }
    return t;
}

constexpr MultiplicationTables kMul = makeMultiplicationTables();

} // namespace

// Nk is the key length in 32-bit words and Nr the number of rounds. They must change as a pair,
// since KeyExpansion relies on both.
AES::AES(const AESKeyLength keyLength)
{
    switch (keyLength) {
    case AESKeyLength::AES_128:
        Nk = 4;
        Nr = 10;
        break;
    case AESKeyLength::AES_192:
        Nk = 6;
        Nr = 12;
        break;
    case AESKeyLength::AES_256:
    // A value outside the enumeration also lands here, so Nk and Nr are set on every path.
    default:
        Nk = 8;
        Nr = 14;
        break;
    }
}

// Stores through a volatile pointer count as observable effects, so they stay even when the buffer
// is freed right afterwards. A length of 0 writes nothing.
void AES::Wipe(void *data, std::size_t len)
{
    volatile unsigned char *p = static_cast<volatile unsigned char *>(data);
    while (len--)
        *p++ = 0;
}

// One 16-byte round key before the first round plus one per round: 176 bytes for Nr = 10, 208 for
// 12 and 240 for 14.
unsigned int AES::roundKeysLength() const
{
    return 4 * Nb * (Nr + 1);
}

// The caller owns the returned buffer and gives it back through FreeRoundKeys. The key's length
// can't be checked here, so 4 * Nk readable bytes are a precondition.
unsigned char *AES::ExpandKey(const unsigned char key[])
{
    unsigned char *roundKeys = new unsigned char[roundKeysLength()];
    KeyExpansion(key, roundKeys);
    return roundKeys;
}

// The number of bytes to wipe comes from Nr, so the buffer must stem from ExpandKey on an object
// with the same key length.
void AES::FreeRoundKeys(unsigned char *roundKeys)
{
    if (!roundKeys)
        return;
    Wipe(roundKeys, roundKeysLength());
    delete[] roundKeys;
}

// A length of 0 or 32 passes; 20 leaves a remainder of 4 and throws.
void AES::CheckLength(unsigned int len)
{
    if (len % blockBytesLen != 0)
        throw std::length_error("Plaintext length must be divisible by " + std::to_string(blockBytesLen));
}

// Longer keys and vectors are accepted and their extra bytes go unused. The ECB forms pass a null
// iv, which skips the second test.
void AES::CheckVectorSizes(const std::vector<unsigned char> &key, const std::vector<unsigned char> *iv)
{
    if (key.size() < 4 * Nk)
        throw std::invalid_argument("Key must hold " + std::to_string(4 * Nk) + " bytes");
    if (iv && iv->size() < blockBytesLen)
        throw std::invalid_argument("Initialisation vector must hold " + std::to_string(blockBytesLen) + " bytes");
}

// ---- Modes (array forms) ---------------------------------------------------

namespace {

// Holds an output buffer until it is handed to the caller.
using OwnedBytes = std::unique_ptr<unsigned char[]>;

} // namespace

// Each block is encrypted on its own, without chaining. For inLen 0 the loop does not run, and the
// caller still gets a zero-length array to free.
unsigned char *AES::EncryptECB(const unsigned char in[], unsigned int inLen, const unsigned char key[])
{
    CheckLength(inLen);
    // Should ExpandKey throw for lack of memory, out frees this buffer.
    OwnedBytes out(new unsigned char[inLen]);
    unsigned char *roundKeys = ExpandKey(key);
    for (unsigned int i = 0; i < inLen; i += blockBytesLen)
        EncryptBlock(in + i, out.get() + i, roundKeys);
    FreeRoundKeys(roundKeys);
    return out.release();
}

// Uses the same expanded key as EncryptECB; DecryptBlock walks it from the last round key to the
// first.
unsigned char *AES::DecryptECB(const unsigned char in[], unsigned int inLen, const unsigned char key[])
{
    CheckLength(inLen);
    OwnedBytes out(new unsigned char[inLen]);
    unsigned char *roundKeys = ExpandKey(key);
    for (unsigned int i = 0; i < inLen; i += blockBytesLen)
        DecryptBlock(in + i, out.get() + i, roundKeys);
    FreeRoundKeys(roundKeys);
    return out.release();
}

// XORs each plaintext block with the previous ciphertext block, the first one with iv, before
// encrypting it. Every block thus depends on the ones before it, so the loop must run in order.
unsigned char *AES::EncryptCBC(const unsigned char in[], unsigned int inLen, const unsigned char key[],
                               const unsigned char *iv)
{
    CheckLength(inLen);
    OwnedBytes out(new unsigned char[inLen]);
    unsigned char *roundKeys = ExpandKey(key);
    unsigned char block[blockBytesLen];
    unsigned char chain[blockBytesLen];
    // Empty input never touches the vector, so iv may be null then.
    if (inLen > 0)
        std::memcpy(chain, iv, blockBytesLen);
    for (unsigned int i = 0; i < inLen; i += blockBytesLen) {
        XorBlocks(chain, in + i, block, blockBytesLen);
        EncryptBlock(block, out.get() + i, roundKeys);
        std::memcpy(chain, out.get() + i, blockBytesLen);
    }
    // block held plaintext mixed with the chain value, whereas chain holds only the vector or
    // ciphertext.
    Wipe(block, sizeof block);
    FreeRoundKeys(roundKeys);
    return out.release();
}

// DecryptBlock gives plaintext XOR previous ciphertext, so a second XOR with chain leaves the
// plaintext.
unsigned char *AES::DecryptCBC(const unsigned char in[], unsigned int inLen, const unsigned char key[],
                               const unsigned char *iv)
{
    CheckLength(inLen);
    OwnedBytes out(new unsigned char[inLen]);
    unsigned char *roundKeys = ExpandKey(key);
    unsigned char block[blockBytesLen];
    unsigned char chain[blockBytesLen];
    if (inLen > 0)
        std::memcpy(chain, iv, blockBytesLen);
    for (unsigned int i = 0; i < inLen; i += blockBytesLen) {
        DecryptBlock(in + i, block, roundKeys);
        XorBlocks(chain, block, out.get() + i, blockBytesLen);
        // Encryption chained on ciphertext, which is the input here, so chain is fed from in and
        // not from out.
        std::memcpy(chain, in + i, blockBytesLen);
    }
    Wipe(block, sizeof block);
    FreeRoundKeys(roundKeys);
    return out.release();
}

// Encrypts the chain value to get a stream block and XORs the data with it, so the plaintext
// itself never enters the block cipher.
unsigned char *AES::EncryptCFB(const unsigned char in[], unsigned int inLen, const unsigned char key[],
                               const unsigned char *iv)
{
    CheckLength(inLen);
    OwnedBytes out(new unsigned char[inLen]);
    unsigned char *roundKeys = ExpandKey(key);
    unsigned char stream[blockBytesLen];
    unsigned char chain[blockBytesLen];
    if (inLen > 0)
        std::memcpy(chain, iv, blockBytesLen);
    for (unsigned int i = 0; i < inLen; i += blockBytesLen) {
        EncryptBlock(chain, stream, roundKeys);
        XorBlocks(in + i, stream, out.get() + i, blockBytesLen);
        // The next stream block is derived from this ciphertext block.
        std::memcpy(chain, out.get() + i, blockBytesLen);
    }
    Wipe(stream, sizeof stream);
    FreeRoundKeys(roundKeys);
    return out.release();
}

// Calls EncryptBlock, not DecryptBlock: it has to rebuild the stream EncryptCFB used, and a second
// XOR with that stream restores the data.
unsigned char *AES::DecryptCFB(const unsigned char in[], unsigned int inLen, const unsigned char key[],
                               const unsigned char *iv)
{
    CheckLength(inLen);
    OwnedBytes out(new unsigned char[inLen]);
    unsigned char *roundKeys = ExpandKey(key);
    unsigned char stream[blockBytesLen];
    unsigned char chain[blockBytesLen];
    if (inLen > 0)
        std::memcpy(chain, iv, blockBytesLen);
    for (unsigned int i = 0; i < inLen; i += blockBytesLen) {
        EncryptBlock(chain, stream, roundKeys);
        XorBlocks(in + i, stream, out.get() + i, blockBytesLen);
        std::memcpy(chain, in + i, blockBytesLen);
    }
    // stream XOR ciphertext gives the plaintext, hence the wipe.
    Wipe(stream, sizeof stream);
    FreeRoundKeys(roundKeys);
    return out.release();
}

// ---- Modes (vector forms) --------------------------------------------------

namespace {

// Takes over out, which must come from new[] and hold len bytes. The copy is made first, then the
// raw buffer is cleared and freed.
std::vector<unsigned char> takeResult(unsigned char *out, std::size_t len)
{
    std::vector<unsigned char> v(out, out + len);
    AES::Wipe(out, len);
    delete[] out;
    return v;
}

} // namespace

std::vector<unsigned char> AES::EncryptECB(std::vector<unsigned char> in, std::vector<unsigned char> key)
{
    // The length is tested before the key, so input that is wrong in both ways throws
    // std::length_error.
    CheckLength(static_cast<unsigned int>(in.size()));
    CheckVectorSizes(key, nullptr);
    return takeResult(EncryptECB(in.data(), static_cast<unsigned int>(in.size()), key.data()), in.size());
}

std::vector<unsigned char> AES::DecryptECB(std::vector<unsigned char> in, std::vector<unsigned char> key)
{
    CheckLength(static_cast<unsigned int>(in.size()));
    CheckVectorSizes(key, nullptr);
    return takeResult(DecryptECB(in.data(), static_cast<unsigned int>(in.size()), key.data()), in.size());
}

std::vector<unsigned char> AES::EncryptCBC(std::vector<unsigned char> in, std::vector<unsigned char> key,
                                           std::vector<unsigned char> iv)
{
    CheckLength(static_cast<unsigned int>(in.size()));
    // Must come before the array form, which gets bare pointers and copies 16 bytes from iv
    // without knowing its size.
    CheckVectorSizes(key, &iv);
    return takeResult(EncryptCBC(in.data(), static_cast<unsigned int>(in.size()), key.data(), iv.data()),
                      in.size());
}

std::vector<unsigned char> AES::DecryptCBC(std::vector<unsigned char> in, std::vector<unsigned char> key,
                                           std::vector<unsigned char> iv)
{
    CheckLength(static_cast<unsigned int>(in.size()));
    CheckVectorSizes(key, &iv);
    return takeResult(DecryptCBC(in.data(), static_cast<unsigned int>(in.size()), key.data(), iv.data()),
                      in.size());
}

std::vector<unsigned char> AES::EncryptCFB(std::vector<unsigned char> in, std::vector<unsigned char> key,
                                           std::vector<unsigned char> iv)
{
    CheckLength(static_cast<unsigned int>(in.size()));
    CheckVectorSizes(key, &iv);
    return takeResult(EncryptCFB(in.data(), static_cast<unsigned int>(in.size()), key.data(), iv.data()),
                      in.size());
}

std::vector<unsigned char> AES::DecryptCFB(std::vector<unsigned char> in, std::vector<unsigned char> key,
                                           std::vector<unsigned char> iv)
{
    CheckLength(static_cast<unsigned int>(in.size()));
    CheckVectorSizes(key, &iv);
    return takeResult(DecryptCFB(in.data(), static_cast<unsigned int>(in.size()), key.data(), iv.data()),
                      in.size());
}

// ---- Cipher ----------------------------------------------------------------

void AES::EncryptBlock(const unsigned char in[], unsigned char out[], unsigned char *roundKeys)
{
    // The state is filled column by column: input byte 6 goes to row 2, column 1, because 2 + 4 *
    // 1 = 6. The round keys use the same layout.
    unsigned char state[4][Nb];
    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < Nb; ++j)
            state[i][j] = in[i + 4 * j];

    AddRoundKey(state, roundKeys);
    for (unsigned int round = 1; round <= Nr - 1; ++round) {
        SubBytes(state);
        ShiftRows(state);
        MixColumns(state);
        // Round key number round starts at byte 16 * round, so round 1 uses bytes 16 to 31.
        AddRoundKey(state, roundKeys + round * 4 * Nb);
    }
    // The last round leaves out MixColumns; DecryptBlock counts on that by starting without
    // InvMixColumns.
    SubBytes(state);
    ShiftRows(state);
    AddRoundKey(state, roundKeys + Nr * 4 * Nb);

    // The output is written only after all input has been read, so in and out may be the same
    // buffer.
    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < Nb; ++j)
            out[i + 4 * j] = state[i][j];
    Wipe(state, sizeof state);
}

void AES::DecryptBlock(const unsigned char in[], unsigned char out[], unsigned char *roundKeys)
{
    unsigned char state[4][Nb];
    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < Nb; ++j)
            state[i][j] = in[i + 4 * j];

    // Decryption starts with the round key that encryption applied last, at byte 160 when Nr is
    // 10.
    AddRoundKey(state, roundKeys + Nr * 4 * Nb);
    // round is unsigned, so the loop has to stop at 1; the key for round 0 is applied after it.
    for (unsigned int round = Nr - 1; round >= 1; --round) {
        InvSubBytes(state);
        InvShiftRows(state);
        // The round key goes in before InvMixColumns, since encryption added it after MixColumns.
        // Swapping the two would need transformed round keys.
        AddRoundKey(state, roundKeys + round * 4 * Nb);
        InvMixColumns(state);
    }
    InvSubBytes(state);
    InvShiftRows(state);
    AddRoundKey(state, roundKeys);

    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < Nb; ++j)
            out[i + 4 * j] = state[i][j];
    Wipe(state, sizeof state);
}

void AES::SubBytes(unsigned char state[4][Nb])
{
    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < Nb; ++j)
            state[i][j] = kSBox[state[i][j]];
}

void AES::InvSubBytes(unsigned char state[4][Nb])
{
    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < Nb; ++j)
            state[i][j] = kInvSBox[state[i][j]];
}

// Rotates row i left by n columns: with n = 1, column 0 receives the old column 1 and column 3 the
// old column 0.
void AES::ShiftRow(unsigned char state[4][Nb], unsigned int i, unsigned int n)
{
    // Built in a copy, because writing in place would overwrite bytes still to be moved.
    unsigned char row[Nb];
    for (unsigned int j = 0; j < Nb; ++j)
        row[j] = state[i][(j + n) % Nb];
    std::memcpy(state[i], row, Nb);
}

void AES::ShiftRows(unsigned char state[4][Nb])
{
    ShiftRow(state, 1, 1);
    ShiftRow(state, 2, 2);
    ShiftRow(state, 3, 3);
}

// A left turn by Nb - n undoes one by n: row 1 moves by 3 after having moved by 1, which makes a
// full turn of 4.
void AES::InvShiftRows(unsigned char state[4][Nb])
{
    ShiftRow(state, 1, Nb - 1);
    ShiftRow(state, 2, Nb - 2);
    ShiftRow(state, 3, Nb - 3);
}

// Doubles b in GF(2^8) without a branch: 0x57 gives 0xae, and 0x80 gives 0x1b because its top bit
// triggers the reduction.
unsigned char AES::xtime(unsigned char b)
{
    return static_cast<unsigned char>((b << 1) ^ (((b >> 7) & 1) * 0x1b));
}

// Replaces each column by a matrix product in GF(2^8). The column 01 00 00 00 becomes 02 01 01 03.
void AES::MixColumns(unsigned char state[4][Nb])
{
    for (unsigned int c = 0; c < Nb; ++c) {
        // All four old bytes are saved first, as every new byte depends on the whole column.
        const unsigned char a0 = state[0][c];
        const unsigned char a1 = state[1][c];
        const unsigned char a2 = state[2][c];
        const unsigned char a3 = state[3][c];
        state[0][c] = kMul.by2[a0] ^ kMul.by3[a1] ^ a2 ^ a3;
        state[1][c] = a0 ^ kMul.by2[a1] ^ kMul.by3[a2] ^ a3;
        state[2][c] = a0 ^ a1 ^ kMul.by2[a2] ^ kMul.by3[a3];
        state[3][c] = kMul.by3[a0] ^ a1 ^ a2 ^ kMul.by2[a3];
    }
}

// Multiplies by the inverse matrix, so 02 01 01 03 turns back into 01 00 00 00; its first byte is
// 0x1c ^ 0x0b ^ 0x0d ^ 0x1b = 0x01.
void AES::InvMixColumns(unsigned char state[4][Nb])
{
    for (unsigned int c = 0; c < Nb; ++c) {
        const unsigned char a0 = state[0][c];
        const unsigned char a1 = state[1][c];
        const unsigned char a2 = state[2][c];
        const unsigned char a3 = state[3][c];
        state[0][c] = kMul.by14[a0] ^ kMul.by11[a1] ^ kMul.by13[a2] ^ kMul.by9[a3];
        state[1][c] = kMul.by9[a0] ^ kMul.by14[a1] ^ kMul.by11[a2] ^ kMul.by13[a3];
        state[2][c] = kMul.by13[a0] ^ kMul.by9[a1] ^ kMul.by14[a2] ^ kMul.by11[a3];
        state[3][c] = kMul.by11[a0] ^ kMul.by13[a1] ^ kMul.by9[a2] ^ kMul.by14[a3];
    }
}

// XOR is its own inverse, so encryption and decryption share this step. key must point at the 16
// bytes of one round key.
void AES::AddRoundKey(unsigned char state[4][Nb], unsigned char *key)
{
    for (unsigned int i = 0; i < 4; ++i)
        for (unsigned int j = 0; j < Nb; ++j)
            state[i][j] ^= key[i + 4 * j];
}

void AES::SubWord(unsigned char *a)
{
    for (int i = 0; i < 4; ++i)
        a[i] = kSBox[a[i]];
}

// Turns the word left by one byte: 01 02 03 04 becomes 02 03 04 01.
void AES::RotWord(unsigned char *a)
{
    const unsigned char first = a[0];
    a[0] = a[1];
    a[1] = a[2];
    a[2] = a[3];
    a[3] = first;
}

// c may be the same word as a or b, since each byte is read before it is written; KeyExpansion
// relies on this.
void AES::XorWords(unsigned char *a, unsigned char *b, unsigned char *c)
{
    for (int i = 0; i < 4; ++i)
        c[i] = a[i] ^ b[i];
}

// Builds the round constant by doubling 1 n - 1 times: n = 1 gives 0x01, n = 8 gives 0x80 and n =
// 9 gives 0x1b.
void AES::Rcon(unsigned char *a, unsigned int n)
{
    unsigned char c = 1;
    // Written as i + 1 < n so that n = 0 would not wrap round to a huge count.
    for (unsigned int i = 0; i + 1 < n; ++i)
        c = xtime(c);
    a[0] = c;
    a[1] = a[2] = a[3] = 0;
}

// Fills w with roundKeysLength() bytes. The key itself forms the first Nk words, and each later
// word is the word Nk places back XOR a value derived from the previous word. i counts bytes, so i
// / 4 is the word number.
void AES::KeyExpansion(const unsigned char key[], unsigned char w[])
{
    unsigned char temp[4];
    unsigned char rcon[4];

    unsigned int i = 0;
    while (i < 4 * Nk) {
        w[i] = key[i];
        ++i;
    }

    i = 4 * Nk;
    while (i < 4 * Nb * (Nr + 1)) {
        temp[0] = w[i - 4 + 0];
        temp[1] = w[i - 4 + 1];
        temp[2] = w[i - 4 + 2];
        temp[3] = w[i - 4 + 3];

        // True for the first word of each group of Nk. With Nk = 4 and i = 16, word 4 is rotated,
        // substituted and combined with round constant 1.
        if (i / 4 % Nk == 0) {
            RotWord(temp);
            SubWord(temp);
            Rcon(rcon, i / (Nk * 4));
            XorWords(temp, rcon, temp);
        } else if (Nk > 6 && i / 4 % Nk == 4) {
            // Only 256-bit keys get this extra substitution, halfway through each group: at i =
            // 48, word 12 % 8 is 4.
            SubWord(temp);
        }

        w[i + 0] = w[i + 0 - 4 * Nk] ^ temp[0];
        w[i + 1] = w[i + 1 - 4 * Nk] ^ temp[1];
        w[i + 2] = w[i + 2 - 4 * Nk] ^ temp[2];
        w[i + 3] = w[i + 3 - 4 * Nk] ^ temp[3];
        i += 4;
    }
    // temp still holds words derived from the key.
    Wipe(temp, sizeof temp);
}

void AES::XorBlocks(const unsigned char *a, const unsigned char *b, unsigned char *c, unsigned int len)
{
    for (unsigned int i = 0; i < len; ++i)
        c[i] = a[i] ^ b[i];
}

// ---- Helpers ---------------------------------------------------------------

void AES::printHexArray(unsigned char a[], unsigned int n)
{
    // Two digits per byte and a space after each one, the last included, with no line break: 10
    // and 255 print as "0a ff ".
    for (unsigned int i = 0; i < n; ++i)
        std::printf("%02x ", a[i]);
}

void AES::printHexVector(std::vector<unsigned char> a)
{
    for (unsigned char byte : a)
        std::printf("%02x ", byte);
}

std::vector<unsigned char> AES::ArrayToVector(unsigned char *a, unsigned int len)
{
    return std::vector<unsigned char>(a, a + len);
}

// Returns the vector's own storage, not a copy: it must not be freed, and it becomes invalid once
// the vector reallocates or is destroyed.
unsigned char *AES::VectorToArray(std::vector<unsigned char> &a)
{
    return a.data();
}
