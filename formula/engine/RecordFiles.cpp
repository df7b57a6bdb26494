// Reading the block member lists and the per-security finance record files. Block names and
// codes come from formulas: they are checked before they become paths.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <windows.h>
#include "formula/engine/RecordBuffer.h"
#include "platform/classlib/MapStringToPtr.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockKey.h"

namespace {

CMapStringToPtr* g_fieldNames = nullptr;

constexpr int32_t kBlockFileMark = 888;
constexpr uint16_t kOldBlockFileMark = 165;
// Block files of more members than this are not real.
constexpr LONGLONG kMaxFileBytes = 64 * 1024 * 1024;

// The whole file, or false.
bool ReadWholeFile(const CString& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= kMaxFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD done = 0;
        ok = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                               done == bytes.size());
    }
    CloseHandle(file);
    if (!ok) bytes.clear();
    return ok;
}

CString CodeText(const uint8_t* p) {
    char code[7] = {};
    std::memcpy(code, p, 6);
    return CString(code);
}

}  // namespace

void SetRecordFieldNameMap(CMapStringToPtr* map) { g_fieldNames = map; }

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
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0; ++p) {
        if (*p < 0x20 || *p == 0x7F || *p == '/' || *p == '\\' || *p == ':') return false;
        // A double-byte character's trail byte may be a backslash: step over it whole.
        if (CString::IsLeadByte(*p) && p[1] != 0) ++p;
    }
    return true;
}

CString MakePathInside(const CString& folder, const CString& name) {
    char full[MAX_PATH * 2] = {}, base[MAX_PATH * 2] = {};
    CString candidate = folder + name;
    DWORD n = GetFullPathNameA(candidate, sizeof(full), full, nullptr);
    DWORD m = GetFullPathNameA(folder, sizeof(base), base, nullptr);
    if (n == 0 || n >= sizeof(full) || m == 0 || m >= sizeof(base)) return CString();
    CString root(base);
    if (root.IsEmpty() || root[root.GetLength() - 1] != '\\') root += '\\';
    CString path(full);
    if (path.GetLength() <= root.GetLength() || path.Left(root.GetLength()).CompareNoCase(root) != 0) return CString();
    return path;
}

int ReadBlockMemberCodes(LPCSTR blockName, std::vector<CString>& codes) {
    if (!IsValidBlockName(blockName)) return 0;
    CString path = MakePathInside(GetFolderPath(kFolderPlainBlock), CString(blockName) + ".blk");
    std::vector<uint8_t> bytes;
    if (path.IsEmpty() || !ReadWholeFile(path, bytes) || bytes.size() < 4) return 0;
    uint16_t oldMark;
    std::memcpy(&oldMark, bytes.data(), sizeof(oldMark));
    int32_t mark;
    std::memcpy(&mark, bytes.data(), sizeof(mark));
    size_t before = codes.size();
    if (mark == kBlockFileMark) {
        for (size_t at = 4; at + sizeof(StockKey) <= bytes.size(); at += sizeof(StockKey))
            codes.push_back(CodeText(bytes.data() + at + 2));
    } else if (oldMark == kOldBlockFileMark) {
        // The older form is only read here; the block code that owns it converts it.
        for (size_t at = 4; at + 12 <= bytes.size(); at += 12) codes.push_back(CodeText(bytes.data() + at + 2));
    } else {
        return 0;
    }
    return static_cast<int>(codes.size() - before) > 0 ? 1 : 0;
}

int ReadSecurityRecordFile(LPCSTR code, RecordBuffer& buffer) {
    buffer.Clear();
    if (!IsValidRecordCode(code)) return 0;
    CString fileCode(code);
    // These codes keep their records under the matching Shanghai code.
    if (fileCode.Left(3) == "003") {
        fileCode.SetAt(0, '6');
        fileCode.SetAt(2, '0');
    }
    CString path = MakePathInside(GetFolderPath(kFolderFinancialData), fileCode + ".dat");
    std::vector<uint8_t> bytes;
    if (path.IsEmpty() || !ReadWholeFile(path, bytes)) return 0;
    if (bytes.empty() || bytes.size() % kFinanceRecordSize != 0) return 0;
    buffer.Bytes() = std::move(bytes);
    buffer.SetWholeFileOf(code);
    return 1;
}
