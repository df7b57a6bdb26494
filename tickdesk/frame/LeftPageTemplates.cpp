#include "tickdesk/frame/LeftPageTemplates.h"
#include <windows.h>
#include <cstdio>
#include <string>
#include "shared/market/FileWriteAside.h"

namespace {

CString ReadWholeFile(const CString& path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return CString();
    LARGE_INTEGER size{};
    std::string bytes;
    // Templates are small pages; anything beyond 16 MB is not one.
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (16 << 20)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            read = 0;
        bytes.resize(read);
    }
    ::CloseHandle(file);
    return CString(bytes.data(), static_cast<int>(bytes.size()));
}

CString Defaulted(const CString& value, LPCSTR lpszDefault) { return value.IsEmpty() ? CString(lpszDefault) : value; }

std::vector<CString> SplitBars(const CString& line)
{
    std::vector<CString> fields;
    int start = 0;
    for (int at; (at = line.Find('|', start)) >= 0; start = at + 1)
        fields.push_back(line.Mid(start, at - start));
    fields.push_back(line.Mid(start));
    return fields;
}

}  // namespace

CString ReadTemplateFile(const CString& path, LPCSTR lpszPlaceholder, const CString& value)
{
    CString text = ReadWholeFile(path);
    text.Replace(lpszPlaceholder, value);
    return text;
}

CString HexEncodeText(const CString& text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(static_cast<size_t>(text.GetLength()) * 2);
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto byte = static_cast<unsigned char>(text.GetString()[i]);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return CString(hex.c_str());
}

int SaveTextFile(const CString& text, const CString& path)
{
    return WriteFileAside(path, text.GetString(), static_cast<size_t>(text.GetLength())) ? 1 : 0;
}

CString BuildGroupSection(const CString& groupName, const std::vector<CString>& itemLines, const CString& folder,
                          int groupIndex)
{
    const CString item = ReadTemplateFile(folder + "Item.txt", "@@@Item@@@", groupName);
    CString key;
    key.Format("KeyId%d", groupIndex);
    CString subItems;
    for (const CString& line : itemLines) {
        const std::vector<CString> f = SplitBars(line);
        if (f.size() < 7)
            continue;
        const CString colour = f[2].IsEmpty() || f[2] == "0" ? CString("#000000") : f[2];
        const CString showType = Defaulted(f[3], "1");
        const CString reservation = Defaulted(f[4], "0");
        const CString link = Defaulted(f[5], "about:blank");
        const CString title = Defaulted(f[6], "1");
        CString sub = ReadTemplateFile(folder + "SubItem.txt", "@@@SubItem@@@", f[0]) + "\r\n";
        sub.Replace("@@@Item@@@", groupName);
        sub.Replace("@@@Key@@@", key);
        sub.Replace("@@@SubItemID@@@", f[1]);
        sub.Replace("@@@FontColor@@@", colour);
        sub.Replace("@@@ShowType@@@", showType);
        sub.Replace("@@@Reservation@@@", reservation);
        sub.Replace("@@@LinkURL@@@", link);
        sub.Replace("@@@ShowTitle@@@", title);
        const CString parameters =
            groupName + "&" + f[0] + "&" + f[1] + "&" + showType + "&" + reservation + "&" + link + "&" + title;
        sub.Replace("@@@HEX_Herf_Config@@@", HexEncodeText(parameters));
        subItems += sub;
    }
    CString section = ReadTemplateFile(folder + "Body.txt", "@@@SubItem@@@", subItems);
    section.Replace("@@@Item@@@", item);
    section.Replace("@@@Key@@@", key);
    return section;
}
