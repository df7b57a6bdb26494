// IntelligentSelect.ini in the Setting folder: the history scan's hits by formula, which the
// formula library reads. Every change is written into a copy beside the file that then
// replaces it, so a failed write leaves the old file whole.
#include <windows.h>
#include "chartlib/indicators/CalcWorkers.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr int kSettingFolder = 4;

CString IntelligentSelectPath() { return GetFolderPath(kSettingFolder) + "IntelligentSelect.ini"; }

}  // namespace

int WriteIntelligentSelectKey(LPCSTR section, LPCSTR key) {
    const CString path = IntelligentSelectPath();
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        return 0;
    }
    if (section == nullptr || *section == 0) return 0;
    const CString aside = path + ".new";
    if (!CopyFileA(path, aside, FALSE)) return 0;
    const bool deleteSection = key == nullptr || *key == 0;
    const BOOL written = deleteSection ? WritePrivateProfileStringA(section, nullptr, nullptr, aside)
                                       : WritePrivateProfileStringA(section, key, "", aside);
    if (!written || !MoveFileExA(aside, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(aside);
        return 0;
    }
    return 1;
}
