// The click actions of category, link and button tabs and the configured actions of the
#include "tickdesk/pageviews/SplitText.h"
#include "shared/market/SeamRegistry.h"
// strip's push buttons.
#include <cstdlib>
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WordArray.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/TabButton.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/TabStripServices.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {

TabStripServices* g_pServices = nullptr;

constexpr int32_t kSubItemsKey = 256;
constexpr int32_t kOneMarketKey = 512;
constexpr uint32_t kExtendedShSzMenu = 0x100000;

CPoint Cursor()
{
    POINT point = {0, 0};
    ::GetCursorPos(&point);
    return CPoint(point.x, point.y);
}

int RunLinkTab(const TabItem& tab)
{
    std::vector<CString> pieces = SplitText(tab.link, ';');
    if (pieces.size() < 2)
        pieces = SplitText(tab.link, ',');
    if (pieces.size() < 2)
        return 0;
    TabStripServices* pServices = GetTabStripServices();
    if (pieces[0].CompareNoCase("page") == 0) {
        // The page file comes from the profile: it must stay a plain name inside SelfMenu.
        if (!IsPlainFileName(pieces[1]) || pServices == nullptr)
            return 0;
        return pServices->OpenHtmlPage(GetFolderPath(kFolderSelfMenu) + pieces[1]);
    }
    if (pServices == nullptr)
        return 1;
    const int mode = pServices->GetLinkOpenMode(pieces[0]);
    if (mode > 0)
        pServices->SendLinkToActivePage(mode, pieces[1].Left(255));
    return 1;
}

}  // namespace

TabStripServices* GetTabStripServices() { return g_pServices; }

ZQ_SEAM(TabStripServices);
TabStripServices* SetTabStripServices(TabStripServices* pServices)
{
    ZQ_SEAM_SET(TabStripServices, pServices);
    TabStripServices* previous = g_pServices;
    g_pServices = pServices;
    return previous;
}

int TrackMarketTabMenu(CWnd* pFrame, CPoint point, int32_t key, uint32_t tabFlags, LPCSTR lpszText)
{
    TabStripServices* pServices = GetTabStripServices();
    std::vector<uint16_t> markets, second;
    auto group = [&](MarketType word) {
        CWordArray words;
        GetMarketWordsOfGroup(word, words);
        for (INT_PTR i = 0; i < words.GetSize(); ++i)
            markets.push_back(words[i]);
        return !markets.empty();
    };
    switch (key) {
    case 1:
        markets = {0x1100, 0x1200, 0x1140};
        if ((tabFlags & kExtendedShSzMenu) != 0)
            second = {0x40, 0x1100, 0x1200};
        break;
    case 2:
    case 4:
    case 8:
    case 16: {
        static const MarketType kGroups[] = {0x2000, 0x4000, 0x5000, 0x8000};
        const MarketType word = kGroups[key == 2 ? 0 : key == 4 ? 1 : key == 8 ? 2 : 3];
        if (!group(word))
            return 1;  // no market of the group: no menu
        break;
    }
    case 32:
        if (pServices != nullptr)
            pServices->ShowMarketMenu(512, point, pFrame, {}, {}, lpszText);
        return 1;
    case 64:
        if (pServices != nullptr)
            pServices->ShowMarketMenu(768, point, pFrame, {}, {}, lpszText);
        return 1;
    case 128:
        if (pServices != nullptr)
            pServices->ShowRankingMenu(point, pFrame);
        return 1;
    default:
        return 0;
    }
    if (pServices != nullptr)
        pServices->ShowMarketMenu(0, point, pFrame, markets, second, lpszText);
    return 1;
}

int TabItem::OnClick(CWnd* pParent, int nCode, CVelCoolTab* pStrip)
{
    TabStripServices* pServices = GetTabStripServices();
    CWnd* pFrame = pServices != nullptr ? pServices->GetActivePageFrame() : nullptr;
    const CPoint point = Cursor();
    if (key == CVelCoolTab::kLinkTabKey)
        return RunLinkTab(*this);  // link tabs tell nobody
    if (key == kSubItemsKey) {
        auto* pSource = static_cast<TabDropDownSource*>(data);
        return pSource != nullptr ? pSource->ShowSubItemMenu(point) : 0;
    }
    if (key == kOneMarketKey) {
        auto* pSource = static_cast<TabDropDownSource*>(data);
        if (pSource != nullptr && pServices != nullptr)
            pServices->ShowMarketMenu(0, point, pFrame, {pSource->GetMarketWord()}, {}, text);
    } else if (key != 1024 && key != 0x2000000 && key != 0x4000000) {
        TrackMarketTabMenu(pFrame, point, key, flags, text);
    }
    if (pParent != nullptr && pParent->GetSafeHwnd() != NULL) {
        TabNotify record{nCode, pStrip};
        SendInProcess(pParent->GetSafeHwnd(), GetRegisteredMessageId(kMsgTabChangeActive),
                      reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&record));
    }
    return 1;
}

void TabButton::LoadAction(UINT id)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || id == 0)
        return;
    CString key;
    key.Format("%u", id);
    const std::vector<CString> pieces = SplitText(pApp->GetProfileString("TAB添加按钮", key, ""), ';');
    if (pieces.size() < 3)
        return;
    m_strActionCaption = pieces[0];
    m_strCommandText = pieces[1];
    m_nActionKind = std::atoi(pieces[2]);
}

void TabButton::RunAction()
{
    TabStripServices* pServices = GetTabStripServices();
    switch (m_nActionKind) {
    case 0:
        if (pServices != nullptr)
            pServices->OpenInfoUrl(m_strCommandText);
        return;
    case 1:
        if (pServices != nullptr)
            pServices->OpenLinkFile(m_strCommandText);
        return;
    case 2:
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_COMMAND, static_cast<WPARAM>(std::atoi(m_strCommandText) & 0xFFFF), 0);
        return;
    default:
        if (m_strCommandText.IsEmpty())
            return;
        // The user's own program line from the profile, run as the button's action.
        STARTUPINFOA startup = {sizeof(startup)};
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION process = {};
        CString line = m_strCommandText;
        if (::CreateProcessA(nullptr, line.GetBuffer(line.GetLength() + 1), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process)) {
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
        line.ReleaseBuffer();
        return;
    }
}

int TabItem::HandleDropDown(CVelCoolTab* pStrip, CPoint point)
{
    auto* pSource = static_cast<TabDropDownSource*>(data);
    if (pSource == nullptr || pStrip == nullptr || (key != kSubItemsKey && key != 1024))
        return 0;
    if (key == 1024 && pSource->GetSubItemCount() == 0 && !pSource->GetBlockFileName().IsEmpty())
        pSource->LoadBlockSubItems();
    const bool dropDown = key == kSubItemsKey ? pSource->GetSubItemCount() > 0 : !pSource->GetBlockFileName().IsEmpty();
    CRect marker = rect;
    marker.left = marker.right - markerWidth;
    if (!dropDown || markerWidth <= 0 || !marker.PtInRect(point))
        return 0;
    CRect client;
    pStrip->GetClientRect(&client);
    POINT at = {rect.left, (pStrip->GetTabStyle() & kTabAtTop) != 0 ? client.bottom : client.top};
    ::ClientToScreen(pStrip->GetSafeHwnd(), &at);
    if (pSource->ShowSubItemMenu(CPoint(at.x, at.y)) > 0)
        pSource->RefreshOwner();
    return 1;
}

CString MakeBlockWizardEntry(LPCSTR lpszBlock)
{
    const CString block = lpszBlock != nullptr ? lpszBlock : "";
    CString entry;
    entry.Format("%s=82;%s1101;%s", static_cast<LPCSTR>(block), block == "自选板块" ? "300;" : "200;",
                 static_cast<LPCSTR>(block));
    return entry;
}
