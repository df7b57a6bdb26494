#include "tickdesk/shell/SkinResourceLibrary.h"
#include "platform/classlib/String.h"
#include "shared/market/ProgramFolders.h"

SkinResourceLibrary::SkinResourceLibrary()
    : m_hLib(::LoadLibraryA(GetModuleFolder() + "Skinpack.dll")), m_pfnGetFile(nullptr), m_pfnLoad(nullptr)
{
    if (m_hLib == NULL)
        return;
    m_pfnGetFile = reinterpret_cast<VelGetFileFn>(::GetProcAddress(m_hLib, "VelGetFile"));
    m_pfnLoad = reinterpret_cast<VelLoadFn>(::GetProcAddress(m_hLib, "VelLoad"));
}

SkinResourceLibrary::~SkinResourceLibrary()
{
    if (m_hLib != NULL)
        ::FreeLibrary(m_hLib);
}

bool SkinResourceLibrary::Load(const char* programFolder)
{
    if (m_pfnLoad == nullptr)
        return false;
    m_pfnLoad(programFolder, 0);
    return true;
}
