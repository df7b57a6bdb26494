// A signing key of a test's own for update manifests: the public key as the Base64 text that
// [Update] "PublicKey" holds, and RSA PKCS#1 v1.5 signatures over SHA-256.
#pragma once
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
#include <string>
#include "shared/market/UpdateSignature.h"

class UpdateSigner {
public:
    UpdateSigner()
    {
        BCryptOpenAlgorithmProvider(&m_alg, BCRYPT_RSA_ALGORITHM, nullptr, 0);
        BCryptGenerateKeyPair(m_alg, &m_key, 2048, 0);
        BCryptFinalizeKeyPair(m_key, 0);
    }
    ~UpdateSigner()
    {
        if (m_key)
            BCryptDestroyKey(m_key);
        if (m_alg)
            BCryptCloseAlgorithmProvider(m_alg, 0);
    }
    UpdateSigner(const UpdateSigner&) = delete;
    UpdateSigner& operator=(const UpdateSigner&) = delete;

    std::string PublicKeyBase64() const
    {
        ULONG n = 0;
        BCryptExportKey(m_key, nullptr, BCRYPT_RSAPUBLIC_BLOB, nullptr, 0, &n, 0);
        ByteVector blob(n);
        BCryptExportKey(m_key, nullptr, BCRYPT_RSAPUBLIC_BLOB, blob.data(), n, &n, 0);
        DWORD chars = 0;
        CryptBinaryToStringA(blob.data(), n, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, nullptr, &chars);
        std::string text(chars, '\0');
        CryptBinaryToStringA(blob.data(), n, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, text.data(), &chars);
        text.resize(chars);
        return text;
    }

    ByteVector Sign(const ByteVector& data) const
    {
        BCRYPT_ALG_HANDLE sha = nullptr;
        BCryptOpenAlgorithmProvider(&sha, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        UCHAR digest[32];
        BCRYPT_HASH_HANDLE hash = nullptr;
        BCryptCreateHash(sha, &hash, nullptr, 0, nullptr, 0, 0);
        BCryptHashData(hash, const_cast<PUCHAR>(data.data()), static_cast<ULONG>(data.size()), 0);
        BCryptFinishHash(hash, digest, 32, 0);
        BCryptDestroyHash(hash);
        BCryptCloseAlgorithmProvider(sha, 0);
        BCRYPT_PKCS1_PADDING_INFO pad = {BCRYPT_SHA256_ALGORITHM};
        ULONG n = 0;
        BCryptSignHash(m_key, &pad, digest, 32, nullptr, 0, &n, BCRYPT_PAD_PKCS1);
        ByteVector sig(n);
        BCryptSignHash(m_key, &pad, digest, 32, sig.data(), n, &n, BCRYPT_PAD_PKCS1);
        sig.resize(n);
        return sig;
    }

private:
    BCRYPT_ALG_HANDLE m_alg = nullptr;
    BCRYPT_KEY_HANDLE m_key = nullptr;
};
