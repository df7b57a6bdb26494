#include "chartlib/settings/BlockDefinitions.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

// A file's creation and last-write times. The write time is what is compared: not every
// file system keeps a creation time that is set afterwards.
bool FileTimesOf(const CString& path, FILETIME& created, FILETIME& written)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    created = data.ftCreationTime;
    written = data.ftLastWriteTime;
    return true;
}

void LogFileError(const CString& path, int cause)
{
    CString description;
    description.Format("File:%s, cause:%d, Oserror:%d", (LPCSTR)path, cause, static_cast<int>(::GetLastError()));
    WriteErrorLog("DrawBaseLib", "PublicData", 782, description);
}

// Creates path anew, empty; false when it cannot be made.
bool CreateEmptyFile(const CString& path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

// Every group of source followed by those of the user's file, each with its names from both.
void WriteMergedNames(ProfileWriteAside& target, const CString& source, const CString& userFile)
{
    CStringArray sections;
    CPublicData::ReadIniSectionNames(nullptr, sections, source, "");
    CPublicData::ReadIniSectionNames(nullptr, sections, userFile, "");
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        CStringArray names;
        CPublicData::ReadIniSectionNames(sections[i], names, source, "");
        CPublicData::ReadIniSectionNames(sections[i], names, userFile, "");
        for (INT_PTR j = 0; j < names.GetSize(); ++j)
            target.WriteString(sections[i], names[j], "");
    }
}

}  // namespace

int RebuildBlockDefinitions()
{
    CString folder = GetFolderPath(kFolderBlock);
    CString definitions = folder + "block.def";
    CString shadow = folder + "block.def.def";
    FILETIME currentMade{}, current{}, lastMade{}, last{};
    bool haveCurrent = FileTimesOf(definitions, currentMade, current);
    if (haveCurrent && FileTimesOf(shadow, lastMade, last) && ::CompareFileTime(&current, &last) == 0)
        return 1;

    // The names come from the present block.def, or, when there is none, from the last copy.
    CString source = haveCurrent ? definitions : shadow;
    ProfileWriteAside staged(definitions, ProfileWriteAside::Start::FromEmpty);
    if (!staged.IsGood()) {
        LogFileError(staged.AsidePath(), 1);
        return 1;
    }
    WriteMergedNames(staged, source, folder + "UsrDefblock.def");
    // The copy keeps the old file's times; it takes the shadow's name only after the new
    // block.def is in place, so a stop in between never pairs the old block.def with a shadow
    // of its own times (which would read as rebuilt).
    CString shadowStaged = shadow + ".new";
    bool copied = haveCurrent && ::CopyFileA(definitions, shadowStaged, FALSE);
    if (haveCurrent && !copied)
        LogFileError(shadow, 2);
    if (!staged.Commit()) {
        LogFileError(definitions, 3);
        ::DeleteFileA(shadowStaged);
        return 1;
    }
    if (copied && !::MoveFileExA(shadowStaged, shadow, MOVEFILE_REPLACE_EXISTING)) {
        LogFileError(shadow, 2);
        ::DeleteFileA(shadowStaged);
    }
    if (!CreateEmptyFile(folder + "UsrblockInfo.dat"))
        LogFileError(folder + "UsrblockInfo.dat", 1);

    // The shadow takes the new file's times: the next start finds them equal.
    FILETIME made{}, written{};
    HANDLE copy = ::CreateFileA(shadow, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (copy == INVALID_HANDLE_VALUE || !FileTimesOf(definitions, made, written) ||
        !::SetFileTime(copy, &made, nullptr, &written))
        LogFileError(shadow, 4);
    if (copy != INVALID_HANDLE_VALUE)
        ::CloseHandle(copy);
    return 1;
}
