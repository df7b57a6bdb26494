/*
 * Decides whether a target is a web address or an existing local document and passes accepted ones
 * to the shell. OpenClickFile asks IsSafeToOpen first, which trims the text and tries the two
 * tests in turn; a target that passes neither is logged and does not reach ShellExecuteA.
 */
#include "chartlib/objects/ClickFileOpen.h"
#include <shellapi.h>
#include <cstring>
#include <string>
#include "platform/classlib/String.h"
#include "shared/market/RunLog.h"

namespace {

// Compared with a lower-cased extension, so entries need lower case and the leading dot.
const char* const kRunnable[] = {".exe", ".com", ".bat", ".cmd", ".pif", ".scr", ".lnk", ".url", ".vbs",
                                 ".vbe", ".js",  ".jse", ".wsf", ".wsh", ".msi", ".msp", ".ps1", ".psm1",
                                 ".hta", ".cpl", ".reg", ".jar", ".scf", ".inf", ".msc", ".application",
                                 ".gadget", ".dll", ".sys", ".chm", ".library-ms", ".settingcontent-ms"};

bool StartsNoCase(const CString& text, LPCSTR prefix)
{
    const int n = static_cast<int>(std::strlen(prefix));
    return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}

bool IsWebAddress(const CString& text)
{
    if (!StartsNoCase(text, "http://") && !StartsNoCase(text, "https://"))
        return false;
    const int host = text.Find("//") + 2;
    if (host >= text.GetLength())
        return false;
    // The unsigned cast keeps bytes from 0x80 up from counting as negative and so as control
    // characters.
    for (int i = 0; i < text.GetLength(); ++i)
        if (static_cast<unsigned char>(text[i]) <= ' ' || text[i] == '"')
            return false;
    return true;
}

bool IsLocalDocument(const CString& path)
{
    // A drive letter, a backslash, and no further colon (no stream, no device).
    if (path.GetLength() < 4 || !((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') || path[1] != ':' ||
        (path[2] != '\\' && path[2] != '/'))
        return false;
    // The search starts at index 2, past the drive's own colon; two dots in a row refuse the path
    // even inside a file name.
    if (path.Find(':', 2) >= 0 || path.Find("..") >= 0)
        return false;
    CString lowerText = path;
    lowerText.MakeLower();
    const std::string lower(static_cast<LPCSTR>(lowerText));
    const size_t dot = lower.find_last_of('.');
    const size_t slash = lower.find_last_of("\\/");
    // In c:\a.b\file the last dot stands before the last slash, so it belongs to a folder.
    if (dot == std::string::npos || dot < slash)
        return false;  // no extension: the shell might run it
    const std::string ext = lower.substr(dot);
    for (LPCSTR bad : kRunnable)
        if (ext == bad)
            return false;
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

bool IsSafeToOpen(LPCSTR target)
{
    if (target == nullptr || *target == 0)
        return false;
    CString text(target);
    text.Trim();
    return IsWebAddress(text) || IsLocalDocument(text);
}

bool OpenClickFile(LPCSTR target, HWND owner)
{
    if (!IsSafeToOpen(target)) {
        WriteRunLog(CString("图形点击文件未打开(非网址或文档): ") + (target != nullptr ? target : ""));
        return false;
    }
    CString text(target);
    // Trimmed as in IsSafeToOpen, so the shell gets the very text that was tested.
    text.Trim();
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteA(owner, "open", text, NULL, NULL, SW_SHOWNORMAL));
    // ShellExecute reports success as a value above 32.
    return result > 32;
}
