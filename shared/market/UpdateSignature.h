// Checks of an update's files: SHA-256 digests and the RSA signature (PKCS#1 v1.5 over
// SHA-256) of its manifest, through the Windows cryptography API.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

using ByteVector = std::vector<uint8_t>;

// The SHA-256 digest of data as 64 lower-case hexadecimal digits; empty when the API fails.
CString Sha256Hex(const ByteVector& data);

// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits; empty when the API
// fails. For identifiers only (an address's user part), never for checks.
CString Md5HexDigest(const char* text);

// The MD5 digest over pieces: Md5Update as often as there are pieces, then Md5Final, which
// gives the hexadecimal text (empty when the API failed) and clears the context for a new run.
class Md5Context {
public:
    Md5Context();
    ~Md5Context();
    Md5Context(const Md5Context&) = delete;
    Md5Context& operator=(const Md5Context&) = delete;
    bool Md5Update(const void* bytes, size_t size);
    CString Md5Final();

private:
    void Reset();
    void* m_algorithm = nullptr;
    void* m_hash = nullptr;
    bool m_failed = false;
};

// TRUE when signature is a valid signature of data under the public key, given as the
// Base64 text of an RSA public key blob (BCRYPT_RSAPUBLIC_BLOB).
bool VerifyRsaSha256(const ByteVector& data, const ByteVector& signature, const CString& publicKeyBase64);

// The bytes of a whole file; false when it cannot be read (or is over maxBytes).
bool ReadWholeFile(const CString& path, ByteVector& out, uint64_t maxBytes = 1ull << 31);
