/*
 * Runs a modeless window that looks up a broker by seat number and shows that broker's queue
 * entries in a buy and a sell table. A typed number, a seat passed to ShowSeat or a row of the
 * seat list sets m_seat or m_allSeats, and SendRequest then asks the server for those seats. The
 * answer comes back later through WindowProc as a registered message; OnCommData checks its type
 * and identity, keeps a copy of the bytes, and FillTables rebuilds both tables from that copy.
 * ShowBrokerList keeps one window at a time in g_brokerList, while a map from identity to window
 * serves lookups by number.
 */
#include "tickdesk/tools/DlgBrokerList.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/BrokerQueueAnswer.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr uint32_t kBrokerRequestFlags = 2;
constexpr int kBrokerServerKind = 5;
constexpr char kNoSuchSeat[] = "无此经纪席位号，请校对后重新输入!";

// Doubles as the slot handed to the constructor, which fills it before the window is created; the
// destructor empties it if it still points at that object.
CDlgBrokerList* g_brokerList = nullptr;

// The live windows by identity: a request names its window by a number, never by an address.
std::map<uint32_t, CDlgBrokerList*>& LiveWindows()
{
    static std::map<uint32_t, CDlgBrokerList*> windows;
    return windows;
}

// Counts up from 0x08050000, so the first window gets 0x08050001. After a wrap of the 32-bit
// counter the loop passes over 0 and over numbers still held by a live window, so two live windows
// never share an identity.
uint32_t NewIdentity()
{
    static uint32_t next = 0x08050000;
    do
        ++next;
    while (next == 0 || LiveWindows().count(next) != 0);
    return next;
}

// Registering the same string gives the same number in every module of the session, which lets
// sender and receiver agree without a shared constant. The result is 0 when registration fails,
// hence the test for 0 in WindowProc.
UINT CommDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    return message;
}

void LogAllocFailure(int line) { WriteRunLog(FormatErrorLine("Tickdesk", ".\\DlgBrokerList", line, "Momery Alloc Error")); }

// The column order is a contract with AppendRow, which writes the code as the item's own text and
// name, level and count as subitems 1 to 3.
void AddColumns(HWND list)
{
    static const struct {
        const char* text;
        int width;
    } kColumns[] = {{"代码", 60}, {"名称", 120}, {"档数", 40}, {"个数", 40}};
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = kColumns[i].width;
        column.pszText = const_cast<char*>(kColumns[i].text);
        column.iSubItem = i;
        ::SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

void AppendRow(HWND list, const BrokerQueueItem& item)
{
    // Six code bytes are copied and the seventh stays 0 as the terminator, so a code that fills
    // all six is still a valid string. The name buffer below has its extra byte for the same
    // reason.
    char code[7] = {};
    std::memcpy(code, item.key.code, 6);
    const StockEntry* entry = FindStock(&item.key, true);
    // sizeof does not evaluate its operand, so this holds even when no stock was found; the name
    // cell is then left blank.
    char name[sizeof(entry->name) + 1] = {};
    if (entry != nullptr)
        std::memcpy(name, entry->name, sizeof(entry->name));
    char level[8], count[8];
    std::snprintf(level, sizeof level, "%d", item.level);
    std::snprintf(count, sizeof count, "%d", item.count);
    LVITEMA row{};
    row.mask = LVIF_TEXT;
    row.iItem = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    row.pszText = code;
    // The returned index is used for the other cells because the list view decides where the row
    // really lands.
    const int at = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
    const char* texts[] = {name, level, count};
    for (int i = 0; i < 3; ++i) {
        LVITEMA cell{};
        cell.iSubItem = i + 1;
        cell.pszText = const_cast<char*>(texts[i]);
        ::SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
    }
}

}  // namespace

CDlgBrokerList::CDlgBrokerList(CWnd* pParent, CDlgBrokerList** ppSlot)
    : CVelBaseDialog(kBrokerListDialog, pParent, ppSlot), m_identity(NewIdentity())
{
    LiveWindows()[m_identity] = this;
    if (ppSlot != nullptr)
        *ppSlot = this;
    // The list view class must be registered before Create, since a dialog template that names an
    // unregistered class fails to create.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    Create(kBrokerListDialog, pParent);
}

CDlgBrokerList::~CDlgBrokerList()
{
    LiveWindows().erase(m_identity);
    GetToolFrameServices().RemoveNotifyWindow(this);
    if (g_brokerList == this)
        g_brokerList = nullptr;
}

BOOL CDlgBrokerList::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    AddColumns(::GetDlgItem(GetSafeHwnd(), kBrokerBuyList));
    AddColumns(::GetDlgItem(GetSafeHwnd(), kBrokerSellList));
    GetToolFrameServices().AddNotifyWindow(this);
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    LayOut(client.right, client.bottom);
    return TRUE;
}

void CDlgBrokerList::ClearTables()
{
    ::SendDlgItemMessageA(GetSafeHwnd(), kBrokerBuyList, LVM_DELETEALLITEMS, 0, 0);
    ::SendDlgItemMessageA(GetSafeHwnd(), kBrokerSellList, LVM_DELETEALLITEMS, 0, 0);
}

// Keeps the pointer rather than a copy, so the record must outlive its use here. Null blanks the
// window. Callers set m_seat first, because the row to select is derived from it; if that seat is
// not in the list, row 0 is selected.
void CDlgBrokerList::ShowBroker(const BrokerRecord* pBroker)
{
    m_pBroker = pBroker;
    const HWND dialog = GetSafeHwnd();
    ClearTables();
    ::SetDlgItemTextA(dialog, kBrokerName, pBroker != nullptr ? pBroker->nc : "");
    ::SetDlgItemTextA(dialog, kBrokerText, pBroker != nullptr ? pBroker->ne : "");
    ::SendDlgItemMessageA(dialog, kBrokerSeatList, LB_RESETCONTENT, 0, 0);
    if (pBroker == nullptr)
        return;
    ::SendDlgItemMessageA(dialog, kBrokerSeatList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("All"));
    // "All" was added first, so Seat(i) belongs to row i + 1; OnSeatChosen undoes this shift.
    for (int i = 0; i < pBroker->seatCount; ++i)
        ::SendDlgItemMessageA(dialog, kBrokerSeatList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pBroker->Seat(i).GetString()));
    const std::string seat = BrokerSeatText(m_seat);
    const LRESULT at = ::SendDlgItemMessageA(dialog, kBrokerSeatList, LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(seat.c_str()));
    ::SendDlgItemMessageA(dialog, kBrokerSeatList, LB_SETCURSEL, at != LB_ERR ? static_cast<WPARAM>(at) : 0, 0);
}

// Returns 1 once the broker is found and SendRequest has been called, 0 when no broker has the
// seat; bReport decides whether the user is told. The seat list is rebuilt only when the broker
// changes.
int CDlgBrokerList::ShowSeat(const char* seat, BOOL bReport)
{
    std::memset(m_seat, 0, sizeof m_seat);
    if (seat != nullptr)
        std::memcpy(m_seat, seat, BrokerSeatText(seat).size());
    const BrokerRecord* pBroker = FindBroker(BrokerSeatText(m_seat).c_str());
    if (pBroker == nullptr) {
        if (bReport)
            ToolMessageBox(GetSafeHwnd(), kNoSuchSeat, "提示", MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (pBroker != m_pBroker)
        ShowBroker(pBroker);
    SendRequest();
    return 1;
}

void CDlgBrokerList::Lookup()
{
    CString text;
    GetDlgItemText(kBrokerSeatEdit, text);
    // The broker is sought before m_seat is touched, so an unknown number leaves the displayed
    // broker and the current seat as they were.
    const BrokerRecord* pBroker = FindBroker(text);
    if (pBroker == nullptr) {
        ToolMessageBox(GetSafeHwnd(), kNoSuchSeat, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    std::memset(m_seat, 0, sizeof m_seat);
    // At most four characters are taken: "12345" is stored as "1234", and "12" as two digits
    // followed by zero bytes. The zero fill matters because requests and the filter in FillTables
    // use all four bytes.
    std::memcpy(m_seat, text.GetString(), text.GetLength() < 4 ? static_cast<size_t>(text.GetLength()) : 4);
    if (pBroker != m_pBroker)
        ShowBroker(pBroker);
    SendRequest();
}

void CDlgBrokerList::OnSeatChosen()
{
    const LRESULT at = ::SendDlgItemMessageA(GetSafeHwnd(), kBrokerSeatList, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR || m_pBroker == nullptr)
        return;
    // Row 0 is "All" and leaves m_seat alone; row 3, for example, selects Seat(2).
    if (at == 0) {
        m_allSeats = true;
    } else {
        m_allSeats = false;
        const CString seat = m_pBroker->Seat(static_cast<int>(at) - 1);
        std::memset(m_seat, 0, sizeof m_seat);
        std::memcpy(m_seat, seat.GetString(), seat.GetLength() < 4 ? static_cast<size_t>(seat.GetLength()) : 4);
    }
    // Emptied before asking, so rows of the previous choice do not stand under the new one while
    // the answer is on its way.
    ClearTables();
    SendRequest();
}

void CDlgBrokerList::SendRequest()
{
    if (m_pBroker == nullptr)
        return;
    std::vector<uint8_t> packet;
    try {
        std::vector<std::string> seats;
        if (m_allSeats) {
            for (int i = 0; i < m_pBroker->seatCount; ++i)
                seats.push_back(m_pBroker->Seat(i).GetString());
        } else {
            // The explicit length keeps zero bytes of a short seat in the string, making each
            // single-seat request four bytes wide.
            seats.push_back(std::string(m_seat, 4));
        }
        packet = BuildBrokerQueueRequest(++m_counter, m_identity, seats);
    } catch (const std::bad_alloc&) {
        LogAllocFailure(m_allSeats ? 163 : 182);
        return;
    }
    GetToolFrameServices().SendRequestToServer(packet.data(), static_cast<int>(packet.size()), kBrokerRequestFlags,
                                               kBrokerServerKind);
}

void CDlgBrokerList::FillTables()
{
    ClearTables();
    if (m_pBroker == nullptr || m_answer.empty())
        return;
    const HWND buy = ::GetDlgItem(GetSafeHwnd(), kBrokerBuyList);
    const HWND sell = ::GetDlgItem(GetSafeHwnd(), kBrokerSellList);
    for (const BrokerQueueGroup& group : ReadBrokerQueueAnswer(m_answer.data(), m_answer.size())) {
        // OnCommData matches answers by identity, not by request counter, so a reply to an earlier
        // request can arrive after another seat was chosen. In single-seat mode this drops groups
        // of other seats.
        if (!m_allSeats && std::memcmp(group.seat, m_seat, 4) != 0)
            continue;
        // Entries with an empty code are skipped; a nonzero side goes to the buy table, zero to
        // the sell table.
        for (const BrokerQueueItem& item : group.items)
            if (item.key.code[0] != '\0')
                AppendRow(item.side != 0 ? buy : sell, item);
    }
}

// Returns 1 for a packet it has dealt with and 0 for one that is incomplete, shorter than a
// header, of another type or meant for another window. Push packets are acknowledged without
// changing the tables.
LRESULT CDlgBrokerList::OnCommData(const CommNotify* pNotify)
{
    if (pNotify == nullptr || pNotify->subKind != kCommComplete || pNotify->data == nullptr ||
        pNotify->total < static_cast<int32_t>(sizeof(PacketHeader)))
        return 0;
    PacketHeader header{};
    // Copied out because the raw buffer need not be aligned for PacketHeader.
    std::memcpy(&header, pNotify->data, sizeof header);
    if (header.type == kBrokerPushType)
        return 1;
    if (header.type != kBrokerQueueType || header.tag != m_identity)
        return 0;
    try {
        const auto* bytes = static_cast<const uint8_t*>(pNotify->data);
        m_answer.assign(bytes, bytes + pNotify->total);
    } catch (const std::bad_alloc&) {
        // Without memory for the new answer, both the stored bytes and the rows go, so the tables
        // never disagree with m_answer.
        m_answer.clear();
        ClearTables();
        return 1;
    }
    FillTables();
    return 1;
}

BOOL CDlgBrokerList::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kBrokerLookup && HIWORD(wParam) == BN_CLICKED) {
        Lookup();
        return TRUE;
    }
    if (LOWORD(wParam) == kBrokerSeatList && HIWORD(wParam) == LBN_SELCHANGE) {
        OnSeatChosen();
        return TRUE;
    }
    if (LOWORD(wParam) == IDOK) {  // Enter anywhere runs the lookup, never closes the window
        Lookup();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

// Stretches the seat list and both tables to 10 pixels above the bottom and splits the width right
// of the seat list between the tables. With cx 800 and the seat list ending at 200, each table is
// (800 - 200 - 28) / 2 = 286 wide, at x 215 and 516.
void CDlgBrokerList::LayOut(int cx, int cy)
{
    const HWND dialog = GetSafeHwnd();
    const HWND seats = ::GetDlgItem(dialog, kBrokerSeatList);
    const HWND buy = ::GetDlgItem(dialog, kBrokerBuyList);
    const HWND sell = ::GetDlgItem(dialog, kBrokerSellList);
    const HWND label = ::GetDlgItem(dialog, kBrokerSellLabel);
    // WM_SIZE can arrive while the dialog is still being built, before its controls exist.
    if (seats == NULL || buy == NULL || sell == NULL)
        return;
    // GetWindowRect gives screen coordinates, but MoveWindow expects a child's position in its
    // parent's client area; mapping two points converts both corners.
    auto place = [dialog](HWND control) {
        RECT r{};
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT list = place(seats);
    const RECT table = place(buy);
    ::MoveWindow(seats, list.left, list.top, list.right - list.left, cy - 10 - list.top, TRUE);
    const int width = (cx - list.right - 28) / 2;
    const int height = cy - 10 - table.top;
    // In a window too small for the tables they keep their last size, though the seat list has
    // already been resized.
    if (width <= 0 || height <= 0)
        return;
    const int first = list.right + 15;
    const int second = first + width + 15;
    ::MoveWindow(buy, first, table.top, width, height, TRUE);
    ::MoveWindow(sell, second, table.top, width, height, TRUE);
    if (label != NULL) {
        const RECT text = place(label);
        ::MoveWindow(label, second, text.top, text.right - text.left, text.bottom - text.top, TRUE);
    }
}

LRESULT CDlgBrokerList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != 0 && message == CommDataMessage()) {
        // The notice carries addresses: only a sender of this process, and only while shown.
        if (lParam == 0 || !IsWindowVisible() || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        return OnCommData(reinterpret_cast<const CommNotify*>(lParam));
    }
    if (message == WM_CLOSE) {  // the single window goes at once, its slot cleared
        OnCancel();
        return 0;
    }
    // The base class handles the new size before the controls are placed. Minimizing is left out
    // because its client size is no basis for a layout.
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED) {
        const LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
        LayOut(LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

CDlgBrokerList* ShowBrokerList(CWnd* pParent)
{
    if (g_brokerList == nullptr) {
        auto* pWindow = new CDlgBrokerList(pParent, &g_brokerList);
        // The constructor cannot report a failed Create, so the missing handle is the sign. The
        // slot is emptied so that the next call tries again.
        if (pWindow->GetSafeHwnd() == NULL) {
            g_brokerList = nullptr;
            delete pWindow;
            return nullptr;
        }
        // Centred only when newly created; a window already open stays where the user put it.
        pWindow->CenterWindow(pParent);
    }
    g_brokerList->ShowWindowAnimated(SW_SHOW);
    ::BringWindowToTop(g_brokerList->GetSafeHwnd());
    return g_brokerList;
}

CDlgBrokerList* GetBrokerList() { return g_brokerList; }

// Gives null once the window is gone, so a holder of the number can find out without touching a
// stale pointer.
CDlgBrokerList* FindBrokerListByIdentity(uint32_t identity)
{
    const auto found = LiveWindows().find(identity);
    return found != LiveWindows().end() ? found->second : nullptr;
}
