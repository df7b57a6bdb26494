// The page frame's page commands 40500-40820: new, save, save as, open or delete and close of
// the active page frame's page, the page-style switch and the split views' commands.
#include "chartlib/settings/PageStyles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameCommandServices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/FrameMenuIds.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/SplitUnitCast.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kNewPageSaveAsMode = 1;
constexpr int kSaveMode = 1;
constexpr int kSaveAsMode = 2;
constexpr int kSaveAndCloseMode = 4;
constexpr DWORD kViewFlagSavedAs = 0x2;
constexpr char kUnknownError[] = "未知错误！";

}  // namespace

void CZqChildFrame::OnPageCommand(UINT nId)
{
    if (IsUnitMenuCommand(nId)) {
        OnUnitCommandRange(nId);
        return;
    }
    if (nId >= kPageFileItemFirst && nId <= kPageFileItemLast)
        return;  // opened through "VEL_ALL_MENU_MSG"
    if (nId >= kPageStyleFirst && nId <= kPageStyleLast) {
        SwitchPageStyle(static_cast<int>(nId - kPageStyleFirst));
        return;
    }
    switch (nId) {
    case kNewPageCommand:
        GetFrameCommandServices().NewPage();
        return;
    case kSavePageCommand:
        SaveActivePage();
        return;
    case kSavePageAsCommand:
        SaveActivePageAs();
        return;
    case kOpenPageCommand:
        GetFrameCommandServices().OpenPageWithDialog("", TRUE);
        return;
    case kClosePageCommand:
        CloseActivePage();
        return;
    default:
        return;
    }
}

void CZqChildFrame::SwitchPageStyle(int nIndex)
{
    // The style file may have changed since the menu was built.
    const CStringArray* pNames = GetPageStyleNames();
    if (pNames == nullptr || nIndex < 0 || nIndex >= pNames->GetSize()) {
        WriteFrameErrorLog(5074, "风格切换出错了");
        return;
    }
    ::WritePrivateProfileStringA("页面风格", "当前风格", pNames->GetAt(nIndex), GetWindowStyleFilePath());
    if (GetPublicData()->LoadCurrentPageStyle())
        OpenStyleDefaultPage();
}

void CZqChildFrame::SaveActivePage()
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame == nullptr || pFrame->GetPageDefinition().name.IsEmpty())
        return;
    const PageDefinition definition = pFrame->GetPageDefinition();
    CPageSettings().WritePageDefinition(definition, 0);
    LoadPageDefinitions(&definition);
    CViewCutPage* pPage = pFrame->GetActiveCutPage();
    if (pPage == nullptr)
        return;
    if (GetFrameCommandServices().SavePageDocument(pPage, &definition, kSaveMode) < 0)
        FrameMessageBox(kUnknownError, nullptr, MB_OK);
}

void CZqChildFrame::SaveActivePageAs()
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame == nullptr || pFrame->m_strPageName.IsEmpty())
        return;
    FrameCommandServices& services = GetFrameCommandServices();
    // A copy on the stack: released on every path, and nothing changes before the user agrees.
    PageDefinition chosen = pFrame->GetPageDefinition();
    if (services.RunNewPageDialog(kNewPageSaveAsMode, "页面另保存为...", &chosen) != IDOK)
        return;
    if (chosen.name.CompareNoCase(pFrame->m_strPageName) == 0) {
        FrameMessageBox("不能保存和当前相同的页面!", nullptr, MB_OK);
        return;
    }
    // The name becomes a page file's name.
    if (!IsPlainPageName(chosen.name))
        return;
    const CPageSettings settings;
    if (settings.PageExists(&chosen) != 0) {
        CString question;
        question.Format("页面\" %s \"已经存在，是否覆盖？", static_cast<LPCSTR>(chosen.name));
        if (FrameMessageBox(question, nullptr, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
            return;
    }
    CZqChildFrame* pOther = FindPageFrameByName(chosen.name);
    if (pOther != nullptr && pOther != pFrame) {
        const PageDefinition otherDefinition = pOther->GetPageDefinition();
        if (CViewCutPage* pOtherPage = pOther->GetActiveCutPage()) {
            if (services.SavePageDocument(pOtherPage, &otherDefinition, kSaveAndCloseMode) < 0)
                FrameMessageBox(kUnknownError, nullptr, MB_OK);
        }
    }
    settings.WritePageDefinition(chosen, 0);
    pFrame->SetPageDefinition(chosen, TRUE);
    LoadPageDefinitions(&chosen);
    CViewCutPage* pPage = pFrame->GetActiveCutPage();
    if (pPage == nullptr)
        return;
    services.SetViewFlags(pPage, kViewFlagSavedAs);
    if (services.SavePageDocument(pPage, &chosen, kSaveAsMode) < 0) {
        FrameMessageBox(kUnknownError, nullptr, MB_OK);
        return;
    }
    // The frame is gone after this: only the copy is used.
    services.SavePageDocument(pPage, &chosen, kSaveAndCloseMode);
    services.OpenPageWithDialog(chosen.name, TRUE);
}

void CZqChildFrame::CloseActivePage()
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame == nullptr || !CanCloseChildFrame())
        return;
    CViewCutPage* pPage = pFrame->GetActiveCutPage();
    if (pPage == nullptr)
        return;
    const PageDefinition definition = pFrame->GetPageDefinition();
    GetFrameCommandServices().SavePageDocument(pPage, &definition, kSaveAndCloseMode);
}
