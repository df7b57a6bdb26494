/*
 * Keeps a sheet of trades and shows realised and floating profit for each security in a list.
 * Input fields are read into members, checked, and passed as a TradeInput to m_sheet, whose
 * outcome decides which list rows are redrawn. Trades and calculations also send quote requests;
 * the answers arrive later as a registered message and update the rows and the result text. List
 * row i stands for m_sheet.rows[i], and combo item i for m_stocks[i] and m_stockKeys[i], so these
 * must change together. The sheet is loaded from and saved to .ykh files, while the rate is kept
 * in the application profile.
 */
#include "tickdesk/tools/FloatProfitDlg.h"
#include <commctrl.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/TaxDlg.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr char kCaption[] = "浮动盈亏计算器";
constexpr char kRateSection[] = "浮动盈亏计算器";
constexpr char kRateKey[] = "税率";
constexpr char kFilter[] = "计算历史文件 (*.ykh)|*.ykh||";
// Nine digits reach at most 999999999, which fits in a 32-bit integer, so a longer amount is
// refused before conversion.
constexpr int kAmountLimit = 9;
constexpr int kQuoteServer = 1;
// Enter on one of these buttons runs it.
constexpr int kEnterButtons[] = {kFloatLoad, kFloatSave, kFloatSaveAs, kFloatAppend, kFloatCalculate, kFloatReduce,
                                 kFloatClear, kFloatChoose, kFloatAdd, kFloatExit, kFloatRateButton};
// The order fixes the column numbers that UpdateListRow writes to, so a column added or moved here
// has to be changed there too.
constexpr struct {
    const char* title;
    int width;
} kColumns[] = {{"代码", 60}, {"名称", 60},   {"买入价", 60}, {"数量", 60},    {"卖出价", 60},
                {"数量", 60}, {"时间", 80}, {"盈亏", 60},   {"浮动盈亏", 60}};

// Null selects the ordinary file dialog; a chooser set here replaces it for loading and saving
// alike.
FloatProfitPathChooser g_chooser = nullptr;

bool ChooseWithFileDialog(CWnd* pParent, bool open, CString& path)
{
    // The "ykh" argument is appended when the user types a name without an extension, and
    // OFN_OVERWRITEPROMPT asks before an existing file is chosen for saving.
    CFileDialog dialog(open ? TRUE : FALSE, "ykh", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, pParent);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

UINT DragMessage()
{
    // Registered once, on first use. Equal strings give equal numbers across the system, which is
    // how sender and receiver agree on the message; a failed registration gives 0.
    static const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    return message;
}

UINT CommDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    return message;
}

CString TodayText()
{
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_s(&local, &now);
    CString text;
    // tm_year counts from 1900 and tm_mon from 0, so March, stored as 2, is written as 3. Month
    // and day are not padded with zeros.
    text.Format("%d/%d/%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// A field's number: what strtol or strtod reads from its start, 0 when nothing; held inside
// the value's range.
int32_t IntegerOf(const CString& text)
{
    errno = 0;
    // Read as 64 bits because long has only 32 on Windows: "3000000000" is still seen as too large
    // and becomes 2147483647. "12ab" gives 12.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}

float FloatOf(const CString& text)
{
    const double value = std::strtod(text, nullptr);
    // Written as a negated range test so that NaN, which fails both comparisons, is turned into 0
    // as well. Unlike IntegerOf, a value out of range becomes 0 and not the nearest limit.
    if (!(value > -3.0e38 && value < 3.0e38))
        return 0;
    return static_cast<float>(value);
}

CString Formatted(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString NumberText(float value)
{
    char buffer[64];
    // %.6g drops trailing zeros, so a price of 12.50 appears in the field as 12.5 and 0 as a plain
    // 0.
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
    return buffer;
}

CWinApp* App() { return AfxGetApp(); }

}  // namespace

// Hands back the chooser that was in force, so a caller can put it back afterwards; passing null
// returns to the file dialog.
FloatProfitPathChooser SetFloatProfitPathChooser(FloatProfitPathChooser chooser)
{
    const FloatProfitPathChooser previous = g_chooser;
    g_chooser = chooser;
    return previous;
}

CFloatProfitDlg::CFloatProfitDlg(CWnd* pParent) : CVelBaseDialog(kFloatProfitDialog, pParent)
{
    // An icon loaded this way is shared by the system, so the dialog does not destroy it.
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kFloatProfitIcon));
}

// Repeats the removal made in OnDestroyed, so the notify list does not keep this object if that
// handler did not run.
CFloatProfitDlg::~CFloatProfitDlg() { GetToolFrameServices().RemoveNotifyWindow(this); }

void CFloatProfitDlg::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    // Attaches m_rows to its control; calls on the list, such as those in FillList, depend on this
    // having happened.
    DDX_Control(pDX, kFloatRows, m_rows);
}

BOOL CFloatProfitDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The broadcast list keeps the window's handle: registered once there is one.
    GetToolFrameServices().AddNotifyWindow(this);
    if (m_hIcon != NULL) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    m_rows.SetExtendedStyle(m_rows.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    FillList();
    CString rate = App() != nullptr ? App()->GetProfileString(kRateSection, kRateKey, "") : CString();
    // On first use the rate is set to 10 and stored at once, so the profile holds a value from
    // then on.
    if (rate.IsEmpty()) {
        rate = "10";
        if (App() != nullptr)
            App()->WriteProfileString(kRateSection, kRateKey, rate);
    }
    m_sheet.rate = FloatOf(rate);
    ::CheckRadioButton(m_hWnd, kFloatBuy, kFloatSell, kFloatBuy);
    // The rate and the fields are shown only after the rate has been converted, since ShowRateText
    // prints the number held in m_sheet.
    ShowRateText();
    RefreshControls();
    return TRUE;
}

void CFloatProfitDlg::OnDestroyed()
{
    GetToolFrameServices().RemoveNotifyWindow(this);
    // Saves the rate as plain decimal text, such as 10.000000, which FloatOf reads back the next
    // time the dialog opens.
    if (App() != nullptr)
        App()->WriteProfileString(kRateSection, kRateKey, Formatted("%f", m_sheet.rate));
}

// The rate counts thousandths: 10 is shown as 千分之10.0, which is 1 percent.
void CFloatProfitDlg::ShowRateText() { SetDlgItemText(kFloatRateText, Formatted("千分之%.1f", m_sheet.rate)); }

// Copies the input controls into the members that ValidateInput, ApplyTrade and OnAppend work
// from. Text that is not a number reads as 0, and the direction is 1 for sell and 0 for buy.
void CFloatProfitDlg::ReadFields()
{
    GetDlgItemText(kFloatAmount, m_amountText);
    CString text;
    GetDlgItemText(kFloatPrice, text);
    m_price = FloatOf(text);
    GetDlgItemText(kFloatQuantity, text);
    m_quantity = IntegerOf(text);
    m_direction = IsDlgButtonChecked(kFloatSell) == BST_CHECKED ? 1 : 0;
}

void CFloatProfitDlg::RefreshControls()
{
    SetDlgItemText(kFloatAmount, m_amountText);
    SetDlgItemText(kFloatTotalCapital, Formatted("%.2f", m_sheet.totalCapital));
    SetDlgItemText(kFloatRemainingCapital, Formatted("%.2f", m_sheet.remainingCapital));
    SetDlgItemText(kFloatPrice, NumberText(m_price));
    CString quantity;
    quantity.Format("%d", m_quantity);
    SetDlgItemText(kFloatQuantity, quantity);
    SetDlgItemText(kFloatResult, m_resultText);
}

// Reads the fields afresh and reports the first thing missing, in the order stock, price,
// quantity, so the user sees one message at a time. On success the members hold the values
// ApplyTrade uses next.
bool CFloatProfitDlg::ValidateInput()
{
    ReadFields();
    const char* message = nullptr;
    if (static_cast<CComboBox*>(GetDlgItem(kFloatStocks))->GetCurSel() < 0)
        message = "请选择证券代码！";
    else if (!(m_price > 0))
        message = "请输入价格！";
    else if (m_quantity <= 0)
        message = "请输入数字！";
    if (message == nullptr)
        return true;
    ToolMessageBox(m_hWnd, message, "提示", MB_OK);
    return false;
}

// Sends and returns without waiting; the prices come back through OnQuoteAnswer. An empty list
// sends no packet.
void CFloatProfitDlg::SendQuoteRequest(const std::vector<StockKey>& keys)
{
    if (keys.empty())
        return;
    const std::vector<uint8_t> packet = BuildFloatProfitQuoteRequest(keys);
    GetToolFrameServices().SendRequestToServer(packet.data(), static_cast<int>(packet.size()), 0, kQuoteServer);
}

// Works in two ways. With recompute set, it recalculates the existing row at index and ignores
// both add and the input fields; otherwise it enters a new trade from the fields. True means that
// the sheet was recalculated or changed.
bool CFloatProfitDlg::ApplyTrade(bool add, bool recompute, int index)
{
    if (recompute) {
        if (index < 0 || index >= static_cast<int>(m_sheet.rows.size()))
            return false;
        m_sheet.Recompute(index);
        SendQuoteRequest({m_sheet.rows[static_cast<size_t>(index)].key});
        UpdateListRow(index);
        RefreshControls();
        return true;
    }
    if (!ValidateInput())
        return false;
    const int selected = static_cast<CComboBox*>(GetDlgItem(kFloatStocks))->GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(m_stocks.size()))
        return false;
    TradeInput trade;
    // The combo's selected index is used directly in both vectors, which holds because
    // AddStockToCombo extends all three together.
    trade.key = m_stockKeys[static_cast<size_t>(selected)];
    trade.code = GetStockCodeText(&trade.key);
    // The key comes from m_stockKeys and not from the entry, because one fall-back entry can stand
    // for several unknown securities.
    trade.name = m_stocks[static_cast<size_t>(selected)]->GetName();
    trade.date = TodayText();
    trade.price = m_price;
    trade.quantity = m_quantity;
    trade.direction = m_direction;
    trade.add = add;
    int row = -1;
    switch (m_sheet.ApplyTrade(trade, &row)) {
    case TradeOutcome::NoRow:
        return false;
    case TradeOutcome::NoTradeData:
        ToolMessageBox(m_hWnd, "不存在交易数据！", "提示", MB_OK);
        return false;
    case TradeOutcome::NotEnoughBought:
        ToolMessageBox(m_hWnd, "请正确填写交易数据，买入数量不足卖出！", "提示", MB_OK);
        return false;
    case TradeOutcome::Appended:
        SendQuoteRequest({trade.key});
        // The list needs its new line before UpdateListRow is called, since that method ignores an
        // index the list does not have yet.
        m_rows.InsertItem(m_rows.GetItemCount(), "");
        UpdateListRow(row);
        break;
    case TradeOutcome::Removed:
        SendQuoteRequest({trade.key});
        // Removing a row moves the later ones up by one, so the list is rebuilt to keep its rows
        // in step with the sheet.
        FillList();
        break;
    case TradeOutcome::Updated:
        SendQuoteRequest({trade.key});
        UpdateListRow(row);
        break;
    }
    RefreshControls();
    return true;
}

// Rebuilds columns and rows from the sheet. Each line is inserted empty and then filled by
// UpdateListRow, which would skip a line that was not there.
void CFloatProfitDlg::FillList()
{
    m_rows.DeleteAllItems();
    while (m_rows.DeleteColumn(0)) {
    }
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_rows.InsertColumn(i, kColumns[i].title, LVCFMT_LEFT, kColumns[i].width);
    for (size_t i = 0; i < m_sheet.rows.size(); ++i) {
        m_rows.InsertItem(static_cast<int>(i), "");
        UpdateListRow(static_cast<int>(i));
    }
}

void CFloatProfitDlg::UpdateListRow(int index)
{
    // Both sizes are checked, because sheet and list can differ in length for a moment while a row
    // is being added or the list rebuilt.
    if (index < 0 || index >= static_cast<int>(m_sheet.rows.size()) || index >= m_rows.GetItemCount())
        return;
    const FloatProfitRow& row = m_sheet.rows[static_cast<size_t>(index)];
    CString number;
    m_rows.SetItemText(index, 0, row.code);
    m_rows.SetItemText(index, 1, row.name);
    m_rows.SetItemText(index, 2, Formatted("%.2f", row.averageBuy));
    number.Format("%d", row.netBuy);
    m_rows.SetItemText(index, 3, number);
    m_rows.SetItemText(index, 4, Formatted("%.2f", row.averageSell));
    number.Format("%d", row.netSell);
    m_rows.SetItemText(index, 5, number);
    m_rows.SetItemText(index, 6, row.date);
    m_rows.SetItemText(index, 7, Formatted("%.2f", row.realised));
    m_rows.SetItemText(index, 8, Formatted("%.2f", row.floating));
}

// Takes part of its input from m_pendingKey, which the caller must set to the security's key
// beforehand. A security already present is only selected, so repeated drops or several rows of
// one stock do not fill the combo with duplicates.
void CFloatProfitDlg::AddStockToCombo(StockEntry* pEntry)
{
    if (pEntry == nullptr)
        return;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kFloatStocks));
    // Keyed by the security, not the entry: the fall-back entry stands for every unknown one.
    int index = -1;
    for (size_t i = 0; i < m_stockKeys.size(); ++i)
        if (m_stockKeys[i] == m_pendingKey && m_stocks[i] == pEntry)
            index = static_cast<int>(i);
    if (index < 0) {
        m_stocks.push_back(pEntry);
        m_stockKeys.push_back(m_pendingKey);
        // The combo is not sorted: item i is entry i.
        combo->AddString(GetStockCodeText(&m_pendingKey) + " " + pEntry->GetName());
        index = static_cast<int>(m_stocks.size()) - 1;
    }
    combo->SetCurSel(index);
    SetCaptionFromCombo();
}

void CFloatProfitDlg::OnDroppedStock(const DragStockInfo& info)
{
    // The wizard sends the typed text alone when it had no match listed yet: a code is looked
    // up; a record naming no security adds nothing.
    StockEntry* entry = nullptr;
    if (GetStockCodeLength(&info.key) > 0) {
        m_pendingKey = info.key;
        entry = FindStock(&m_pendingKey, true);
    } else if (info.HasText()) {
        entry = FindStockByCode(info.text, 0, kSearchCode | kSearchNoFallback, false);
        // A lookup by text brings no key of its own, so it is taken from the entry found;
        // AddStockToCombo reads it from m_pendingKey.
        if (entry != nullptr)
            m_pendingKey = entry->key;
    }
    // An unknown code ends here, leaving the combo, the caption and the focus as they were.
    if (entry == nullptr)
        return;
    AddStockToCombo(entry);
    if (CWnd* combo = GetDlgItem(kFloatStocks))
        combo->SetFocus();
}

void CFloatProfitDlg::SetCaptionFromCombo()
{
    CString text;
    GetDlgItemText(kFloatStocks, text);
    const int selected = static_cast<CComboBox*>(GetDlgItem(kFloatStocks))->GetCurSel();
    // While CBN_SELCHANGE is being handled, the combo's edit box can still show the old text, so
    // the selected item's text is read from the list instead. With no selection, the typed text is
    // used.
    if (selected >= 0)
        static_cast<CComboBox*>(GetDlgItem(kFloatStocks))->GetLBText(selected, text);
    SetWindowText(CString(kCaption) + " [ " + text + " ] ");
    // The skinned caption strip is painted with the frame: repainted for the new text.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Makes the combo follow a row of the list. The index -1, meaning no selection, is turned away by
// the range check, and a key not found in the combo leaves its selection unchanged.
void CFloatProfitDlg::SelectRowStock(int row)
{
    if (row < 0 || row >= static_cast<int>(m_sheet.rows.size()))
        return;
    const StockKey& key = m_sheet.rows[static_cast<size_t>(row)].key;
    for (size_t i = 0; i < m_stockKeys.size(); ++i)
        if (m_stockKeys[i] == key) {
            static_cast<CComboBox*>(GetDlgItem(kFloatStocks))->SetCurSel(static_cast<int>(i));
            break;
        }
    SetCaptionFromCombo();
}

void CFloatProfitDlg::RequestQuotes()
{
    std::vector<StockKey> keys;
    for (const FloatProfitRow& row : m_sheet.rows)
        keys.push_back(row.key);
    SendQuoteRequest(keys);
}

LRESULT CFloatProfitDlg::OnQuoteAnswer(WPARAM wParam, LPARAM lParam)
{
    // The notice and its packet are addresses: only a sender of this process is believed.
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (notify == nullptr || !AfxCameFromThisProcess(m_hWnd, CommDataMessage(), wParam, lParam))
        return 0;
    // Only a completed receipt with data at least as long as a packet header goes on to be
    // decoded, so the reader is not given a truncated header.
    if (notify->event != kCommReceived || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->total < static_cast<int32_t>(kPacketHeaderSize))
        return 0;
    std::vector<QuotePrice> prices;
    if (!ReadFloatProfitQuoteAnswer(notify->data, static_cast<size_t>(notify->total), prices))
        return 0;
    // One price can touch several rows: ApplyLatestPrice returns the indexes it changed, and just
    // those lines are redrawn. The result text is rebuilt once, after all prices are in.
    for (const QuotePrice& price : prices)
        for (int row : m_sheet.ApplyLatestPrice(price.key, price.price))
            UpdateListRow(row);
    m_resultText = m_sheet.ResultText();
    RefreshControls();
    return 1;
}

void CFloatProfitDlg::OnAppend()
{
    // Reading first also picks up the price and quantity typed so far, so the RefreshControls at
    // the end writes the same values back instead of older ones.
    ReadFields();
    if (m_amountText.GetLength() > kAmountLimit)
        return;
    m_sheet.AppendCapital(IntegerOf(m_amountText));
    RefreshControls();
}

// The result shown at once uses the prices already in the sheet; when the requested quotes arrive,
// OnQuoteAnswer works it out again.
void CFloatProfitDlg::OnCalculate()
{
    RequestQuotes();
    m_resultText = m_sheet.ResultText();
    RefreshControls();
}

// Empties the trades and the input values but leaves the combo and its two vectors alone, so the
// stocks chosen earlier can be used again.
void CFloatProfitDlg::OnClearRows()
{
    m_sheet.Clear();
    m_rows.DeleteAllItems();
    m_amountText.Empty();
    m_price = 0;
    m_quantity = 0;
    m_resultText.Empty();
    RefreshControls();
}

void CFloatProfitDlg::OnRate()
{
    CTaxDlg dialog(this);
    dialog.m_rate = m_sheet.rate;
    if (dialog.DoModal() != IDOK)
        return;
    // The new rate must be in the sheet before the loop, because each row is recalculated from it.
    // Cancelling the dialog leaves rate and rows untouched.
    m_sheet.rate = dialog.m_rate;
    ShowRateText();
    RefreshControls();
    for (int i = 0; i < static_cast<int>(m_sheet.rows.size()); ++i)
        ApplyTrade(true, true, i);
}

bool CFloatProfitDlg::LoadFile(const CString& path)
{
    m_sheet.Clear();
    // Both vectors and the combo are emptied together, since an index into one is used for the
    // others.
    m_stocks.clear();
    m_stockKeys.clear();
    static_cast<CComboBox*>(GetDlgItem(kFloatStocks))->ResetContent();
    std::vector<uint8_t> bytes;
    FloatProfitSheet read;
    // The file is decoded into a separate sheet that later replaces m_sheet as a whole, so the
    // current rate is handed over first and is there unless Decode sets another.
    read.rate = m_sheet.rate;
    if (!ReadWholeFile(path, bytes) || !read.Decode(bytes.data(), bytes.size())) {
        FillList();
        ToolMessageBox(m_hWnd, "打开文档有误!", "提示", MB_OK);
        return false;
    }
    // Only a file read whole becomes the one 保存 writes to: a damaged file is never
    // overwritten by the empty sheet its refusal left.
    m_path = path;
    m_sheet = std::move(read);
    for (const FloatProfitRow& row : m_sheet.rows) {
        // Passes the row's own key to AddStockToCombo. As each call selects its stock, the last
        // row's security is the one selected after loading.
        m_pendingKey = row.key;
        AddStockToCombo(FindStock(&row.key, true));
    }
    ShowRateText();
    RefreshControls();
    FillList();
    return true;
}

bool CFloatProfitDlg::SaveFile(const CString& path)
{
    const std::vector<uint8_t> bytes = m_sheet.Encode();
    // Written aside and moved over the file: a failed save keeps the old sheet whole.
    if (WriteFileAside(path, bytes.data(), bytes.size()))
        return true;
    ToolMessageBox(m_hWnd, "保存文件失败: " + path, "提示", MB_OK | MB_ICONWARNING);
    return false;
}

void CFloatProfitDlg::OnLoad()
{
    CString path;
    // The installed chooser and the file dialog share one signature, so either can be called here;
    // a cancelled choice leaves the current sheet as it is.
    if ((g_chooser != nullptr ? g_chooser : &ChooseWithFileDialog)(this, true, path))
        LoadFile(path);
}

void CFloatProfitDlg::OnSave(bool askName)
{
    CString path = m_path;
    // A plain save asks for a name only while none is known; 另存为 passes true and asks each time.
    // The chosen name becomes the target of later plain saves.
    if (askName || path.IsEmpty()) {
        if (!(g_chooser != nullptr ? g_chooser : &ChooseWithFileDialog)(this, false, path))
            return;
        m_path = path;
    }
    SaveFile(path);
}

// Enter arrives here. If one of the listed buttons has the focus, its click is sent through
// OnCommand; anywhere else Enter adds a trade. The base handler is not called, so the dialog stays
// open.
void CFloatProfitDlg::OnOK()
{
    const HWND focus = ::GetFocus();
    for (int id : kEnterButtons)
        if (focus != NULL && focus == ::GetDlgItem(m_hWnd, id)) {
            SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(focus));
            return;
        }
    ApplyTrade(true);
}

BOOL CFloatProfitDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Tested before the click check, because the combo's selection notice carries a different code
    // and would otherwise go to the base class.
    if (id == kFloatStocks && code == CBN_SELCHANGE) {
        SetCaptionFromCombo();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CVelBaseDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kFloatAdd:
        ApplyTrade(true);
        return TRUE;
    case kFloatReduce:
        ApplyTrade(false);
        return TRUE;
    case kFloatAppend:
        OnAppend();
        return TRUE;
    case kFloatCalculate:
        OnCalculate();
        return TRUE;
    case kFloatClear:
        OnClearRows();
        return TRUE;
    case kFloatRateButton:
        OnRate();
        return TRUE;
    case kFloatLoad:
        OnLoad();
        return TRUE;
    case kFloatSave:
        OnSave(false);
        return TRUE;
    case kFloatSaveAs:
        OnSave(true);
        return TRUE;
    case kFloatChoose: {
        // No key was really pressed: this builds a key-down addressed to the combo, with a key
        // code of 0, so that the button takes the same route to the express window as typing in
        // the combo does.
        MSG key{};
        key.hwnd = ::GetDlgItem(m_hWnd, kFloatStocks);
        key.message = WM_KEYDOWN;
        GetToolFrameServices().PassKeyToExpressWindow(this, &key);
        return TRUE;
    }
    case kFloatExit:
        OnCancel();
        return TRUE;
    default:
        return CVelBaseDialog::OnCommand(wParam, lParam);
    }
}

BOOL CFloatProfitDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kFloatRows) {
        const int selected = m_rows.GetNextItem(-1, LVNI_SELECTED);
        if (header->code == NM_CLICK) {
            SelectRowStock(selected);
        } else if (header->code == LVN_KEYDOWN) {
            const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
            int row = selected;
            // The list reports the key before it moves its selection, so the row about to be
            // selected is worked out here: from row 2 the down arrow gives 3, and on the last row
            // it stays. With nothing selected, -1 + 1 gives row 0.
            if (key->wVKey == VK_DOWN && selected + 1 < m_rows.GetItemCount())
                row = selected + 1;
            else if (key->wVKey == VK_UP && selected > 0)
                row = selected - 1;
            SelectRowStock(row);
        }
    }
    // The base class still gets the notice, so following the selection does not replace other
    // handling of it.
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CFloatProfitDlg::PreTranslateMessage(MSG* pMsg)
{
    // Both the key press and the character made from it are offered to the express window, whether
    // they go to the combo or to its edit box.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && m_hWnd != NULL) {
        const HWND combo = ::GetDlgItem(m_hWnd, kFloatStocks);
        if (pMsg->hwnd == combo || ::GetParent(pMsg->hwnd) == combo) {
            if (GetToolFrameServices().PassKeyToExpressWindow(this, pMsg) != NULL)
                return TRUE;
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CFloatProfitDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The test against 0 matters because a failed registration returns 0, and WM_NULL, which is
    // also 0, would then be taken for a quote answer.
    if (message != 0 && message == CommDataMessage())
        return OnQuoteAnswer(wParam, lParam);
    if (message != 0 && message == DragMessage()) {
        if (lParam != 0 && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            OnDroppedStock(*reinterpret_cast<const DragStockInfo*>(lParam));
        return 0;
    }
    if (message == WM_QUERYDRAGICON)
        return reinterpret_cast<LRESULT>(m_hIcon);
    // While minimised, the dialog draws its icon itself, centred: a client width of 36 and an icon
    // width of 32 give (36 - 32 + 1) / 2 = 2. BeginPaint and EndPaint also mark the area as
    // painted; without them Windows would go on sending WM_PAINT.
    if (message == WM_PAINT && IsIconic() && m_hIcon != NULL) {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(m_hWnd, &paint);
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        ::DrawIcon(dc, x, y, m_hIcon);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
