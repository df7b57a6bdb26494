#include "formula/engine/PasswordHash.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include <windows.h>

namespace {

// Control character first: a typed password never starts with it.
const char kHashMarker[] = "\x01PBKDF2-SHA256$";
constexpr int kIterations = 10000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

const uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void CompressBlock(uint32_t state[8], const uint8_t block[64]) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t(block[i * 4]) << 24) | (uint32_t(block[i * 4 + 1]) << 16) |
               (uint32_t(block[i * 4 + 2]) << 8) | uint32_t(block[i * 4 + 3]);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t v[8];
    std::memcpy(v, state, sizeof(v));
    for (int i = 0; i < 64; ++i) {
        uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
        uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
        uint32_t t1 = v[7] + s1 + ch + kRoundConstants[i] + w[i];
        uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
        uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        uint32_t t2 = s0 + maj;
        std::memmove(v + 1, v, 7 * sizeof(uint32_t));
        v[4] += t1;
        v[0] = t1 + t2;
    }
    for (int i = 0; i < 8; ++i) state[i] += v[i];
}

// SHA-256 fed piece by piece.
struct Sha256Context {
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t block[64] = {};
    size_t used = 0;
    uint64_t total = 0;

    void Update(const uint8_t* data, size_t length) {
        total += length;
        while (length > 0) {
            size_t n = 64 - used < length ? 64 - used : length;
            std::memcpy(block + used, data, n);
            used += n;
            data += n;
            length -= n;
            if (used == 64) {
                CompressBlock(state, block);
                used = 0;
            }
        }
    }
    void Final(uint8_t digest[32]) {
        uint64_t bits = total * 8;
        uint8_t pad = 0x80;
        Update(&pad, 1);
        uint8_t zero = 0;
        while (used != 56) Update(&zero, 1);
        uint8_t length[8];
        for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        Update(length, 8);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<uint8_t>(state[i] >> (24 - 8 * j));
    }
};

// The inner and outer HMAC states of a key, made once per derivation.
struct HmacKey {
    Sha256Context inner, outer;
    explicit HmacKey(const CString& key) {
        uint8_t block[64] = {};
        const auto* bytes = reinterpret_cast<const uint8_t*>(key.GetString());
        if (key.GetLength() > 64) Sha256(bytes, static_cast<size_t>(key.GetLength()), block);
        else std::memcpy(block, bytes, static_cast<size_t>(key.GetLength()));
        uint8_t ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            ipad[i] = block[i] ^ 0x36;
            opad[i] = block[i] ^ 0x5c;
        }
        inner.Update(ipad, 64);
        outer.Update(opad, 64);
    }
    void Mac(const uint8_t* data, size_t length, uint8_t out[32]) const {
        Sha256Context in = inner, ou = outer;
        uint8_t digest[32];
        in.Update(data, length);
        in.Final(digest);
        ou.Update(digest, 32);
        ou.Final(out);
    }
};

}  // namespace

void Pbkdf2Sha256(const CString& password, const uint8_t* salt, size_t saltLength, int iterations, uint8_t out[32]) {
    HmacKey key(password);
    std::vector<uint8_t> first(salt, salt + saltLength);
    for (uint8_t b : {0, 0, 0, 1}) first.push_back(b);
    uint8_t u[kDigestBytes];
    key.Mac(first.data(), first.size(), u);
    std::memcpy(out, u, kDigestBytes);
    for (int i = 1; i < iterations; ++i) {
        key.Mac(u, kDigestBytes, u);
        for (int j = 0; j < kDigestBytes; ++j) out[j] ^= u[j];
    }
}

namespace {

CString ToHex(const uint8_t* bytes, size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    CString text;
    for (size_t i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Exactly 2 * length lowercase hex digits.
bool FromHex(const CString& text, uint8_t* bytes, size_t length) {
    if (text.GetLength() != static_cast<int>(length * 2)) return false;
    for (size_t i = 0; i < length; ++i) {
        int hi = HexDigit(text[static_cast<int>(i * 2)]), lo = HexDigit(text[static_cast<int>(i * 2 + 1)]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return true;
}

bool FillRandom(uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; i += 4) {
        unsigned int r = 0;
        if (rand_s(&r) != 0) return false;
        for (size_t j = 0; j < 4 && i + j < length; ++j) bytes[i + j] = static_cast<uint8_t>(r >> (8 * j));
    }
    return true;
}

CString MakeHash(const CString& password, const uint8_t salt[kSaltBytes], int iterations) {
    uint8_t digest[kDigestBytes];
    Pbkdf2Sha256(password, salt, kSaltBytes, iterations, digest);
    CString text(kHashMarker);
    text.AppendFormat("%d$", iterations);
    text += ToHex(salt, kSaltBytes);
    text += '$';
    text += ToHex(digest, kDigestBytes);
    return text;
}

}  // namespace

void Sha256(const void* data, size_t length, uint8_t digest[32]) {
    Sha256Context context;
    context.Update(static_cast<const uint8_t*>(data), length);
    context.Final(digest);
}

bool ConstantTimeEquals(const void* a, size_t aLength, const void* b, size_t bLength) {
    const uint8_t* pa = static_cast<const uint8_t*>(a);
    const uint8_t* pb = static_cast<const uint8_t*>(b);
    size_t longest = aLength > bLength ? aLength : bLength;
    uint8_t difference = aLength == bLength ? 0 : 1;
    for (size_t i = 0; i < longest; ++i) {
        uint8_t x = i < aLength ? pa[i] : 0;
        uint8_t y = i < bLength ? pb[i] : 0;
        difference |= static_cast<uint8_t>(x ^ y);
    }
    return difference == 0;
}

bool IsHashedFormulaPassword(const CString& stored) {
    return std::strncmp(stored, kHashMarker, sizeof(kHashMarker) - 1) == 0;
}

CString HashFormulaPassword(const CString& password) {
    if (password.IsEmpty()) return CString();
    uint8_t salt[kSaltBytes];
    if (!FillRandom(salt, sizeof(salt))) {
        // No random source: a salt from the digest of the password and the clock still differs
        // between formulas and saves.
        CString seed = password;
        seed.AppendFormat("%lu/%p", GetTickCount(), static_cast<void*>(&seed));
        uint8_t digest[kDigestBytes];
        Sha256(seed.GetString(), seed.GetLength(), digest);
        std::memcpy(salt, digest, kSaltBytes);
    }
    return MakeHash(password, salt, kIterations);
}

bool VerifyFormulaPassword(const CString& stored, const CString& typed) {
    if (!IsHashedFormulaPassword(stored))
        return ConstantTimeEquals(stored.GetString(), stored.GetLength(), typed.GetString(), typed.GetLength());
    CString rest = stored.Mid(sizeof(kHashMarker) - 1);
    int dollar = rest.Find('$');
    if (dollar <= 0) return false;
    int iterations = std::atoi(rest.Left(dollar));
    if (iterations < 1 || iterations > 200000) return false;  // a damaged file must not stall a check
    rest = rest.Mid(dollar + 1);
    uint8_t salt[kSaltBytes];
    if (!FromHex(rest.Left(kSaltBytes * 2), salt, kSaltBytes) || rest.GetLength() <= kSaltBytes * 2 ||
        rest[kSaltBytes * 2] != '$')
        return false;
    CString expected = MakeHash(typed, salt, iterations);
    return ConstantTimeEquals(expected.GetString(), expected.GetLength(), stored.GetString(), stored.GetLength());
}
