#pragma once

#include <cstdint>
#include <vector>

enum class AESKeyLength { AES_128 = 0, AES_192 = 1, AES_256 = 2 };

// The AES block cipher (FIPS-197) with ECB, CBC and CFB-128 operation for
// 128-, 192- and 256-bit keys. No padding: every data length must be a
// multiple of 16, otherwise std::length_error is thrown. Nothing is kept
// between calls; the expanded key is wiped before it is freed.
class AES
{
public:
    explicit AES(const AESKeyLength keyLength = AESKeyLength::AES_256);

    // Array forms: the result has inLen bytes and is freed with delete[].
    // The key is read as 4 * Nk bytes, the initialisation vector as 16.
    unsigned char *EncryptECB(const unsigned char in[], unsigned int inLen, const unsigned char key[]);
    unsigned char *DecryptECB(const unsigned char in[], unsigned int inLen, const unsigned char key[]);
    unsigned char *EncryptCBC(const unsigned char in[], unsigned int inLen, const unsigned char key[],
                              const unsigned char *iv);
    unsigned char *DecryptCBC(const unsigned char in[], unsigned int inLen, const unsigned char key[],
                              const unsigned char *iv);
    unsigned char *EncryptCFB(const unsigned char in[], unsigned int inLen, const unsigned char key[],
                              const unsigned char *iv);
    unsigned char *DecryptCFB(const unsigned char in[], unsigned int inLen, const unsigned char key[],
                              const unsigned char *iv);

    // Vector forms: the result is as long as the input. A key shorter than
    // 4 * Nk bytes or an initialisation vector shorter than 16 bytes throws
    // std::invalid_argument.
    std::vector<unsigned char> EncryptECB(std::vector<unsigned char> in, std::vector<unsigned char> key);
    std::vector<unsigned char> DecryptECB(std::vector<unsigned char> in, std::vector<unsigned char> key);
    std::vector<unsigned char> EncryptCBC(std::vector<unsigned char> in, std::vector<unsigned char> key,
                                          std::vector<unsigned char> iv);
    std::vector<unsigned char> DecryptCBC(std::vector<unsigned char> in, std::vector<unsigned char> key,
                                          std::vector<unsigned char> iv);
    std::vector<unsigned char> EncryptCFB(std::vector<unsigned char> in, std::vector<unsigned char> key,
                                          std::vector<unsigned char> iv);
    std::vector<unsigned char> DecryptCFB(std::vector<unsigned char> in, std::vector<unsigned char> key,
                                          std::vector<unsigned char> iv);

    void printHexArray(unsigned char a[], unsigned int n);
    void printHexVector(std::vector<unsigned char> a);
    std::vector<unsigned char> ArrayToVector(unsigned char *a, unsigned int len);
    unsigned char *VectorToArray(std::vector<unsigned char> &a);

    // Overwrites a buffer with zeros in a way the compiler keeps.
    static void Wipe(void *data, std::size_t len);

private:
    static constexpr unsigned int Nb = 4;
    static constexpr unsigned int blockBytesLen = 4 * Nb * sizeof(unsigned char);

    uint32_t Nk;
    uint32_t Nr;

    void CheckLength(unsigned int len);
    void CheckVectorSizes(const std::vector<unsigned char> &key, const std::vector<unsigned char> *iv);
    void KeyExpansion(const unsigned char key[], unsigned char w[]);
    void EncryptBlock(const unsigned char in[], unsigned char out[], unsigned char *roundKeys);
    void DecryptBlock(const unsigned char in[], unsigned char out[], unsigned char *roundKeys);
    void SubBytes(unsigned char state[4][Nb]);
    void ShiftRow(unsigned char state[4][Nb], unsigned int i, unsigned int n);
    void ShiftRows(unsigned char state[4][Nb]);
    unsigned char xtime(unsigned char b);
    void MixColumns(unsigned char state[4][Nb]);
    void AddRoundKey(unsigned char state[4][Nb], unsigned char *key);
    void SubWord(unsigned char *a);
    void RotWord(unsigned char *a);
    void XorWords(unsigned char *a, unsigned char *b, unsigned char *c);
    void Rcon(unsigned char *a, unsigned int n);
    void InvSubBytes(unsigned char state[4][Nb]);
    void InvMixColumns(unsigned char state[4][Nb]);
    void InvShiftRows(unsigned char state[4][Nb]);
    void XorBlocks(const unsigned char *a, const unsigned char *b, unsigned char *c, unsigned int len);

    unsigned int roundKeysLength() const;
    unsigned char *ExpandKey(const unsigned char key[]);
    void FreeRoundKeys(unsigned char *roundKeys);
};
