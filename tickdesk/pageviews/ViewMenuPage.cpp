/*
 * Walks the keyboard menu's tree one level at a time and turns the chosen entry into a sub-level,
 * a frame command or a chart request. ShowLevel rebuilds the drawn list from a level's items; item
 * 0 holds the level's header, so list index i stands for menu position i + 1. m_path records the
 * positions taken from the root, and GoBack follows it again without its last step. Actions end in
 * the active page or in a page of a given type, both reached through the PageFrameHost side of the
 * active frame.
 */
#include "tickdesk/pageviews/ViewMenuPage.h"
#include "shared/market/SeamRegistry.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/DrawList.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/MajorIndex.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

MenuPageServices g_services;

constexpr UINT kCmdMenuFirst = 28464;
constexpr UINT kCmdMenuLast = 28489;
constexpr UINT kCmdFrameFirst = 29005;
constexpr UINT kCmdFrameLast = 29035;
constexpr UINT kCmdF12 = 29122;
constexpr int kSelectStockMode = 2048;
constexpr int kSelectMarketMode = 4096;
constexpr int kPageInfoBrowse = 28491;
constexpr int kPageDynamicBoard = 26201;
constexpr int kPageMultiChart = 30066;

PageFrameHost* HostOf(CFrameWnd* pFrame) { return dynamic_cast<PageFrameHost*>(pFrame); }

// Opens the request in the active page of the frame; 1 when it did.
int OpenInActivePage(CFrameWnd* pFrame, const ChartOpenRequest& request, bool requestData)
{
    PageFrameHost* host = pFrame != nullptr ? HostOf(pFrame) : nullptr;
    CViewCutPage* page = host != nullptr ? host->GetActiveFramePage() : nullptr;
    if (page == nullptr)
        return 0;
    page->OpenChart(request, 1, 1, 0, 0);
    page->RelayoutAll();
    if (requestData)
        page->RequestData();
    host->RefreshFrameRequests();
    return 1;
}

int OpenInPageType(int pageType, const ChartOpenRequest& request, bool requestData)
{
    CFrameWnd* pFrame = GetActivePageFrame();
    PageFrameHost* host = pFrame != nullptr ? HostOf(pFrame) : nullptr;
    return host != nullptr ? host->OpenRequestInPageType(pageType, request, requestData ? TRUE : FALSE) : 0;
}

bool ChooseStock(int mode, ChartOpenRequest* request)
{
    // Without an installed dialog this answers false, the same as a cancelled one, so RunAction
    // opens nothing.
    return g_services.chooseStock != nullptr && g_services.chooseStock(mode, request);
}

}  // namespace

ZQ_SEAM(MenuPageServices);
void SetMenuPageServices(const MenuPageServices& services) { ZQ_SEAM_SET(MenuPageServices, services); g_services = services; }

IMPLEMENT_DYNCREATE(CViewMenuPage, CZqBaseView)

BEGIN_MESSAGE_MAP(CViewMenuPage, CZqBaseView)
    ON_COMMAND_RANGE(kCmdMenuFirst, kCmdMenuLast, OnMenuCommand)
END_MESSAGE_MAP()

CViewMenuPage::CViewMenuPage() = default;

CViewMenuPage::~CViewMenuPage() { DeleteObjects(); }

void CViewMenuPage::OnInitialUpdate()
{
    CZqBaseView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle("主菜单");
    // The menu is built once; a later initial update keeps it and goes back to its root.
    if (m_menu.GetSafeHmenu() == nullptr)
        m_menu.Attach(BuildKeyboardMenu());
    m_path.clear();
    ShowLevel(m_menu.GetSafeHmenu(), -1);
}

void CViewMenuPage::DeleteObjects()
{
    // The selection is emptied before the objects are deleted, so it holds no pointer to a dead
    // one. m_list points into m_objects and is therefore reset, not deleted a second time.
    m_selection.RemoveAll();
    while (!m_objects.IsEmpty())
        delete static_cast<CZqDrawObj*>(m_objects.RemoveHead());
    m_list = nullptr;
}

void CViewMenuPage::ShowLevel(HMENU level, int select)
{
    if (level == nullptr)
        return;
    m_level = level;
    const MenuLevelHeader header = ParseMenuLevelHeader(MenuItemText(level, 0));
    m_title = header.title;
    DeleteObjects();
    m_lastHit = -1;
    // Level and title are kept even without a window; the list needs a client rectangle and is
    // built only with one.
    if (m_hWnd == NULL)
        return;
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    Invalidate();
    CRect rect;
    GetClientRect(&rect);
    FontItem* font = GetPublicData()->GetTableValueFont();
    CClientDC dc(this);
    HGDIOBJ saved = font != nullptr && font->font != nullptr ? ::SelectObject(dc.GetSafeHdc(), font->font->GetSafeHandle()) : nullptr;
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc.GetSafeHdc(), &metrics);
    if (saved != nullptr)
        ::SelectObject(dc.GetSafeHdc(), saved);
    // The list starts right under the title text: with a text height of 16 and no external
    // leading, OnDraw writes the title from 10 to 26 and the list begins at 26.
    rect.top += metrics.tmHeight + metrics.tmExternalLeading + 10;
    m_list = new CDrawList(rect, header.columns, header.rows, font, nullptr, header.flags);
    m_objects.AddTail(m_list);
    CStringArray texts;
    for (const CString& text : MenuLevelEntries(level))
        texts.Add(text);
    m_list->SetItems(texts, this);
    // Selecting comes after SetItems because the index refers to the new items.
    if (select >= 0)
        m_list->Select(select, this);
}

void CViewMenuPage::OnDraw(CDC* pDC)
{
    CZqBaseView::OnDraw(pDC);
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    FontItem* font = GetPublicData()->GetTableValueFont();
    HDC hdc = dc.GetSafeHdc();
    HGDIOBJ saved = font != nullptr && font->font != nullptr ? ::SelectObject(hdc, font->font->GetSafeHandle()) : nullptr;
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(hdc, &metrics);
    CRect band(client.left, client.top + 10, client.right, client.top + 10 + metrics.tmHeight + metrics.tmExternalLeading + 10);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(255, 255, 0));
    ::DrawTextA(hdc, m_title, m_title.GetLength(), &band, DT_CENTER | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
    if (saved != nullptr)
        ::SelectObject(hdc, saved);
}

int CViewMenuPage::SendToFrame(UINT command)
{
    CFrameWnd* pFrame = GetActivePageFrame();
    if (pFrame == nullptr || pFrame->m_hWnd == NULL)
        return 0;
    pFrame->SendMessage(WM_COMMAND, command, 0);
    return 1;
}

// Besides sending the command this moves the focus to the frame, which SendToFrame does not do.
void CViewMenuPage::OnMenuCommand(UINT nID)
{
    CFrameWnd* pFrame = GetActivePageFrame();
    if (pFrame != nullptr && pFrame->m_hWnd != NULL) {
        pFrame->SendMessage(WM_COMMAND, nID, 0);
        pFrame->SetFocus();
    }
}

int CViewMenuPage::HandleObjectKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (const int answer = CZqBaseView::HandleObjectKey(nChar, nRepCnt, nFlags))
        return answer;
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    auto scroll = [this](int horizontal, int vertical) {
        // The horizontal code sits in the low byte and the vertical one in the high byte: Right
        // sends 1, Down sends 256, Left and Up both send 0.
        OnScroll(static_cast<UINT>((vertical << 8) | horizontal), 0, TRUE);
        return 1;
    };
    switch (nChar) {
    case VK_RETURN: {
        CFrameWnd* pFrame = GetActivePageFrame();
        if (pFrame == nullptr || pFrame->m_hWnd == NULL)
            return 1;
        // With characters typed in the wizard Enter belongs to it, and 0 leaves the key unhandled
        // here.
        if (g_services.wizardHasInput != nullptr ? g_services.wizardHasInput() : !KeyboardWizardText().IsEmpty())
            return 0;
        return ActivateSelected();
    }
    case VK_ESCAPE:
        return GoBack();
    case VK_PRIOR: return scroll(SB_LINEUP, SB_PAGEUP);
    case VK_NEXT: return scroll(SB_LINEUP, SB_PAGEDOWN);
    case VK_END: return ctrl ? scroll(SB_TOP, SB_BOTTOM) : scroll(SB_BOTTOM, SB_LINEUP);
    case VK_HOME: return ctrl ? scroll(SB_TOP, SB_TOP) : scroll(SB_TOP, SB_LINEUP);
    case VK_LEFT:
    case VK_UP: return scroll(SB_LINEUP, SB_LINEUP);
    case VK_RIGHT: return scroll(SB_LINEDOWN, SB_LINEUP);
    case VK_DOWN: return scroll(SB_LINEUP, SB_LINEDOWN);
    default: return 0;
    }
}

void CViewMenuPage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_F3 || nChar == VK_F4 || nChar == VK_F6) {
        CFrameWnd* pFrame = GetActivePageFrame();
        CView* pView = pFrame != nullptr && pFrame->m_hWnd != NULL ? pFrame->GetActiveView() : nullptr;
        // The test against this keeps the page from sending the key to itself without end; as the
        // active view it lets the key fall through to the base class.
        if (pView != nullptr && pView != this && pView->m_hWnd != NULL) {
            pView->SendMessage(WM_KEYDOWN, nChar, 0);
            return;
        }
    }
    if (nChar == VK_F12)
        SendToFrame(kCmdF12);
    CZqBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CViewMenuPage::OnLButtonDown(UINT nFlags, CPoint point)
{
    CZqBaseView::OnLButtonDown(nFlags, point);
    if (m_list == nullptr)
        return;
    CPoint logical = point;
    PointToLogical(logical);
    // The hit test answers the entry's index plus 1, so 0 or less means no entry was hit. It wants
    // logical coordinates, hence the conversion before it.
    const int hit = m_list->HitTestHandles(logical.x, logical.y, this, 0, 0);
    if (hit > 0) {
        m_lastHit = hit - 1;
        m_list->Select(m_lastHit, this);
    }
}

int CViewMenuPage::ActivateSelected()
{
    if (m_list == nullptr || m_level == nullptr)
        return 0;
    const int index = m_list->GetCurrentIndex();
    // The bound allows for the header at position 0: a level of 6 menu items has entries 0 to 4,
    // and index 5 would mean position 6, past the end.
    if (index < 0 || index + 1 >= ::GetMenuItemCount(m_level))
        return 0;
    const int position = index + 1;
    // Sub-menus are looked for before the id is read, because GetMenuItemID answers -1 for an item
    // that opens one.
    if (HMENU sub = ::GetSubMenu(m_level, position)) {
        m_path.push_back(position);
        ShowLevel(sub, -1);
        return 1;
    }
    const UINT id = ::GetMenuItemID(m_level, position);
    if (id == 0)
        return 0;
    const MenuEntryText entry = SplitMenuEntryText(MenuItemText(m_level, position));
    // The frame's range goes before the action text, so an entry with such an id reaches the frame
    // even if it carries an action.
    if (id >= kCmdFrameFirst && id <= kCmdFrameLast) {
        SendToFrame(id);
        return 1;
    }
    if (!entry.action.IsEmpty()) {
        // The answer is dropped: the entry counts as handled even when the stock dialog was
        // cancelled.
        RunAction(entry.action);
        return 1;
    }
    if (id == kCmdExitProgram) {
        SendToFrame(id);
        return 1;
    }
    OnMenuCommand(id);
    return 1;
}

int CViewMenuPage::GoBack()
{
    if (m_path.empty())
        return 0;
    // The level is found again from the root by the shortened path, and the entry that led down is
    // selected: path {3, 2} becomes {3}, and entry 2 - 1 = 1 is selected.
    const int32_t position = m_path.back();
    m_path.pop_back();
    HMENU level = MenuLevelAtPath(m_menu.GetSafeHmenu(), m_path);
    if (level == nullptr)
        return 0;
    ShowLevel(level, position - 1);
    return 1;
}

int CViewMenuPage::RunAction(LPCSTR action)
{
    MenuAction parsed;
    CFrameWnd* pFrame = GetActivePageFrame();
    if (!ParseMenuAction(action, &parsed) || pFrame == nullptr || pFrame->m_hWnd == NULL)
        return 0;
    ChartOpenRequest request;
    request.openType = parsed.type;
    switch (parsed.type) {
    case 36:
    case 96:
    case 105:
        if (!ChooseStock(kSelectStockMode, &request))
            return 0;
        return OpenInActivePage(pFrame, request, true);
    case 80:
        // Only the low 16 bits of the parameter become the sub type.
        request.subType = static_cast<uint32_t>(parsed.parameter & 0xFFFF);
        return OpenInPageType(kPageInfoBrowse, request, false);
    case 130:
        request.stock.type = 0x1101;
        if (!ChooseStock(kSelectMarketMode, &request))
            return 0;
        return OpenInPageType(kPageDynamicBoard, request, true);
    case 132:
        request.stock.type = 0x1101;
        return OpenInPageType(kPageMultiChart, request, true);
    case 256:
        request.stock.type = 0x1101;
        if (!ChooseStock(kSelectMarketMode, &request))
            return 0;
        // The key is cleared after the choice, so the stock picked in the dialog does not reach
        // the page.
        request.stock.Clear();
        return OpenInPageType(kPageMultiChart, request, true);
    case 272:
        request.stock.type = 0x1101;
        if (!ChooseStock(kSelectMarketMode, &request))
            return 0;
        // The low byte of the parameter picks the page: the letter J the multi-chart page, any
        // other value the dynamic board.
        return OpenInPageType((parsed.parameter & 0xFF) == 'J' ? kPageMultiChart : kPageDynamicBoard, request, true);
    default:
        // These types stand for major indexes: the index's own key becomes the stock and no dialog
        // is shown. An index without an entry opens nothing.
        if (parsed.type >= 16 && parsed.type <= 34) {
            const StockEntry* index = FindMajorIndexEntry(parsed.type);
            if (index == nullptr)
                return 0;
            request.stock = index->key;
            return OpenInActivePage(pFrame, request, true);
        }
        return 0;
    }
}
