/*
 * Reads and writes settings along two separate routes. The file routines for section names,
 * strings and writes hand a small operation to RunOnPair, which decides which of two ini files it
 * runs on; single integers are read from one file directly. The routines taking ids go through the
 * application object's profile instead, with names loaded from string resources. The routes share
 * no state: g_settingsFilePath serves the file routines alone, so it has to be set before they are
 * called with empty paths.
 */
#include "chartlib/settings/SettingsFiles.h"
#include <cstdio>
#include <cstring>
#include <memory>
#include <share.h>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"

namespace {

// Written once at start-up, on the application thread, before any window exists.
CString g_settingsFilePath = "Peltomark.ini";

// Single values go through a 128-byte buffer of which 127 bytes are offered.
constexpr DWORD kValueBufferOffered = 127;

// The file choice shared by the pair routines. op(file) works on one existing file and
// answers its result.
template <typename Op>
int RunOnPair(CString first, CString second, Op op)
{
    // An empty first path is replaced by the second, so ("", "a.ini") becomes ("a.ini", "") and
    // the operation cannot run twice on one file through this move.
    if (first.IsEmpty()) {
        if (!second.IsEmpty()) {
            first = second;
            second.Empty();
        } else {
            first = g_settingsFilePath;
        }
    }
    // Reached with an empty path when the main settings path was itself set to null or empty.
    if (first.IsEmpty())
        return 0;
    if (!SettingsFileExists(first))
        return second.IsEmpty() || !SettingsFileExists(second) ? 0 : op(second);
    int result = op(first);
    // The second file comes last, so what it stores in a shared variable wins, but its result is
    // dropped in favour of the first file's.
    if (!second.IsEmpty() && SettingsFileExists(second))
        op(second);
    return result;
}

// Asks for the size without opening the file; a failed query and an empty file both give 0.
long long FileSizeOf(LPCSTR path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// One line of a text file without its end of line; false at the end of the file.
bool ReadTextLine(FILE* file, std::string& line)
{
    line.clear();
    char chunk[512];
    bool any = false;
    // A line longer than 511 characters arrives in pieces and is joined: 600 characters come as
    // 511, then 89 with the newline.
    while (std::fgets(chunk, sizeof chunk, file) != nullptr) {
        any = true;
        size_t length = std::strlen(chunk);
        if (length > 0 && chunk[length - 1] == '\n') {
            line.append(chunk, length - 1);
            return true;
        }
        line.append(chunk, length);
    }
    // True for a last line that has no newline, false once nothing at all was read.
    return any;
}

// The profile call answered nothing from a file that holds text: the section's lines whole.
void AppendSectionLines(LPCSTR section, CStringArray& list, LPCSTR file)
{
    // Sharing is left open, so other programs can keep the file in use during the read.
    FILE* stream = ::_fsopen(file, "rt", _SH_DENYNO);
    if (stream == nullptr)
        return;
    std::string header = std::string("[") + (section != nullptr ? section : "") + "]";
    std::string line;
    bool inSection = false;
    while (ReadTextLine(stream, line)) {
        if (!inSection) {
            // The whole line must equal the header apart from case; trailing blanks or a comment
            // after the bracket prevent a match.
            inSection = ::_stricmp(line.c_str(), header.c_str()) == 0;
            continue;
        }
        if (!line.empty() && line[0] == '[')
            break;
        // Blank lines and comment lines of the section are added as well.
        list.Add(CString(line.c_str()));
    }
    std::fclose(stream);
}

// Appends the key names of one section and returns 1 for any file of acceptable size, even when no
// name was found.
int ReadNamesFromOneFile(LPCSTR section, CStringArray& list, LPCSTR file)
{
    long long size = FileSizeOf(file);
    // Names lists of ini files are small; a size the profile call cannot take reads nothing.
    if (size <= 0 || size > 0x7FFFFFF0LL)
        return 0;
    DWORD length = static_cast<DWORD>(size);
    // The extra zeroed byte keeps the buffer terminated and makes buffer[1] readable for a
    // one-byte file.
    std::unique_ptr<char[]> buffer(new char[length + 1]());
    ::GetPrivateProfileStringA(section, nullptr, "", buffer.get(), length, file);
    if (length <= 2 || buffer[0] != '\0' || buffer[1] != '\0') {
        // A null key makes the profile call return names separated by zero bytes. For "ab", "c"
        // the position goes 0, 3, 5, then moves one byte at a time through the zeros left at the
        // end.
        for (DWORD pos = 0; pos + 1 < length;) {
            size_t piece = strnlen(buffer.get() + pos, length - pos);
            if (piece > 0)
                list.Add(CString(buffer.get() + pos, static_cast<int>(piece)));
            pos += static_cast<DWORD>(piece) + 1;
        }
    } else {
        AppendSectionLines(section, list, file);
    }
    return 1;
}

CString StringOfId(UINT id)
{
    CString text;
    if (!text.LoadString(id))
        text.Empty();
    return text;
}

}  // namespace

CString GetSettingsFilePath()
{
    return g_settingsFilePath;
}

void SetSettingsFilePath(LPCSTR path)
{
    g_settingsFilePath = path != nullptr ? path : "";
}

bool SettingsFileExists(LPCSTR path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The list is only appended to: earlier entries stay, and a name present in both files appears
// twice.
int CPublicData::ReadIniSectionNames(LPCSTR section, CStringArray& list, LPCSTR file, LPCSTR secondFile)
{
    return RunOnPair(file, secondFile,
                     [&](const CString& one) { return ReadNamesFromOneFile(section, list, one); });
}

int ReadProfileStringWithFallback(LPCSTR section, LPCSTR key, CString& out, LPCSTR file, LPCSTR secondFile)
{
    // Kept outside the operation because RunOnPair reports the first file's result; a value found
    // just in the second must still count.
    int found = 0;
    RunOnPair(file, secondFile, [&](const CString& one) {
        char buffer[kValueBufferOffered + 1] = {};
        ::GetPrivateProfileStringA(section, key, "", buffer, kValueBufferOffered, one);
        // An empty value counts as missing, so an empty entry in the second file does not erase
        // the first file's value.
        if (buffer[0] == '\0')
            return 0;
        out = buffer;
        found = 1;
        return 1;
    });
    return found;
}

int WriteProfileStringWithFallback(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file, LPCSTR secondFile)
{
    // With both files present, a failed write to the second one does not show in the result.
    return RunOnPair(file, secondFile, [&](const CString& one) {
        return ::WritePrivateProfileStringA(section, key, value, one) ? 1 : 0;
    });
}

int ReadProfileIntIfExists(LPCSTR section, LPCSTR key, int& out, LPCSTR file)
{
    // Only null selects the main settings file here; an empty string names no file and gives 0.
    CString path = file != nullptr ? CString(file) : g_settingsFilePath;
    if (!SettingsFileExists(path))
        return 0;
    out = static_cast<int>(::GetPrivateProfileIntA(section, key, 0, path));
    return 1;
}

int ReadProfileIntList(LPCSTR section, LPCSTR key, CPtrArray& out)
{
    CString text;
    if (!ReadProfileStringWithFallback(section, key, text, "", ""))
        return 0;
    int start = 0;
    // Empty pieces count as zero: "5;;7" appends 5, 0 and 7, and "5;" appends 5 and 0.
    for (;;) {
        int end = text.Find(';', start);
        CString piece = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
        out.Add(reinterpret_cast<void*>(static_cast<intptr_t>(std::atoi(piece))));
        if (end < 0)
            break;
        start = end + 1;
    }
    return 1;
}

// Without an application object or a name the answer is 0, not defaultValue.
int GetProfileIntById(UINT sectionId, UINT keyId, int defaultValue)
{
    CWinApp* app = AfxGetApp();
    CString section = StringOfId(sectionId), key = StringOfId(keyId);
    if (app == nullptr || section.IsEmpty() || key.IsEmpty())
        return 0;
    return static_cast<int>(app->GetProfileInt(section, key, defaultValue));
}

int WriteProfileIntById(UINT sectionId, UINT keyId, int value)
{
    CWinApp* app = AfxGetApp();
    CString section = StringOfId(sectionId), key = StringOfId(keyId);
    if (app == nullptr || section.IsEmpty() || key.IsEmpty())
        return 0;
    return app->WriteProfileInt(section, key, value) ? 1 : 0;
}

int WriteProfileStringById(UINT sectionId, LPCSTR key, LPCSTR value)
{
    CWinApp* app = AfxGetApp();
    CString section = StringOfId(sectionId);
    if (app == nullptr || section.IsEmpty())
        return 0;
    return app->WriteProfileString(section, key, value) ? 1 : 0;
}

CString GetProfileStringById(UINT sectionId, LPCSTR key, LPCSTR defaultValue)
{
    CWinApp* app = AfxGetApp();
    CString section = StringOfId(sectionId);
    if (app == nullptr || section.IsEmpty())
        return CString();
    return app->GetProfileString(section, key, defaultValue);
}

// Resolves just the key; the application and section checks are left to GetProfileStringById.
CString GetProfileStringByIds(UINT sectionId, UINT keyId, LPCSTR defaultValue)
{
    CString key = StringOfId(keyId);
    if (key.IsEmpty())
        return CString();
    return GetProfileStringById(sectionId, key, defaultValue);
}
