#include "formulaui/manager/FormulaDefaultEntry.h"
#include <windows.h>
#include <vector>
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr char kFileName[] = "FomulaDefault.cfg";
constexpr char kSection[] = "公式管理";
constexpr char kLineBreak[] = "\r\n";
constexpr char kStoredBreak[] = "?????";

void MakeFileWhenMissing(const CString& path) {
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}

// The whole value, however long: the profile call says it was cut by filling the buffer.
CString ReadValue(const CString& path, const char* key) {
    std::vector<char> buffer(1024);
    for (;;) {
        const DWORD got = ::GetPrivateProfileStringA(kSection, key, "", buffer.data(), static_cast<DWORD>(buffer.size()), path);
        if (got + 1 < buffer.size() || buffer.size() >= (1u << 26)) return CString(buffer.data(), static_cast<int>(got));
        buffer.resize(buffer.size() * 4);
    }
}

}  // namespace

CString FormulaDefaultEntry::FilePath() {
    CString path = GetFolderPath(kFolderSetting);
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\') path += "\\";
    path += kFileName;
    MakeFileWhenMissing(path);
    return path;
}

// A stored break could not be told from the text's own.
bool FormulaDefaultEntry::CanStore(const CString& source) { return source.Find(kStoredBreak) < 0; }

// The source view ends its lines with a bare carriage return: every kind of break is one line
// break here, and comes back as "\r\n".
CString FormulaDefaultEntry::Encode(const CString& source) {
    CString text = source;
    text.Replace(kLineBreak, kStoredBreak);
    text.Replace("\r", kStoredBreak);
    text.Replace("\n", kStoredBreak);
    return text;
}

CString FormulaDefaultEntry::Decode(const CString& stored) {
    CString text = stored;
    text.Trim();
    text.Replace(kStoredBreak, kLineBreak);
    return text;
}

bool FormulaDefaultEntry::Exchange(bool write) {
    const CString path = FilePath();
    if (!write) {
        source = key.IsEmpty() ? CString() : Decode(ReadValue(path, key));
        return true;
    }
    // An entry without a key would be nobody's default.
    if (key.IsEmpty() || !CanStore(source)) return false;
    ProfileWriteAside aside(path);
    return aside.WriteString(kSection, key, Encode(source)) && aside.Commit();
}
