/*
 * Hashes buffers with SHA-256 and MD5, checks RSA signatures and reads whole files into memory.
 * SHA-256 runs in one go through Digest, and VerifyRsaSha256 checks a signature against that
 * digest. MD5 goes through Md5Context, which keeps its provider open between runs but takes a new
 * hash object for each. Failures come back as false or an empty string, so callers must test the
 * result before using it.
 */
#include "shared/market/UpdateSignature.h"
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
#include <cstring>

namespace {

// Owns a provider handle for one scope. A failed open leaves h null, which the users test before
// going on.
struct Algorithm {
    BCRYPT_ALG_HANDLE h = nullptr;
    explicit Algorithm(LPCWSTR id) { if (BCryptOpenAlgorithmProvider(&h, id, nullptr, 0) != 0) h = nullptr; }
    ~Algorithm() { if (h) BCryptCloseAlgorithmProvider(h, 0); }
};

// Owns an imported key. VerifyRsaSha256 declares it after its Algorithm, so the key is destroyed
// before the provider it came from.
struct Key {
    BCRYPT_KEY_HANDLE h = nullptr;
    ~Key() { if (h) BCryptDestroyKey(h); }
};

// digestSize must be the algorithm's exact digest length, 32 for SHA-256, or finishing the hash
// fails.
bool Digest(LPCWSTR algorithm, const uint8_t* data, size_t size, uint8_t* digest, ULONG digestSize)
{
    Algorithm alg(algorithm);
    if (!alg.h)
        return false;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCryptCreateHash(alg.h, &hash, nullptr, 0, nullptr, 0, 0) != 0)
        return false;
    bool ok = BCryptHashData(hash, const_cast<PUCHAR>(data), static_cast<ULONG>(size), 0) == 0 &&
              BCryptFinishHash(hash, digest, digestSize, 0) == 0;
    BCryptDestroyHash(hash);
    return ok;
}

bool Sha256(const ByteVector& data, uint8_t digest[32])
{
    return Digest(BCRYPT_SHA256_ALGORITHM, data.data(), data.size(), digest, 32);
}

CString HexText(const uint8_t* digest, size_t size)
{
    CString hex;
    for (size_t i = 0; i < size; ++i)
        hex.AppendFormat("%02x", digest[i]);
    return hex;
}

bool DecodeBase64(const CString& text, ByteVector& out)
{
    DWORD n = 0;
    // The first call has no output buffer and only asks for the size; the second decodes and sets
    // n to the bytes really written, to which out is then cut.
    if (!CryptStringToBinaryA(text, text.GetLength(), CRYPT_STRING_BASE64, nullptr, &n, nullptr, nullptr) || n == 0)
        return false;
    out.resize(n);
    if (!CryptStringToBinaryA(text, text.GetLength(), CRYPT_STRING_BASE64, out.data(), &n, nullptr, nullptr))
        return false;
    out.resize(n);
    return true;
}

} // namespace

CString Sha256Hex(const ByteVector& data)
{
    uint8_t digest[32];
    if (!Sha256(data, digest))
        return CString();
    return HexText(digest, sizeof digest);
}

CString Md5HexDigest(const char* text)
{
    // A null text is hashed like an empty one, so it still gives a digest.
    const char* t = text ? text : "";
    Md5Context context;
    context.Md5Update(t, strlen(t));
    return context.Md5Final();
}

Md5Context::Md5Context() { Reset(); }

Md5Context::~Md5Context()
{
    // The hash object goes first because it was created from the provider.
    if (m_hash != nullptr)
        BCryptDestroyHash(static_cast<BCRYPT_HASH_HANDLE>(m_hash));
    if (m_algorithm != nullptr)
        BCryptCloseAlgorithmProvider(static_cast<BCRYPT_ALG_HANDLE>(m_algorithm), 0);
}

// Drops the current hash and starts a new one. The provider is opened once and kept; if opening
// failed before, it is tried again here. When either step fails m_hash stays null, which makes
// Md5Update return false and Md5Final return an empty text.
void Md5Context::Reset()
{
    if (m_hash != nullptr)
        BCryptDestroyHash(static_cast<BCRYPT_HASH_HANDLE>(m_hash));
    m_hash = nullptr;
    m_failed = false;
    BCRYPT_ALG_HANDLE algorithm = static_cast<BCRYPT_ALG_HANDLE>(m_algorithm);
    if (algorithm == nullptr && BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0) != 0)
        algorithm = nullptr;
    m_algorithm = algorithm;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (algorithm == nullptr || BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) != 0)
        hash = nullptr;
    m_hash = hash;
}

bool Md5Context::Md5Update(const void* bytes, size_t size)
{
    if (m_hash == nullptr || m_failed)
        return false;
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        // The API takes a 32-bit length, so larger inputs go in pieces of at most 1 GiB.
        const ULONG piece = size > 0x40000000u ? 0x40000000u : static_cast<ULONG>(size);
        if (BCryptHashData(static_cast<BCRYPT_HASH_HANDLE>(m_hash), const_cast<PUCHAR>(p), piece, 0) != 0) {
            // One failed piece spoils the run: later updates are refused and Md5Final gives an
            // empty text instead of the digest of part of the data.
            m_failed = true;
            return false;
        }
        p += piece;
        size -= piece;
    }
    return true;
}

CString Md5Context::Md5Final()
{
    uint8_t digest[16] = {};
    const bool ok = m_hash != nullptr && !m_failed &&
                    BCryptFinishHash(static_cast<BCRYPT_HASH_HANDLE>(m_hash), digest, sizeof digest, 0) == 0;
    const CString text = ok ? HexText(digest, sizeof digest) : CString();
    SecureZeroMemory(digest, sizeof digest);
    // A finished hash object takes no more data, so a new one is made here for the next run; this
    // clears m_failed too.
    Reset();
    return text;
}

bool VerifyRsaSha256(const ByteVector& data, const ByteVector& signature, const CString& publicKeyBase64)
{
    ByteVector blob;
    // The size test must come before the header is read from the blob below.
    if (signature.empty() || !DecodeBase64(publicKeyBase64, blob) || blob.size() < sizeof(BCRYPT_RSAKEY_BLOB))
        return false;
    const auto* head = reinterpret_cast<const BCRYPT_RSAKEY_BLOB*>(blob.data());
    // The lengths in the header are added in 64 bits, so large values cannot wrap round and pass
    // as a small sum.
    if (head->Magic != BCRYPT_RSAPUBLIC_MAGIC ||
        sizeof(BCRYPT_RSAKEY_BLOB) + uint64_t(head->cbPublicExp) + head->cbModulus > blob.size())
        return false;
    uint8_t digest[32];
    if (!Sha256(data, digest))
        return false;
    Algorithm alg(BCRYPT_RSA_ALGORITHM);
    Key key;
    if (!alg.h || BCryptImportKeyPair(alg.h, nullptr, BCRYPT_RSAPUBLIC_BLOB, &key.h, blob.data(),
                                      static_cast<ULONG>(blob.size()), 0) != 0)
        return false;
    // Names the hash whose identifier the padding must carry; it has to match the digest computed
    // above.
    BCRYPT_PKCS1_PADDING_INFO padding = {BCRYPT_SHA256_ALGORITHM};
    return BCryptVerifySignature(key.h, &padding, digest, sizeof digest,
                                 const_cast<PUCHAR>(signature.data()), static_cast<ULONG>(signature.size()),
                                 BCRYPT_PAD_PKCS1) == 0;
}

// An empty file succeeds with an empty out, so only the return value tells it from a failure.
// Other programs may read the file meanwhile but cannot open it for writing.
bool ReadWholeFile(const CString& path, ByteVector& out, uint64_t maxBytes)
{
    out.clear();
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(h, &size) && uint64_t(size.QuadPart) <= maxBytes;
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (ok && done < out.size()) {
            DWORD got = 0;
            DWORD want = static_cast<DWORD>(out.size() - done > (1u << 30) ? (1u << 30) : out.size() - done);
            // Reading zero bytes before the expected size is reached counts as a failure. It also
            // keeps the loop from running on without progress when the file turns out shorter.
            ok = ReadFile(h, out.data() + done, want, &got, nullptr) && got > 0;
            done += got;
        }
    }
    CloseHandle(h);
    if (!ok)
        out.clear();
    return ok;
}
