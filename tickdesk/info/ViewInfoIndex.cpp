#include "tickdesk/info/ViewInfoIndex.h"
#include "tickdesk/info/CollectedRequest.h"
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/panes/InfoIndexCode.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoIndexRecord.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RecordSort.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockEntryImage.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "chartlib/objects/LiveRequesters.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoOperateNotice.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNCREATE(CViewInfoIndex, CViewCutPage)

namespace {

constexpr char kSectionFormat[] = "%s盘后资讯路径";
constexpr char kIniFile[] = "infopath.ini";
constexpr char kTitle[] = "历史信息地雷";
constexpr int16_t kBackColour = 83;   // "资讯背景颜色"
constexpr int16_t kTextColour = 84;   // "资讯前景颜色"
constexpr int16_t kRowFont = 2009;    // "资讯浏览"
constexpr int16_t kTitleFont = 2014;  // "图元内文本"
constexpr COLORREF kStripFill = RGB(48, 48, 48);
constexpr COLORREF kStripText = RGB(192, 192, 192);
constexpr UINT kListPick = CVelListCtrlBase::kPickMessage;
constexpr WPARAM kPickDoubleClick = 515;
constexpr WPARAM kPickPressed = 24;

HFONT FontOf(int16_t id)
{
    FontItem* item = GetPublicData() != nullptr ? GetPublicData()->FindFontItem(id) : nullptr;
    return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->GetSafeHandle()) : NULL;
}

CString DateText(int32_t date)
{
    CString text;
    if (date != 0)
        text.Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
    return text;
}

CString TimeText(int32_t time)
{
    CString text;
    if (time != 0)
        text.Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    return text;
}

}  // namespace

CViewInfoIndex::CViewInfoIndex() : m_strTitle(kTitle), m_nKind(kInfoIndexKind), m_nRequesterId(AddLiveRequester(this))
{
    m_list.SetListType(21);
}

CViewInfoIndex::~CViewInfoIndex() { RemoveLiveRequester(m_nRequesterId); }

int CViewInfoIndex::OnCreate(LPCREATESTRUCT lpcs)
{
    return CViewCutPage::OnCreate(lpcs) == -1 ? -1 : 0;
}

void CViewInfoIndex::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    CreateList();
}

void CViewInfoIndex::CreateList()
{
    if (m_list.GetSafeHwnd() != NULL || GetSafeHwnd() == NULL)
        return;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER |
                        LVS_NOSORTHEADER | LVS_OWNERDRAWFIXED | LVS_ALIGNLEFT | LVS_SHOWSELALWAYS;
    if (!m_list.Create(style, CRect(0, 0, 10, 10), this, kInfoIndexListId))
        return;
    m_list.SetListType(21);
    ApplyListLook(true);
    m_list.ShowWindow(SW_SHOW);
    SetPageRect(CRect());
}

void CViewInfoIndex::ApplyListLook(bool showHeader)
{
    HWND list = m_list.GetSafeHwnd();
    if (list == NULL)
        return;
    const COLORREF back = FindColorOr(kBackColour, RGB(0, 0, 0));
    ::SendMessageA(list, LVM_SETBKCOLOR, 0, back);
    ::SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, back);
    ::SendMessageA(list, LVM_SETTEXTCOLOR, 0, FindColorOr(kTextColour, RGB(255, 255, 0)));
    if (HFONT rows = FontOf(kRowFont))
        ::SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(rows), TRUE);
    if (HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0))) {
        if (HFONT font = FontOf(kTitleFont))
            ::SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        ::ShowWindow(header, showHeader ? SW_SHOW : SW_HIDE);
    }
}

CRect CViewInfoIndex::ContentRect()
{
    CRect content;
    GetDrawRect(content);
    return content;
}

void CViewInfoIndex::SetPageRect(const CRect&)
{
    if (GetSafeHwnd() == NULL)
        return;
    const CRect content = ContentRect();
    m_titleRect = CRect(content.left, content.top, content.right, content.top + kInfoIndexTitleHeight);
    if (m_list.GetSafeHwnd() == NULL)
        return;
    // The list's own scroll bar lies beyond the page's right edge.
    const int right = content.right + ::GetSystemMetrics(SM_CXVSCROLL) + 2;
    const int top = content.top + kInfoIndexTitleHeight;
    m_list.SetWindowPos(nullptr, content.left, top, right - content.left, std::max<int>(0, content.bottom - top),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    CRect list;
    m_list.GetWindowRect(&list);
    ::SendMessageA(m_list.GetSafeHwnd(), LVM_SETCOLUMNWIDTH, 0,
                   MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(list.Width() - 20)), 0));
    if (!m_list.IsWindowVisible()) {
        m_list.ShowWindow(SW_SHOW);
        Invalidate();
    }
    m_list.Invalidate();
}

void CViewInfoIndex::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    SetPageRect(CRect());
}

int CViewInfoIndex::SetStock(const StockEntry* pStock)
{
    if (pStock != nullptr) {
        if (m_pStock == nullptr)
            m_pStock = std::make_unique<StockEntry>();
        m_pStock->CopyFrom(pStock);
        GetOpenRequest()->stock = pStock->key;
    }
    if (GetSafeHwnd() != NULL)
        Invalidate();
    return 1;
}

uint8_t* CViewInfoIndex::BuildRequest(uint8_t sequence, int16_t* length)
{
    *length = 0;
    if (m_pStock == nullptr && GetActiveChildFrame() != nullptr) {
        if (StockEntry* found = FindStockOrDefault(&GetOpenRequest()->stock, false)) {
            SetStock(found);
            if (GetSafeHwnd() != NULL) {
                // A size change makes the page lay the list out again.
                const CRect content = ContentRect();
                SetWindowPos(nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                CRect window;
                GetWindowRect(&window);
                SetWindowPos(nullptr, 0, 0, std::max<int>(content.Width(), 1), std::max<int>(content.Height(), 1),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    if (m_pStock == nullptr)
        return nullptr;
    // The answer names the key the information system knows (index codes mapped): ask with it.
    const StockKey mapped = MapIndexCodeForInfo(m_pStock->key);
    return BuildInfoRequest(&mapped, sequence, length, 0x0502, kSectionFormat, m_nRequesterId, nullptr, "", "",
                            kIniFile);
}

void CViewInfoIndex::RefreshData()
{
    int16_t length = 0;
    uint8_t* packet = BuildRequest(AdvanceRequestSequence(1), &length);
    if (packet == nullptr)
        return;
    if (length > 0)
        if (CZqChildFrame* frame = GetActiveChildFrame())
            frame->SendRequest(packet, length, 1, 0);
    delete[] packet;
}

int CViewInfoIndex::OnCommData(const CommNotify* pNotify)
{
    if (pNotify == nullptr || pNotify->subKind != kCommComplete || pNotify->data == nullptr)
        return -2;
    const auto* packet = static_cast<const uint8_t*>(pNotify->data);
    if (pNotify->done < static_cast<int32_t>(sizeof(PacketHeader)))
        return -1;
    PacketHeader head;
    std::memcpy(&head, packet, sizeof head);
    if (head.tag != m_nRequesterId || IsAnswerForCurrentRequest(packet) == 0)
        return -1;
    if (head.type != 0x0502 && head.type != 0x0501)
        return 0;
    if (m_pStock == nullptr)
        return -1;
    const StockKey mapped = MapIndexCodeForInfo(m_pStock->key);
    if (!IsSameStock(&head.key, &mapped))
        return -1;
    auto days = std::make_unique<std::vector<InfoGroup>>();
    if (OnInfoListAnswer(kInfoIndexKind, pNotify, nullptr, days.get(), 0) == 0)
        return -1;
    m_pDays = std::move(days);
    FillIndexList(kSectionFormat, m_pStock.get(), m_pDays.get(), "", "", "", kIniFile);
    return -1;
}

void CViewInfoIndex::FillIndexList(const CString& section, const StockEntry* pStock, std::vector<InfoGroup>* pDays,
                                   const CString& title, const CString& text2, const CString& text3,
                                   const CString& iniFile)
{
    m_list.DeleteAllItems();
    m_strSection = section;
    m_strText2 = text2;
    m_strText3 = text3;
    m_strIniFile = iniFile;
    HWND list = m_list.GetSafeHwnd();
    if (list != NULL && ::SendMessageA(reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0)),
                                       HDM_GETITEMCOUNT, 0, 0) <= 0)
        m_list.InsertColumn(0, "标题列表", LVCFMT_LEFT, ContentRect().Width() - 30);
    if (pDays == nullptr)
        return;
    if (title.IsEmpty() && pStock != nullptr) {
        CString caption;
        caption.Format("%s-信息地雷", static_cast<LPCSTR>(pStock->GetName()));
        SetWindowText(caption);
    }
    m_copies.clear();
    // Newest day first: a descending sort on the date as a double.
    struct DayEntry {
        InfoGroup* group;
        double date;
    };
    std::vector<DayEntry> entries;
    for (InfoGroup& group : *pDays)
        entries.push_back({&group, static_cast<double>(group.date)});
    if (entries.size() > 1) {
        RecordSortSpec spec{entries.data(), static_cast<int16_t>(sizeof(DayEntry)),
                            static_cast<int16_t>(offsetof(DayEntry, date)), kKeyDouble, 0,
                            static_cast<int32_t>(entries.size() - 1)};
        QuickSortRecordsDesc(&spec);
    }
    std::vector<InfoGroup> sorted;
    sorted.reserve(entries.size());
    for (const DayEntry& entry : entries)
        sorted.push_back(std::move(*entry.group));
    *pDays = std::move(sorted);
    for (const InfoGroup& group : *pDays) {
        const CString date = DateText(group.date);
        for (const InfoItemCopy& record : group.items) {
            const InfoItem& item = ItemOf(record);
            const CString head = date + TimeText(item.number);
            const CString titleText(item.title, static_cast<int>(strnlen(item.title, sizeof item.title)));
            const CString text = head.IsEmpty() ? titleText : head + "   " + titleText;
            auto copy = std::make_unique<InfoItemCopy>(record);
            if (list != NULL) {
                LVITEMA row{};
                row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
                row.iItem = m_list.GetItemCount();
                row.pszText = const_cast<LPSTR>(text.GetString());
                row.iImage = 0;
                row.lParam = reinterpret_cast<LPARAM>(copy->data());
                m_list.InsertItem(&row);
            }
            m_copies.push_back(std::move(copy));
        }
    }
    if (list != NULL && m_list.GetItemCount() > 0) {
        LVITEMA state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        ::SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);
    }
}

void CViewInfoIndex::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect content = ContentRect();
    pDC->FillSolidRect(&content, kStripFill);
    if (m_pStock == nullptr)
        return;
    HFONT font = FontOf(kTitleFont);
    HGDIOBJ old = font != NULL ? ::SelectObject(pDC->m_hDC, font) : NULL;
    ::SetTextColor(pDC->m_hDC, kStripText);
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    const CString text = m_strTitle + " [" + m_pStock->GetName() + "]";
    CRect strip = m_titleRect;
    ::DrawTextA(pDC->m_hDC, text, text.GetLength(), &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old != NULL)
        ::SelectObject(pDC->m_hDC, old);
}

int CViewInfoIndex::CommandState(UINT nId) const
{
    if (nId != kInfoIndexAddFavorite && nId != kInfoIndexDeleteSelected)
        return -1;
    const int selected = m_list.GetSafeHwnd() != NULL
                             ? static_cast<int>(::SendMessageA(m_list.GetSafeHwnd(), LVM_GETSELECTEDCOUNT, 0, 0))
                             : 0;
    if (selected <= 0)
        return 0;
    // 31007 needs row 0 to carry image 1, which no row here does.
    return nId == kInfoIndexAddFavorite ? 1 : 0;
}

HMENU CViewInfoIndex::BuildContextMenu()
{
    HMENU loaded = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kInfoIndexMenu));
    if (loaded == NULL)
        return NULL;
    HMENU popup = ::GetSubMenu(loaded, 0);
    if (popup == NULL) {
        ::DestroyMenu(loaded);
        return NULL;
    }
    ::RemoveMenu(loaded, 0, MF_BYPOSITION);  // the pop-up is the caller's now
    ::DestroyMenu(loaded);
    CMenu menu;
    menu.Attach(popup);
    AddViewContextMenuItems(&menu, this, FALSE);
    menu.Detach();
    for (UINT id : {kInfoIndexAddFavorite, kInfoIndexDeleteSelected})
        ::EnableMenuItem(popup, id, MF_BYCOMMAND | (CommandState(id) > 0 ? MF_ENABLED : MF_GRAYED));
    return popup;
}

void CViewInfoIndex::ShowContextMenu(CWnd* pRequester, int x, int y)
{
    HMENU popup = BuildContextMenu();
    if (popup == NULL)
        return;
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame != nullptr)
        frame->SetFocusView(this);
    POINT at{x, y};
    if (pRequester != nullptr && pRequester != this)
        ::GetCursorPos(&at);
    else
        ::ClientToScreen(m_hWnd, &at);
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, at.x, at.y, 0, m_hWnd, nullptr));
    ::DestroyMenu(popup);
    if (chosen == 0)
        return;
    // The view's own items here; the page's shared ones go to the frame as its commands.
    if (OnViewCommand(chosen) == 0 && frame != nullptr && frame->GetSafeHwnd() != NULL)
        frame->SendMessage(WM_COMMAND, chosen, 0);
}

int CViewInfoIndex::OnViewCommand(UINT nId)
{
    switch (nId) {
    case kInfoIndexAddFavorite: {
        CZqChildFrame* frame = GetActiveChildFrame();
        if (frame == nullptr || m_list.GetSafeHwnd() == NULL)
            return 1;
        const CString path = JoinInfoFields(kSectionFormat, "", "", kIniFile);
        int handled = 0;
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
            const auto* item = reinterpret_cast<const uint8_t*>(m_list.GetItemData(row));
            if (item == nullptr || !HoldsCopy(item))
                continue;
            FavoriteRecord record{};
            std::memcpy(&record.record, item, sizeof record.record);
            if (m_pStock != nullptr)
                record.stock = m_pStock->key;
            std::strncpy(record.requests, path, sizeof record.requests - 1);
            SendInfoOperateNotices(frame, m_hWnd, kInfoOperateDeliver, 1, kInfoDataFavorite, &record);
            ++handled;
        }
        if (handled > 0)
            ToolMessageBox(m_hWnd, "成功加入资讯收藏夹!", "提示", MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    case kInfoIndexDeleteSelected:
        return 1;
    case kInfoIndexSelectAll: {
        LVITEMA state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            ::SendMessageA(m_list.GetSafeHwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        m_list.Invalidate();
        return 1;
    }
    default:
        return 0;
    }
}

bool CViewInfoIndex::HoldsCopy(const void* p) const
{
    return std::any_of(m_copies.begin(), m_copies.end(), [p](const auto& copy) { return copy->data() == p; });
}

LRESULT CViewInfoIndex::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kPickPressed) {
        if (CZqChildFrame* frame = GetActiveChildFrame())
            frame->SetFocusView(this);
        return -1;
    }
    if (wParam != kPickDoubleClick)
        return 0;
    const auto* item = reinterpret_cast<const uint8_t*>(lParam);
    if (item == nullptr || !HoldsCopy(item))
        return -1;
    // The browser copies what it shows: these views of the day list live for the call.
    std::vector<InfoDayGroup> groups(m_pDays != nullptr ? m_pDays->size() : 0);
    CPtrArray days;
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i].date = (*m_pDays)[i].date;
        for (const InfoItemCopy& record : (*m_pDays)[i].items)
            groups[i].items.Add(const_cast<uint8_t*>(record.data()));
        days.Add(&groups[i]);
    }
    StockEntryImage image{};
    if (m_pStock != nullptr)
        WriteStockEntryImage(*m_pStock, reinterpret_cast<uint8_t*>(&image), sizeof image);
    ShowInfoDataBrowse(this, kSectionFormat, item, m_pStock != nullptr ? &image : nullptr, &days, nullptr, "", "", "",
                       kIniFile, FavoriteList{}, 0, 4);
    return -1;
}

LRESULT CViewInfoIndex::OnInfoModuleOperate(WPARAM wParam, LPARAM)
{
    if (wParam != static_cast<WPARAM>(kInfoOperateClear))
        return -1;
    FillIndexList("", nullptr, nullptr, "", "", "", "");
    return 0;
}

int CViewInfoIndex::ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*)
{
    return SetStock(pStock);
}

int CViewInfoIndex::ProcessAnswer(int, CommNotify* pNotify) { return OnCommData(pNotify); }

void CViewInfoIndex::CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                     std::vector<int>& lengths)
{
    int16_t length = 0;
    uint8_t* packet = BuildRequest(sequence, &length);
    CollectBuiltRequest(this, packet, length, owners, packets, lengths);
}

int CViewInfoIndex::OpenChart(const ChartOpenRequest& request, int, int, int, int)
{
    // The page's key is what a request without a stock of its own looks up.
    if (m_pStock == nullptr)
        GetOpenRequest()->stock = request.stock;
    // The view's own part of the initial update: the page's registration with its frame ran
    // when the page was made, and a unit must not become the frame's main page again.
    CreateList();
    return 0;
}

void CViewInfoIndex::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strTitle;
        ar << m_nKind;
    } else {
        ar >> m_strTitle;
        ar >> m_nKind;
    }
    CViewCutPage::Serialize(ar);
}

void CViewInfoIndex::OnContextMenuHook(CWnd* pWnd, CPoint point)
{
    CPoint client = point;
    if (client.x == -1 && client.y == -1)
        ::GetCursorPos(&client);
    ScreenToClient(&client);
    ShowContextMenu(this, client.x, client.y);
}

void CViewInfoIndex::OnRButtonUp(UINT, CPoint point) { ShowContextMenu(this, point.x, point.y); }

BOOL CViewInfoIndex::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 && OnViewCommand(LOWORD(wParam)) != 0)
        return TRUE;
    return CViewCutPage::OnCommand(wParam, lParam);
}

LRESULT CViewInfoIndex::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kListPick) {
        // The double click's lParam is only read once it is found among the view's own copies.
        return OnListNotify(wParam, lParam);
    }
    const UINT operate = GetRegisteredMessageId(kMsgInfoModuleOperate);
    if (message == operate && operate != 0)
        return OnInfoModuleOperate(wParam, lParam);
    return CViewCutPage::WindowProc(message, wParam, lParam);
}
