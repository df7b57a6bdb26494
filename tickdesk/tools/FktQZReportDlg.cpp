/*
 * Runs a single modeless window that lays out option quotes by strike and keeps two lists of
 * underlyings, one for stock options and one for index options. Start-up collects the underlyings
 * from the market tables, builds the columns and then places the controls. A chosen or dropped
 * security passes through AddUnderlying into one of the lists and the combo, with m_kind telling
 * which list the combo is filled from. BuildReport turns the selected month's range of m_quotes
 * into rows, and LayoutControls centres the two labels from the resulting column widths and the
 * scroll position.
 */
#include "tickdesk/tools/FktQZReportDlg.h"
#include <commctrl.h>
#include <algorithm>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/ResourceHandle.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/DlgSelectStock.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr MarketType kStockOptionMarket = 0x2200;
constexpr MarketType kIndexOptionMarket = 0x2300;
constexpr int kBaseWidth = 50;
constexpr COLORREF kLabelColour = RGB(0, 0, 255);
constexpr COLORREF kImageMask = RGB(255, 0, 255);

// Doubles as the slot handed to the constructor, which stores the new window here; the destructor
// empties it again, so a non-null value means the report exists.
CFktQZReportDlg* g_report = nullptr;

// The combo row picked from these names is passed to BuildReport as an index into kSheets, so both
// tables must keep the same order and length.
const char* const kSheetNames[] = {"标准", "开/高/低", "前收盘价/最新 1", "前未平仓合约/前成交", "分析 1", "分析 2"};
const char* const kBaseTitles[kOptionsColumnCount] = {"成交",   "最新",   "(张数)", "买入价", "(张数)",
                                                      "卖出价", "(张数)", "行使价", "买入价", "(张数)",
                                                      "卖出价", "(张数)", "最新",   "(张数)", "成交"};

// The titles of columns 0, 1, 2 (mirrored in 14, 13, 12) and the widths of a sheet.
struct SheetColumns {
    const char* titles[3];  // null keeps the base titles
    int wideColumn;         // 0 or 2 (and its mirror), -1 none
    int wideWidth;
};
// Entry 4, for example, heads columns 0 and 14 with Gamma, 1 and 13 with 对冲值, 2 and 12 with 引伸波幅,
// and makes columns 2 and 12 60 pixels wide while the others stay at 50.
const SheetColumns kSheets[] = {
    {{nullptr, nullptr, nullptr}, -1, kBaseWidth},
    {{"开盘价", "最高价", "最低价"}, -1, kBaseWidth},
    {{"前收盘价", "最新 1", "最新"}, 0, 70},
    {{"前未平仓合约", "前成交", "成交"}, 0, 100},
    {{"Gamma", "对冲值", "引伸波幅"}, 2, 60},
    {{"%时间值", "时间值", "Theta"}, 0, 60},
};

// Picks the two figures for the outer columns of a record's half: columns 0 and 1 on the call
// side, 14 and 13 on the put side.
void SheetFields(const OptionQuoteRecord& record, int sheet, float& first, float& second)
{
    if (sheet == 0) {
        first = record.bid;
        second = record.standardSecond;
    } else if (sheet == 1) {
        first = record.sheet1First;
        second = record.sheet1Second;
    } else {
        first = record.analysisFirst;
        second = record.analysisSecond;
    }
}

CString UnderlyingText(const StockEntry* entry) { return entry->GetCode() + " " + entry->GetName(); }

// Replaces the contents of out with up to limit entries of one market. The pointers are borrowed
// from the market tables and are not deleted by this dialog.
void CollectMarket(MarketType word, size_t limit, std::vector<const StockEntry*>& out)
{
    out.clear();
    MarketInfo* market = FindMarketInfo(word);
    // The block found must really carry the requested type; otherwise the list stays empty instead
    // of taking in another market's securities.
    if (market == nullptr || (market->block.type & kMarketMask) != word)
        return;
    // A null entry is skipped and does not count towards the limit, so 20 means twenty usable
    // entries and not the first twenty positions.
    for (int i = 0; i < market->GetStockCount() && out.size() < limit; ++i) {
        if (const StockEntry* entry = market->GetStock(i))
            out.push_back(entry);
    }
}

// Gives the width of the control's window, not of the text in it; the zeroed rectangle makes the
// result 0 if the call fails.
int TextWidth(HWND hWnd)
{
    RECT rect{};
    ::GetWindowRect(hWnd, &rect);
    return static_cast<int>(rect.right - rect.left);
}

}  // namespace

CFktQZReportDlg::CFktQZReportDlg(CWnd* pParent, CFktQZReportDlg** ppSlot)
    : CVelBaseDialog(kOptionsReportDialog, pParent, ppSlot), m_ppSlot(ppSlot)
{
    // The slot is filled whether or not Create succeeds, so the caller has to test the window
    // handle and clear the slot on failure, as ShowOptionsReport does.
    if (ppSlot != nullptr)
        *ppSlot = this;
    Create(kOptionsReportDialog, pParent);
}

CFktQZReportDlg::~CFktQZReportDlg()
{
    if (m_images != nullptr)
        ImageList_Destroy(m_images);
    // Only the registered report may empty the global; destroying another instance leaves the
    // pointer to the live one alone.
    if (g_report == this)
        g_report = nullptr;
}

BOOL CFktQZReportDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The list has to be attached before InitLists, which inserts columns and sets images through
    // m_list.
    m_list.SubclassList(::GetDlgItem(m_hWnd, kOptionsList));
    InitLists();
    return TRUE;
}

void CFktQZReportDlg::InitLists()
{
    const HWND sheets = ::GetDlgItem(m_hWnd, kOptionsSheets);
    ::SendMessageA(sheets, CB_RESETCONTENT, 0, 0);
    for (const char* name : kSheetNames)
        ::SendMessageA(sheets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    ::SendMessageA(sheets, CB_SETCURSEL, 0, 0);
    // The stock list starts with at most kStockUnderlyingLimit entries, while SIZE_MAX leaves the
    // index list unbounded.
    CollectMarket(kStockOptionMarket, kStockUnderlyingLimit, m_stockUnderlyings);
    CollectMarket(kIndexOptionMarket, SIZE_MAX, m_indexUnderlyings);
    FillUnderlyingCombo();
    if (m_images == nullptr) {
        // The bitmap is cut into images 8 pixels wide, and pixels in the magenta mask colour
        // become transparent. The null test above keeps a repeated call from loading a second
        // list.
        m_images = ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kOptionsImages), 8, 2, kImageMask,
                                        IMAGE_BITMAP, LR_CREATEDIBSECTION);
    }
    if (m_images != nullptr) {
        ::SendMessageA(m_list.m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
        m_list.SetCellImageList(m_images);
    }
    // Columns come before layout, because LayoutControls adds up their widths to place the two
    // labels.
    BuildReport(0);
    LayoutControls();
    ::UpdateWindow(m_hWnd);
}

void CFktQZReportDlg::FillUnderlyingCombo()
{
    const HWND combo = ::GetDlgItem(m_hWnd, kOptionsUnderlyings);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // Both operands are lvalues, so the loop walks the chosen member itself without copying it.
    // Each item's data holds the entry pointer next to its text.
    for (const StockEntry* entry : m_kind == 0 ? m_indexUnderlyings : m_stockUnderlyings) {
        const int item = static_cast<int>(::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(UnderlyingText(entry).GetString())));
        ::SendMessageA(combo, CB_SETITEMDATA, item, reinterpret_cast<LPARAM>(entry));
    }
    // Selecting item 0 of an empty combo would fail, so the selection is set only once something
    // was added.
    if (::SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0)
        ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void CFktQZReportDlg::ToggleOptionKind()
{
    char caption[32] = "";
    ::GetDlgItemTextA(m_hWnd, kOptionsKindButton, caption, sizeof caption);
    // The button's caption is the state that gets flipped: 指数期权 switches to stock options, and
    // anything else, including an unreadable caption, switches to index options. Changing these
    // strings in one place only would break the toggle.
    if (CString(caption) != "指数期权") {
        m_kind = 0;
        ::SetDlgItemTextA(m_hWnd, kOptionsKindButton, "指数期权");
        ::SetDlgItemTextA(m_hWnd, kOptionsBuild, "指数期权报价");
    } else {
        m_kind = 1;
        ::SetDlgItemTextA(m_hWnd, kOptionsKindButton, "股票期权");
        ::SetDlgItemTextA(m_hWnd, kOptionsBuild, "股票期权报价");
    }
    FillUnderlyingCombo();
}

std::vector<const StockEntry*>& CFktQZReportDlg::ListOf(MarketType word)
{
    // Index options are the one special case; a word of whatever other market lands in the stock
    // list. The reference lets the caller add to the member directly.
    return (word & kMarketMask) == kIndexOptionMarket ? m_indexUnderlyings : m_stockUnderlyings;
}

void CFktQZReportDlg::AddUnderlying(const StockEntry* pEntry, MarketType word)
{
    if (pEntry == nullptr)
        return;
    std::vector<const StockEntry*>& list = ListOf(word);
    // Compared by address, not by content: it tells whether the list that takes this entry is also
    // the one m_kind selects for the combo.
    const bool shown = &list == (m_kind == 0 ? &m_indexUnderlyings : &m_stockUnderlyings);
    const HWND combo = ::GetDlgItem(m_hWnd, kOptionsUnderlyings);
    const auto at = std::find(list.begin(), list.end(), pEntry);
    if (at != list.end() && shown) {
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at - list.begin()), 0);
    } else {
        if (at == list.end())
            list.push_back(pEntry);
        const int item = static_cast<int>(::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(UnderlyingText(pEntry).GetString())));
        ::SendMessageA(combo, CB_SETITEMDATA, item, reinterpret_cast<LPARAM>(pEntry));
        ::SendMessageA(combo, CB_SETCURSEL, item, 0);
    }
    if (m_stockUnderlyings.size() > kStockUnderlyingLimit)
        m_stockUnderlyings.erase(m_stockUnderlyings.begin());
}

void CFktQZReportDlg::BuildReport(int nSheet)
{
    // CB_GETCURSEL returns -1 when nothing is selected, and that falls back to the standard sheet
    // like an index past the end.
    if (nSheet < 0 || nSheet >= static_cast<int>(sizeof kSheets / sizeof kSheets[0]))
        nSheet = 0;
    m_list.DeleteAllRows();
    // Removing column 0 moves the next one into its place, so the loop ends when none is left.
    while (m_list.DeleteColumn(0)) {
    }
    const SheetColumns& sheet = kSheets[nSheet];
    for (int c = 0; c < kOptionsColumnCount; ++c) {
        // With 15 columns, column 0 mirrors 14 and column 2 mirrors 12, while column 7, the
        // strike, mirrors itself. One set of three titles therefore serves both halves.
        const int mirror = kOptionsColumnCount - 1 - c;
        const char* title = kBaseTitles[c];
        if (c < 3 && sheet.titles[c] != nullptr)
            title = sheet.titles[c];
        else if (mirror < 3 && sheet.titles[mirror] != nullptr)
            title = sheet.titles[mirror];
        const bool wide = sheet.wideColumn >= 0 && (c == sheet.wideColumn || mirror == sheet.wideColumn);
        m_list.InsertColumn(c, title, LVCFMT_RIGHT, wide ? sheet.wideWidth : kBaseWidth);
    }
    const int month = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kOptionsMonths, CB_GETCURSEL, 0, 0));
    // Without a selected month the table keeps its new headings and has no rows, which is the
    // state after start-up while the month table is empty.
    if (month < 0 || static_cast<size_t>(month) >= m_months.size())
        return;
    const ContractMonthRange& range = m_months[static_cast<size_t>(month)];
    // A range outside the table or inverted builds no rows.
    if (range.first < 0 || range.last < range.first || static_cast<size_t>(range.last) >= m_quotes.size())
        return;
    int row = -1;
    for (int32_t i = range.first; i <= range.last; ++i) {
        const OptionQuoteRecord& record = m_quotes[static_cast<size_t>(i)];
        // Records of one strike must stand next to each other: keys 100, 100, 105 give two rows,
        // but 100, 105, 100 would give three. Testing row first also keeps the first record from
        // being compared with the one before the range, which for index 0 would lie outside the
        // vector.
        if (row < 0 || record.strikeKey != m_quotes[static_cast<size_t>(i - 1)].strikeKey) {
            row = m_list.InsertRow(m_list.GetItemCount(), "");
            if (row < 0)
                return;
        }
        float first = 0, second = 0;
        SheetFields(record, nSheet, first, second);
        // Every kind other than 'P' is written to the call side, and it is this branch that fills
        // the strike column.
        if (record.kind != 'P') {
            m_list.SetItemValue(row, 0, first, 2);
            m_list.SetItemValue(row, 1, second, 2);
            m_list.SetItemValue(row, 3, record.bid, 2);
            m_list.SetItemValue(row, 4, record.bidQuantity, 0);
            m_list.SetItemValue(row, 5, record.ask, 2);
            m_list.SetItemValue(row, 6, record.askQuantity, 0);
            m_list.SetItemValue(row, 7, record.strike, 2);
        } else {
            m_list.SetItemValue(row, 14, first, 2);
            m_list.SetItemValue(row, 13, second, 2);
            m_list.SetItemValue(row, 11, record.bid, 2);
            m_list.SetItemValue(row, 10, record.bidQuantity, 0);
            m_list.SetItemValue(row, 9, record.ask, 2);
            m_list.SetItemValue(row, 8, record.askQuantity, 0);
        }
    }
}

void CFktQZReportDlg::LayoutControls()
{
    const HWND list = ::GetDlgItem(m_hWnd, kOptionsList), sell = ::GetDlgItem(m_hWnd, kOptionsSellLabel);
    const HWND buy = ::GetDlgItem(m_hWnd, kOptionsBuyLabel), divider = ::GetDlgItem(m_hWnd, kOptionsDivider);
    // WM_SIZE can arrive before the child controls exist, so a missing one ends the layout
    // quietly.
    if (list == NULL || sell == NULL || buy == NULL || divider == NULL)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::MoveWindow(divider, 0, 35, client.right, 2, TRUE);
    const int n = m_list.GetColumnCount();
    const int scroll = ::GetScrollPos(list, SB_HORZ);
    int left = 0, right = 0;
    // On the standard sheet seven columns of 50 give left = 350, middle = 50 and right = 350. A
    // buy label 100 wide then starts at (350 - 100) / 2 = 125 and a sell label of that width at
    // 350 + 50 + 125 = 525, both less the scroll offset.
    for (int c = 0; c < n / 2; ++c)
        left += m_list.GetColumnWidth(c);
    const int middle = n > 0 ? m_list.GetColumnWidth(n / 2) : 0;
    for (int c = n / 2 + 1; c < n; ++c)
        right += m_list.GetColumnWidth(c);
    RECT label{};
    ::GetWindowRect(buy, &label);
    const int height = static_cast<int>(label.bottom - label.top);
    ::MoveWindow(buy, (left - TextWidth(buy)) / 2 - scroll, 40, TextWidth(buy), height, TRUE);
    ::MoveWindow(sell, left + middle + (right - TextWidth(sell)) / 2 - scroll, 40, TextWidth(sell), height, TRUE);
    // The labels start at 40, so the list begins 4 pixels below them; the clamp on its height
    // keeps a very small window from asking for a negative one.
    const int top = height + 44;
    ::MoveWindow(list, 0, top, client.right, std::max<LONG>(0, client.bottom - top), TRUE);
}

// Rebuilds the table and does not call the base handler, so pressing Enter refreshes the report
// instead of ending the dialog.
void CFktQZReportDlg::OnOK() { BuildReport(static_cast<int>(::SendDlgItemMessageA(m_hWnd, kOptionsSheets, CB_GETCURSEL, 0, 0))); }

void CFktQZReportDlg::ChooseUnderlying()
{
    StockPickRequest chosen;
    CDlgSelectStock dialog(this);
    dialog.m_nMode = kSelectStockReturnStock;
    dialog.m_marketFilter = kGroupHongKong;
    // The picker writes its answer into this local, which outlives DoModal.
    dialog.m_pRequest = &chosen;
    // The modal loop may run for a long time, so the main frame is checked again afterwards; a key
    // of type 0 means that nothing was picked.
    if (dialog.DoModal() != IDOK || GetToolActiveFrame() == NULL || chosen.key.type == 0)
        return;
    AddUnderlying(FindStock(&chosen.key, true), chosen.key.type);
}

void CFktQZReportDlg::OnDroppedStock(const StockKey& key)
{
    if ((key.type & kMarketGroupMask) != kGroupHongKong) {
        ToolMessageBox(m_hWnd, "请选择港股市场", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    m_pendingKey = key;
    AddUnderlying(FindStock(&m_pendingKey, true), key.type);
    ::SetFocus(::GetDlgItem(m_hWnd, kOptionsUnderlyings));
}

// Notifications other than a click, and ids not listed here, fall through to the base class.
BOOL CFktQZReportDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kOptionsBuild:
        if (HIWORD(wParam) == BN_CLICKED) {
            OnOK();
            return TRUE;
        }
        break;
    case kOptionsKindButton:
        if (HIWORD(wParam) == BN_CLICKED) {
            ToggleOptionKind();
            return TRUE;
        }
        break;
    case kOptionsChoose:
        if (HIWORD(wParam) == BN_CLICKED) {
            ChooseUnderlying();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CFktQZReportDlg::PreTranslateMessage(MSG* pMsg)
{
    const HWND combo = ::GetDlgItem(m_hWnd, kOptionsUnderlyings);
    // The second comparison catches keys typed into the combo's own edit box, whose parent is the
    // combo. A key the express window takes is not processed further.
    if (pMsg->message == WM_KEYDOWN && combo != NULL && (pMsg->hwnd == combo || ::GetParent(pMsg->hwnd) == combo) &&
        GetToolFrameServices().PassKeyToExpressWindow(this, pMsg) != NULL)
        return TRUE;
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CFktQZReportDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    if (message == dragMessage) {
        // lParam is an address, which has meaning only inside the process that sent it, so it is
        // checked before being read.
        if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        OnDroppedStock(reinterpret_cast<const DragStockInfo*>(lParam)->key);
        return 0;
    }
    if (message == WM_SIZE) {
        // The base class handles the new size first; the labels and the list are then placed for
        // the final client area.
        const LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
        LayoutControls();
        ::UpdateWindow(m_hWnd);
        return result;
    }
    // The labels are not part of the list, so they have to be moved by hand when its columns
    // scroll sideways.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == kFktListScrolled) {
        LayoutControls();
        ::UpdateWindow(m_hWnd);
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC) {
        const HWND control = reinterpret_cast<HWND>(lParam);
        if (control == ::GetDlgItem(m_hWnd, kOptionsBuyLabel) || control == ::GetDlgItem(m_hWnd, kOptionsSellLabel)) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, kLabelColour);
            ::SetBkMode(dc, TRANSPARENT);
            // The hollow brush together with the transparent text mode lets the dialog's
            // background show through the labels. It is a stock object, so nobody has to delete
            // it.
            return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
        }
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

CFktQZReportDlg* ShowOptionsReport(CWnd* pParent)
{
    if (g_report != nullptr) {
        g_report->SetFocus();
        return g_report;
    }
    auto* pWindow = new CFktQZReportDlg(pParent, &g_report);
    // The constructor has already put the failed object into g_report, so the global is cleared
    // here to keep later calls from focusing a dialog without a window.
    if (pWindow->GetSafeHwnd() == NULL) {
        g_report = nullptr;
        delete pWindow;
        return nullptr;
    }
    if (pParent != nullptr)
        pWindow->CenterWindow(pParent);
    pWindow->ShowWindowAnimated(SW_SHOW);
    return g_report;
}

CFktQZReportDlg* GetOptionsReport() { return g_report; }
