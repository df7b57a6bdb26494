#include "commlib/LoginProof.h"

#include "commlib/DesCipher.h"

#include <cstdint>
#include <cstring>

std::string MakeLoginProof(const std::string& password, const std::string& proofText)
{
    uint8_t padded[16];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, password.data(), password.size() < 16 ? password.size() : 16);
    const uint8_t* k1 = padded;
    const uint8_t* k2 = padded + 8;

    uint8_t b[8] = {0};
    std::memcpy(b + 1, proofText.data(), proofText.size() < 7 ? proofText.size() : 7);

    uint8_t o1[8], o2[8], o3[8];
    DesDecryptBlock(b, k1, o1);
    DesDecryptBlock(o1, k2, o2);
    DesDecryptBlock(o2, k1, o3);

    static const char kHex[] = "0123456789ABCDEF";
    std::string proof;
    proof.reserve(32);
    for (int i = 0; i < 8; ++i) {
        proof += kHex[o3[i] >> 4];
        proof += kHex[o3[i] & 15];
        proof += kHex[o2[i] >> 4];
        proof += kHex[o2[i] & 15];
    }
    return proof;
}
