#include "platform/html/HtmlClipboardReader.h"
#include <windows.h>
#include <cstring>
#include "platform/html/HtmlDomWriter.h"

namespace {

// The decimal number after "Name:" in the header; false when missing or not decimal.
bool HeaderNumber(const std::string& data, const char* name, size_t& value)
{
    const size_t headerEnd = std::min(data.size(), data.find('<') == std::string::npos ? data.size() : data.find('<'));
    const size_t at = data.find(name);
    if (at == std::string::npos || at >= headerEnd)
        return false;
    size_t i = at + std::strlen(name);
    size_t digits = 0;
    value = 0;
    while (i < data.size() && data[i] >= '0' && data[i] <= '9' && digits < 10) {
        value = value * 10 + static_cast<size_t>(data[i] - '0');
        ++i;
        ++digits;
    }
    return digits > 0 && (i == data.size() || data[i] == '\r' || data[i] == '\n');
}

std::wstring Decode(const std::string& bytes, bool utf8First)
{
    for (UINT page : {static_cast<UINT>(utf8First ? CP_UTF8 : CP_ACP), static_cast<UINT>(CP_ACP)}) {
        const DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int n = ::MultiByteToWideChar(page, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        if (n <= 0 && !bytes.empty())
            continue;
        std::wstring out(static_cast<size_t>(n), L'\0');
        ::MultiByteToWideChar(page, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
        return out;
    }
    return std::wstring();
}

std::string ClipboardBytes(UINT format)
{
    std::string out;
    HANDLE h = ::GetClipboardData(format);
    if (h == nullptr)
        return out;
    const SIZE_T size = ::GlobalSize(h);
    if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
        out.assign(p, strnlen(p, size));  // read within the block, to its zero
        ::GlobalUnlock(h);
    }
    return out;
}

}  // namespace

bool HtmlFragmentOfClipboardData(const std::string& data, std::wstring& html)
{
    size_t start = 0, end = 0;
    if (!HeaderNumber(data, "StartFragment:", start) || !HeaderNumber(data, "EndFragment:", end) || start > end ||
        end > data.size())
        return false;
    std::string fragment = data.substr(start, end - start);
    // The start number may point at the marker comment itself.
    for (const char* marker : {"<!--StartFragment -->", "<!--StartFragment-->"})
        if (fragment.compare(0, std::strlen(marker), marker) == 0)
            fragment.erase(0, std::strlen(marker));
    while (!fragment.empty() && (fragment[0] == '\r' || fragment[0] == '\n'))
        fragment.erase(0, 1);
    while (!fragment.empty() && (fragment.back() == '\r' || fragment.back() == '\n'))
        fragment.pop_back();
    html = Decode(fragment, true);
    return true;
}

bool ReadClipboardHtml(std::wstring& html)
{
    if (!::OpenClipboard(nullptr))
        return false;
    bool found = false;
    const UINT format = ::RegisterClipboardFormatA("HTML Format");
    if (format != 0 && ::IsClipboardFormatAvailable(format))
        found = HtmlFragmentOfClipboardData(ClipboardBytes(format), html);
    if (!found && ::IsClipboardFormatAvailable(CF_TEXT)) {
        const std::wstring text = Decode(ClipboardBytes(CF_TEXT), false);
        html.clear();
        std::wstring line;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\r')
                continue;
            if (text[i] == L'\n') {
                HtmlWriteText(line, html);
                html += L"<BR>";
                line.clear();
            } else {
                line += text[i];
            }
        }
        HtmlWriteText(line, html);
        found = true;
    }
    ::CloseClipboard();
    return found;
}
