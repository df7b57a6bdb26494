#include "tickdesk/info/HtmlTextHelpers.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include "platform/classlib/MemoryException.h"

namespace {

const char kHexRef[] = "&#x%04X;";

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

CString WideToText(LPCWSTR text, int length)
{
    CString out;
    if (text == nullptr || length <= 0)
        return out;
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return out;
    ::WideCharToMultiByte(CP_ACP, 0, text, length, out.GetBuffer(n), n, nullptr, nullptr);
    out.ReleaseBuffer(n);
    return out;
}

// Writes one of the clipboard header's numbers over its eight zeros.
void PutNumber(char* buffer, size_t at, uint64_t value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08u", static_cast<unsigned>(value));
    std::memcpy(buffer + at, digits, 8);
}

HGLOBAL GlobalCopy(UINT flags, const char* data, size_t length)
{
    HGLOBAL block = ::GlobalAlloc(flags, length + 1);
    if (block == nullptr)
        return nullptr;
    if (char* p = static_cast<char*>(::GlobalLock(block))) {
        std::memcpy(p, data, length);
        p[length] = '\0';
        ::GlobalUnlock(block);
        return block;
    }
    ::GlobalFree(block);
    return nullptr;
}

}  // namespace

std::wstring HtmlTextToWide(LPCSTR text)
{
    try {
        if (text == nullptr || *text == '\0')
            return std::wstring();
        const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
        wide.resize(wcslen(wide.c_str()));
        return wide;
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

CString HtmlWideToEscaped(const std::wstring& text)
{
    CString out;
    if (text.empty())
        return out;
    const size_t capacity = text.size() * 8 + 1;
    if (capacity > 0x7FFFFFF0u)
        AfxThrowMemoryException();
    const int written = EscapeToCharRefs(text.c_str(), static_cast<int>(text.size()),
                                         out.GetBuffer(static_cast<int>(capacity)), static_cast<int>(capacity));
    out.ReleaseBuffer(written);
    return out;
}

int EscapeToCharRefs(LPCWSTR text, int length, LPSTR out, int capacity, int* consumed)
{
    int written = 0;
    int read = 0;
    if (out == nullptr || capacity <= 0) {
        if (consumed != nullptr)
            *consumed = 0;
        return 0;
    }
    if (text != nullptr) {
        for (; read < length && text[read] != 0; ++read) {
            const unsigned c = text[read];
            if (c > 126) {
                if (written + 8 >= capacity)
                    break;
                char ref[16];
                std::snprintf(ref, sizeof ref, kHexRef, c);
                std::memcpy(out + written, ref, 8);
                written += 8;
            } else {
                if (written + 1 >= capacity)
                    break;
                out[written++] = static_cast<char>(c);
            }
        }
    }
    out[written] = '\0';
    if (consumed != nullptr)
        *consumed = read;
    return written;
}

CString BstrToEscapedText(BSTR text)
{
    CString out;
    if (text == nullptr)
        return out;
    try {
        out = HtmlWideToEscaped(std::wstring(text, ::SysStringLen(text)));
    } catch (...) {
        ::SysFreeString(text);
        throw;
    }
    ::SysFreeString(text);
    return out;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

int UnescapeCharRefs(LPCSTR text, int length, LPWSTR out, int capacity)
{
    if (out == nullptr || capacity <= 0)
        return 0;
    int written = 0;
    int i = 0;
    while (text != nullptr && i < length && written + 1 < capacity) {
        if (length - i >= 8 && text[i] == '&' && text[i + 1] == '#' && text[i + 2] == 'x' && text[i + 7] == ';') {
            unsigned value = 0;
            for (int k = 3; k < 7; ++k)
                value = value * 16 + static_cast<unsigned>(HexDigitValue(text[i + k]));
            out[written++] = static_cast<wchar_t>(value);
            i += 8;
        } else {
            out[written++] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
            ++i;
        }
    }
    out[written] = L'\0';
    return written;
}

CString EscapedTextToText(LPCSTR text)
{
    if (text == nullptr || *text == '\0')
        return CString();
    const size_t length = std::strlen(text);
    if (length >= 0x7FFFFFF0u)
        AfxThrowMemoryException();
    std::vector<wchar_t> wide;
    try {
        wide.resize(length + 1);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    const int n = UnescapeCharRefs(text, static_cast<int>(length), wide.data(), static_cast<int>(wide.size()));
    return WideToText(wide.data(), n);
}

CString VariantToText(const VARIANT& value)
{
    CString out;
    switch (value.vt) {
    case VT_I4:
        out.Format("%d", static_cast<int>(value.lVal));
        break;
    case VT_BOOL:
        out.Format("%d", static_cast<int>(value.boolVal));
        break;
    case VT_BSTR:
        if (value.bstrVal != nullptr)
            out = WideToText(value.bstrVal, static_cast<int>(::SysStringLen(value.bstrVal)));
        break;
    default:
        break;
    }
    return out;
}

UINT HtmlClipboardFormat()
{
    static const UINT format = ::RegisterClipboardFormatA("HTML Format");
    return format;
}

HRESULT CopyHtmlToClipboard(LPCSTR html, LPCSTR text)
{
    const size_t headerLength = sizeof kHtmlClipHeader - 1;
    const size_t footerLength = sizeof kHtmlClipFooter - 1;
    const uint64_t fragment = html != nullptr ? std::strlen(html) : 0;
    const uint64_t total = headerLength + fragment + 2 + footerLength;
    if (total > 99999999u)
        return E_FAIL;  // the header's numbers have eight digits
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(fragment) + 400));
    if (buffer == nullptr)
        return E_FAIL;
    const UINT format = HtmlClipboardFormat();
    std::memcpy(buffer, kHtmlClipHeader, headerLength);
    if (fragment > 0)
        std::memcpy(buffer + headerLength, html, static_cast<size_t>(fragment));
    std::memcpy(buffer + headerLength + fragment, "\r\n", 2);
    std::memcpy(buffer + headerLength + fragment + 2, kHtmlClipFooter, footerLength);
    buffer[total] = '\0';
    // The markers are where this function put them, whatever the fragment holds.
    PutNumber(buffer, 23, 97);                   // StartHTML: the "<html>"
    PutNumber(buffer, 41, total);                // EndHTML
    PutNumber(buffer, 65, 111);                  // StartFragment: the "<!--StartFragment -->"
    PutNumber(buffer, 87, headerLength + fragment + 2);  // EndFragment: the "<!--EndFragment-->"
    if (!::OpenClipboard(nullptr)) {
        std::free(buffer);
        return E_FAIL;
    }
    ::EmptyClipboard();
    if (format != 0)
        if (HGLOBAL block = GlobalCopy(GMEM_MOVEABLE | GMEM_DDESHARE, buffer, static_cast<size_t>(total)))
            if (::SetClipboardData(format, block) == nullptr)
                ::GlobalFree(block);
    const char* plain = text != nullptr ? text : "";
    if (HGLOBAL block = GlobalCopy(GMEM_MOVEABLE, plain, std::strlen(plain)))
        if (::SetClipboardData(CF_TEXT, block) == nullptr)
            ::GlobalFree(block);
    ::CloseClipboard();
    std::free(buffer);
    return S_OK;
}

CString UnescapeUrl(LPCSTR text)
{
    CString out;
    if (text == nullptr)
        return out;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '%' && i + 2 < n + 0 && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

CString StripEnclosingTag(LPCSTR html, LPCSTR tag)
{
    CString text(html != nullptr ? html : "");
    text.Trim(" \t\r\n");
    CString name(tag != nullptr ? tag : "");
    name.MakeUpper();
    if (name.IsEmpty())
        return text;
    const CString open = "<" + name;
    const CString close = "</" + name + ">";
    const int length = text.GetLength();
    if (length < open.GetLength() || length < close.GetLength() || text.Left(open.GetLength()).CompareNoCase(open) != 0 ||
        text.Right(close.GetLength()).CompareNoCase(close) != 0)
        return text;
    const int closeAt = length - close.GetLength();
    const int gt = text.Find('>', open.GetLength());
    const int from = gt >= 0 && gt < closeAt ? gt + 1 : 0;
    return text.Mid(from, closeAt - from);
}

CString RemoveAffix(LPCSTR text, LPCSTR affix, BOOL fromEnd)
{
    CString s(text != nullptr ? text : "");
    const CString a(affix != nullptr ? affix : "");
    if (s.IsEmpty() || a.IsEmpty() || s.GetLength() < a.GetLength())
        return s;
    if (fromEnd) {
        if (s.Right(a.GetLength()).CompareNoCase(a) == 0)
            return s.Left(s.GetLength() - a.GetLength());
    } else if (s.Left(a.GetLength()).CompareNoCase(a) == 0) {
        return s.Mid(a.GetLength());
    }
    return s;
}

BOOL TextRangeFind(LPCSTR text, TextRangeSpec& range, CString& out, int inner)
{
    const int kind = range.mode & 0xFFFF;
    if (text == nullptr || *text == '\0' || range.startToken.IsEmpty() || range.endToken.IsEmpty() ||
        range.searchPos == -1 || (kind != 1 && kind != 2))
        return FALSE;
    CString t(text);
    CString start = range.startToken;
    CString end = range.endToken;
    if ((static_cast<unsigned>(range.mode) >> 16) == 2) {
        t.MakeLower();
        start.MakeLower();
        end.MakeLower();
    }
    const int from = range.searchPos < 0 ? 0 : range.searchPos;
    if (from > t.GetLength())
        return FALSE;
    int b = t.Find(start, from);
    if (b < 0)
        return FALSE;
    int e = t.Find(end, b + 1);
    if (e < 0)
        return FALSE;
    if (kind == 1) {
        for (int q = t.Find(start, b + 1); q >= 0 && q < e; q = t.Find(start, q + 1))
            b = q;
    } else {
        // Each start token inside the range pushes its end one end token further.
        int last = b;
        for (;;) {
            int count = 0;
            for (int q = t.Find(start, last + 1); q >= 0 && q < e; q = t.Find(start, q + 1)) {
                ++count;
                last = q;
            }
            if (count == 0)
                break;
            for (int k = 0; k < count; ++k) {
                e = t.Find(end, e + 1);
                if (e < 0) {
                    range.foundStart = range.foundEnd = -1;
                    return FALSE;
                }
            }
        }
    }
    const int rangeStart = inner == 1 ? b + start.GetLength() : b;
    const int rangeEnd = inner == 1 ? e : e + end.GetLength();
    out = t.Mid(rangeStart, rangeEnd - rangeStart);
    range.foundStart = rangeStart;
    range.foundEnd = rangeEnd;
    return TRUE;
}

void RegWriteString(HKEY root, LPCSTR subKey, LPCSTR name, LPCSTR value)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return;
    const char* v = value != nullptr ? value : "";
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v), static_cast<DWORD>(std::strlen(v) + 1));
    ::RegCloseKey(key);
}

void RegWriteDword(HKEY root, LPCSTR subKey, LPCSTR name, DWORD value)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return;
    ::RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(key);
}
