// Reading the block member lists and the per-security finance record files. Block names and
// codes come from formulas: they are checked before they become paths.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <windows.h>
#include "formula/engine/RecordBuffer.h"
#include "platform/classlib/MapStringToPtr.h"
#include "shared/market/BlockFileReader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockKey.h"

namespace {

// Borrowed: nothing here frees the map, so it must outlive the look-ups or be replaced by null
// first.
CMapStringToPtr* g_fieldNames = nullptr;

// Record files of more than this are not real.
constexpr LONGLONG kMaxFileBytes = 64 * 1024 * 1024;

// Causes of a file error, as the run log has always named them.
enum FileCause { kCauseGeneric = 1, kCauseAccessDenied = 5, kCauseHardIo = 10, kCauseSharing = 11, kCauseEndOfFile = 14 };

// The first three fields are set together; running out of memory is flagged apart, by the catch in
// ReadWholeFile.
void NoteError(RecordFileError* error, const CString& path, int cause, DWORD osError) {
    if (error == nullptr) return;
    error->path = path;
    error->cause = cause;
    error->osError = osError;
}

// The whole file, or false; a missing file is no error.
bool ReadWholeFile(const CString& path, std::vector<uint8_t>& bytes, RecordFileError* error) {
    bytes.clear();
    // Sharing for writing lets the file open while another program still has it open to write.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD os = GetLastError();
        if (os != ERROR_FILE_NOT_FOUND && os != ERROR_PATH_NOT_FOUND)
            NoteError(error, path, os == ERROR_ACCESS_DENIED ? kCauseAccessDenied : os == ERROR_SHARING_VIOLATION ? kCauseSharing : kCauseGeneric, os);
        return false;
    }
    LARGE_INTEGER size{};
    // The limit is tested before the resize, so a huge file allocates nothing. It also keeps the
    // size within the DWORD that ReadFile takes. A file over the limit fails with no error noted.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= kMaxFileBytes;
    try {
        if (ok) {
            bytes.resize(static_cast<size_t>(size.QuadPart));
            DWORD done = 0;
            // An empty file is not read and counts as success with no bytes;
            // ReadSecurityRecordFile turns it down by its length.
            if (!bytes.empty() && !ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr)) {
                NoteError(error, path, kCauseHardIo, GetLastError());
                ok = false;
            } else if (!bytes.empty() && done != bytes.size()) {
                // Fewer bytes came than the size promised, though the read itself succeeded, so
                // there is no system error to pass on.
                NoteError(error, path, kCauseEndOfFile, 0);
                ok = false;
            }
        }
    } catch (const std::bad_alloc&) {
        if (error != nullptr) error->memory = true;
        ok = false;
    }
    // Reached after a failed allocation too, since the exception is caught above; the handle does
    // not leak.
    CloseHandle(file);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace

void SetRecordFieldNameMap(CMapStringToPtr* map) { g_fieldNames = map; }

// The map is asked first, so a name made of digits can still be mapped to some other id.
int GetRecordFieldId(LPCSTR fieldName) {
    CString name(fieldName != nullptr ? fieldName : "");
    name.Trim(' ');
    void* record = nullptr;
    if (g_fieldNames != nullptr && !name.IsEmpty() && g_fieldNames->Lookup(name, record) && record != nullptr) {
        int32_t id;
        std::memcpy(&id, record, sizeof(id));
        return id;
    }
    if (!name.IsEmpty() && name[0] >= '0' && name[0] <= '9') {
        long number = std::strtol(name, nullptr, 10);
        // "12" gives 50012, and "7abc" gives 50007 because strtol stops at the first other
        // character. "1000" is out of range and gives -1.
        if (number >= 0 && number <= 999) return static_cast<int>(number) + 50000;
    }
    return -1;
}

bool IsValidRecordCode(LPCSTR code) {
    if (code == nullptr || std::strlen(code) != 6) return false;
    for (int i = 0; i < 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(code[i]))) return false;
    return true;
}

bool IsValidBlockName(LPCSTR name) {
    if (name == nullptr || *name == '\0' || std::strstr(name, "..") != nullptr) return false;
    // Read as unsigned, a byte from 0x80 up is not negative and so does not fall under the control
    // character test.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
        if (*p < 0x20 || *p == 0x7F || *p == '/' || *p == '\\' || *p == ':') return false;
        // A double-byte character's trail byte may be a backslash: step over it whole.
        if (CString::IsLeadByte(*p) && p[1] != 0) ++p;
    }
    return true;
}

// Both paths are made absolute before they are compared, so that "..\x.dat" under "C:\data\"
// becomes "C:\x.dat" and is refused. No separator is put between folder and name: the folder has
// to end with one.
CString MakePathInside(const CString& folder, const CString& name) {
    char full[MAX_PATH * 2] = {}, base[MAX_PATH * 2] = {};
    CString candidate = folder + name;
    DWORD n = GetFullPathNameA(candidate, sizeof(full), full, nullptr);
    DWORD m = GetFullPathNameA(folder, sizeof(base), base, nullptr);
    if (n == 0 || n >= sizeof(full) || m == 0 || m >= sizeof(base)) return CString();
    CString root(base);
    // The closing backslash makes the prefix end at a folder boundary: without it "C:\data2\x"
    // would pass as being inside "C:\data".
    if (root.IsEmpty() || root[root.GetLength() - 1] != '\\') root += '\\';
    CString path(full);
    if (path.GetLength() <= root.GetLength() || path.Left(root.GetLength()).CompareNoCase(root) != 0) return CString();
    return path;
}

int ReadBlockMemberCodes(LPCSTR blockName, std::vector<CString>& codes) {
    if (!IsValidBlockName(blockName)) return 0;
    // The block files' one reader: an old-form file is converted by it, or read as it is.
    std::vector<StockKey> members;
    if (!ReadBlockMembers(GetBlockFilePath(blockName), members) || members.empty()) return 0;
    // Appended behind what the caller already has, repeats included; on a return of 0 the list is
    // unchanged.
    for (const StockKey& member : members) codes.push_back(member.GetCode());
    return 1;
}

int ReadSecurityRecordFile(LPCSTR code, RecordBuffer& buffer, RecordFileError* error) {
    // Cleared before any check, so each failure below leaves an empty buffer that is not marked as
    // a whole file.
    buffer.Clear();
    if (!IsValidRecordCode(code)) return 0;
    CString fileCode(code);
    // These codes keep their records under the matching Shanghai code.
    if (fileCode.Left(3) == "003") {
        // "003123" becomes "600123": the middle zero stays.
        fileCode.SetAt(0, '6');
        fileCode.SetAt(2, '0');
    }
    CString path = MakePathInside(GetFolderPath(kFolderFinancialData), fileCode + ".dat");
    std::vector<uint8_t> bytes;
    if (path.IsEmpty() || !ReadWholeFile(path, bytes, error)) return 0;
    // 972 bytes are two records; 1000 bytes are refused, with no error noted.
    if (bytes.empty() || bytes.size() % kFinanceRecordSize != 0) return 0;
    buffer.Bytes() = std::move(bytes);
    // Marked with the code asked for, not the one in the file name, so IsWholeFileOf matches the
    // caller's code.
    buffer.SetWholeFileOf(code);
    return 1;
}
