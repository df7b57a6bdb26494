/*
 * Lets the user pick a stock condition that the server evaluates, and lists the matching stocks
 * with live prices. An ini file supplies the tabs (sections), the condition names (keys) and their
 * explanations (values). Choosing a name sends a request; its answer fills the result list, which
 * in turn asks for quotes, and quote answers and pushes then update the price columns. Answers are
 * recognized by m_requesterId, and quotes find their row through m_entries, which must run
 * parallel to the result rows. Code that clears or refills the rows therefore has to do the same
 * with m_entries.
 */
#include "tickdesk/tools/OrnDlgSrvCondition.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/LiveRequesters.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/settings/QuoteFormat.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/tools/ToolFrameServices.h"

IMPLEMENT_DYNAMIC(OrnDlgSrvCondition, CVelBaseDialog)

BEGIN_MESSAGE_MAP(OrnDlgSrvCondition, CVelBaseDialog)
    ON_WM_SIZE()
    ON_MESSAGE(CVelListCtrlBase::kPickMessage, OnResultPicked)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
END_MESSAGE_MAP()

namespace {

constexpr char kExplanationSection[] = "说明";
constexpr int kTabImage = 9;
constexpr int kColumnWidth = 60;
constexpr const char* kColumns[] = {"代码", "名称", "现价", "开盘", "涨幅"};
constexpr int kPriceColumn = 2;
constexpr int kOpenColumn = 3;
constexpr int kChangeColumn = 4;

// Byte offsets into the packets. A quote answer and a push have their records right after the
// 20-byte header; kOpenAt and kCurrentAt count from the start of a quote record, kIndexPriceAt
// from the start of a pushed one. The field at kCountAt holds a record count in those packets but
// the packet length in a condition request.
constexpr size_t kHeaderSize = 20;
constexpr size_t kRequesterAt = 4;
constexpr size_t kCountAt = 16;
constexpr size_t kCommonPart = 192;
constexpr size_t kOpenAt = 192;
constexpr size_t kCurrentAt = 204;
constexpr size_t kHeaderKeyAt = 8;
constexpr size_t kResultLengthAt = 48;
constexpr size_t kResultKeysAt = 56;
constexpr size_t kIndexEntrySize = 32;
constexpr size_t kIndexPriceAt = 8;
constexpr uint32_t kQuoteDispatchFlags = 0x801;
constexpr int kQuoteServer = 1;
constexpr WPARAM kShowStockDrag = 4096;

// The key text no condition name can be: a key that is not in the file.
constexpr char kMissingValue[] = "\x01";

// The layout measures, taken once per run: the close button's height and width and the
// condition list's template width.
struct LayoutMeasures {
    bool taken = false;
    int buttonHeight = 0;
    int buttonWidth = 0;
    int listWidth = 0;
};
// Shared by all instances of the dialog: the first layout fills it and later dialogs reuse the
// numbers.
LayoutMeasures g_measures;

// Windows gives the same number for the same name throughout a session, so one registration is
// kept for the run.
UINT CommDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    return message;
}

CString DefaultConditionFile() { return GetFolderPath(kFolderSetting) + "condition.ini"; }

int RectHeight(const RECT& r) { return static_cast<int>(r.bottom - r.top); }
int RectWidth(const RECT& r) { return static_cast<int>(r.right - r.left); }

CString Formatted(int64_t value, int64_t reference, int64_t divisor, int16_t decimals, uint8_t flags)
{
    char buffer[64] = {};
    FormatSignedLong(value, reference, divisor, decimals, buffer, sizeof buffer, flags);
    return buffer;
}

}  // namespace

std::array<uint8_t, kConditionRequestSize> BuildConditionRequest(LPCSTR lpszName, uint32_t requester,
                                                                 uint8_t sequence)
{
    // The packet starts out zeroed, so unset fields and the rest of a short name are zero.
    std::array<uint8_t, kConditionRequestSize> packet{};
    std::memcpy(packet.data(), &kConditionRequestType, 2);
    packet[2] = sequence;
    std::memcpy(packet.data() + kRequesterAt, &requester, 4);
    const auto length = static_cast<uint16_t>(kConditionRequestSize);
    std::memcpy(packet.data() + kCountAt, &length, 2);
    // A name that fills the whole field is stored without a terminating zero, and a longer one is
    // cut there. A null name leaves the field zero.
    if (lpszName != nullptr)
        std::memcpy(packet.data() + kConditionNameAt, lpszName, strnlen(lpszName, kConditionNameSize));
    return packet;
}

void SendConditionRequest(LPCSTR lpszName, uint32_t requester)
{
    // Without an active frame nothing goes out, and no sequence number is used up.
    if (GetToolActiveFrame() == NULL)
        return;
    const auto packet = BuildConditionRequest(lpszName, requester, AdvanceRequestSequence(1));
    GetToolFrameServices().SendRequestToServer(packet.data(), static_cast<int>(packet.size()), 1, kQuoteServer);
}

// Works in two ways. With an owner slot the window is created and shown at once; without one only
// the object is built, and the caller opens the window. An empty file name selects the default
// condition file.
OrnDlgSrvCondition::OrnDlgSrvCondition(CWnd* pParent, OrnDlgSrvCondition** ppOwnerRef, const CString& conditionFile)
    : CVelBaseDialog(kSrvConditionDialog, pParent, ppOwnerRef),
      m_conditionFile(conditionFile.IsEmpty() ? DefaultConditionFile() : conditionFile),
      m_requesterId(AddLiveRequester(this))
{
    // The tab and list classes must be registered before the dialog template can create such
    // controls.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    if (ppOwnerRef == nullptr)
        return;
    // The slot names the dialog before its window exists, so that its end clears it.
    *ppOwnerRef = this;
    if (Create(kSrvConditionDialog, pParent))
        ShowWindowAnimated(SW_SHOW);
}

OrnDlgSrvCondition::~OrnDlgSrvCondition()
{
    // Repeats the removal done in OnDestroyed, so the notify list does not keep this object if
    // that handler never ran. The line after it undoes the registration made in the constructor.
    GetToolFrameServices().RemoveNotifyWindow(this);
    RemoveLiveRequester(m_requesterId);
}

void OrnDlgSrvCondition::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSrvConditionTabs, m_tabs);
    DDX_Control(pDX, kSrvConditionResults, m_results);
}

BOOL OrnDlgSrvCondition::OnInitDialog()
{
    // Set before the base call, during which DoDataExchange attaches the list control. The calls
    // on m_results after it need the attached window.
    m_results.SetListType(2);
    CVelBaseDialog::OnInitDialog();
    // The broadcast list keeps the window's handle: registered once there is one.
    GetToolFrameServices().AddNotifyWindow(this);
    m_results.SetExtendedStyle(m_results.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_results.InsertColumn(i, kColumns[i], LVCFMT_RIGHT, kColumnWidth);
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, m_conditionFile);
    // The explanation section gets no tab, so tab positions can differ from section positions.
    // That does no harm, because a tab's section is later found by its caption and not by its
    // index.
    for (int i = 0; i < sections.GetSize(); ++i)
        if (sections[i] != kExplanationSection)
            m_tabs.InsertItem(i, sections[i], kTabImage);
    // Setting the selection from code sends no TCN_SELCHANGE, so the names have to be filled by an
    // explicit call.
    m_tabs.SetCurSel(0);
    OnTabChanged();
    Layout();
    return TRUE;
}

void OrnDlgSrvCondition::OnDestroyed()
{
    GetToolFrameServices().RemoveNotifyWindow(this);
    CVelBaseDialog::OnDestroyed();
}

// The caption doubles as the ini section name. An empty result means that no tab is selected or
// its text could not be read.
CString OrnDlgSrvCondition::CurrentTabCaption() const
{
    const int tab = m_tabs.GetCurSel();
    if (tab < 0)
        return CString();
    char text[129] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // One less than the buffer, which leaves a zero at the end even for a caption that fills the
    // limit.
    item.cchTextMax = 128;
    if (!m_tabs.GetItem(tab, &item))
        return CString();
    return text;
}

void OrnDlgSrvCondition::OnTabChanged()
{
    const HWND names = ::GetDlgItem(m_hWnd, kSrvConditionNames);
    // Cleared before the caption is looked at, so a missing tab leaves an empty list and not the
    // names of the previous one.
    ListView_DeleteAllItems(names);
    const CString section = CurrentTabCaption();
    if (section.IsEmpty())
        return;
    CStringArray keys;
    ReadProfileKeys(section, keys, m_conditionFile);
    for (int i = 0; i < keys.GetSize(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        // The cast is needed because LVITEMA serves reading and writing alike; an insertion only
        // reads the text.
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(keys[i]));
        ListView_InsertItem(names, &item);
    }
    // Selecting and focusing row 0 chooses it (LVN_ITEMCHANGED).
    if (keys.GetSize() > 0)
        ListView_SetItemState(names, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Has three outcomes. A key missing from the file shows "section-name" and sends nothing; a key
// with an empty value also sends nothing; a key with a value shows that value and asks the server
// for the condition.
void OrnDlgSrvCondition::OnConditionChosen(int nRow)
{
    const HWND names = ::GetDlgItem(m_hWnd, kSrvConditionNames);
    char text[256] = {};
    ListView_GetItemText(names, nRow, 0, text, sizeof text - 1);
    // Rows and entries go together. Until the new answer has been listed, FindResultRow finds
    // nothing, so late quotes for the previous condition change no row.
    m_results.DeleteAllItems();
    m_entries.clear();
    const CString section = CurrentTabCaption();
    const CString name = text;
    m_description = section + "-" + name;
    // The special default tells a missing key from a key whose value is empty; an empty default
    // would make the two look alike.
    const CString value = ReadProfileValue(section, name, kMissingValue, m_conditionFile);
    if (value == kMissingValue) {
        SetDlgItemText(kSrvConditionText, m_description);
        return;
    }
    if (value.IsEmpty())
        return;  // the edit keeps what it showed
    m_description = value;
    SendConditionRequest(name, m_requesterId);
    SetDlgItemText(kSrvConditionText, m_description);
}

BOOL OrnDlgSrvCondition::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Accepts direct children of the dialog only. A notice from a list's own header control, for
    // instance, has the list as its parent and goes to the base class.
    if (header != nullptr && header->hwndFrom != NULL && ::GetParent(header->hwndFrom) == m_hWnd) {
        if (header->idFrom == kSrvConditionTabs && header->code == TCN_SELCHANGE) {
            OnTabChanged();
            *pResult = 0;
            return TRUE;
        }
        if (header->idFrom == kSrvConditionNames && header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            constexpr UINT chosen = LVIS_SELECTED | LVIS_FOCUSED;
            // Reacts to the moment a row becomes both selected and focused, since one click can
            // raise several notices. Selected is 2 and focused is 1: a change from 1 to 3 passes,
            // while one from 3 to 3 or from 3 to 1 does not, so a condition is not requested twice
            // for one choice.
            if (change->iItem >= 0 && (change->uNewState & chosen) == chosen &&
                (change->uOldState & chosen) != chosen)
                OnConditionChosen(change->iItem);
            *pResult = 0;
            return TRUE;
        }
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

BOOL OrnDlgSrvCondition::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kSrvConditionExplain:
            ToggleExplanation();
            return TRUE;
        case kSrvConditionTrend:
            OpenSelectedChart(false);
            return TRUE;
        case kSrvConditionTechnical:
            OpenSelectedChart(true);
            return TRUE;
        default:
            break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

// The explanation and the result list occupy the same rectangle, so one must be hidden whenever
// the other is shown. Layout applies the same flag again after each resize.
void OrnDlgSrvCondition::ToggleExplanation()
{
    m_bShowDescription = !m_bShowDescription;
    ::ShowWindow(::GetDlgItem(m_hWnd, kSrvConditionText), m_bShowDescription ? SW_SHOW : SW_HIDE);
    ::ShowWindow(m_results.GetSafeHwnd(), m_bShowDescription ? SW_HIDE : SW_SHOW);
}

// The pointer is the one FillResultList stored as the row's item data. Null means that no row is
// selected.
const StockEntry* OrnDlgSrvCondition::SelectedStock() const
{
    const int row = m_results.GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 ? reinterpret_cast<const StockEntry*>(m_results.GetItemData(row)) : nullptr;
}

void OrnDlgSrvCondition::OpenSelectedChart(bool bTechnical)
{
    const StockEntry* pStock = SelectedStock();
    if (pStock != nullptr && GetToolActiveFrame() != NULL)
        GetToolFrameServices().OpenStockChart(pStock, bTechnical);
}

// A pick of a result row (double click, Enter) shows its stock in the active page frame.
LRESULT OrnDlgSrvCondition::OnResultPicked(WPARAM, LPARAM)
{
    const StockEntry* pStock = SelectedStock();
    const HWND frame = GetToolActiveFrame();
    if (pStock == nullptr || frame == NULL)
        return 0;
    // A local object whose address travels in the message, so it is valid only until this function
    // returns. The message must be sent and not posted.
    DragStockInfo info;
    info.Reset();
    info.SetCode(&pStock->key);
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    AfxSendInProcess(frame, dragMessage, kShowStockDrag, reinterpret_cast<LPARAM>(&info));
    return 0;
}

// Sorts incoming packets in stages: origin, completeness, length, then type. The two push types
// are taken without a requester check and matched to rows by stock key; other answers must carry
// this dialog's requester id.
LRESULT OrnDlgSrvCondition::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The notice and its packet are addresses: only a sender of this process is believed.
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (notify == nullptr || !AfxCameFromThisProcess(m_hWnd, CommDataMessage(), wParam, lParam))
        return 0;
    if (notify->event != kCommReceived || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->total < static_cast<int32_t>(kHeaderSize))
        return 0;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    // What arrived: the packet's length, never more than the bytes done.
    const int32_t received = notify->done > 0 ? std::min(notify->total, notify->done) : notify->total;
    // The total was checked above, but the bytes done may be fewer: 500 announced with 12 done
    // ends here. The header reads that follow need all 20 bytes.
    if (received < static_cast<int32_t>(kHeaderSize))
        return 0;
    const auto length = static_cast<size_t>(received);
    if (!IsAnswerForCurrentRequest(packet))
        return 0;
    const uint16_t type = ReadU16(packet);
    const uint16_t count = ReadU16(packet + kCountAt);
    if (type == 0x0A02) {
        if (count > 0)
            UpdatePushedRows(packet, length);
        return 0;
    }
    // The market-wide trade push is 0x0A01 too, marked by 0x0A01 again at 4.
    if (type == 0x0A01) {
        if (count > 0 && ReadU16(packet + kRequesterAt) != 0x0A01)
            UpdateQuoteRows(packet, length);
        return 0;
    }
    // The id compared here is the one this dialog put into its own requests, so answers meant for
    // other requesters are dropped.
    if (ValueAt<uint32_t>(packet, kRequesterAt) != m_requesterId)
        return 0;
    if (type == kConditionRequestType)
        FillResultList(packet, length);
    else if (type == 0x0201 && count > 0)
        UpdateQuoteRows(packet, length);
    return 0;
}

// Rebuilds the rows from the stock keys of a condition answer, then requests their quotes. The
// length field at 48 takes four bytes, hence the minimum of 52.
void OrnDlgSrvCondition::FillResultList(const uint8_t* pPacket, size_t nLength)
{
    if (GetToolActiveFrame() == NULL || pPacket == nullptr || nLength < kResultLengthAt + 4)
        return;
    m_results.DeleteAllItems();
    m_entries.clear();
    // The keys' length, bounded by the bytes received: below 4 lists nothing.
    const int32_t keysLength = ValueAt<int32_t>(pPacket, kResultLengthAt);
    // The stated length includes the four bytes between the end of its own field at 52 and the
    // first key at 56, so they are taken off first. A length of 4 plus three keys gives a count of
    // 3.
    size_t count = keysLength >= 4 ? static_cast<size_t>(keysLength - 4) / sizeof(StockKey) : 0;
    // Compared before subtracting because the sizes are unsigned: a packet of 52 bytes would
    // otherwise wrap round to a huge room.
    const size_t room = nLength > kResultKeysAt ? (nLength - kResultKeysAt) / sizeof(StockKey) : 0;
    if (count > room) {
        // Static, so the message is logged once per run and not for every such answer.
        static bool logged = false;
        if (!logged)
            WriteRunLog("系统选股: the condition answer claims more keys than it holds");
        logged = true;
        count = room;
    }
    for (size_t i = 0; i < count; ++i) {
        const StockKey key = ValueAt<StockKey>(pPacket, kResultKeysAt + i * sizeof(StockKey));
        // An empty key names no stock: the server cannot list the default one.
        static const StockKey empty{};
        if (std::memcmp(&key, &empty, sizeof key) == 0)
            continue;
        // A key for which no stock is found gets no row, so the list may be shorter than the
        // answer.
        StockEntry* pStock = FindStock(&key, false);
        if (pStock == nullptr)
            continue;
        const int row = m_results.InsertItem(m_results.GetItemCount(), key.GetCode());
        if (row < 0)
            continue;
        m_results.SetItemText(row, 1, pStock->GetName());
        // Every row is given a non-null pointer here. RequestQuotes relies on that, as skipping a
        // null one would shift m_entries against the rows.
        m_results.SetItemData(row, reinterpret_cast<DWORD_PTR>(pStock));
    }
    RequestQuotes();
}

void OrnDlgSrvCondition::RequestQuotes()
{
    const int rows = m_results.GetItemCount();
    if (rows <= 0 || GetToolActiveFrame() == NULL)
        return;
    // One sequence number serves both the packet and its dispatch arguments, so the two agree.
    m_quoteSequence = AdvanceRequestSequence(1);
    // Rebuilt in row order, which makes entry i the stock of row i.
    m_entries.clear();
    for (int i = 0; i < rows; ++i)
        if (const auto* pStock = reinterpret_cast<const StockEntry*>(m_results.GetItemData(i)))
            m_entries.push_back(pStock);
    int length = 0;
    uint8_t* packet =
        GetToolFrameServices().BuildQuoteListRequest(m_entries, m_quoteSequence, m_requesterId, &length);
    if (packet == nullptr || length <= 0) {
        // The builder returns an array, so an unusable one is released with the array form;
        // deleting null does nothing.
        delete[] packet;
        return;
    }
    DispatchArgs args(m_quoteSequence, kQuoteDispatchFlags);
    if (args.AddPacket(packet, length))
        DispatchDataRequests(args);
}

// The index into m_entries is returned as the list row, which holds as long as both have the same
// order. The result is -1 for a stock that is not listed.
int OrnDlgSrvCondition::FindResultRow(const StockKey& key) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i] != nullptr && IsSameStock(&m_entries[i]->key, &key))
            return static_cast<int>(i);
    return -1;
}

// Writes the price cells of one row, formatted against the previous close. Without bWithOpen the
// open column keeps its earlier text, as pushed records bring no opening price.
void OrnDlgSrvCondition::ShowQuote(int nRow, const StockEntry& entry, int32_t open, int32_t current, bool bWithOpen)
{
    // Held in 64 bits so that the difference times 100 below cannot overflow.
    const int64_t close = entry.previousClose;
    const int unit = GetPriceUnit(&entry.key);
    const auto decimals = static_cast<int16_t>(GetPriceDecimals(&entry.key));
    m_results.SetItemText(nRow, kPriceColumn, Formatted(current, close, unit, decimals, 0));
    if (bWithOpen)
        m_results.SetItemText(nRow, kOpenColumn, Formatted(open, close, unit, decimals, 0));
    // With a previous close of 1000 and a current price of 1050, 50 * 100 = 5000 is divided by
    // 1000, a rise of 5 percent. Without a positive current price a plain zero is shown in the
    // stock's price format.
    const CString change = current > 0 ? Formatted((current - close) * 100, 0, close, 2, kSignPercent)
                                       : Formatted(0, close, unit, decimals, 0);
    m_results.SetItemText(nRow, kChangeColumn, change);
}

void OrnDlgSrvCondition::UpdateQuoteRows(const uint8_t* pPacket, size_t nLength)
{
    if (pPacket == nullptr || nLength < kHeaderSize)
        return;
    // Record sizes depend on the market. The size told by the key in the header is the fallback
    // for a record whose own key gives none.
    const int headerSize = GetMarketSpecificPart(pPacket + kHeaderKeyAt, static_cast<int>(kCommonPart));
    size_t at = kHeaderSize;
    // Every record inside the bytes received; one whose size cannot be told ends the walk.
    for (uint16_t left = ReadU16(pPacket + kCountAt); left > 0; --left) {
        // The subtraction cannot wrap: the position starts at 20, which the packet is known to
        // have, and grows only by sizes that fit the rest.
        if (nLength - at < sizeof(StockKey))
            return;
        int size = GetMarketSpecificPart(pPacket + at, static_cast<int>(kCommonPart));
        if (size <= 0)
            size = headerSize;
        // A record must reach to byte 208, the end of the current price at 204, so that both
        // prices are read from inside it. Rows updated before a bad record keep their new values.
        if (size < static_cast<int>(kCurrentAt + 4) || static_cast<size_t>(size) > nLength - at)
            return;
        const StockKey key = ValueAt<StockKey>(pPacket, at);
        const int row = FindResultRow(key);
        if (row >= 0) {
            const StockEntry& entry = *m_entries[static_cast<size_t>(row)];
            if (entry.key.type != 0 && entry.key.code[0] != 0)
                ShowQuote(row, entry, ValueAt<int32_t>(pPacket, at + kOpenAt), ValueAt<int32_t>(pPacket, at + kCurrentAt),
                          true);
        }
        // Stepped over by its size even when the stock is not in the list, so the next record is
        // still found.
        at += static_cast<size_t>(size);
    }
}

void OrnDlgSrvCondition::UpdatePushedRows(const uint8_t* pPacket, size_t nLength)
{
    if (pPacket == nullptr || nLength < kHeaderSize)
        return;
    // Takes the smaller of the stated count and what fits. In a packet of 100 bytes, 80 remain
    // after the header, so at most 2 entries of 32 bytes are read even if 5 are claimed.
    const size_t count = std::min<size_t>(ReadU16(pPacket + kCountAt), (nLength - kHeaderSize) / kIndexEntrySize);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kHeaderSize + i * kIndexEntrySize;
        const int row = FindResultRow(ValueAt<StockKey>(pPacket, at));
        if (row < 0)
            continue;
        const StockEntry& entry = *m_entries[static_cast<size_t>(row)];
        if (entry.key.type != 0 && entry.key.code[0] != 0)
            ShowQuote(row, entry, 0, ValueAt<int32_t>(pPacket, at + kIndexPriceAt), false);
    }
}

void OrnDlgSrvCondition::OnSize(UINT nType, int cx, int cy)
{
    // A size of 0 by 0, as when the window is minimized, is kept from the base class.
    if (cx != 0 || cy != 0)
        CVelBaseDialog::OnSize(nType, cx, cy);
    Layout();
}

void OrnDlgSrvCondition::Layout()
{
    // A size message can arrive while the window is being created, before the tab control is
    // attached.
    if (m_tabs.GetSafeHwnd() == NULL)
        return;
    const HWND close = ::GetDlgItem(m_hWnd, IDCANCEL);
    const HWND names = ::GetDlgItem(m_hWnd, kSrvConditionNames);
    if (!g_measures.taken) {
        RECT button{}, list{};
        ::GetWindowRect(close, &button);
        ::GetWindowRect(names, &list);
        // Taken before the first move, while the controls still have their template sizes.
        g_measures = {true, RectHeight(button), RectWidth(button), RectWidth(list)};
    }
    const int h = g_measures.buttonHeight;
    const int w = g_measures.listWidth;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int cx = RectWidth(client);
    const int cy = RectHeight(client);
    // With a button height of 23, a list width of 150 and a client area of 600 by 400, the tabs
    // are 20 high and the lists start at 28 with a height of 341. They end at 369, above the
    // buttons at 373. The right pane starts at 160, is 434 wide and ends 6 short of the edge.
    const int tabHeight = h - 3;
    m_tabs.MoveWindow(4, 2, std::max(0, cx - 4), tabHeight, TRUE);
    const int top = tabHeight + 8;
    // Clamped at zero because a very small window would otherwise give a negative size.
    const int height = std::max(0, cy - tabHeight - h - 16);
    const int right = std::max(0, cx - w - 16);
    ::MoveWindow(names, 6, top, w, height, TRUE);
    ::MoveWindow(m_results.GetSafeHwnd(), w + 10, top, right, height, TRUE);
    const HWND text = ::GetDlgItem(m_hWnd, kSrvConditionText);
    ::MoveWindow(text, w + 10, top, right, height, TRUE);
    ::ShowWindow(text, m_bShowDescription ? SW_SHOW : SW_HIDE);
    ::ShowWindow(m_results.GetSafeHwnd(), m_bShowDescription ? SW_HIDE : SW_SHOW);
    // The buttons in a row under the lists, 关闭 at the right.
    int x = cx - 6;
    for (const int id : {IDCANCEL, kSrvConditionTechnical, kSrvConditionTrend, kSrvConditionExplain}) {
        // Goes from right to left. In a width of 600 with buttons of 75, the first stands at 519
        // and the next at 440, with a gap of 4 between them.
        x -= g_measures.buttonWidth;
        ::SetWindowPos(::GetDlgItem(m_hWnd, id), NULL, x, cy - h - 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x -= 4;
    }
}
