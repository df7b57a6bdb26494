/*
 * Lists companies traded both as A and H shares and shows the two prices with their difference.
 * The pairs are read from a text file when the window opens, and a one-shot timer then asks for
 * quotes and hands the securities to the push list. Answers and pushes arrive as a registered
 * window message, are matched to a pair by stock key, update its price and lead to new
 * differences. The window's identity serves both as timer id and as the tag that marks its own
 * answers. g_comparison holds the single window opened through ShowStock2HKDialog.
 */
#include "tickdesk/tools/Stock2HKDlg.h"
#include <commctrl.h>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/settings/QuoteFormat.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/tools/ComparisonRequestHooks.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

constexpr const char* kPairFileName = "HACompare.txt";
constexpr uint16_t kQuoteAnswer = 0x0201;
constexpr uint16_t kPushAnswer = 0x0A02;
constexpr size_t kPushEntrySize = 32;
constexpr size_t kPushPriceOffset = 8;
// A quote record is this base plus a part whose length depends on the market. The price at 204
// takes 4 bytes, so a record needs at least 208 bytes, a part of 16, to hold one.
constexpr int kQuoteRecordBase = 192;
constexpr size_t kQuotePriceOffset = 204;
constexpr uint32_t kPriceDispatchFlags = 0x801;
constexpr int kHPriceColumn = 3;
constexpr int kAPriceColumn = 4;
constexpr int kDifferenceColumn = 5;
constexpr int kPercentColumn = 6;

CStock2HKDlg* g_comparison = nullptr;

// The first window gets 0x28790001 and each later one the next number, so an answer to an earlier
// window's request does not match the tag of a new one.
uint32_t NewIdentity()
{
    static uint32_t next = 0x28790000;
    return ++next;
}

// Registering the same name gives the same id throughout the session, so sender and receiver need
// no shared constant. The result is 0 on failure, which WindowProc has to rule out.
UINT CommDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    return message;
}

// The code's security in a market of the group (0x1000 A shares, 0x2000 Hong Kong), null
// when none: an unknown code does not stand for the default security.
const StockEntry* FindInGroup(const CString& code, MarketType group)
{
    if (code.IsEmpty() || code.GetLength() > 6)
        return nullptr;
    CPtrArray markets;
    GetMarketsOfGroup(group, markets);
    for (INT_PTR i = 0; i < markets.GetSize(); ++i) {
        auto* market = static_cast<MarketInfo*>(markets[i]);
        // Each market of the group is tried in turn and the first one that knows the code wins. -1
        // stands for "not in this market", also for a null entry.
        const int position = market != nullptr ? market->FindStockIndex(code, group, kSearchCode) : -1;
        if (position >= 0)
            return market->GetStock(position);
    }
    return nullptr;
}

// Fields count from 0 and lose the blanks around them: field 1 of "600000, 00001" is "00001". A
// line with too few commas gives an empty text, which FindInGroup then turns into null.
CString Field(const CString& line, int index)
{
    int start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.Find(',', start);
        if (start < 0)
            return CString();
        ++start;
    }
    const int end = line.Find(',', start);
    CString field = end < 0 ? line.Mid(start) : line.Mid(start, end - start);
    field.Trim();
    return field;
}

}  // namespace

CStock2HKDlg::CStock2HKDlg(CWnd* pParent, CStock2HKDlg** ppSlot)
    : CVelBaseDialog(kStock2HKDialog, pParent, ppSlot), m_identity(NewIdentity())
{
    // The slot is filled before Create, so code that runs while the window is being made can
    // already find it.
    if (ppSlot != nullptr)
        *ppSlot = this;
    // Create runs OnInitDialog before it returns, and that attaches the list control. The list
    // type therefore has to be set beforehand, and m_identity, used there as the timer id, is set
    // in the initialiser list.
    m_list.SetListType(kStock2HKListKind);
    Create(kStock2HKDialog, pParent);
}

CStock2HKDlg::~CStock2HKDlg()
{
    // The comparison's securities leave the push list with the window.
    if (GetComparisonRequestHooks().setPushStocks != nullptr)
        GetComparisonRequestHooks().setPushStocks({});
    // The frame services were given this pointer in OnInitDialog and must drop it before the
    // object is gone.
    GetToolFrameServices().RemoveNotifyWindow(this);
    // Another window's entry is left alone.
    if (g_comparison == this)
        g_comparison = nullptr;
}

BOOL CStock2HKDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The list must be attached first: the style, the columns and the rows from LoadPairs all go
    // through m_list.
    m_list.SubclassDlgItem(kStock2HKList, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    static const char* kTitles[] = {"A股", "H股", "公司", "H股(港元)", "A股(人民币)", "差價", "差價(%)"};
    for (int i = 0; i < 7; ++i)
        m_list.InsertColumn(i, kTitles[i], LVCFMT_RIGHT, kStock2HKColumnWidth);
    LoadPairs();
    // The first request waits for the timer instead of going out while the dialog is still being
    // built. Without pairs there is nothing to ask for, so no timer is set.
    if (!m_pairs.empty())
        SetTimer(m_identity, kStock2HKTimerDelay, nullptr);
    GetToolFrameServices().AddNotifyWindow(this);
    return TRUE;
}

// Fills the list and m_pairs together, one row for each file line whose A and H codes are both
// known. A missing or empty file leaves both empty.
void CStock2HKDlg::LoadPairs()
{
    m_pairs.clear();
    m_list.DeleteAllItems();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(GetFolderPath(kFolderSetting) + kPairFileName, bytes) || bytes.empty())
        return;
    const CString text(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    int start = 0;
    // The last line may lack its line break: for "a,b", end becomes 3 and start 5, which ends the
    // loop. After a final break one empty line is read, and it is skipped for having no comma.
    while (start <= text.GetLength()) {
        int end = text.Find("\r\n", start);
        if (end < 0)
            end = text.GetLength();
        const CString line = text.Mid(start, end - start);
        start = end + 2;
        if (line.Find(',') < 0)
            continue;
        const StockEntry* a = FindInGroup(Field(line, 0), kGroupShSz);
        const StockEntry* h = FindInGroup(Field(line, 1), kGroupHongKong);
        if (a == nullptr || h == nullptr)
            continue;
        // The pair holds its own StockEntry objects, on the heap, so their addresses stay the same
        // while m_pairs grows. OpenLineStock hands out those addresses.
        auto pair = std::make_unique<AHPair>();
        pair->a.CopyFrom(a);
        pair->h.CopyFrom(h);
        pair->line = m_list.InsertItem(m_list.GetItemCount(), pair->a.GetCode());
        m_list.SetItemText(pair->line, 1, pair->h.GetCode());
        m_list.SetItemText(pair->line, 2, pair->a.GetName());
        // The row carries the index its pair is about to get, so this must come before the
        // push_back.
        m_list.SetItemData(pair->line, static_cast<DWORD_PTR>(m_pairs.size()));
        m_pairs.push_back(std::move(pair));
    }
}

// Builds one request for either the A or the H side of all pairs. The buffer is zero-filled and
// has room for one key more than count says: 3 pairs give a count of 3 and a fourth, all-zero key
// at the end.
std::vector<uint8_t> CStock2HKDlg::BuildPriceRequest(bool bHShares, uint8_t sequence) const
{
    std::vector<uint8_t> packet(kPacketHeaderSize + sizeof(StockKey) * m_pairs.size() + sizeof(StockKey), 0);
    auto* head = reinterpret_cast<PacketHeader*>(packet.data());
    head->type = kQuoteAnswer;
    head->sequence = sequence;
    // The answer is expected to bring this tag back; OnQuoteAnswer compares it with m_identity.
    head->tag = m_identity;
    head->count = static_cast<int16_t>(m_pairs.size());
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        const StockKey& key = bHShares ? m_pairs[i]->h.key : m_pairs[i]->a.key;
        std::memcpy(packet.data() + kPacketHeaderSize + sizeof(StockKey) * i, &key, sizeof key);
    }
    return packet;
}

// Returns false, with nothing sent and the push list unchanged, when there are no pairs or no
// active frame.
bool CStock2HKDlg::RequestPrices()
{
    if (m_pairs.empty() || GetToolActiveFrame() == NULL)
        return false;
    const uint8_t sequence = AdvanceRequestSequence(1);
    // The push list holds all A keys first and then all H keys, the same order as the two request
    // packets.
    std::vector<StockKey> pushed;
    for (const auto& pair : m_pairs)
        pushed.push_back(pair->a.key);
    for (const auto& pair : m_pairs)
        pushed.push_back(pair->h.key);
    const ComparisonRequestHooks& hooks = GetComparisonRequestHooks();
    if (hooks.setPushStocks != nullptr)
        hooks.setPushStocks(pushed);
    DispatchArgs args(sequence, kPriceDispatchFlags);
    // Both packets carry the same sequence and tag. Their answers are therefore told apart by the
    // market group in each record's key, not by the packet.
    for (bool h : {false, true}) {
        const std::vector<uint8_t> bytes = BuildPriceRequest(h, sequence);
        // args is given a heap copy because bytes ends with this turn of the loop. The block is
        // handed on and not freed here.
        auto* packet = new uint8_t[bytes.size()];
        std::memcpy(packet, bytes.data(), bytes.size());
        args.AddPacket(packet, static_cast<int>(bytes.size()));
    }
    // The two vectors run in parallel: lengths[i] is the size of registrations[i]. They are built
    // after the push list has been handed over, and stay empty without the hook.
    std::vector<uint8_t*> registrations;
    std::vector<uint16_t> lengths;
    if (hooks.buildPushRequests != nullptr)
        hooks.buildPushRequests(registrations, lengths);
    for (size_t i = 0; i < registrations.size(); ++i)
        args.AddPacket(registrations[i], lengths[i]);
    DispatchDataRequests(args);
    return true;
}

// The market group of the key decides which side of the pairs is compared. A key outside the two
// groups gives null, which lets callers pass in records of securities that are not listed here.
AHPair* CStock2HKDlg::FindPair(const StockKey& key)
{
    const MarketType group = key.type & kMarketGroupMask;
    if (group != kGroupShSz && group != kGroupHongKong)
        return nullptr;
    for (const auto& pair : m_pairs) {
        const StockKey& mine = group == kGroupShSz ? pair->a.key : pair->h.key;
        if (IsSameStock(&mine, &key))
            return pair.get();
    }
    return nullptr;
}

// Stores the price as a number for UpdateDifferences and shows it as text in the row. Prices
// arrive as integers scaled by the unit: 1234 with a unit of 100 is stored as 12.34.
void CStock2HKDlg::SetPrice(AHPair& pair, bool bHShare, int32_t price)
{
    const StockEntry& stock = bHShare ? pair.h : pair.a;
    const int unit = GetPriceUnit(&stock.key);
    char text[32] = "";
    FormatSignedLong(price, stock.previousClose, unit, static_cast<int16_t>(GetPriceDecimals(&stock.key)), text,
                     sizeof text, 0);
    // Widened before llabs so that the smallest 32-bit value has an absolute value too. A unit of
    // 0 or less counts as 1, which keeps the division valid.
    const float value = static_cast<float>(std::llabs(static_cast<long long>(price))) / static_cast<float>(unit > 0 ? unit : 1);
    (bHShare ? pair.priceH : pair.priceA) = value;
    if (m_list.m_hWnd != NULL)
        m_list.SetItemText(pair.line, bHShare ? kHPriceColumn : kAPriceColumn, text);
}

// Expects length to cover at least the header, since the subtraction below is unsigned.
void CStock2HKDlg::ReadPushRecords(const uint8_t* packet, int length)
{
    const auto* head = reinterpret_cast<const PacketHeader*>(packet);
    const size_t room = (static_cast<size_t>(length) - kPacketHeaderSize) / kPushEntrySize;
    // The header's count is limited to the whole entries that arrived: with a count of 10 and 100
    // bytes after the header, 3 entries are read. A negative count reads none.
    const size_t count = head->count > 0 ? std::min<size_t>(static_cast<size_t>(head->count), room) : 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = packet + kPacketHeaderSize + kPushEntrySize * i;
        StockKey key;
        std::memcpy(&key, entry, sizeof key);
        if (AHPair* pair = FindPair(key))
            SetPrice(*pair, (key.type & kMarketGroupMask) == kGroupHongKong, ValueAt<int32_t>(entry, kPushPriceOffset));
    }
}

// Records differ in length by market, so each one's size must be worked out before the next can be
// found.
void CStock2HKDlg::ReadQuoteRecords(const uint8_t* packet, int length)
{
    const auto* head = reinterpret_cast<const PacketHeader*>(packet);
    size_t at = kPacketHeaderSize;
    for (int i = 0; i < head->count; ++i) {
        // The key has to lie inside the packet before the record's size is looked up from it.
        if (at + sizeof(StockKey) > static_cast<size_t>(length))
            break;
        const int part = GetMarketSpecificPart(packet + at, 0);
        const size_t size = static_cast<size_t>(kQuoteRecordBase + part);
        // A record of an unknown class has no known length: the walk ends there.
        if (part <= 0 || at + size > static_cast<size_t>(length) || size < kQuotePriceOffset + 4)
            break;
        StockKey key;
        std::memcpy(&key, packet + at, sizeof key);
        if (AHPair* pair = FindPair(key))
            SetPrice(*pair, (key.type & kMarketGroupMask) == kGroupHongKong,
                     ValueAt<int32_t>(packet + at, kQuotePriceOffset));
        // Advances for unlisted stocks as well; otherwise the next record would be read from the
        // wrong place.
        at += size;
    }
}

// Accepts two packet types. A push is not checked for the tag, because it does not answer this
// window's request; FindPair picks out the stocks that matter. A quote answer must carry this
// window's tag.
void CStock2HKDlg::OnQuoteAnswer(const CommNotify* pNotify)
{
    const uint8_t* packet = nullptr;
    int length = 0;
    if (!ReadDataNotice(pNotify, &packet, &length) || !IsAnswerForCurrentRequest(packet))
        return;
    const auto* head = reinterpret_cast<const PacketHeader*>(packet);
    if (head->type == kPushAnswer)
        ReadPushRecords(packet, length);
    else if (head->type == kQuoteAnswer && head->tag == m_identity)
        ReadQuoteRecords(packet, length);
    else
        return;
    // Runs once after the whole packet, when both prices of a pair may have changed.
    UpdateDifferences();
}

void CStock2HKDlg::UpdateDifferences()
{
    if (m_list.m_hWnd == NULL)
        return;
    for (const auto& pair : m_pairs) {
        // 0 means that no price has come in yet. Skipping it leaves the cells as they are and
        // keeps priceA from being a zero divisor.
        if (pair->priceA == 0 || pair->priceH == 0)
            continue;
        // H minus A, with the percentage taken of A: 8.00 against 10.00 shows -2.00 and -20.00.
        const double difference = static_cast<double>(pair->priceH) - pair->priceA;
        CString text;
        text.Format("%.2f", difference);
        m_list.SetItemText(pair->line, kDifferenceColumn, text);
        text.Format("%.2f", difference / pair->priceA * 100);
        m_list.SetItemText(pair->line, kPercentColumn, text);
    }
}

// Column 0 opens the A share and column 1 the H share; the other columns open nothing. The item
// data is checked against m_pairs before it is used as an index.
bool CStock2HKDlg::OpenLineStock(int line, int column)
{
    if (line < 0 || line >= m_list.GetItemCount() || (column != 0 && column != 1))
        return false;
    const size_t i = static_cast<size_t>(m_list.GetItemData(line));
    if (i >= m_pairs.size())
        return false;
    return GetToolFrameServices().OpenStockAnalysisPage(column == 0 ? &m_pairs[i]->a : &m_pairs[i]->h) != nullptr;
}

// The row is the selected one, while the column comes from where the cursor is now. The hit test
// works in the list's client coordinates, hence the conversion from screen coordinates. A
// selection of -1 is turned away by OpenLineStock.
void CStock2HKDlg::OnPick()
{
    const int line = m_list.GetNextItem(-1, LVNI_SELECTED);
    LVHITTESTINFO hit{};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(m_list.m_hWnd, &hit.pt);
    ::SendMessageA(m_list.m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    OpenLineStock(line, hit.iSubItem);
}

CString CStock2HKDlg::LineText(int line, int column) const
{
    // Gives an empty text while the list has no window.
    return m_list.m_hWnd != NULL ? m_list.GetItemText(line, column) : CString();
}

LRESULT CStock2HKDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The id is 0 if registration failed, and WM_NULL is 0 too, so without the first test such a
    // message would be taken for a data notice.
    if (message != 0 && message == CommDataMessage()) {
        // The notice carries addresses: only a sender of this process.
        if (lParam != 0 && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            OnQuoteAnswer(reinterpret_cast<const CommNotify*>(lParam));
        return 0;
    }
    if (message == WM_TIMER && wParam == m_identity) {
        // Stopped before the request so that prices are asked for once; window timers repeat until
        // killed.
        KillTimer(m_identity);
        RequestPrices();
        return 0;
    }
    if (message == CVelListCtrlBase::kPickMessage && wParam == kStock2HKListKind) {
        OnPick();
        return 0;
    }
    // The base class handles the new size first, then the list is stretched over the whole client
    // area. A minimised window has no useful size, and the list may not be attached yet when early
    // size messages arrive.
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED && m_list.m_hWnd != NULL) {
        const LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
        m_list.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

// Opens the comparison window or returns the one already open, without moving or raising it. Null
// means that the window could not be created.
CStock2HKDlg* ShowStock2HKDialog(CWnd* pParent)
{
    if (g_comparison != nullptr)
        return g_comparison;
    auto* pWindow = new CStock2HKDlg(pParent, &g_comparison);
    // The constructor fills the slot even if Create fails, so the slot is cleared before the
    // object is deleted.
    if (pWindow->GetSafeHwnd() == NULL) {
        g_comparison = nullptr;
        delete pWindow;
        return nullptr;
    }
    if (pParent != nullptr)
        pWindow->CenterWindow(pParent);
    pWindow->ShowWindowAnimated(SW_SHOW);
    return g_comparison;
}

// Null while no comparison is open.
CStock2HKDlg* GetStock2HKDialog() { return g_comparison; }
