#include "shared/market/UpdateSignature.h"
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>

namespace {

struct Algorithm {
    BCRYPT_ALG_HANDLE h = nullptr;
    explicit Algorithm(LPCWSTR id) { if (BCryptOpenAlgorithmProvider(&h, id, nullptr, 0) != 0) h = nullptr; }
    ~Algorithm() { if (h) BCryptCloseAlgorithmProvider(h, 0); }
};

struct Key {
    BCRYPT_KEY_HANDLE h = nullptr;
    ~Key() { if (h) BCryptDestroyKey(h); }
};

bool Sha256(const ByteVector& data, uint8_t digest[32])
{
    Algorithm alg(BCRYPT_SHA256_ALGORITHM);
    if (!alg.h)
        return false;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCryptCreateHash(alg.h, &hash, nullptr, 0, nullptr, 0, 0) != 0)
        return false;
    bool ok = BCryptHashData(hash, const_cast<PUCHAR>(data.data()), static_cast<ULONG>(data.size()), 0) == 0 &&
              BCryptFinishHash(hash, digest, 32, 0) == 0;
    BCryptDestroyHash(hash);
    return ok;
}

bool DecodeBase64(const CString& text, ByteVector& out)
{
    DWORD n = 0;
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
    CString hex;
    for (uint8_t b : digest)
        hex.AppendFormat("%02x", b);
    return hex;
}

bool VerifyRsaSha256(const ByteVector& data, const ByteVector& signature, const CString& publicKeyBase64)
{
    ByteVector blob;
    if (signature.empty() || !DecodeBase64(publicKeyBase64, blob) || blob.size() < sizeof(BCRYPT_RSAKEY_BLOB))
        return false;
    const auto* head = reinterpret_cast<const BCRYPT_RSAKEY_BLOB*>(blob.data());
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
    BCRYPT_PKCS1_PADDING_INFO padding = {BCRYPT_SHA256_ALGORITHM};
    return BCryptVerifySignature(key.h, &padding, digest, sizeof digest,
                                 const_cast<PUCHAR>(signature.data()), static_cast<ULONG>(signature.size()),
                                 BCRYPT_PAD_PKCS1) == 0;
}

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
            ok = ReadFile(h, out.data() + done, want, &got, nullptr) && got > 0;
            done += got;
        }
    }
    CloseHandle(h);
    if (!ok)
        out.clear();
    return ok;
}
