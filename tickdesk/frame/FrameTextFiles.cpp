#include "tickdesk/frame/FrameTextFiles.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr size_t kMaxLine = 255;
constexpr long kMaxFile = 1 << 20;

}  // namespace

std::vector<CString> ParseNewTechList(const char* text, size_t length)
{
    std::vector<CString> numbered, pending;
    size_t at = 0;
    while (text != nullptr && at < length) {
        const void* pEnd = std::memchr(text + at, '\n', length - at);
        const size_t end = pEnd != nullptr ? static_cast<size_t>(static_cast<const char*>(pEnd) - text) : length;
        std::string line(text + at, std::min(end - at, kMaxLine));
        at = end + 1;
        // A NUL ends the line as the file's readers saw it.
        line.resize(std::strlen(line.c_str()));
        CString item(line.c_str());
        item.Trim();
        if (item.IsEmpty())
            continue;
        if (item.Find('[') >= 0) {
            numbered.insert(numbered.end(), pending.begin(), pending.end());
            pending.clear();
        } else {
            pending.push_back(item);
        }
    }
    return numbered;
}

std::vector<CString> ReadNewTechListLines(LPCSTR lpszPath)
{
    FILE* file = lpszPath != nullptr ? std::fopen(lpszPath, "rb") : nullptr;
    if (file == nullptr)
        return {};
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && bytes.size() < static_cast<size_t>(kMaxFile))
        bytes.append(buffer, got);
    std::fclose(file);
    return ParseNewTechList(bytes.data(), bytes.size());
}

std::vector<CString> SplitAtComma(const CString& value)
{
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int comma = value.Find(',', start);
        if (comma < 0) {
            fields.push_back(value.Mid(start));
            return fields;
        }
        fields.push_back(value.Mid(start, comma - start));
        start = comma + 1;
    }
}

std::vector<CString> ReadAppProfileKeys(LPCSTR lpszSection)
{
    std::vector<CString> keys;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pszProfileName == nullptr || lpszSection == nullptr)
        return keys;
    std::vector<char> buffer(32768);
    const DWORD got = ::GetPrivateProfileStringA(lpszSection, nullptr, "", buffer.data(),
                                                 static_cast<DWORD>(buffer.size()), pApp->m_pszProfileName);
    // A double-zero list of names; a list cut at the buffer's end loses only its last name.
    for (DWORD at = 0; at < got && buffer[at] != '\0';) {
        const size_t length = strnlen(buffer.data() + at, got - at);
        keys.emplace_back(buffer.data() + at, static_cast<int>(length));
        at += static_cast<DWORD>(length) + 1;
    }
    return keys;
}

CString ReadProgramVersionText()
{
    char path[MAX_PATH] = "";
    if (::GetModuleFileNameA(nullptr, path, MAX_PATH) == 0)
        return CString();
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return CString();
    std::vector<char> block(size);
    if (!::GetFileVersionInfoA(path, 0, size, block.data()))
        return CString();
    struct Translation {
        WORD language;
        WORD codePage;
    }* pTranslation = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pTranslation), &length) ||
        length < sizeof(Translation))
        return CString();
    static const char* const kKeys[] = {"Comments", "CompanyName", "FileDescription", "FileVersion", "InternalName",
                                        "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};
    for (const char* key : kKeys) {
        char query[96];
        std::snprintf(query, sizeof(query), "\\StringFileInfo\\%04x%04x\\%s", pTranslation->language,
                      pTranslation->codePage, key);
        char* pText = nullptr;
        UINT chars = 0;
        if (::VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&pText), &chars) && pText != nullptr && chars > 0)
            return CString(pText, static_cast<int>(strnlen(pText, chars)));
    }
    return CString();
}

CString FeedbackTextOf(const CString& versionText)
{
    const int tab = versionText.Find('\t');
    if (tab < 0)
        return CString();
    return versionText.Left(tab) + versionText.Mid(tab + 4);
}
