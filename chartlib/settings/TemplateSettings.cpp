#include "chartlib/settings/TemplateSettings.h"
#include "chartlib/settings/SettingsFiles.h"
#include "shared/market/ProgramFolders.h"

namespace {
constexpr UINT kSystemSectionId = 30759;  // "system"
constexpr char kColourTemplateFile[] = "ColorTempl.cfg";
}  // namespace

CString GetColourTemplateFilePath()
{
    return GetFolderPath(kFolderSetting) + kColourTemplateFile;
}

CString GetChosenColourTemplate()
{
    return GetProfileStringById(kSystemSectionId, kColourTemplateFile, "");
}

int WriteTemplateSetting(LPCSTR key, LPCSTR value, int kind)
{
    if (kind != kColourTemplateKind || key == nullptr || key[0] == '\0')
        return 0;
    const CString section = GetChosenColourTemplate();
    if (section.IsEmpty())
        return 0;
    const CString path = GetColourTemplateFilePath();
    const CString aside = path + ".new";
    ::DeleteFileA(aside);
    // The profile functions rewrite a file in place: they work on a copy instead.
    if (SettingsFileExists(path)) {
        if (!::CopyFileA(path, aside, FALSE))
            return 0;
    } else {
        HANDLE file = ::CreateFileA(aside, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        ::CloseHandle(file);
    }
    const bool written = ::WritePrivateProfileStringA(section, key, value, aside) != FALSE;
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, aside);  // flushed before the move
    if (!written || !::MoveFileExA(aside, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(aside);
        return 0;
    }
    return 1;
}
