#include "tickdesk/pageviews/PageSettings.h"
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

struct SystemPage {
    const char* name;
    int id;
};

const SystemPage kSystemPages[] = {
    {"套利分析", 30268},   {"动态显示牌", 26201}, {"财务图示", 30859},     {"浏览器", 28691},
    {"主菜单", 30331},     {"多图组合", 30066},   {"两股对比", 30109},     {"财务分析", 26025},
    {"报表分析", 26024},   {"明细表", 26023},     {"锐盈股票池", 28495},   {"LEVEL2走势", 30112},
    {"拆分页面", 26043},   {"数据搜索页面", 26041}, {"特色资料浏览", 26040}, {"资料浏览", 28491},
    {"新拆分框架", 28497}, {"信息树浏览", 28496}, {"板块热点追踪", 28791}, {"技术分析", -1},
};

int ReadInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) { return ::GetPrivateProfileIntA(section, key, def, file); }

void WriteInt(LPCSTR section, LPCSTR key, int value, LPCSTR file)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    ::WritePrivateProfileStringA(section, key, text, file);
}

}  // namespace

BOOL IsSystemPageName(LPCSTR name, CString* pListText)
{
    if (pListText != nullptr) {
        *pListText = "以下为系统页面名称:\r\n";
        int n = 1;
        for (const SystemPage& page : kSystemPages) {
            CString line;
            line.Format("   (%2i)、%s\r\n", n++, page.name);
            *pListText += line;
        }
    }
    if (name == nullptr)
        return FALSE;
    for (const SystemPage& page : kSystemPages)
        if (lstrcmpA(page.name, name) == 0)
            return TRUE;
    return FALSE;
}

int GetSystemPageId(LPCSTR name)
{
    CString bare = name != nullptr ? name : "";
    for (int i = bare.GetLength() - 1; i >= 0; --i) {
        if (bare[i] == '.') {
            bare = bare.Left(i);
            break;
        }
    }
    for (const SystemPage& page : kSystemPages)
        if (bare == page.name)
            return page.id;
    return 0;
}

CString GetSystemPageName(int id)
{
    for (const SystemPage& page : kSystemPages)
        if (page.id == id)
            return page.name;
    return CString();
}

CPageSettings::CPageSettings(LPCSTR lpszPath)
    : m_path(lpszPath != nullptr && lpszPath[0] != '\0' ? CString(lpszPath)
                                                        : GetFolderPath(kFolderSelfDir) + "页面设置.cfg")
{
}

int CPageSettings::ReadPageDefinition(LPCSTR name, PageDefinition& definition) const
{
    definition = PageDefinition();
    definition.name = name != nullptr ? name : "";
    if (IsSystemPageName(name)) {
        definition.pageId = GetSystemPageId(name);
        return -1;
    }
    // A name that is no plain file name is no stored page (its page file could lie anywhere).
    if (!IsPlainPageName(definition.name))
        return 0;
    char probe[4] = "";
    if (::GetPrivateProfileStringA(definition.name, NULL, "", probe, sizeof(probe), m_path) == 0)
        return 0;
    LoadPageDefinitions(definition);
    return 1;
}

BOOL CPageSettings::WritePageDefinition(const PageDefinition& definition, int) const
{
    if (definition.name.IsEmpty())
        return FALSE;
    WriteInt(definition.name, "页面ID", definition.pageId, m_path);
    WriteInt(definition.name, "不可覆盖", definition.notOverwritable, m_path);
    WriteInt(definition.name, "不允许改变窗口大小", definition.noResize, m_path);
    WriteInt(definition.name, "自动缩放", definition.autoScale, m_path);
    WriteInt(definition.name, "所属组别", definition.group, m_path);
    return TRUE;
}

BOOL CPageSettings::RenamePageDefinition(PageDefinition& definition, LPCSTR lpszNewName) const
{
    const CString name = lpszNewName != nullptr ? lpszNewName : "";
    if (definition.name.IsEmpty() || !IsPlainPageName(name) || name.FindOneOf("=[]") >= 0 || IsSystemPageName(name))
        return FALSE;
    PageDefinition probe;
    if (ReadPageDefinition(name, probe) != 0)
        return FALSE;
    PageDefinition renamed = definition;
    renamed.name = name;
    const CString oldFile = definition.GetFilePath(".qte");
    const CString newFile = renamed.GetFilePath(".qte");
    if (newFile.IsEmpty() || ::GetFileAttributesA(newFile) != INVALID_FILE_ATTRIBUTES)
        return FALSE;
    if (!oldFile.IsEmpty() && ::GetFileAttributesA(oldFile) != INVALID_FILE_ATTRIBUTES &&
        !::MoveFileExA(oldFile, newFile, 0))
        return FALSE;
    // The whole section goes over, so keys this program does not read stay with the page.
    std::vector<char> section(32768, '\0');
    const DWORD length = ::GetPrivateProfileSectionA(definition.name, section.data(),
                                                     static_cast<DWORD>(section.size()), m_path);
    if (length > 0 && !::WritePrivateProfileSectionA(name, section.data(), m_path)) {
        if (!oldFile.IsEmpty())
            ::MoveFileExA(newFile, oldFile, 0);
        return FALSE;
    }
    ::WritePrivateProfileStringA(definition.name, NULL, NULL, m_path);
    definition.name = name;
    return TRUE;
}

void CPageSettings::LoadPageDefinitions(PageDefinition& definition) const
{
    if (definition.name.IsEmpty())
        return;
    definition.pageId = ReadInt(definition.name, "页面ID", definition.pageId, m_path);
    definition.notOverwritable = ReadInt(definition.name, "不可覆盖", definition.notOverwritable, m_path);
    definition.noResize = ReadInt(definition.name, "不允许改变窗口大小", definition.noResize, m_path);
    definition.autoScale = ReadInt(definition.name, "自动缩放", definition.autoScale, m_path);
    definition.group = ReadInt(definition.name, "所属组别", definition.group, m_path);
    char list[512] = "";
    ::GetPrivateProfileStringA(definition.name, "打开类型", "", list, sizeof(list), m_path);
    definition.openTypes.clear();
    for (const char* p = list; *p != '\0';) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        definition.openTypes.push_back(static_cast<int>(value));
        p = end;
    }
}

BOOL CPageSettings::DeletePageDefinition(const PageDefinition& definition) const
{
    if (definition.name.IsEmpty() || (definition.group >= 1 && definition.group <= 20))
        return FALSE;
    CString text;
    text.Format("删除页面:%s", static_cast<LPCSTR>(definition.name));
    WriteRunLog(FormatErrorLine("Tickdesk", "VelDlgNewPage", 652, text));
    const CString path = definition.GetFilePath(".qte");
    if (!path.IsEmpty())
        ::DeleteFileA(path);
    return ::WritePrivateProfileStringA(definition.name, NULL, NULL, m_path);
}
