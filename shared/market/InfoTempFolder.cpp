#include "shared/market/InfoTempFolder.h"
#include <windows.h>
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"

namespace {

bool MakeFolder(const CString& folder)
{
    return ::CreateDirectoryA(folder, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

CString GetInfoTempFolder(int service, const char* user)
{
    if (user == nullptr || service <= 0 || !IsPlainFileName(user))
        return CString();
    CString folder = GetModuleFolder() + "Temp\\";
    if (!MakeFolder(folder))
        return CString();
    folder += CString(user) + "\\";
    if (!MakeFolder(folder))
        return CString();
    CString number;
    number.Format("%d\\", service);
    folder += number;
    return MakeFolder(folder) ? folder : CString();
}
