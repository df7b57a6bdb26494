#include "tickdesk/shell/MachineRegistry.h"
#include "platform/classlib/String.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr REGSAM kReadWrite = 0x2001F;

// Owns one open key.
class RegKey {
public:
    RegKey() = default;
    ~RegKey()
    {
        if (m_hKey != NULL)
            ::RegCloseKey(m_hKey);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    bool Create(HKEY hParent, LPCSTR name)
    {
        DWORD disposition = 0;
        return ::RegCreateKeyExA(hParent, name, 0, NULL, REG_OPTION_NON_VOLATILE, kReadWrite, NULL, &m_hKey,
                                 &disposition) == ERROR_SUCCESS;
    }
    bool Open(HKEY hParent, LPCSTR name) { return ::RegOpenKeyExA(hParent, name, 0, kReadWrite, &m_hKey) == ERROR_SUCCESS; }
    HKEY get() const { return m_hKey; }

private:
    HKEY m_hKey = NULL;
};

void RegisterTickpanel()
{
    const CString path = GetModuleFolder() + "Tickpanel.ocx";
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return;
    HMODULE hLib = ::LoadLibraryA(path);  // by full path, never searched for
    if (reinterpret_cast<UINT_PTR>(hLib) < 32)
        return;
    using RegisterFn = HRESULT(STDAPICALLTYPE*)();
    auto reg = reinterpret_cast<RegisterFn>(::GetProcAddress(hLib, "DllRegisterServer"));
    if (reg != nullptr)
        reg();
    ::FreeLibrary(hLib);
}

}  // namespace

BOOL SetMachineRegistryValue(LPCSTR company, LPCSTR product, LPCSTR section, LPCSTR entry, LPCSTR value)
{
    RegKey software;
    RegKey companyKey;
    RegKey productKey;
    if (!software.Open(HKEY_LOCAL_MACHINE, "software") || !companyKey.Create(software.get(), company) ||
        !productKey.Create(companyKey.get(), product))
        return FALSE;
    if (entry == nullptr)
        return ::RegDeleteKeyA(productKey.get(), section) == ERROR_SUCCESS;
    RegKey sectionKey;
    if (!sectionKey.Create(productKey.get(), section))
        return FALSE;
    if (value == nullptr)
        return ::RegDeleteValueA(sectionKey.get(), entry) == ERROR_SUCCESS;
    return ::RegSetValueExA(sectionKey.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>(lstrlenA(value) + 1)) == ERROR_SUCCESS;
}

void WriteProgramPathToRegistry()
{
    char path[MAX_PATH + 1] = "";
    const DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        SetMachineRegistryValue("Zquant", "ZqTickdesk", "FilePath", "FileFullPath", path);
    RegisterTickpanel();
}
