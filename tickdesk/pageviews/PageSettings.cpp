/*
 * Keeps the stored page definitions in a private-profile file, one section per page, with the
 * section name also naming the page's .qte file. A fixed table of system pages is consulted before
 * the file, and a name found there is answered without reading it. CPageSettings keeps a path and
 * no cache, so each listing or read goes back to the file and sees what the last write left. Names
 * pass the plain-name check before a section is read or written under them. The frame directory
 * and the two sinks are process-wide pointers set from outside; each has a fallback for null.
 */
#include "tickdesk/pageviews/PageSettings.h"
#include "shared/market/SeamRegistry.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/Object.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockKey.h"
#include "tickdesk/pageviews/PageSettingsHooks.h"

namespace {

struct SystemPage {
    const char* name;
    int id;
};

// No id here may be 0, because GetSystemPageId answers 0 for a name that is not in the table. The
// -1 is an ordinary id, so results must be compared with 0 and not tested by sign. The order is
// also the numbering in the list IsSystemPageName builds.
const SystemPage kSystemPages[] = {
    {"套利分析", 30268},   {"动态显示牌", 26201}, {"财务图示", 30859},     {"浏览器", 28691},
    {"主菜单", 30331},     {"多图组合", 30066},   {"两股对比", 30109},     {"财务分析", 26025},
    {"报表分析", 26024},   {"明细表", 26023},     {"锐盈股票池", 28495},   {"LEVEL2走势", 30112},
    {"拆分页面", 26043},   {"数据搜索页面", 26041}, {"特色资料浏览", 26040}, {"资料浏览", 28491},
    {"新拆分框架", 28497}, {"信息树浏览", 28496}, {"板块热点追踪", 28791}, {"技术分析", -1},
};

const char* const kPageViewClasses[] = {
    "CViewQuote", "CViewReport", "CViewMulti", "CViewMenuPage", "CViewInfo", "CViewSpecial", "CViewDetail",
    "CViewReportAnalysis", "CViewFinanceAnalysis", "CViewSearch", "CZqSplitViewBase", "CViewRight",
    "CViewInfoIndex", "CViewTopPage",
};

// The size includes the closing zero, so a longer value is cut to at most 4095 bytes.
constexpr DWORD kStringBuffer = 4096;

PageFrameDirectory* g_directory = nullptr;
KeyboardWizardSink g_wizardSink = nullptr;

int ReadInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) { return ::GetPrivateProfileIntA(section, key, def, file); }

// A missing key and a key with an empty value both come back as an empty string; callers cannot
// tell them apart.
CString ReadString(LPCSTR section, LPCSTR key, LPCSTR file)
{
    std::vector<char> text(kStringBuffer, '\0');
    ::GetPrivateProfileStringA(section, key, "", text.data(), kStringBuffer, file);
    return CString(text.data());
}

BOOL WriteInt(LPCSTR section, LPCSTR key, int value, LPCSTR file)
{
    // The longest int, -2147483648, takes 11 characters and a zero, so 16 is enough.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return ::WritePrivateProfileStringA(section, key, text, file);
}

bool FileExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The list of a profile call that answers zero-separated names ending in two zeros.
std::vector<CString> SplitNames(const std::vector<char>& buffer, DWORD length)
{
    std::vector<CString> names;
    // For "A", zero, "BC", zero the length is 5: "A" is taken at 0, i moves to 2, "BC" is taken
    // there, and i becomes 5, which ends the loop. An empty name also ends it.
    for (DWORD i = 0; i < length && buffer[i] != '\0';) {
        const CString name(&buffer[i]);
        names.push_back(name);
        i += static_cast<DWORD>(name.GetLength()) + 1;
    }
    return names;
}

// The six keys the system writes, in their order.
BOOL WriteSixKeys(const PageDefinition& definition, LPCSTR file)
{
    LPCSTR section = definition.name;
    BOOL ok = ::WritePrivateProfileStringA(section, "快键", definition.wizardCode, file);
    // The call stands before "&& ok" so that the remaining keys are still written after one has
    // failed. FALSE therefore means at least one key failed, while others may already have
    // changed.
    ok = ::WritePrivateProfileStringA(section, "描述", definition.description, file) && ok;
    ok = WriteInt(section, "页面ID", definition.pageId, file) && ok;
    ok = WriteInt(section, "不可覆盖", definition.notOverwritable, file) && ok;
    ok = ::WritePrivateProfileStringA(section, "固定分类页签名称", definition.tabName, file) && ok;
    ok = WriteInt(section, "不允许改变窗口大小", definition.noResize, file) && ok;
    return ok;
}

bool HasForbiddenNameCharacter(const CString& name) { return name.FindOneOf("\\/:*\"<>|") >= 0; }

// Stands in when a caller passes no definition. Null when no directory is set, so callers must
// test the result.
const PageDefinition* ActiveDefinition()
{
    return g_directory != nullptr ? g_directory->GetActivePageDefinition() : nullptr;
}

}  // namespace

CString ForbiddenPageNameText() { return "页面名称不能包含下列任何字符之一:\r\\/:*\"<>|"; }
bool ContainsForbiddenPageNameCharacter(LPCSTR name) { return name != nullptr && HasForbiddenNameCharacter(name); }

ZQ_SEAM(PageFrameDirectory);
void SetPageFrameDirectory(PageFrameDirectory* pDirectory) { ZQ_SEAM_SET(PageFrameDirectory, pDirectory); g_directory = pDirectory; }
PageFrameDirectory* GetPageFrameDirectory() { return g_directory; }
void SetKeyboardWizardSink(KeyboardWizardSink sink) { g_wizardSink = sink; }

namespace {
PageMessageSink g_messageSink = nullptr;
}
void SetPageMessageSink(PageMessageSink sink) { g_messageSink = sink; }
// A null title becomes the application name before either route is taken. A sink replaces the
// message box entirely and its answer is returned as the button's; note that it takes the title
// before the type, the reverse of this function.
int ShowPageSettingsMessage(LPCSTR text, UINT type, LPCSTR title)
{
    if (title == nullptr)
        title = AfxGetAppName();
    if (g_messageSink != nullptr)
        return g_messageSink(text, title, type);
    CWnd* pMain = AfxGetMainWnd();
    return ::MessageBoxA(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, text, title, type);
}

BOOL IsSystemPageName(LPCSTR name, CString* pListText)
{
    // The list is built before the name is looked at, so a caller can pass a null name just to get
    // the text. Earlier content of the string is replaced.
    if (pListText != nullptr) {
        *pListText = "以下为系统页面名称:\r\n";
        int n = 1;
        for (const SystemPage& page : kSystemPages)
            pListText->AppendFormat("   (%2i)、%s\r\n", n++, page.name);
    }
    if (name == nullptr)
        return FALSE;
    // The comparison respects case, unlike the section lookup in HasSection: "level2走势" is not
    // taken for the system page "LEVEL2走势".
    for (const SystemPage& page : kSystemPages)
        if (lstrcmpA(page.name, name) == 0)
            return TRUE;
    return FALSE;
}

BOOL IsSystemPageDefinition(const PageDefinition* pDefinition, CString* pListText)
{
    // Returns before the list is built, so with a null definition pListText keeps its old content.
    if (pDefinition == nullptr)
        return FALSE;
    return IsSystemPageName(pDefinition->name, pListText);
}

// Accepts a page file name as well as a bare one by cutting at the last dot: "浏览器.qte" becomes
// "浏览器" and gives 28691, while "a.b.qte" becomes "a.b" and gives 0.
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

// The id -1 finds "技术分析"; an id outside the table, 0 included, gives an empty string.
CString GetSystemPageName(int id)
{
    for (const SystemPage& page : kSystemPages)
        if (page.id == id)
            return page.name;
    return CString();
}

// The table limits which classes can be reached by name: a name outside it gets null without a
// runtime class lookup. Case must match.
CRuntimeClass* FindPageViewClass(LPCSTR className)
{
    if (className == nullptr)
        return nullptr;
    for (const char* known : kPageViewClasses)
        if (std::strcmp(known, className) == 0)
            return CRuntimeClass::FromName(known);
    return nullptr;
}

// Returns 0 for a name that is not plain, otherwise the directory's own answer. With no directory
// there is no frame to ask, and 1 lets the caller go on.
int ClosePageBeforeDelete(LPCSTR pageName)
{
    if (!IsPlainPageName(pageName))
        return 0;
    return g_directory != nullptr ? g_directory->SaveAndClosePage(pageName) : 1;
}

// A null or empty path selects the default file. The folder and file name are joined as they are,
// so the folder text has to end in its own separator.
CPageSettings::CPageSettings(LPCSTR lpszPath)
    : m_path(lpszPath != nullptr && lpszPath[0] != '\0' ? CString(lpszPath)
                                                        : GetFolderPath(kFolderSelfDir) + "页面设置.cfg")
{
}

std::vector<CString> CPageSettings::ListPages() const
{
    if (!FileExists(m_path))
        return {};
    std::vector<char> buffer(65536, '\0');
    DWORD length = 0;
    for (;;) {
        length = ::GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()), m_path);
        // The call answers the buffer size less 2 when the list was cut, so 65534 for 65536 bytes
        // means try again. The buffer grows fourfold up to 16 MB (65536, 262144, 1048576, 4194304,
        // 16777216); at that size the result is taken even if cut.
        if (length + 2 < buffer.size() || buffer.size() >= (16u << 20))
            break;
        buffer.assign(buffer.size() * 4, '\0');
    }
    return SplitNames(buffer, length);
}

// Ignores case because the profile functions do so too: two names differing just in case are the
// same section.
bool CPageSettings::HasSection(LPCSTR name) const
{
    for (const CString& section : ListPages())
        if (section.CompareNoCase(name) == 0)
            return true;
    return false;
}

// Returns -1 for a system page, 1 for a valid stored page and 0 otherwise, so "exists" is a test
// against 0 and "stored" a test for 1. After 0 the definition may still hold the name and whatever
// keys were read.
int CPageSettings::ReadPageDefinition(LPCSTR name, PageDefinition& definition) const
{
    // Clears values left by an earlier read, which matters to FindPageForStock as it reuses one
    // object for all sections. The name must not point into this definition, since it is used
    // again afterwards.
    definition = PageDefinition();
    definition.name = name != nullptr ? name : "";
    const int systemId = GetSystemPageId(name);
    if (systemId != 0) {
        definition.pageId = systemId;
        definition.showInMainMenu = 0;
        return -1;
    }
    // A name that is no plain page name is no stored page: nothing is read for it.
    if (!IsPlainPageName(definition.name))
        return 0;
    LPCSTR section = definition.name;
    LPCSTR file = m_path;
    definition.wizardCode = ReadString(section, "快键", file);
    definition.description = ReadString(section, "描述", file);
    definition.pageId = ReadInt(section, "页面ID", 0, file);
    definition.menuId = ReadInt(section, "菜单ID", 0, file);
    definition.mainMenuId = ReadInt(section, "主菜单ID", 0, file);
    definition.toolBarId = ReadInt(section, "工具条ID", 0, file);
    // The defaults apply when a key is absent: such a page is shown in the main menu, has all
    // sixteen low style bits set, scales automatically and has a minimum size of 600 by 400.
    definition.showInMainMenu = ReadInt(section, "在主菜单里显示", 1, file);
    definition.SetOpenTypes(ReadString(section, "打开类型", file));
    definition.openCode = ReadString(section, "打开代码", file);
    definition.noResize = ReadInt(section, "不允许改变窗口大小", 0, file);
    definition.group = ReadInt(section, "所属组别", 0, file);
    definition.notOverwritable = ReadInt(section, "不可覆盖", 0, file);
    definition.tabName = ReadString(section, "固定分类页签名称", file);
    definition.styleMask = ReadInt(section, "适用风格", 0xffff, file);
    definition.autoScale = ReadInt(section, "自动缩放", 1, file);
    definition.minWidth = ReadInt(section, "最小宽度", 600, file);
    definition.minHeight = ReadInt(section, "最小高度", 400, file);
    // Not valid: a user page without its page file, or no page id. The dialog reads names
    // the user is still typing, so a read only reports; removal is DeletePage's, on request.
    if ((definition.pageId == kUserPageId && !FileExists(definition.GetFilePath(".qte"))) || definition.pageId == 0) {
        // DeletePage logs the same text, so this line in the log does not prove that a page was
        // removed.
        CString text;
        text.Format("删除页面:%s", static_cast<LPCSTR>(definition.name));
        WriteRunLog(FormatErrorLine("Tickdesk", "VelDlgNewPage", 652, text));
        return 0;
    }
    return 1;
}

// The overwrite mark tested is that of the definition passed in, not the one stored in the file. A
// nonzero bForce bypasses the mark but not the name check.
BOOL CPageSettings::WritePageDefinition(const PageDefinition& definition, int bForce) const
{
    if ((definition.notOverwritable != 0 && bForce == 0) || !IsPlainPageName(definition.name))
        return FALSE;
    return WriteSixKeys(definition, m_path);
}

// The section alone decides between 1 and 0; the .qte file is not looked for, so a page can exist
// here and still be refused by ReadPageDefinition.
int CPageSettings::PageExists(const PageDefinition* pDefinition) const
{
    if (pDefinition == nullptr)
        return 0;
    if (IsSystemPageName(pDefinition->name))
        return -1;
    if (!IsPlainPageName(pDefinition->name))
        return 0;
    return HasSection(pDefinition->name) ? 1 : 0;
}

// Pages of groups 1 to 20 are refused. An open page is not closed here; that is the work of
// ClosePageBeforeDelete.
BOOL CPageSettings::DeletePage(const PageDefinition* pDefinition) const
{
    if (pDefinition == nullptr || (pDefinition->group >= 1 && pDefinition->group <= 20))
        return FALSE;
    if (!IsPlainPageName(pDefinition->name))
        return FALSE;
    CString text;
    text.Format("删除页面:%s", static_cast<LPCSTR>(pDefinition->name));
    WriteRunLog(FormatErrorLine("Tickdesk", "VelDlgNewPage", 652, text));
    ::DeleteFileA(pDefinition->GetFilePath(".qte"));
    // A null key removes the whole section. The result rests on this step alone, so a page file
    // that was already gone does not count as a failure.
    return ::WritePrivateProfileStringA(pDefinition->name, NULL, NULL, m_path);
}

BOOL CPageSettings::DeletePageByName(LPCSTR name) const
{
    if (name == nullptr || name[0] == '\0')
        return FALSE;
    PageDefinition definition;
    // The read fills in the group, on which the refusal in DeletePage depends.
    if (ReadPageDefinition(name, definition) == 0)
        return FALSE;
    return DeletePage(&definition);
}

BOOL CPageSettings::RenamePage(LPCSTR oldName, LPCSTR newName) const
{
    const CString from = oldName != nullptr ? oldName : "";
    const CString to = newName != nullptr ? newName : "";
    // A change of case alone is refused: for "abc" to "ABC" the new keys would land in the old
    // section, and the last step would then delete it.
    if (to.IsEmpty() || from.CompareNoCase(to) == 0)
        return FALSE;
    if (HasForbiddenNameCharacter(to)) {
        ShowPageSettingsMessage(ForbiddenPageNameText(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    if (!IsPlainPageName(from) || !IsPlainPageName(to))
        return FALSE;
    PageDefinition old;
    if (ReadPageDefinition(from, old) == 0)
        return FALSE;
    PageDefinition existing;
    // The read catches system pages and valid stored ones. HasSection adds sections that read as
    // 0, for example one whose page file is missing, which would otherwise be overwritten.
    if (ReadPageDefinition(to, existing) != 0 || HasSection(to)) {
        CString text;
        text.Format("页面 [%s] 已经存在,请换个名称。", static_cast<LPCSTR>(to));
        ShowPageSettingsMessage(text, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    PageDefinition renamed = old;
    renamed.name = to;
    // MoveFile never replaces an existing target.
    if (!::MoveFileA(old.GetFilePath(".qte"), renamed.GetFilePath(".qte")))
        return FALSE;
    // The old section is still in place at this point and is dropped last. If a key fails, moving
    // the file back and removing the partly written section restores the old page.
    if (!WriteSixKeys(renamed, m_path)) {
        ::MoveFileA(renamed.GetFilePath(".qte"), old.GetFilePath(".qte"));
        ::WritePrivateProfileStringA(to, NULL, NULL, m_path);
        return FALSE;
    }
    ::WritePrivateProfileStringA(from, NULL, NULL, m_path);
    return TRUE;
}

BOOL CPageSettings::FindPageForStock(const StockKey* pStock, PageDefinition& definition,
                                     const PageDefinition* pCurrent) const
{
    if (pStock == nullptr)
        return FALSE;
    // The search stays within one group: a current page of group 5 searches 5, while group 2, a
    // group below 1 or no current page searches group 1.
    int group = pCurrent != nullptr && pCurrent->group >= 1 ? pCurrent->group : 1;
    if (group == 2)
        group = 1;
    const CString code = pStock->GetCode();
    CPublicData* pData = GetPublicData();
    for (const CString& section : ListPages()) {
        // Each pass overwrites the caller's definition, so after FALSE it holds the last page read
        // and not a match.
        if (ReadPageDefinition(section, definition) == 0 || definition.group != group)
            continue;
        // Without public data the style filter is skipped and pages of any style can match.
        if (pData != nullptr && pData->TestStyleFlags(definition.styleMask) == 0)
            continue;
        // The code is looked for anywhere in the open-code text. The empty test is needed because
        // an empty code would be found in every text. The first match in file order wins.
        if ((!code.IsEmpty() && definition.openCode.Find(code) >= 0) ||
            definition.MatchesMarketType(pStock->type))
            return TRUE;
    }
    return FALSE;
}

BOOL CPageSettings::WritePageString(LPCSTR key, LPCSTR value, const PageDefinition* pDefinition) const
{
    if (pDefinition == nullptr)
        pDefinition = ActiveDefinition();
    if (pDefinition == nullptr || !IsPlainPageName(pDefinition->name))
        return FALSE;
    // Through a copy moved over the file: a failed write leaves the page definitions whole.
    ProfileWriteAside aside(m_path);
    // Commit runs only after a successful write, and TRUE needs both.
    return aside.WriteString(pDefinition->name, key, value) && aside.Commit() ? TRUE : FALSE;
}

// The array is emptied first, so after a return of 0 it holds nothing from an earlier call. With
// no definition given, the active page's is used.
int CPageSettings::ReadPageList(LPCSTR key, CStringArray& values, const PageDefinition* pDefinition) const
{
    values.RemoveAll();
    if (pDefinition == nullptr)
        pDefinition = ActiveDefinition();
    if (pDefinition == nullptr || !IsPlainPageName(pDefinition->name))
        return 0;
    const CString text = ReadString(pDefinition->name, key, m_path);
    if (text.IsEmpty())
        return 0;
    // The values are written each followed by ",": runs between commas, none empty.
    int start = 0;
    // For "5,10," the runs are "5" from 0 and "10" from 2; start then equals the length 5, no
    // comma is found, the run is empty and nothing is added. Running up to the length also picks
    // up a last value without a comma.
    while (start <= text.GetLength()) {
        int comma = text.Find(',', start);
        if (comma < 0)
            comma = text.GetLength();
        if (comma > start)
            values.Add(text.Mid(start, comma - start));
        start = comma + 1;
    }
    return static_cast<int>(values.GetSize());
}

int UpdateKeyboardWizardEntry(const PageWizardEntry* pEntry, int bRemove)
{
    if (pEntry == nullptr || pEntry->code.IsEmpty())
        return 0;
    // The flag is passed by address and this copy ends with the call, so the receiver has to read
    // it before returning.
    int removeFlag = bRemove;
    OpenExpressRequest request(kRequestPopupList);
    request.text = reinterpret_cast<const char*>(&removeFlag);
    // The export takes its first argument as an int: the entry's address would be cut, so it
    // travels as the request's second pointer only.
    request.argument = const_cast<PageWizardEntry*>(pEntry);
    // A sink takes the place of the library, which is then not loaded. The 1 says that the request
    // was handed over, not that the receiver accepted it.
    if (g_wizardSink != nullptr) {
        g_wizardSink(0, &request);
        return 1;
    }
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    if (library.Load() == 0)
        return 0;
    library.VelOpenExpress(0, &request);
    return 1;
}

// With a definition, registers that page alone; with null, the valid stored pages. The result is 0
// when the file lists no sections, and is not affected by entries that could not be registered.
int LoadPageDefinitions(const PageDefinition* pDefinition)
{
    if (pDefinition != nullptr) {
        PageWizardEntry entry;
        entry.code = pDefinition->wizardCode;
        entry.name = pDefinition->name;
        UpdateKeyboardWizardEntry(&entry, 0);
        return 1;
    }
    const CPageSettings settings;
    const std::vector<CString> pages = settings.ListPages();
    if (pages.empty())
        return 0;
    for (const CString& page : pages) {
        PageDefinition definition;
        // Testing for 1 leaves out system pages (-1) as well as invalid ones (0). A page without a
        // wizard code gets through here but is dropped by UpdateKeyboardWizardEntry.
        if (settings.ReadPageDefinition(page, definition) != 1)
            continue;
        PageWizardEntry entry;
        entry.code = definition.wizardCode;
        entry.name = definition.name;
        UpdateKeyboardWizardEntry(&entry, 0);
    }
    return 1;
}
