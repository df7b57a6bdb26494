// The frame's help items, the system settings sheet, the style template change and the
// small handlers that pass commands on to the active page view or the MDI client.
#include <windows.h>
#include "shared/market/SeamRegistry.h"
#include <shellapi.h>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/FileRequest.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "tickdesk/frame/DisplaySettingsRefresh.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameHelp.h"
#include "tickdesk/frame/InfoItemLookups.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/DlgWaitProgress.h"

namespace {

constexpr char kInfoTree[] = "InfoTree.ini";
// Addresses of the installation, kept in the application profile beside the menu text.
constexpr char kOnlineHelpAddressKey[] = "网上帮助地址";
constexpr char kOnlineHelpAddressDefault[] = "https://help.rtyd.example/index.htm";
constexpr char kForumAddressKey[] = "客服论坛地址";
constexpr char kForumAddressDefault[] = "https://bbs.rtyd.example/";
constexpr UINT kForumStringId = 30660;

CDlgWaitProgress* g_helpProgress = nullptr;
StyleTemplateLoader g_templateLoader = nullptr;

CString SystemProfileString(LPCSTR lpszKey, LPCSTR lpszDefault = "")
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetProfileString("system", lpszKey, lpszDefault) : CString(lpszDefault);
}

void RefreshFrame(const char*, CZqChildFrame* pFrame, void*)
{
    if (pFrame != nullptr && ::IsWindow(pFrame->GetSafeHwnd()))
        ApplyDisplaySettingsToAllFrames(pFrame);
}

}  // namespace

CDlgWaitProgress* GetHelpDownloadProgress() { return g_helpProgress; }

ZQ_SEAM(StyleTemplateLoader);
StyleTemplateLoader SetStyleTemplateLoader(StyleTemplateLoader loader)
{
    ZQ_SEAM_SET(StyleTemplateLoader, loader);
    StyleTemplateLoader previous = g_templateLoader;
    g_templateLoader = loader;
    return previous;
}

int CZqChildFrame::FrameMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

void CZqChildFrame::OpenFileInShell(LPCSTR lpszPath)
{
    ::ShellExecuteA(m_hWnd, "open", lpszPath, NULL, NULL, SW_SHOWNORMAL);
}

bool CZqChildFrame::HasServerConnection()
{
    for (uint16_t channel = 1; channel <= 6; ++channel)
        if (GetCommDataManager().GetLiveConnection(channel) != nullptr)
            return true;
    return false;
}

void CZqChildFrame::OnHelpTopics()
{
    const CString path = GetFolderPath(kFolderSetting) + "help.chm";
    if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        OpenFileInShell(path);
        return;
    }
    if (FrameMessageBox("帮助文件不存在，是否下载？", "提示", MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    if (!HasServerConnection()) {
        FrameMessageBox("由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！", "提示", MB_ICONWARNING);
        return;
    }
    int16_t length = 0;
    uint8_t* packet = BuildFileRequest(path, AdvanceRequestSequence(1), &length, 0);
    if (packet == nullptr || length <= 0) {
        delete[] packet;
        return;
    }
    SendRequest(packet, length, 1, 0);
    delete[] packet;
    if (g_helpProgress != nullptr)
        g_helpProgress->DestroyWindow();  // clears the pointer as it goes
    auto* pWindow = new CDlgWaitProgress(&g_helpProgress, this);
    if (!pWindow->IsWindow()) {
        delete pWindow;  // clears the pointer
        return;
    }
    pWindow->m_nStopMode = kWaitProgressDownloadMode;
    pWindow->AddDetailText("正在下载帮助，正常情况下请别退出...");
}

void CZqChildFrame::OnOnlineHelp()
{
    CString key, section;
    CString value = ReadInfoItem(kInfoTree, 0, &key, &section, "网上帮助");
    if (value.IsEmpty()) {
        const CString name = SystemProfileString("网上帮助");
        if (!name.IsEmpty())
            value = ReadInfoItem(kInfoTree, 0, &key, &section, name);
    }
    if (value.IsEmpty()) {
        value = SystemProfileString(kOnlineHelpAddressKey, kOnlineHelpAddressDefault) + ";URL";
        key = "网上帮助";
        section.Empty();
    }
    ExecuteInfoItem(value, section, key);
}

void CZqChildFrame::OnUpdateOnlineHelp(CCmdUI* pCmdUI)
{
    const CString name = SystemProfileString("网上帮助");
    if (pCmdUI == nullptr || name.IsEmpty())
        return;
    CString text;
    text.Format((static_cast<BYTE>(name[0]) & 0x80) != 0 ? "  %s" : "   %s", name.GetString());
    pCmdUI->SetText(text);
}

void CZqChildFrame::OnServiceForum()
{
    CString key, section;
    CString value = ReadInfoItem(kInfoTree, 0, &key, &section, "远帆论坛");
    if (value.IsEmpty() && !value.LoadString(kForumStringId))
        value.Empty();
    if (value.IsEmpty())
        value = SystemProfileString(kForumAddressKey, kForumAddressDefault);
    if (value.IsEmpty())
        return;
    // The item file is rewritten from server answers: only web addresses reach the shell.
    if (IsWebAddress(value))
        GetFrameDragServices().OpenLinkInShell(value);
}

INT_PTR CZqChildFrame::ShowSystemSettingsSheet(int nStartPage)
{
    return GetSettingsDialogServices().RunSystemSettingsSheet(this, nStartPage);
}

int CZqChildFrame::ApplyStyleTemplate(LPCSTR lpszPrevious, BOOL bRefresh, BOOL bFont)
{
    CPublicData* pData = GetPublicData();
    if (pData == nullptr)
        return 0;
    CString color, font, hotKey;
    pData->LoadTemplateChoice(color, font, hotKey);
    const CString& current = bFont ? font : color;
    if (current.CompareNoCase(lpszPrevious != nullptr ? lpszPrevious : "") == 0)
        return 0;
    if (g_templateLoader != nullptr)
        g_templateLoader(color, font, kTemplateColour | kTemplateFont);
    else
        LoadTemplates(color, font, kTemplateColour | kTemplateFont, nullptr);
    if (bRefresh)
        ForEachNamedPage(&RefreshFrame, nullptr);
    return 1;
}

CString CZqChildFrame::ResolvePageForStock(const CString& pageName, const StockKey* pStock)
{
    if (pStock == nullptr)
        return pageName;
    const CPageSettings settings;
    PageDefinition definition;
    if (settings.ReadPageDefinition(pageName, definition) != 1 || definition.group == 2)
        return pageName;
    PageDefinition found;
    if (settings.FindPageForStock(pStock, found, &definition) && !found.name.IsEmpty())
        return found.name;
    return pageName;
}

void CZqChildFrame::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    DefWindowProc(WM_MENUSELECT, MAKEWPARAM(nItemID, nFlags), reinterpret_cast<LPARAM>(hSysMenu));
}

void CZqChildFrame::ActivatePreviousWindow()
{
    CMDIFrameWnd* pMain = GetMDIFrame();
    if (pMain != nullptr && pMain->m_hWndMDIClient != NULL)
        ::SendMessageA(pMain->m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CZqChildFrame::OnMarketAnalysisCommand(UINT nId)
{
    if (CViewCutPage* pPage = GetActiveCutPage())
        pPage->SendMessage(WM_COMMAND, nId, 0);
}

void CZqChildFrame::OnPageViewCommand(UINT nId)
{
    if (nId != 30858)
        return;
    if (CViewCutPage* pPage = GetActiveCutPage())
        pPage->SendMessage(WM_COMMAND, nId, 0);
}
