#include "tickdesk/pages/PagesByName.h"
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockKey.h"
#include "shared/market/StockKeyEntry.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/VelDlgNewPage.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kQuoteReportKind = 26201;
constexpr int kMultiChartCommand = 26203;
constexpr int kOpenTypeMarketReport = 2;

PageMessageBox g_messageBox = nullptr;
NewPageDialog g_newPageDialog = nullptr;


// User value 1 for a page opened on its own, 0 for a new page of the group.
void AddTabFor(CZqChildFrame* pFrame, const CString& name, int nUserValue)
{
    PageFrameShell* pShell = GetPageFrameShell();
    if (pShell != nullptr && pShell->HasPageTabs())
        pShell->AddPageTab(name, name, pFrame, nUserValue);
}

// The security shown on the frame's page (its open operation 34); without a page or a
// security the page asks for its data again.
void ShowStockOnPage(CZqChildFrame* pFrame, const StockKey* pStock)
{
    const HWND hFirst = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD);
    CWnd* pFirst = hFirst != NULL ? CWnd::FromHandlePermanent(hFirst) : nullptr;
    if (pStock != nullptr && pFirst != nullptr && pFirst->IsKindOf(RUNTIME_CLASS(CViewCutPage))) {
        if (StockEntry* pEntry = FindStockOrDefaultEntry(pStock)) {
            static_cast<CViewCutPage*>(pFirst)->SetLastShownStock(pEntry->key);
            return;
        }
    }
    pFrame->RefreshPageData();
}

int ShowPageMessage(LPCSTR lpszText, UINT nType)
{
    if (g_messageBox != nullptr)
        return g_messageBox(lpszText, nType);
    CWnd* pMain = AfxGetMainWnd();
    return ::MessageBoxA(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, lpszText, "", nType);
}

CZqMultiDocTemplate* TemplateOf(const PageDefinition& definition)
{
    CDocTemplate* pTemplate = FindPageTemplate(definition.pageId);
    return pTemplate != nullptr && pTemplate->IsKindOf(RUNTIME_CLASS(CZqMultiDocTemplate))
               ? static_cast<CZqMultiDocTemplate*>(pTemplate)
               : nullptr;
}

// The template's open with the page file read in open mode 0.
CZqChildFrame* OpenQuietly(CZqMultiDocTemplate* pTemplate, const PageDefinition& definition)
{
    PageOpenMode = 0;
    CZqChildFrame* pFrame = nullptr;
    try {
        pFrame = pTemplate->OpenPage(&definition);
    } catch (...) {
        pFrame = nullptr;
    }
    PageOpenMode = 1;
    return pFrame;
}

// The stored page through its template; one that the template cannot open is damaged and
// deleted from the page settings.
CZqChildFrame* OpenStoredPage(const CPageSettings& settings, const PageDefinition& definition)
{
    CZqMultiDocTemplate* pTemplate = TemplateOf(definition);
    if (pTemplate == nullptr)
        return nullptr;
    CZqChildFrame* pFrame = OpenQuietly(pTemplate, definition);
    if (pFrame == nullptr)
        settings.DeletePage(&definition);
    return pFrame;
}

// The category command of the security's market, -1 when its market is not known.
int CategoryCommandOf(const StockKey* pStock)
{
    if (pStock == nullptr)
        return -1;
    const auto group = static_cast<MarketType>(pStock->type & 0xFFF0);
    if (FindMarketInfo(group) == nullptr)
        return -1;
    return GetCategoryCommandId(group, pStock->type & 0x000F);
}

void RunMultiChart(CZqChildFrame* pFrame, int nCommand)
{
    pFrame->ShowPage(&nCommand, 0);
}

CZqChildFrame* OpenSystemPage(CZqChildFrame* pCaller, int nKind, const StockKey* pStock)
{
    CZqChildFrame* pFrame = FindPageFrame(nKind, TRUE);
    if (pFrame == nullptr) {
        pFrame = FindPageFrame(kQuoteReportKind, TRUE);
        if (pFrame == nullptr)
            return nullptr;
        RunMultiChart(pFrame, kMultiChartCommand);
        return pFrame;
    }
    if (pFrame == pCaller)
        return pFrame;
    if (nKind == kQuoteReportKind) {
        const int command = CategoryCommandOf(pStock);
        if (command > 0)
            pFrame->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
    } else {
        RunMultiChart(pFrame, kMultiChartCommand);
    }
    return pFrame;
}

}  // namespace

int RunNewPageDialog(int nMode, LPCSTR lpszTitle, LPCSTR lpszDefaultName, PageDefinition* pChosen)
{
    return g_newPageDialog != nullptr ? g_newPageDialog(nMode, lpszTitle, lpszDefaultName, pChosen)
                                      : RunVelDlgNewPage(nMode, lpszTitle, lpszDefaultName, pChosen);
}


void SetPageMessageBox(PageMessageBox box) { g_messageBox = box; }

ZQ_SEAM(NewPageDialog);
void SetNewPageDialog(NewPageDialog dialog) { ZQ_SEAM_SET(NewPageDialog, dialog); g_newPageDialog = dialog; }

CZqChildFrame* OpenPageFile(LPCSTR lpszPageName, BOOL bActivate)
{
    const CString name = lpszPageName != nullptr ? lpszPageName : "";
    CString text;
    text.Format("打开页面:%s", static_cast<LPCSTR>(name));
    WriteRunLog(FormatErrorLine("Tickdesk", "ZqChildFrame", 8385, text));
    const CPageSettings settings;
    PageDefinition definition;
    if (settings.ReadPageDefinition(name, definition) == 0)
        return nullptr;
    CZqChildFrame* pFrame = OpenStoredPage(settings, definition);
    if (pFrame == nullptr)
        return nullptr;
    pFrame->SetPageDefinition(definition, TRUE);
    if (bActivate)
        pFrame->RefreshPageData();
    return pFrame;
}

CZqChildFrame* OpenPageByName(CZqChildFrame* pFrame, LPCSTR lpszPageName, const StockKey* pStock)
{
    const CString name = lpszPageName != nullptr ? lpszPageName : "";
    if (name.IsEmpty())
        return pFrame;
    if (pFrame != nullptr && pFrame->IsWindow() && pFrame->m_strPageName == name)
        return pFrame;  // the page is shown there already
    const int systemKind = GetSystemPageId(name);
    if (systemKind != 0)
        return OpenSystemPage(pFrame, systemKind, pStock);

    const CPageSettings settings;
    PageDefinition definition;
    if (settings.ReadPageDefinition(name, definition) != 1) {
        CString message;
        message.Format(" 抱歉！ \"%s\" 页面不存在或已经损坏,请重新建立。", static_cast<LPCSTR>(name));
        ShowPageMessage(message, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    CZqChildFrame* pOpened = OpenStoredPage(settings, definition);
    if (pOpened == nullptr || pOpened == pFrame)
        return pOpened;
    const int command = definition.GetOpenType() == kOpenTypeMarketReport ? CategoryCommandOf(pStock) : -1;
    if (command > 0)
        pOpened->SendMessage(WM_COMMAND, static_cast<WPARAM>(command + 10000), 0);
    else
        pOpened->ShowPage(nullptr, 0);
    pOpened->SetPageDefinition(definition, TRUE);
    ShowStockOnPage(pOpened, pStock);
    return pOpened;
}

CZqChildFrame* OpenPageWithDialog(LPCSTR lpszPageName, BOOL bActivate)
{
    const PageTabsBusy busy;
    CString name = lpszPageName != nullptr ? lpszPageName : "";
    if (name.IsEmpty()) {
        PageDefinition chosen;
        if (RunNewPageDialog(kNewPageChoose, "打开页面", "", &chosen) != IDOK)
            return nullptr;
        name = chosen.name;
    }
    const CPageSettings settings;
    PageDefinition definition;
    if (settings.ReadPageDefinition(name, definition) == 0)
        return nullptr;
    CZqMultiDocTemplate* pTemplate = TemplateOf(definition);
    if (pTemplate == nullptr)
        return nullptr;
    CZqChildFrame* pFrame = pTemplate->OpenPage(&definition);
    if (pFrame == nullptr)
        return nullptr;  // the definition stays: the user may try again
    pFrame->SetPageDefinition(definition, TRUE);
    if (bActivate)
        pFrame->RefreshPageData();
    AddTabFor(pFrame, name, 1);
    return pFrame;
}

CZqChildFrame* SavePageFile(LPCSTR lpszDefaultName, CString* pNameOut)
{
    const PageTabsBusy busy;
    PageDefinition chosen;
    if (RunNewPageDialog(kNewPageDefine, "", lpszDefaultName != nullptr ? lpszDefaultName : "", &chosen) != IDOK)
        return nullptr;
    const PageDefinition definition = chosen;
    // The name becomes the page's file name: anything but a plain file name is no page.
    if (!IsPlainPageName(definition.name))
        return nullptr;
    CZqMultiDocTemplate* pTemplate = TemplateOf(definition);
    if (pTemplate == nullptr)
        return nullptr;
    PageDefinition stored;
    if (CPageSettings().ReadPageDefinition(definition.name, stored) != 0) {
        CString question;
        question.Format("页面\" %s \"已经存在，是否覆盖？", static_cast<LPCSTR>(definition.name));
        if (ShowPageMessage(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
            return nullptr;
    }
    CZqChildFrame* pFrame = pTemplate->OpenNewPage(nullptr);
    if (pFrame == nullptr)
        return nullptr;
    pFrame->SetPageDefinition(definition, TRUE);
    if (PageFrameShell* pShell = GetPageFrameShell())
        pShell->AddToPageGroupList(definition.name);
    AddTabFor(pFrame, definition.name, 0);
    if (pNameOut != nullptr)
        *pNameOut = definition.name;
    return pFrame;
}
