#include "shared/market/PlainFileName.h"
#include "shared/market/PathParts.h"
#include <cstring>
#include <string>

namespace {

// Windows opens the device for these names whatever extension follows.
bool IsDeviceName(const char* name)
{
    std::string stem(name, std::strcspn(name, "."));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}

}  // namespace

bool IsPlainFileName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    for (size_t i = 0; bytes[i]; ++i) {
        const unsigned char c = bytes[i];
        const unsigned char next = bytes[i + 1];
        if (c >= 0x81 && c <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F) {
            ++i;  // the trail byte of a double-byte character may be 0x5C
            continue;
        }
        if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c))
            return false;
    }
    return !IsDeviceName(name);
}

char* MakeValidFileName(char* text, char replacement)
{
    if (text == nullptr)
        return text;
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    for (size_t i = 0; bytes[i]; ++i) {
        const unsigned char next = bytes[i + 1];
        if (bytes[i] >= 0x81 && bytes[i] <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F) {
            ++i;
            continue;
        }
        if (std::strchr("/\\:*?\"<>|", bytes[i]))
            bytes[i] = static_cast<unsigned char>(replacement);
    }
    return text;
}

int MakeValidFileName(CString& path)
{
    const CString text = path;
    const int folderLength = PathFolderLength(text);
    const CString head = text.Left(folderLength);  // drive and folder
    CString last = text.Mid(folderLength);
    // A drive without a folder ("C:name") keeps its colon in the head.
    CString drive;
    if (folderLength == 0 && last.GetLength() >= 2 && last[1] == ':') {
        drive = last.Left(2);
        last = last.Mid(2);
    }
    const int dot = last.ReverseFind('.');
    const CString extension = dot >= 0 ? last.Mid(dot) : CString();
    CString name = dot >= 0 ? last.Left(dot) : last;
    const char* bytes = name;
    for (int i = 0; bytes[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (CString::IsLeadByte(c) && bytes[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (std::strchr("/\\:*?\"<>|", c) != nullptr) {
            name = name.Left(i);
            break;
        }
    }
    path = head + drive + name + extension;
    return 1;
}
