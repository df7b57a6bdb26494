#include "shared/skin/SaveAndOpenAttachment.h"
#include <windows.h>
#include <shellapi.h>
#include <cctype>
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

namespace {

HWND MainWindowHandle()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

AttachmentShell DefaultShell()
{
    AttachmentShell shell;
    shell.open = [](const CString& path) {
        ::ShellExecuteA(MainWindowHandle(), nullptr, path, nullptr, nullptr, SW_SHOWNORMAL);
    };
    shell.ask = [](const CString& question) {
        return ::MessageBoxA(MainWindowHandle(), question, "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    };
    shell.tell = [](const CString& text) { ::MessageBoxA(MainWindowHandle(), text, "提示", MB_OK | MB_ICONINFORMATION); };
    return shell;
}

AttachmentShell& Shell()
{
    static AttachmentShell shell = DefaultShell();
    return shell;
}

bool WriteAll(HANDLE file, const void* data, size_t length)
{
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const DWORD part = length > 0x10000000 ? 0x10000000 : static_cast<DWORD>(length);
        DWORD written = 0;
        if (!::WriteFile(file, bytes, part, &written, nullptr) || written != part)
            return false;
        bytes += part;
        length -= part;
    }
    return true;
}

}  // namespace

AttachmentShell SetAttachmentShell(AttachmentShell shell)
{
    AttachmentShell previous = Shell();
    Shell() = shell.open && shell.ask && shell.tell ? std::move(shell) : DefaultShell();
    return previous;
}

CString PlainAttachmentExtension(const CString& extension)
{
    const int n = extension.GetLength();
    if (n < 2 || n > 9 || extension[0] != '.')
        return ".bin";
    for (int i = 1; i < n; ++i)
        if (!std::isalnum(static_cast<unsigned char>(extension[i])))
            return ".bin";
    return extension;
}

bool IsProgramExtension(const CString& extension)
{
    static const char* const kPrograms[] = {".exe", ".com", ".bat", ".cmd", ".scr", ".pif", ".lnk",
                                            ".url", ".js",  ".jse", ".vbs", ".vbe", ".wsf", ".wsh",
                                            ".hta", ".msi", ".msp", ".cpl", ".reg", ".ps1", ".jar", ".chm"};
    for (const char* program : kPrograms)
        if (extension.CompareNoCase(program) == 0)
            return true;
    return false;
}

CString SaveAndOpenAttachment(const void* data, size_t length, const CString& extension, const CString& name)
{
    if (data == nullptr && length != 0)
        return "";
    char folder[MAX_PATH + 1] = "";
    const DWORD n = ::GetTempPathA(sizeof folder, folder);
    if (n == 0 || n > MAX_PATH)
        return "";
    const CString plain = PlainAttachmentExtension(extension);
    CString path;
    HANDLE file = INVALID_HANDLE_VALUE;
    // A new name of its own ("attach" and eight hexadecimal digits): no placeholder file is
    // left behind, and an existing file is never overwritten.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 64 && file == INVALID_HANDLE_VALUE; ++attempt) {
        const unsigned stamp = (::GetTickCount() * 2654435761u) ^ (::GetCurrentProcessId() << 16) ^ ++counter;
        path.Format("%sattach%08X%s", folder, stamp, static_cast<LPCSTR>(plain));
        file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return "";
    }
    if (file == INVALID_HANDLE_VALUE)
        return "";
    const bool written = WriteAll(file, data, length);
    ::CloseHandle(file);
    if (!written) {
        ::DeleteFileA(path);
        return "";
    }
    OpenSavedAttachment(path, name);
    return path;
}

bool OpenSavedAttachment(const CString& path, const CString& name)
{
    const int dot = path.ReverseFind('.');
    const int slash = path.ReverseFind('\\');
    const CString plain = PlainAttachmentExtension(dot > slash ? path.Mid(dot) : CString());
    const CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
    AttachmentShell& shell = Shell();
    if (IsProgramExtension(plain)) {
        CString text;
        text.Format("附件\"%s\"可能是程序，未打开。它已保存在临时文件夹%s中。",
                    static_cast<LPCSTR>(name.IsEmpty() ? path : name), static_cast<LPCSTR>(folder));
        shell.tell(text);
        return false;
    }
    CString question;
    question.Format("是否打开附件\"%s\"？", static_cast<LPCSTR>(name.IsEmpty() ? plain : name));
    if (!shell.ask(question))
        return false;
    shell.open(path);
    return true;
}
