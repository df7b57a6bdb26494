/*
 * Shows information records as a list above a content view, with a title strip and toolbar between
 * them. ShowInfoDataBrowse sends a request to an existing information view or to the one shared
 * pop-up, where SetInfoList drops the old records and fills the list from favourites, graded
 * records or day groups, in that order of preference. The fills copy the caller's records into
 * m_records, and each row's item data points at such a copy, so rows and records must change
 * together. Sorting rebuilds the rows from the same copies. RecalcLayout places the controls and
 * does nothing until the list, title and content windows exist.
 */
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include <commctrl.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/MainWndTip.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/DisplayItems.h"
#include "platform/classlib/Font.h"
#include "platform/bars/ToolBar.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RecordSort.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/SkinFrame.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "chartlib/objects/LiveRequesters.h"
#include "tickdesk/info/InfoRecordTexts.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/info/InfoCategoryMap.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"

// A position in the caller's graded list, not a row number, with -1 for none. A fill with a graded
// list puts it back to -1, so it must be set again before each such fill.
int InfoPreselectIndex = -1;

namespace {

// Section and key names under which the layout is stored in the profile. Changing one makes
// ProfileInt miss the stored value and return the default.
const char kLayoutSection[] = "信息地雷";
const char* const kLayoutKeys[8] = {"PosInfoMineTopLeftX", "PosInfoMineTopLeftY", "sizeInfoMineCX",
                                    "sizeInfoMineCY",      "sizeTopCtrlCX",       "sizeTopCtrlCY",
                                    "sizeBottomCtrlCX",    "sizeBottomCtrlCY"};
// Same order as kLayoutKeys and the enum below, because LoadLayoutKeys pairs them by index. An
// insertion in one of the three must be made in all of them.
const int kLayoutDefaults[8] = {135, 24, 500, 528, 500, 100, 500, 398};
enum { kPosX, kPosY, kWidth, kHeight, kTopCX, kTopCY, kBottomCX, kBottomCY };
constexpr size_t kRecordSize = sizeof(InfoIndexRecord);
constexpr size_t kFavoriteSize = sizeof(FavoriteRecord);

constexpr int16_t kColorInfoBack = 83;    // "资讯背景颜色"
constexpr int16_t kColorInfoText = 84;    // "资讯前景颜色"
constexpr int16_t kFontInfoList = 2009;   // "资讯浏览"
constexpr int16_t kFontInfoHeader = 2014; // "图元内文本"

// The constructor sets this through its owner pointer and the destructor clears it, so a non-null
// value means that a pop-up object exists.
CDlgZqInfoDataBrowse* g_popup = nullptr;

// The font of a display-settings font item; null when the settings have none.
HFONT DisplayFont(int16_t id)
{
    const FontItem* item = GetPublicData()->FindFontItem(id);
    return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->GetSafeHandle()) : NULL;
}

// The line argument is a fixed number that the caller chooses to mark the place in the log. It
// does not follow the source when lines move.
void WriteBrowseError(int line, const char* description)
{
    WriteErrorLog("Tickdesk", "DlgZqInfoDataBrowse", line, description);
}

// Packs the local date as year * 10000 + month * 100 + day, so month 3, day 7 adds 307 to the year
// part. Comparing two such numbers as integers orders them by calendar day, which SortAndFillList
// relies on.
int TodayNumber()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

void SetListColumnWidth(CListCtrl& list, int column, int width)
{
    ::SendMessageA(list.GetSafeHwnd(), LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0));
}

// Without an application object the default is returned, so a layout can still be computed.
int ProfileInt(const char* key, int value)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(kLayoutSection, key, value)) : value;
}

}  // namespace

// The command range takes every id from kInfoAddFavorite to kInfoFind, so an unrelated command
// must not get an id between them.
BEGIN_MESSAGE_MAP(CDlgZqInfoDataBrowse, CVelBaseDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_MESSAGE(kInfoBrowseQuery, OnQuery)
    ON_MESSAGE(kInfoSplitterDropped, OnSplitterDropped)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_NOTIFY(LVN_COLUMNCLICK, kInfoBrowseListId, OnColumnClick)
    ON_COMMAND_RANGE(kInfoAddFavorite, kInfoFind, OnToolCommand)
END_MESSAGE_MAP()

CDlgZqInfoDataBrowse::CDlgZqInfoDataBrowse(CWnd* pParent, CDlgZqInfoDataBrowse** ppOwner, const void* pPreselect,
                                           UINT nTemplate, BOOL bListShown)
    : CVelBaseDialog(nTemplate, pParent, ppOwner),
      m_bListShown(bListShown ? 1 : 0),
      m_pPreselected(pPreselect),
      m_nTemplateId(nTemplate),
      m_ppOwner(ppOwner),
      m_requesterId(AddLiveRequester(this))
{
    // This has to come before Create, which runs OnInitDialog and loads the real values there.
    // Afterwards it would wipe them.
    for (int& value : m_layout)
        value = -1;
    // Set before Create so that code reached while the window is being made already finds the
    // dialog through its owner pointer.
    if (ppOwner != nullptr)
        *ppOwner = this;
    // Create runs OnInitDialog inside this constructor, so the members that it reads, such as
    // m_nTemplateId, must be set in the initializer list. The constructor cannot report a failure:
    // a caller has to check GetSafeHwnd.
    if (Create(nTemplate, pParent))
        AddNotifyWindow(this);  // both forms take the frame's answers from its broadcast list
}

CDlgZqInfoDataBrowse::~CDlgZqInfoDataBrowse()
{
    RemoveLiveRequester(m_requesterId);
    ClearRecords();
    // The owner's pointer is cleared only while it still names this object, so a newer dialog
    // stored there is left alone.
    if (m_ppOwner != nullptr && *m_ppOwner == this)
        *m_ppOwner = nullptr;
}

CWnd* CDlgZqInfoDataBrowse::GetContentView() const
{
    return m_pContentView;
}

// Compares addresses and never reads through p, so it may be given an address that is no longer
// valid or was never a record. The search is linear, and a null p matches nothing unless a null
// was stored.
bool CDlgZqInfoDataBrowse::HoldsRecord(const void* p) const
{
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        if (m_records[i] == p)
            return true;
    return false;
}

void CDlgZqInfoDataBrowse::LoadLayoutKeys()
{
    for (int i = 0; i < 8; ++i)
        m_layout[i] = ProfileInt(kLayoutKeys[i], kLayoutDefaults[i]);
}

BOOL CDlgZqInfoDataBrowse::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // SWP_FRAMECHANGED makes Windows work out the frame again after the style change, which sends
    // WM_NCCALCSIZE and so reaches OnNcCalcSize.
    if (m_nTemplateId == kInfoBrowsePopupTemplate)
        ModifyStyle(0, WS_POPUP | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, SWP_FRAMECHANGED);
    // The list and title must be attached before the resizing below and before SetupList, which
    // sends messages to both.
    m_list.SubclassDlgItem(kInfoBrowseListId, this);
    m_title.SubclassDlgItem(kInfoBrowseTitleId, this);
    if (m_nTemplateId != kInfoBrowsePopupTemplate)
        m_list.ModifyStyle(LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER, LVS_SINGLESEL);
    LoadLayoutKeys();
    // A one-time flag: the first layout that gets past the window checks takes the stored list
    // height and clears it. The resize on the next line also calls RecalcLayout, but that call
    // returns early because the content view is not there yet, so the flag survives until the call
    // at the end.
    m_bUseSavedTopHeight = 1;
    SetWindowPos(nullptr, m_layout[kPosX], m_layout[kPosY], m_layout[kWidth], m_layout[kHeight], SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    ResetInfoCategoryStars();
    SetupList();
    m_pContentView = new CViewInfo;  // a child view: deletes itself with its window
    m_pContentView->SetBrowserOption(0);
    if (!m_pContentView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kInfoBrowseContentId)) {
        // With the pointer null, RecalcLayout, SetInfoList and SaveLayoutKeys treat the content
        // view as absent.
        m_pContentView = nullptr;
        // FALSE from the initialisation of a dialog means that the default focus is not wanted. It
        // does not undo the window, so the other methods still have to check for a missing content
        // view or toolbar.
        return FALSE;
    }
    InfoShellServices* services = GetInfoShellServices();
    // The dialog owns the toolbar object through this smart pointer, while OnDestroy destroys its
    // window. With no services there is no toolbar, and initialisation ends before the splitter is
    // connected.
    m_pToolBar.reset(services != nullptr ? services->MakeBrowserToolBar(this) : nullptr);
    if (m_pToolBar == nullptr)
        return FALSE;
    // The splitter works on these two controls, so it is connected after both windows exist and
    // before the first full layout.
    m_splitter.SetParent(this);
    m_splitter.SetFirstControl(&m_list);
    m_splitter.SetSecondControl(m_pContentView);
    m_splitter.SetOrientation(0);
    RecalcLayout();
    return FALSE;
}

// Sets the list's images, colours and fonts. A colour missing from the settings falls back to
// yellow text on black, and a missing font leaves the control's present font in place.
void CDlgZqInfoDataBrowse::SetupList()
{
    m_list.SetImageBitmap(static_cast<UINT>(m_nImageListId));
    m_list.SetListType(21);
    // The information colours and fonts of the display settings, as the information pages use.
    const COLORREF back = FindColorOr(kColorInfoBack, RGB(0, 0, 0));
    m_list.SetBkColor(back);
    m_list.SetTextBkColor(back);
    m_list.SetTextColor(FindColorOr(kColorInfoText, RGB(255, 255, 0)));
    if (HFONT font = DisplayFont(kFontInfoList))
        m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    m_list.ModifyStyle(0, LVS_SHOWSELALWAYS | LVS_SINGLESEL);
    if (HWND header = m_list.GetHeaderHandle())
        if (HFONT font = DisplayFont(kFontInfoHeader))
            ::SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    m_list.ModifyStyle(0, LVS_NOCOLUMNHEADER);  // hidden until a fill shows it
    // The title copies the list's font, so TextHeight, measured with the list's font, also fits
    // the title strip. This line must follow the list's WM_SETFONT.
    m_title.SendMessage(WM_SETFONT, m_list.SendMessage(WM_GETFONT, 0, 0), FALSE);
}

// Measures a capital A in the list's font. A fresh device context does not have the control's font
// selected, so it is selected here and the old one is put back before the release. If no context
// can be had, the result is 12.
int CDlgZqInfoDataBrowse::TextHeight() const
{
    CSize size(8, 12);
    HWND hList = m_list.GetSafeHwnd();
    if (HDC hdc = ::GetDC(hList)) {
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(hList, WM_GETFONT, 0, 0));
        HGDIOBJ old = ::SelectObject(hdc, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextExtentPoint32A(hdc, "A", 1, &size);
        ::SelectObject(hdc, old);
        ::ReleaseDC(hList, hdc);
    }
    return static_cast<int>(size.cy);
}

// Uses the same measurement as TextHeight but returns the width, or 8 without a device context. In
// a proportional font this is the width of one letter A, so column widths built from it are
// estimates.
int CDlgZqInfoDataBrowse::CharWidth() const
{
    CSize size(8, 12);
    HWND hList = m_list.GetSafeHwnd();
    if (HDC hdc = ::GetDC(hList)) {
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(hList, WM_GETFONT, 0, 0));
        HGDIOBJ old = ::SelectObject(hdc, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextExtentPoint32A(hdc, "A", 1, &size);
        ::SelectObject(hdc, old);
        ::ReleaseDC(hList, hdc);
    }
    return static_cast<int>(size.cx);
}

// Equals the h + 3 that RecalcLayout gives the title strip: a text height of 12 gives 21. The two
// formulas must be changed together.
int CDlgZqInfoDataBrowse::GetTitleRowHeight() const
{
    return TextHeight() + 6 + 3;
}

// Stacks the list, then the title with the toolbar at its right, then the content view. With a
// text height of 12 and a list height of 100, the title takes 100 to 121 and the content starts at
// 121. The list's current window height serves as the splitter position, so no separate member has
// to follow a drag.
void CDlgZqInfoDataBrowse::RecalcLayout()
{
    if (m_list.GetSafeHwnd() == NULL || m_title.GetSafeHwnd() == NULL || m_pContentView == nullptr ||
        m_pContentView->GetSafeHwnd() == NULL)
        return;
    if (!m_bListShown) {
        m_list.ShowWindow(SW_HIDE);
        m_title.ShowWindow(SW_HIDE);
        // With the list hidden, the content must be visible, or the dialog would have nothing to
        // show.
        m_bContentShown = 1;
    }
    if (m_bContentShown) {
        m_list.SetListType(21);
        m_pContentView->ShowWindow(SW_SHOW);
        m_title.ShowWindow(SW_SHOW);
    } else {
        m_list.SetListType(22);
        m_pContentView->ShowWindow(SW_HIDE);
    }
    const int h = TextHeight() + 6;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    int a;
    if (m_bUseSavedTopHeight) {
        a = m_layout[kTopCY];
        m_bUseSavedTopHeight = 0;
    } else {
        CRect rc;
        m_list.GetWindowRect(&rc);
        a = rc.Height();
    }
    // Without the content the list takes the whole client height, whatever height was stored or
    // measured above.
    if (!m_bContentShown)
        a = client.Height();
    // A list that was hidden has been given height 0. Reading the profile again brings it back at
    // a usable height instead of leaving it collapsed.
    if (a <= 0)
        a = ProfileInt(kLayoutKeys[kTopCY], kLayoutDefaults[kTopCY]);
    if (m_bListShown) {
        m_list.MoveWindow(0, 0, width, a);
        m_list.ShowWindow(SW_SHOW);
    } else {
        m_list.MoveWindow(0, 0, width, 0);
        // The title and content positions below are computed from this value, so zero moves them
        // to the top when the list is hidden.
        a = 0;
    }
    m_title.MoveWindow(0, a, width - kInfoToolBarWidth, h + 3);
    if (m_pToolBar != nullptr && m_pToolBar->GetSafeHwnd() != NULL) {
        if (m_bListShown) {
            m_pToolBar->MoveWindow(width - kInfoToolBarWidth, a, kInfoToolBarWidth, h + 3);
            m_pToolBar->ShowWindow(SW_SHOW);
        } else {
            m_pToolBar->ShowWindow(SW_HIDE);
        }
    }
    m_pContentView->MoveWindow(0, a + h + 3, width, client.bottom - (a + h + 3));
    if (m_bListShown) {
        HWND header = m_list.GetHeaderHandle();
        const int columns = header != NULL ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
        // The 30 pixels are held back from the columns, so their sum stays below the list width as
        // long as the first column is not raised to its minimum.
        const int all = width - 30;
        if (columns < 2) {
            SetListColumnWidth(m_list, 0, all);
        } else {
            // Columns after the first get 12 characters each and the first gets the rest. At width
            // 500, character width 8 and three columns, all is 470, each is 96 and the first
            // becomes 278. In a narrow window the first still gets at least the width of one other
            // column.
            const int each = 12 * CharWidth();
            for (int c = 1; c < columns; ++c)
                SetListColumnWidth(m_list, c, each);
            const int first = all - each * (columns - 1);
            SetListColumnWidth(m_list, 0, first < each ? each : first);
        }
    }
    m_title.ShowWindow(m_bContentShown ? SW_SHOW : SW_HIDE);
    m_title.Invalidate();
}

void CDlgZqInfoDataBrowse::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    // A maximized pop-up is laid over the active child frame instead of the screen. For a frame at
    // 100, 50 of size 800 by 600 it goes to 104, 52 with size 796 by 598, so the right and bottom
    // edges still meet the frame's.
    if (nType == SIZE_MAXIMIZED && m_nTemplateId == kInfoBrowsePopupTemplate) {
        CZqChildFrame* frame = GetActiveChildFrame();
        if (frame != nullptr && frame->GetSafeHwnd() != NULL) {
            CRect rc;
            frame->GetWindowRect(&rc);
            SetWindowPos(nullptr, rc.left + 4, rc.top + 2, rc.Width() - 4, rc.Height() - 2,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    RecalcLayout();
}

LRESULT CDlgZqInfoDataBrowse::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    // The pop-up's skinned frame: the skin's caption strip and borders in place of the
    // system's caption and frame metrics. The sizing frame stays around the sides and the
    // bottom, so that the resizable pop-up can still be dragged larger by its edges.
    if (!wParam || lParam == 0 || !HasCaption())
        return CVelBaseDialog::OnNcCalcSize(wParam, lParam);
    // The system frame counts only while the window has a sizing border. The larger of skin border
    // and system frame is used below: a border of 4 with a frame of 8 gives 8.
    const bool sizing = (GetStyle() & WS_THICKFRAME) != 0;
    const int frameX = sizing ? ::GetSystemMetrics(SM_CXFRAME) : 0;
    const int frameY = sizing ? ::GetSystemMetrics(SM_CYFRAME) : 0;
    const SkinFrameInsets insets =
        PlaceSkinnedClient(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam), m_nCaptionHeight,
                           std::max<int>(m_nLeftBorder, frameX), std::max<int>(m_nBottomBorder, frameY),
                           std::max<int>(m_nRightBorder, frameX));
    // Kept for GetFrameInsets, so that others can learn the thickness last applied to the frame.
    m_nLeftInset = insets.left;
    m_nTopInset = insets.top;
    m_nRightInset = insets.right;
    m_nBottomInset = insets.bottom;
    return 0;
}

// The CRect carries four thicknesses, not a rectangle, so its Width and Height have no meaning
// here.
CRect CDlgZqInfoDataBrowse::GetFrameInsets() const
{
    return CRect(m_nLeftInset, m_nTopInset, m_nRightInset, m_nBottomInset);
}

BOOL CDlgZqInfoDataBrowse::OnEraseBkgnd(CDC* pDC)
{
    CVelBaseDialog::OnEraseBkgnd(pDC);
    if (m_title.GetSafeHwnd() != NULL && pDC != nullptr) {
        CRect rc;
        m_title.GetWindowRect(&rc);
        ScreenToClient(&rc);
        // The strip right of the title, where RecalcLayout puts the toolbar, is filled in the
        // button colour so that no dialog background shows around the buttons. It is found from
        // the title's real position and therefore follows the splitter.
        CRect strip(rc.right, rc.top, rc.right + kInfoToolBarWidth, rc.bottom + 1);
        ::FillRect(pDC->GetSafeHdc(), &strip, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    return TRUE;
}

// Finds the toolbar button under a point given in this dialog's client coordinates and returns its
// text. An empty string means that there is no bar, no button there or no text for it.
CString CDlgZqInfoDataBrowse::ToolTipTextAt(CPoint point) const
{
    if (m_pToolBar == nullptr || m_pToolBar->GetSafeHwnd() == NULL)
        return CString();
    HWND bar = m_pToolBar->GetSafeHwnd();
    // GetItemRect gives rectangles in the toolbar's own coordinates, so the point is converted
    // before any comparison.
    POINT inBar = point;
    ::MapWindowPoints(m_hWnd, bar, &inBar, 1);
    RECT whole;
    ::GetClientRect(bar, &whole);
    if (!::PtInRect(&whole, inBar))
        return CString();
    for (int i = m_pToolBar->GetCount() - 1; i >= 0; --i) {
        RECT rc;
        m_pToolBar->GetItemRect(i, &rc);
        const UINT id = m_pToolBar->GetItemID(i);
        CString text;
        // Items with id 0, such as separators, have no text. The string resource is loaded only
        // after the rectangle matched, because the tests run from left to right.
        if (id == 0 || !::PtInRect(&rc, inBar) || !text.LoadString(id))
            continue;
        // Only the part before the first line break is shown: "Find\nSearch the list" gives
        // "Find".
        const int line = text.Find('\n');
        return line >= 0 ? text.Left(line) : text;
    }
    return CString();
}

void CDlgZqInfoDataBrowse::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bListShown)
        m_splitter.OnMouseMove(nFlags, point, this);
    const CString tip = ToolTipTextAt(point);
    if (!tip.IsEmpty()) {
        // The tip is placed in screen coordinates, while the mouse message gives client
        // coordinates.
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        ShowMessageForMainWnd(screen.x, screen.y, "", tip, nullptr, 0);
    }
    CVelBaseDialog::OnMouseMove(nFlags, point);
}

void CDlgZqInfoDataBrowse::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The page form first makes its host page the active view, since a click in this child dialog
    // would not do that by itself. The pop-up has no host page and starts a drag only while its
    // list is shown.
    if (m_nTemplateId != kInfoBrowsePopupTemplate) {
        SelectHostView();
        m_splitter.OnLButtonDown(nFlags, point, this);
    } else if (m_bListShown) {
        m_splitter.OnLButtonDown(nFlags, point, this);
    }
    CVelBaseDialog::OnLButtonDown(nFlags, point);
}

void CDlgZqInfoDataBrowse::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_splitter.OnLButtonUp(nFlags, point, this);
    CVelBaseDialog::OnLButtonUp(nFlags, point);
}

// Does nothing when there is no host page or its parent is not a CZqChildFrame, since each failed
// cast yields null.
void CDlgZqInfoDataBrowse::SelectHostView()
{
    auto* page = dynamic_cast<CViewCutPage*>(m_pHostPage);
    CZqChildFrame* frame = page != nullptr ? dynamic_cast<CZqChildFrame*>(page->GetParentFrame()) : nullptr;
    if (frame != nullptr)
        frame->ActivateView(page, TRUE);
}

LRESULT CDlgZqInfoDataBrowse::OnSplitterDropped(WPARAM wParam, LPARAM lParam)
{
    // Only a message with wParam 0 is handled, and only when all four controls have windows, so
    // that a drop cannot move some of them and leave the others behind.
    if (wParam != 0 || m_list.GetSafeHwnd() == NULL || m_pContentView == nullptr ||
        m_pContentView->GetSafeHwnd() == NULL || m_title.GetSafeHwnd() == NULL || m_pToolBar == nullptr ||
        m_pToolBar->GetSafeHwnd() == NULL)
        return 0;
    // The signed distance of the drag. All four controls receive the same value, so the list, the
    // title row and the content stay joined. The next RecalcLayout then reads the new list height
    // from the window.
    const int d = static_cast<int>(lParam);
    DialogSplitter::MoveControlEdge(&m_list, d, 1, FALSE);
    DialogSplitter::MoveControlEdge(m_pContentView, d, 0, FALSE);
    DialogSplitter::MoveControlEdge(&m_title, d, 2, FALSE);
    DialogSplitter::MoveControlEdge(m_pToolBar.get(), d, 2, FALSE);
    CRect bar;
    if (m_splitter.GetSplitterRect(bar))
        InvalidateRect(&bar);
    return 0;
}

// Runs from OnDestroy while the child windows still exist, because their rectangles are the values
// to store. With the list hidden nothing is written, so the last layout that had a list is kept.
void CDlgZqInfoDataBrowse::SaveLayoutKeys()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !m_bListShown || m_list.GetSafeHwnd() == NULL)
        return;
    CRect window, list;
    GetWindowRect(&window);
    m_list.GetWindowRect(&list);
    app->WriteProfileInt(kLayoutSection, kLayoutKeys[kPosX], window.left);
    app->WriteProfileInt(kLayoutSection, kLayoutKeys[kPosY], window.top);
    app->WriteProfileInt(kLayoutSection, kLayoutKeys[kWidth], window.Width());
    app->WriteProfileInt(kLayoutSection, kLayoutKeys[kHeight], window.Height());
    app->WriteProfileInt(kLayoutSection, kLayoutKeys[kTopCX], list.Width());
    // While the content is hidden the list fills the client area, so its height is not a splitter
    // position and must not replace the stored one.
    if (m_bContentShown)
        app->WriteProfileInt(kLayoutSection, kLayoutKeys[kTopCY], list.Height());
    if (m_pContentView != nullptr && m_pContentView->GetSafeHwnd() != NULL) {
        CRect content;
        m_pContentView->GetWindowRect(&content);
        app->WriteProfileInt(kLayoutSection, kLayoutKeys[kBottomCX], content.Width());
        app->WriteProfileInt(kLayoutSection, kLayoutKeys[kBottomCY], content.Height());
    }
}

void CDlgZqInfoDataBrowse::OnDestroy()
{
    SaveLayoutKeys();
    // Pairs with AddNotifyWindow in the constructor. It has to happen while the window is going
    // away, or the broadcast list would keep an object that no longer has a window.
    RemoveNotifyWindow(this);
    if (m_pToolBar != nullptr && m_pToolBar->GetSafeHwnd() != NULL)
        m_pToolBar->DestroyWindow();
    // The rows point at records that are freed later in the destructor, so they are removed here
    // first.
    m_list.DeleteAllItems();
    CVelBaseDialog::OnDestroy();
}

LRESULT CDlgZqInfoDataBrowse::OnQuery(WPARAM wParam, LPARAM lParam)
{
    // Answered before lParam is looked at, since this request only asks which form the dialog has
    // and needs no record.
    if (wParam == kInfoBrowsePageTemplate)
        return static_cast<LRESULT>(m_nTemplateId);
    // The message is not registered: an address from another sender is never followed.
    if (lParam != 0 && !HoldsRecord(reinterpret_cast<const void*>(lParam)))
        return 0;
    // Code 24 only activates the host page. The other codes go on to OnShowRecord with a record
    // held by m_records or with null.
    if (wParam == 24) {
        if (m_nTemplateId != kInfoBrowsePopupTemplate)
            SelectHostView();
        return 0;
    }
    OnShowRecord(wParam, reinterpret_cast<const void*>(lParam));
    return 0;
}

// Accepts a completed answer that is large enough to hold a packet header and was asked for by
// this dialog. The null and size tests must come first, as the later ones read the notice and its
// data.
bool CDlgZqInfoDataBrowse::IsOwnAnswer(const CommNotify* notify) const
{
    if (notify == nullptr || notify->size < kCommNotifyDataSize || notify->subKind != kCommComplete ||
        notify->data == nullptr || notify->total < static_cast<int32_t>(sizeof(PacketHeader)))
        return false;
    PacketHeader head;
    // The data is a plain byte buffer with no promised alignment, so the header is copied out
    // rather than read through a cast pointer.
    std::memcpy(&head, notify->data, sizeof(head));
    // The tag separates this dialog from other requesters that hear the same broadcast. The
    // sequence must equal the value the shared counter returns when advanced by 0, so an answer
    // with another number is dropped.
    return head.sequence == AdvanceRequestSequence(0) && head.tag == m_requesterId;
}

LRESULT CDlgZqInfoDataBrowse::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The notice and its packet are addresses: only a sender of this process is believed.
    if (!AcceptRegisteredMessage(m_hWnd, GetCommDataMessage(), wParam, lParam))
        return 0;
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (!IsOwnAnswer(notify))
        return 0;
    return OnContentAnswer(static_cast<const uint8_t*>(notify->data), notify->total);
}

BOOL CDlgZqInfoDataBrowse::PreTranslateMessage(MSG* pMsg)
{
    // Takes F1 to F12 and key messages whose lParam is exactly 0x1000. Such a message has an empty
    // high word, while a key from the keyboard normally carries its scan code there. Returning
    // TRUE keeps the dialog from handling the key as well.
    if (pMsg->message == WM_KEYDOWN && (pMsg->lParam == 0x1000 || (pMsg->wParam >= VK_F1 && pMsg->wParam <= VK_F12))) {
        HandleKey(static_cast<UINT>(pMsg->wParam), LOWORD(pMsg->lParam), HIWORD(pMsg->lParam));
        return TRUE;
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

// Passes a key to the active page of the frame, as the dialog itself has no use for it. Without a
// frame or a page the key is dropped.
void CDlgZqInfoDataBrowse::HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == NULL)
        return;
    // Joins the two halves that PreTranslateMessage split: a repeat count of 0x1000 and flags of 0
    // give 0x1000 again.
    const LPARAM word = static_cast<LPARAM>((nFlags << 16) | nRepCnt);
    if (word == 0x1000 && nChar == VK_RETURN) {
        const CString text = KeyboardWizardText();
        // Two typed digits followed by Enter stand for a function key: "05" gives number 5 and so
        // VK_F5. Numbers outside 1 to 6 are ignored, and text that is not exactly two digits
        // leaves the Enter key to be forwarded unchanged.
        if (text.GetLength() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9') {
            const int number = (text[0] - '0') * 10 + (text[1] - '0');
            if (number < 1 || number > 6)
                return;
            nChar = VK_F1 + static_cast<UINT>(number - 1);
        }
    }
    // F12 goes to the frame as a command and does not need an active page, so it is handled before
    // the page is looked up.
    if (nChar == VK_F12) {
        frame->SendMessage(WM_COMMAND, 29122, 0);
        return;
    }
    CViewCutPage* page = frame->GetActiveCutPage();
    if (page == nullptr || page->GetSafeHwnd() == NULL)
        return;
    ::SetActiveWindow(page->GetSafeHwnd());
    page->SendMessage(WM_KEYDOWN, nChar, word);
}

void CDlgZqInfoDataBrowse::OnCancel()
{
    // In the page form the dialog is part of its host page, so Escape becomes the page's business
    // and the dialog stays open. Only the pop-up closes itself.
    if (m_nTemplateId != kInfoBrowsePopupTemplate) {
        auto* page = dynamic_cast<CViewCutPage*>(m_pHostPage);
        if (page != nullptr)
            page->OnKeyEscape();
        return;
    }
    CVelBaseDialog::OnCancel();
}

// Frees the copies and drops everything that refers to them by address: the index, the favourite
// list and the graded pointer. Row item data is not touched, so the list has to be emptied along
// with this call.
void CDlgZqInfoDataBrowse::ClearRecords()
{
    m_recordIndex.RemoveAll();
    // The copies came from the global operator new as raw memory, so they are released the same
    // way and no destructor runs. The record types must therefore stay plain data.
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        ::operator delete(m_records[i]);
    m_records.RemoveAll();
    m_favoriteCopies.clear();
    m_pGradedRecord = nullptr;
}

void CDlgZqInfoDataBrowse::EnableButton(UINT id, bool enable)
{
    if (m_pToolBar != nullptr && m_pToolBar->GetSafeHwnd() != NULL)
        ::SendMessageA(m_pToolBar->GetSafeHwnd(), TB_ENABLEBUTTON, id, MAKELPARAM(enable ? TRUE : FALSE, 0));
}

void CDlgZqInfoDataBrowse::SelectRow(int row)
{
    // The list sends its change notifications during the calls below, before they return. The flag
    // is up just for that time, so a handler can tell this selection from one made by the user.
    m_bSelectingByCode = 1;
    ::SendMessageA(m_list.GetSafeHwnd(), LVM_ENSUREVISIBLE, row, FALSE);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
    m_bSelectingByCode = 0;
}

// Adds one row at the end. On failure the record is not freed here: the callers have already put
// it in m_records, which owns it.
bool CDlgZqInfoDataBrowse::AppendRow(const CString& text, int image, InfoIndexRecord* record, bool select)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), text, image);
    if (row < 0)
        return false;
    // The record must be attached before the row is selected, because selecting sends
    // notifications at once and a handler would otherwise find a row without a record.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
    if (select)
        SelectRow(row);
    return true;
}

// Brings the columns to one for plain lists or at least three for graded ones, and keeps
// m_sortFlags in step, as OnColumnClick uses a column number as an index into it.
void CDlgZqInfoDataBrowse::SetupColumns(bool graded)
{
    HWND header = m_list.GetHeaderHandle();
    int columns = header != NULL ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    const CString caption = CString("标题列表") + m_strColumnSuffix;
    if (columns == 0) {
        m_sortFlags.clear();
        CRect client;
        GetClientRect(&client);
        // Leaves room for two columns of 12 characters: client width 500 and character width 8
        // give 500 - 192 - 30 = 278, the same as RecalcLayout finds for three columns.
        m_list.InsertColumn(0, caption, LVCFMT_LEFT, client.Width() - 24 * CharWidth() - 30);
        m_sortFlags.push_back(0);
        if (graded) {
            m_list.InsertColumn(1, "作者", LVCFMT_LEFT, 96);
            m_list.InsertColumn(2, "来源", LVCFMT_LEFT, 96);
            m_sortFlags.push_back(0);
            m_sortFlags.push_back(0);
        }
    } else {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT;
        // The cast only satisfies the structure's type: setting a column reads the text and does
        // not write to it.
        column.pszText = const_cast<char*>(static_cast<const char*>(caption));
        ::SendMessageA(m_list.GetSafeHwnd(), LVM_SETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
        if (graded) {
            if (columns < 2)
                m_list.InsertColumn(1, "作者", LVCFMT_LEFT, 96);
            if (columns < 3)
                m_list.InsertColumn(2, "来源", LVCFMT_LEFT, 96);
        } else {
            // Deletes from the right so that the remaining numbers stay valid: with four columns
            // it removes 3, 2 and 1, and column 0 remains.
            while (columns > 1)
                ::SendMessageA(m_list.GetSafeHwnd(), LVM_DELETECOLUMN, --columns, 0);
        }
        // A graded list that already has a fourth column keeps a flag for it here. FillGraded
        // removes both the column and the flag later.
        m_sortFlags.resize(graded ? (columns > 3 ? columns : 3) : 1, 0);
    }
    m_list.ModifyStyle(LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER, 0);
}

// Replaces the whole contents of the dialog. Old rows and records go first, so a call that ends
// early leaves an empty list and not the previous one. Only one source is shown, even when the
// caller passes several.
void CDlgZqInfoDataBrowse::SetInfoList(const CString& listName, const void* pPreselect, const void* pStockRecord,
                                       CPtrArray* pDayGroups, CPtrArray* pGraded, const CString& title,
                                       const CString& text2, const CString& text3, const CString& text4,
                                       const FavoriteList& favorites, uint8_t mode)
{
    ClearRecords();
    m_list.DeleteAllItems();
    if (m_pContentView != nullptr)
        m_pContentView->ShowContent("", 0, "");
    m_title.SetWindowText("");
    if (mode == 1 || mode == 2)
        m_list.SetFocus();
    // Mode 2 only empties the dialog and takes the focus. It leaves before the reset object below
    // exists, so InfoPreselectIndex keeps its value.
    if (mode == 2)
        return;
    // The preselected index is for this graded list only, however the fill ends.
    struct PreselectReset {
        bool on;
        ~PreselectReset()
        {
            if (on)
                InfoPreselectIndex = -1;
        }
    } reset{pGraded != nullptr};
    // The first record alone decides whether the graded columns are set up, and a null first entry
    // counts as not graded.
    const bool graded = pGraded != nullptr && pGraded->GetSize() > 0 && pGraded->GetAt(0) != nullptr &&
                        static_cast<const InfoIndexRecord*>(pGraded->GetAt(0))->head[0] == kGradedRecordMarker;
    m_strListName = listName;
    m_strText2 = text2;
    m_strText3 = text3;
    m_strText4 = text4;
    m_pPreselected = pPreselect;
    m_bStarColumn = 0;
    SetupColumns(graded);
    const bool hasFavorites = favorites.data != nullptr && favorites.count > 0;
    if ((pDayGroups == nullptr || pDayGroups->GetSize() == 0) && (pGraded == nullptr || pGraded->GetSize() == 0) &&
        !hasFavorites)
        return;
    m_pStock = nullptr;
    if (pStockRecord != nullptr && GetActiveChildFrame() != nullptr) {
        StockKey key{};
        // The stock key is read from byte 4 of the caller's record. It is copied out because that
        // address need not be aligned for a StockKey.
        std::memcpy(&key, static_cast<const uint8_t*>(pStockRecord) + 4, sizeof(key));
        m_pStock = FindStockOrDefault(&key, false);
        // A stock record whose stock cannot be found ends the call with an empty list. Without any
        // stock record the fill goes on with m_pStock null.
        if (m_pStock == nullptr)
            return;
    }
    CString caption = title;
    // A title from the caller wins. Otherwise it is built from the stock's name, read with the
    // field size as a limit because a fixed field may have no terminating zero.
    if (caption.IsEmpty() && m_pStock != nullptr)
        caption.Format("%s-信息地雷", static_cast<LPCSTR>(BoundedFieldText(m_pStock->name, sizeof(m_pStock->name))));
    SetWindowText(caption);
    ClearRecords();
    EnableButton(kInfoAddFavorite, true);
    EnableButton(kInfoClearData, false);
    if (hasFavorites)
        FillFavorites(favorites);
    else if (pGraded != nullptr && pGraded->GetSize() > 0)
        FillGraded(*pGraded, 0);
    else if (pDayGroups != nullptr)
        FillDayGroups(*pDayGroups);
    // Must follow the fill, since it searches the finished rows and replaces the selection that
    // the fill made.
    SelectPendingItem();
    // RDW_FRAME has the non-client area repainted too, where the pop-up shows its caption.
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void CDlgZqInfoDataBrowse::SelectPendingItem()
{
    const int count = m_list.GetItemCount();
    // With an empty list the wanted item stays pending for a later fill.
    if (PendingInfoItemId == -1 || count == 0)
        return;
    const int32_t wanted = PendingInfoItemId;
    // Cleared before the search, so an item that is not in this list is given up and cannot select
    // a row in some later one.
    PendingInfoItemId = -1;
    for (int row = 0; row < count; ++row) {
        const auto* record = reinterpret_cast<const InfoIndexRecord*>(m_list.GetItemData(row));
        if (record != nullptr && record->indexNumber == wanted) {
            for (int other = 0; other < count; ++other)
                m_list.SetItemState(other, 0, LVIS_SELECTED | LVIS_FOCUSED);
            SelectRow(row);
            return;
        }
    }
}

void CDlgZqInfoDataBrowse::FillFavorites(const FavoriteList& favorites)
{
    // Records that already come from the recent favourites file cannot be added as favourites
    // again, so the button is switched off for that list.
    if (m_strText2.Find("最近收藏.fav") >= 0)
        EnableButton(kInfoAddFavorite, false);
    EnableButton(kInfoClearData, true);
    int count = favorites.count;
    // Integer division counts whole records only: a count of 10 with room for 7 records and a
    // piece of another is cut to 7, so the copying never reads past the buffer.
    const size_t whole = favorites.bytes / kFavoriteSize;
    if (count < 0 || static_cast<size_t>(count) > whole) {
        WriteBrowseError(1275, "有错误的内存块");  // the count says more than the buffer holds
        count = static_cast<int>(whole);
    }
    bool selected = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* source = favorites.data + static_cast<size_t>(i) * kFavoriteSize;
        // The nothrow form returns null when memory runs out, and the fill then stops with the
        // rows it has already made.
        auto* copy = static_cast<uint8_t*>(::operator new(kFavoriteSize, std::nothrow));
        if (copy == nullptr) {
            WriteBrowseError(1301, "malloc memory fail");
            return;
        }
        std::memcpy(copy, source, kFavoriteSize);
        // The copy is read as an InfoIndexRecord although it has the size of a FavoriteRecord, so
        // the fields used through this pointer must lie at the same place in both types.
        auto* record = reinterpret_cast<InfoIndexRecord*>(copy);
        m_records.Add(copy);
        // Marks the copy as a favourite by its address. IsFavoriteCopy looks it up when a sort has
        // to restore the image and the text of the row.
        m_favoriteCopies.push_back(copy);
        const CString text = FavoriteRowText(*record);
        // The caller's preselection points into its own buffer, so it is compared with the source
        // record and not with the new copy.
        const bool select = m_pPreselected != nullptr && m_pPreselected == source;
        if (!AppendRow(text, 1, record, select)) {
            WriteBrowseError(1293, "插入失败");
            return;
        }
        selected = selected || select;
    }
    if (!selected && m_list.GetItemCount() > 0)
        SelectRow(0);
}

// Copies the records that the current grade may see and leaves making the rows to SortAndFillList.
// The caller's array is only read.
void CDlgZqInfoDataBrowse::FillGraded(CPtrArray& graded, int selectFirst)
{
    CInfoGradeRights& rights = GetInfoGradeRights();
    // The name is compared with the literal text including its %s, so an already formatted path
    // does not match. For this list the first row after sorting is selected, which need not be
    // graded[0].
    if (m_strListName.CompareNoCase("%s特色资讯路径") == 0 && graded.GetSize() > 0) {
        m_pPreselected = graded[0];
        selectFirst = 1;
    }
    m_recordIndex.RemoveAll();
    ::SendMessageA(m_list.GetSafeHwnd(), LVM_DELETECOLUMN, 3, 0);
    // Removes a star column left by an earlier fill. Deleting a column that does not exist simply
    // fails, so no count is needed.
    if (rights.GetStarSwitch())
        ::SendMessageA(m_list.GetSafeHwnd(), LVM_DELETECOLUMN, 3, 0);
    if (m_sortFlags.size() > 3)
        m_sortFlags.resize(3);
    m_bStarColumn = 0;
    m_bSelectingByCode = 0;
    bool firstGraded = true;
    // Keeps the caller's address for the whole loop, because m_pPreselected is changed to the
    // copy's address as soon as a match is found.
    const void* preselect = m_pPreselected;
    for (INT_PTR k = 0; k < graded.GetSize(); ++k) {
        const auto* record = static_cast<const InfoIndexRecord*>(graded[k]);
        if (record == nullptr)
            continue;
        if (rights.IsActive() && IsGradedRecord(*record)) {
            // The first graded record decides for the whole list whether there are stars: a level
            // of -1 there means no star column, whatever the later records hold.
            if (firstGraded) {
                firstGraded = false;
                if (record->gradeLevel != -1) {
                    if (rights.GetStarSwitch()) {
                        m_list.InsertColumn(3, "星级", LVCFMT_LEFT, 96);
                        m_sortFlags.push_back(0);
                    }
                    m_bStarColumn = 1;
                }
            }
            // Level -1 is open to every grade. Any other level needs gradeRelease 1 and either a
            // grade that counts as the same or exactly the current one.
            if (record->gradeLevel != -1 &&
                !(record->gradeRelease == 1 &&
                  (rights.IsSameGrade(record->gradeLevel) || record->gradeLevel == rights.GetCurrentGrade())))
                continue;
        }
        auto* copy = static_cast<InfoIndexRecord*>(::operator new(kRecordSize, std::nothrow));
        if (copy == nullptr) {
            WriteBrowseError(1301, "malloc memory fail");
            break;
        }
        std::memcpy(copy, record, kRecordSize);
        m_records.Add(copy);
        // Stores the position in the caller's array, not in m_records. If entry 1 of 0, 1, 2 is
        // filtered out, the two copies carry 0 and 2.
        m_recordIndex.SetAt(copy, reinterpret_cast<void*>(static_cast<INT_PTR>(k)));
        if (InfoPreselectIndex != -1 && InfoPreselectIndex == k) {
            // An explicit index overrides the wish for the first row, which would otherwise make
            // SortAndFillList ignore m_pPreselected.
            selectFirst = 0;
            m_pPreselected = copy;
        } else if (preselect != nullptr && preselect == record) {
            m_pPreselected = copy;
        }
    }
    InfoPreselectIndex = -1;
    if (m_pPreselected != nullptr && !HoldsRecord(m_pPreselected))
        m_pPreselected = nullptr;  // the caller's own record was not kept
    SortAndFillList(0, 1, selectFirst);
    // The star column may have come or gone, and the column widths depend on the number of
    // columns.
    RecalcLayout();
}

void CDlgZqInfoDataBrowse::FillDayGroups(CPtrArray& groups)
{
    // Pairs a group with its date as a double, because the sort below is told to compare a double
    // at that offset.
    struct GroupEntry {
        InfoDayGroup* group;
        double date;
    };
    std::vector<GroupEntry> entries;
    for (INT_PTR i = 0; i < groups.GetSize(); ++i)
        if (auto* group = static_cast<InfoDayGroup*>(groups[i]))
            entries.push_back({group, static_cast<double>(group->date)});
    if (entries.size() > 1) {
        // The last value is the index of the last entry, not a count: three entries give 0 to 2.
        RecordSortSpec spec{entries.data(), static_cast<int16_t>(sizeof(GroupEntry)),
                            static_cast<int16_t>(offsetof(GroupEntry, date)), kKeyDouble, 0,
                            static_cast<int32_t>(entries.size() - 1)};
        QuickSortRecordsDesc(&spec);
    }
    // The caller's array is rewritten with the latest date first and without its null entries, so
    // positions remembered from before the call no longer hold.
    groups.RemoveAll();
    for (const GroupEntry& entry : entries)
        groups.Add(entry.group);
    const auto* preselect = static_cast<const InfoIndexRecord*>(m_pPreselected);
    bool selected = false;
    for (const GroupEntry& entry : entries) {
        const int32_t date = entry.group->date;
        CString dateText;
        // Date 0 leaves the text empty, and a time of 0 does the same below. Rows with neither
        // show the title alone.
        if (date != 0)
            dateText.Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
        for (INT_PTR j = 0; j < entry.group->items.GetSize(); ++j) {
            const auto* item = static_cast<const InfoIndexRecord*>(entry.group->items[j]);
            if (item == nullptr)
                continue;
            CString timeText;
            // The number holds hours, minutes and seconds as decimal pairs: 93005 gives 93005 /
            // 10000 = 9, 930 % 100 = 30 and 5, shown as 09:30:05.
            if (item->number != 0)
                timeText.Format("%02d:%02d:%02d", item->number / 10000, item->number / 100 % 100, item->number % 100);
            const CString titleText = BoundedFieldText(item->title, sizeof(item->title));
            const CString head = dateText + timeText;
            const CString text = head.IsEmpty() ? titleText : head + "   " + titleText;
            auto* copy = static_cast<InfoIndexRecord*>(::operator new(kRecordSize, std::nothrow));
            if (copy == nullptr) {
                WriteBrowseError(1301, "malloc memory fail");
                return;
            }
            std::memcpy(copy, item, kRecordSize);
            m_records.Add(copy);
            // Matches either the same address or the same title, compared over the whole field
            // including the bytes after its end. Several records may share a title, so the first
            // match wins.
            const bool select =
                !selected && preselect != nullptr &&
                (preselect == item || std::memcmp(preselect->title, item->title, sizeof(item->title)) == 0);
            if (!AppendRow(text, 0, copy, select)) {
                WriteBrowseError(1293, "插入失败");
                return;
            }
            selected = selected || select;
        }
    }
    if (!selected && m_list.GetItemCount() > 0)
        SelectRow(0);
}

// Gives the text that a column sorts by, and for column 3 also the text shown there. A key missing
// from the category map gives an empty string.
CString CDlgZqInfoDataBrowse::SortKeyOf(const InfoIndexRecord& record, int column) const
{
    switch (column) {
    case 1: return BoundedFieldText(record.author, sizeof(record.author));
    case 2: return BoundedFieldText(record.source, sizeof(record.source));
    case 3: {
        const InfoCategoryEntry* entry = GetInfoCategoryMap().Find(record.starKey);
        return entry != nullptr ? entry->name : CString();
    }
    default: return FormatInfoTitle(record);
    }
}

// Sorts the held records by one column and builds the rows anew. No record is copied or freed, so
// addresses kept elsewhere stay valid across a sort.
void CDlgZqInfoDataBrowse::SortAndFillList(int column, int descending, int selectFirst)
{
    // Guards the code below, which reads entries[0] and uses the size minus one as the last index.
    if (m_records.GetSize() == 0)
        return;
    const void* reselect = m_pPreselected;
    m_pPreselected = nullptr;
    if (reselect == nullptr) {
        // With nothing preselected, the record of the marked row is remembered, so a click on a
        // column header keeps the same record selected at its new place. It must be read before
        // the rows are deleted.
        const int mark = m_list.GetSelectionMark();
        if (mark >= 0)
            reselect = reinterpret_cast<const void*>(m_list.GetItemData(mark));
    }
    if (selectFirst)
        reselect = nullptr;
    std::vector<SortKeyEntry> entries(static_cast<size_t>(m_records.GetSize()));
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* record = static_cast<InfoIndexRecord*>(m_records[static_cast<INT_PTR>(i)]);
        entries[i].record = record;
        // At most 63 bytes go into a field that was just zeroed, so a zero always ends the 64-byte
        // key. Texts that differ only after that count as equal.
        const CString key = CutText(SortKeyOf(*record, column), 63);
        std::memset(entries[i].key, 0, sizeof(entries[i].key));
        std::memcpy(entries[i].key, static_cast<LPCSTR>(key), static_cast<size_t>(key.GetLength()));
    }
    const bool graded = entries[0].record->head[0] == kGradedRecordMarker;
    RecordSortSpec spec{entries.data(), static_cast<int16_t>(sizeof(SortKeyEntry)),
                        static_cast<int16_t>(offsetof(SortKeyEntry, key)), 64, 0,
                        static_cast<int32_t>(entries.size() - 1)};
    if (descending == 1)
        QuickSortRecordsDesc(&spec);
    else
        QuickSortRecords(&spec);
    m_list.DeleteAllItems();
    // From here until the records are added again, only entries knows their addresses. Leaving the
    // method in between would lose them.
    m_records.RemoveAll();
    m_list.SendMessage(WM_SETREDRAW, FALSE, 0);
    const int today = TodayNumber();
    const bool marksOn = m_nImageListId != 0;
    if (graded && marksOn)
        LoadReadMarks(m_readMarks, entries[0].record->service, "");
    const bool starShown = m_bStarColumn && GetInfoGradeRights().GetStarSwitch();
    for (const SortKeyEntry& entry : entries) {
        InfoIndexRecord* record = entry.record;
        const CString text = FormatInfoTitle(*record);
        int image = 0;
        if (graded) {
            // Images run from 2 to 5: 2 for today and not marked, 3 for today and marked as read,
            // 4 for older and not marked, 5 for older and marked.
            image = 2;
            if (marksOn && m_readMarks.count(std::string(text)) != 0)
                image += 1;
            if (record->date < today)
                image += 2;
        } else if (IsFavoriteCopy(record)) {
            image = 1;  // a favourite keeps its mark: showing and adding it read its own texts
        }
        m_records.Add(record);
        const CString rowText = graded || !IsFavoriteCopy(record) ? text : FavoriteRowText(*record);
        const int row = m_list.InsertItem(m_list.GetItemCount(), rowText, image);
        if (row < 0) {
            WriteBrowseError(1293, "插入失败");
            break;
        }
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
        if (graded) {
            m_list.SetItemText(row, 1, BoundedFieldText(record->author, sizeof(record->author)));
            m_list.SetItemText(row, 2, BoundedFieldText(record->source, sizeof(record->source)));
            if (starShown)
                m_list.SetItemText(row, 3, SortKeyOf(*record, 3));
        }
    }
    // A record that the fill stopped before stays owned.
    for (const SortKeyEntry& entry : entries)
        if (!HoldsRecord(entry.record))
            m_records.Add(entry.record);
    // Must be reached on every path after painting was switched off, which is why a failed
    // insertion leaves the loop and not the method.
    m_list.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_list.Invalidate();
    m_list.SetFocus();
    // The first row is used when nothing is to be reselected or the wanted record has no row.
    int row = 0;
    if (reselect != nullptr)
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            if (reinterpret_cast<const void*>(m_list.GetItemData(i)) == reselect) {
                row = i;
                break;
            }
    if (m_list.GetItemCount() > 0)
        SelectRow(row);
}

void CDlgZqInfoDataBrowse::OnColumnClick(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    int column = info->iSubItem < 0 ? 0 : info->iSubItem;
    if (m_sortFlags.empty())
        m_sortFlags.push_back(0);
    // A column without a flag is treated as the last one that has a flag, so the indexing below
    // stays in range.
    if (column >= static_cast<int>(m_sortFlags.size()))
        column = static_cast<int>(m_sortFlags.size()) - 1;
    SortAndFillList(column, m_sortFlags[static_cast<size_t>(column)], 0);
    // The flag holds the direction of the next click. The first click on a column uses 0, the
    // second uses 1, and a click on another column starts that one again at 0. FillGraded sorts
    // column 0 with 1, so the first click there reverses the order.
    const uint8_t flipped = m_sortFlags[static_cast<size_t>(column)] ? 0 : 1;
    for (uint8_t& flag : m_sortFlags)
        flag = 0;
    m_sortFlags[static_cast<size_t>(column)] = flipped;
    *pResult = 1;
}

// Compares addresses only. A record with the same contents that did not come from FillFavorites is
// not a favourite here.
bool CDlgZqInfoDataBrowse::IsFavoriteCopy(const void* record) const
{
    for (const uint8_t* copy : m_favoriteCopies)
        if (copy == record)
            return true;
    return false;
}

CString CDlgZqInfoDataBrowse::FavoriteRowText(const InfoIndexRecord& record)
{
    const CString when = FormatInfoDateTime(record.date, record.number);
    const CString title = BoundedFieldText(record.title, sizeof(record.title));
    return when.IsEmpty() ? title : when + "   " + title;
}

CDlgZqInfoDataBrowse* GetInfoBrowsePopup()
{
    return g_popup;
}

// Returns the window that shows the list, or null when there is none. The caller does not own the
// result and must not delete it.
CWnd* ShowInfoDataBrowse(CWnd* pParent, const CString& listName, const void* pPreselect, const void* pStockRecord,
                         CPtrArray* pDayGroups, CPtrArray* pGraded, const CString& title, const CString& text2,
                         const CString& text3, const CString& text4, const FavoriteList& favorites, int32_t extra,
                         uint8_t mode)
{
    // Mode 1 uses the information view of the given child frame and returns null if its active
    // page is of another type. A parent that is not such a frame falls through to the pop-up.
    if (mode == 1) {
        if (auto* frame = dynamic_cast<CZqChildFrame*>(pParent)) {
            auto* view = dynamic_cast<CViewInfo*>(frame->GetActiveCutPage());
            if (view == nullptr)
                return nullptr;
            view->ShowInfoList(listName, pPreselect, pStockRecord, pDayGroups, pGraded, title, text2, text3, text4,
                               favorites, extra);
            return view;
        }
    }
    if (g_popup == nullptr) {
        // The result of new is not stored here because the constructor writes it to g_popup
        // through the owner pointer. Mode 4 opens the pop-up without its list. The parent and the
        // mode matter only at creation, and a pop-up that already exists is reused as it is.
        new CDlgZqInfoDataBrowse(pParent, &g_popup, pPreselect, kInfoBrowsePopupTemplate, mode != 4);
        if (g_popup != nullptr && g_popup->GetSafeHwnd() == NULL) {
            // The destructor also sets g_popup to null, so the next call can try again.
            delete g_popup;  // never made: no window frees it
            return nullptr;
        }
    }
    if (g_popup == nullptr)
        return nullptr;
    // The pop-up is always filled as mode 1, which gives its list the focus. The extra argument is
    // used only by the view above.
    g_popup->SetInfoList(listName, pPreselect, pStockRecord, pDayGroups, pGraded, title, text2, text3, text4,
                         favorites, 1);
    if (g_popup->IsIconic())
        g_popup->ShowWindow(SW_RESTORE);
    return g_popup;
}

// Replaces only the set of marks. The images of the present rows change when the list is next
// sorted or filled.
void CDlgZqInfoDataBrowse::ReloadReadMarks(int service) { LoadReadMarks(m_readMarks, service, ""); }
