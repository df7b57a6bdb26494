#include "shared/market/SavedPasswords.h"

#include "shared/market/LetterPairs.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Binds protected values to this use, so that other stored secrets of the user do not decode here.
const char kEntropy[] = "Communication.ini saved secret";

DATA_BLOB EntropyBlob()
{
    DATA_BLOB b;
    b.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(kEntropy));
    b.cbData = sizeof kEntropy - 1;
    return b;
}

size_t MarkerLength()
{
    return sizeof kProtectedValueMarker - 1;
}

} // namespace

CString ScramblePassword(const char* password)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int salt = 0;
    while ((salt & 0xFF) == 0)
        salt = std::rand();
    size_t len = password ? std::strlen(password) : 0;
    std::vector<uint8_t> bytes(len + 1);
    bytes[0] = static_cast<uint8_t>(salt);
    if (len)
        std::memcpy(&bytes[1], password, len);
    for (size_t i = bytes.size() - 1; i >= 1; --i)
        bytes[i] ^= bytes[i - 1];
    return EncodeLetterPairs(bytes.data(), static_cast<int>(bytes.size()));
}

CString UnscramblePassword(const char* text)
{
    if (!text || !*text)
        return CString();
    size_t chars = std::strlen(text);
    std::vector<uint8_t> bytes(chars / 2 + 1);
    int n = DecodeLetterPairs(text, static_cast<int>(chars), bytes.data(), static_cast<int>(bytes.size()));
    for (int i = 1; i < n; ++i)
        bytes[i] ^= bytes[i - 1];
    if (n <= 1)
        return CString();
    // The text after the salt, up to a zero byte if one was decoded.
    int end = 1;
    while (end < n && bytes[end])
        ++end;
    return CString(reinterpret_cast<const char*>(&bytes[1]), end - 1);
}

bool IsProtectedValue(const char* text)
{
    return text && std::strncmp(text, kProtectedValueMarker, MarkerLength()) == 0;
}

CString ProtectBytes(const uint8_t* bytes, int length)
{
    DATA_BLOB in;
    in.pbData = const_cast<BYTE*>(bytes);
    in.cbData = length > 0 ? static_cast<DWORD>(length) : 0;
    DATA_BLOB entropy = EntropyBlob();
    DATA_BLOB out = {0, nullptr};
    if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return CString();
    CString text(kProtectedValueMarker);
    text += EncodeLetterPairs(out.pbData, static_cast<int>(out.cbData));
    LocalFree(out.pbData);
    return text;
}

bool UnprotectValue(const char* text, std::vector<uint8_t>& bytes)
{
    if (!IsProtectedValue(text))
        return false;
    const char* pairs = text + MarkerLength();
    size_t chars = std::strlen(pairs);
    std::vector<uint8_t> blob(chars / 2 + 1);
    int n = DecodeLetterPairs(pairs, static_cast<int>(chars), blob.data(), static_cast<int>(blob.size()));
    DATA_BLOB in;
    in.pbData = blob.data();
    in.cbData = static_cast<DWORD>(n);
    DATA_BLOB entropy = EntropyBlob();
    DATA_BLOB out = {0, nullptr};
    if (n <= 0 || !CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    bytes.assign(out.pbData, out.pbData + out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

void WipeText(CString& text)
{
    const int length = text.GetLength();
    if (length == 0)
        return;
    SecureZeroMemory(text.GetBuffer(0), static_cast<size_t>(length));
    text.ReleaseBuffer(0);
}

CString EncodeSavedPassword(const char* password)
{
    const char* p = password ? password : "";
    return ProtectBytes(reinterpret_cast<const uint8_t*>(p), static_cast<int>(std::strlen(p)));
}

CString DecodeSavedPassword(const char* text)
{
    if (!text || !*text)
        return CString();
    std::vector<uint8_t> bytes;
    if (IsProtectedValue(text)) {
        if (!UnprotectValue(text, bytes))
            return CString();
        size_t end = 0;
        while (end < bytes.size() && bytes[end])
            ++end;
        CString s(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(end));
        SecureZeroMemory(bytes.data(), bytes.size());
        return s;
    }
    return UnscramblePassword(UnscramblePassword(text));
}
