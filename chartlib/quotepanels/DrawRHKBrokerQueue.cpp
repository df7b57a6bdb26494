/*
 * Shows the Hong Kong broker queue of one side of a stock as pages of short texts, and lets the
 * user look up a broker by clicking its cell. An answer passes from OnUpdate to Fill, which keeps
 * a copy of the stock's block, and BuildItems turns that copy into headings and seats. CopyFrom
 * takes the block from another table instead of an answer. The mouse methods work back from the
 * cell text, so the format written by BuildItems and the parsing in IsNotBrokerCell and
 * BrokerCodeAt must change together.
 */
#include "chartlib/quotepanels/DrawRHKBrokerQueue.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/HKBrokerBlock.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/settings/MainWndTip.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/BrokerTable.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int16_t kBrokerFont = 2026;  // "港股龙虎榜字体"
constexpr int16_t kLineColor = 17;     // "横线"
constexpr int16_t kColumnColor = 18;   // "竖线"
constexpr COLORREF kQueueTitleBackground = RGB(206, 206, 255);
constexpr WPARAM kOpenBrokerList = 4109;
constexpr DWORD kTipFlags = 0x1010000;
// The lines the run log has always named for a failed copy of the broker block.
constexpr int kFillLogLine = 1975;
constexpr int kCopyLogLine = 1487;

// The seat code posted to the main window: kept for the run, so that it outlives the post.
char g_postedSeat[kBrokerSeatSize + 1] = {};

// A seat that fills its field has no terminating zero, so the length is bounded by the field size.
CString SeatText(const char* seat)
{
    return CString(seat, static_cast<int>(strnlen(seat, kBrokerSeatSize)));
}

}  // namespace

// Recognises a cell by its text alone. A broker cell is a mark, a space and the code or name; a
// level heading such as "A  +2s" ends in s and holds a sign. Empty cells and the no-value text are
// caught by the first test, which also makes the index of the last character valid.
bool IsNotBrokerCell(const CString& text)
{
    if (text.GetLength() <= 3 || text == GetNoValueText())
        return true;
    return text[text.GetLength() - 1] == 's' && (text.Find('+') >= 0 || text.Find('-') >= 0);
}

CDrawRHKBrokerQueue::CDrawRHKBrokerQueue(const RECT& rect, int16_t queueSide) : CDrawRPagedList(rect), side(queueSide)
{
    // The table keeps a pointer, so the colour has to be a constant that lives as long as the
    // program.
    titleBackground = &kQueueTitleBackground;
    AddStyle(0x4001000);
    SetName("[港股-经纪龙虎榜]");
    // Chosen once, here; the row count, page size and column breaks all follow from it.
    BrokerRows = GetPublicData()->TestStyleFlags(0x84) != 0 ? 10 : 7;
}

// Layout 0 has four columns, any other two. A page holds BrokerRows items per column, so 7 rows
// give 28 items in layout 0 and 14 in layout 1, while the table itself has one row more.
int CDrawRHKBrokerQueue::BuildRows(CZqView* pHost, int16_t newLayout)
{
    layout = newLayout;
    const int columnCount = layout == 0 ? 4 : 2;
    std::vector<RTableLineDef> columnDefs(static_cast<size_t>(columnCount));
    for (RTableLineDef& def : columnDefs)
        def.Init(0, "123456", 0x0A00, DT_LEFT, nullptr, nullptr, 0);
    RTableLineDef row;
    row.Init(0, "", 0x0000, DT_RIGHT, nullptr, nullptr, 0);
    // One definition per row: the style's fixed rows take each row's own.
    const std::vector<RTableLineDef> rows(static_cast<size_t>(BrokerRows + 1), row);
    filledRows = BrokerRows + 1;
    itemsPerPage = BrokerRows * columnCount;
    return SetupTable(kTableKeepStyle, columnCount, BrokerRows + 1, 1, GetPublicData()->FindFontItem(kBrokerFont),
                      PS_INSIDEFRAME, 1, 1, DisplayColor(kLineColor), DisplayColor(kColumnColor), columnDefs, rows,
                      pHost);
}

uint8_t* CDrawRHKBrokerQueue::BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length)
{
    uint8_t* packet = BuildStockRequest(kHKBrokerType, sequence, length);
    // The caller's pointer is written only when a packet was built.
    if (packet != nullptr && outStock != nullptr)
        *outStock = GetStockRecord();
    return packet;
}

// Old texts and pages go at once, so the former stock's brokers are not shown while the new answer
// is awaited.
int CDrawRHKBrokerQueue::SetStocks(const StockEntry* stocks, int count, CZqView* pHost)
{
    const int result = CDrawRPagedList::SetStocks(stocks, count, pHost);
    ResetCells(BrokerRows + 1);
    items.clear();
    pageCount = 0;
    return result;
}

int CDrawRHKBrokerQueue::OnUpdate(void* pNewData, CZqView* pView)
{
    PanelAnswer answer;
    if (TakePanelAnswer(*this, pNewData, pView != nullptr ? pView : host, &answer) == 0 ||
        answer.type != kHKBrokerType)
        return 0;
    return Fill(answer.packet, answer.length);
}

// Leaves brokerBlock either whole or empty, never partly copied. The source must not lie inside
// brokerBlock itself, which CopyFrom ensures by treating itself separately.
bool CDrawRHKBrokerQueue::KeepBlock(const uint8_t* block, size_t size, int logLine)
{
    try {
        brokerBlock.assign(block, block + size);
        return true;
    } catch (const std::bad_alloc&) {
        brokerBlock.clear();
        WriteErrorLog("DrawBaseLib", ".\\DrawRHKTable.cpp", logLine, "Memory Error");
        return false;
    }
}

// Returns 0 when the answer holds nothing for this stock, and 1 once its entry is found, even if
// that entry is empty or could not be copied.
int CDrawRHKBrokerQueue::Fill(const uint8_t* answer, int length)
{
    const StockEntry* mine = GetStockRecord();
    if (answer == nullptr || length < 20 || ValueAt<int32_t>(answer, 16) < 1 || mine == nullptr)
        return 0;
    const int offset = FindBrokerListEntry(answer, length, mine->key);
    if (offset < 0)
        return 0;
    // Clearing first means that a count below 1 or above the maximum leaves no block, and
    // BuildItems then blanks the table.
    brokerBlock.clear();
    // The offset found counts from the end of the 20-byte answer head.
    const uint8_t* block = answer + 20 + offset;
    const int32_t n = ValueAt<int32_t>(block, 16);
    if (n >= 1 && n <= kHKBrokerMaxEntries &&
        !KeepBlock(block, sizeof(BrokerBlockHead) + static_cast<size_t>(n) * sizeof(BrokerEntry), kFillLogLine))
        return 1;
    BuildItems();
    return 1;
}

// Goes through the block twice: first to count this side's entries and size the pages, then to
// write the texts.
void CDrawRHKBrokerQueue::BuildItems()
{
    const int32_t stated = brokerBlock.size() >= sizeof(BrokerBlockHead) ? ValueAt<int32_t>(brokerBlock.data(), 16) : 0;
    ResetCells(BrokerRows + 1);
    if (stated < 1) {
        RepaintTable(host);
        return;
    }
    // The kept block holds every entry it states (at most 80).
    const int count = std::min<int>(stated, kHKBrokerMaxEntries);
    auto entryAt = [&](int i) {
        return ValueAt<BrokerEntry>(brokerBlock.data(), sizeof(BrokerBlockHead) + static_cast<size_t>(i) * sizeof(BrokerEntry));
    };
    int mine = 0;
    for (int i = 0; i < count; ++i)
        if (entryAt(i).side == static_cast<uint16_t>(side))
            ++mine;
    items.clear();
    // Rounded up: 45 entries at 28 a page give 2 pages. The list below still gets room for one
    // page when there are none.
    pageCount = itemsPerPage > 0 ? (mine + itemsPerPage - 1) / itemsPerPage : 0;
    items.resize(static_cast<size_t>(std::max(itemsPerPage, 0)) * std::max(pageCount, 1));

    CPublicData* data = GetPublicData();
    const int rows = std::max(BrokerRows, 1);
    int k = 0, levels = 0, previous = 0;
    char text[64];
    for (int i = 0; i < count; ++i) {
        const BrokerEntry entry = entryAt(i);
        if (entry.side != static_cast<uint16_t>(side))
            continue;
        // A heading is written whenever the level differs from that of the entry before, so
        // entries of one level must be adjacent to share it. The counter also selects the mark,
        // which ties the seats to their heading.
        if (entry.level != previous) {
            ++levels;
            previous = entry.level;
            std::snprintf(text, sizeof text, "%c %s%ds", data->GetMarkChar(levels), side != 0 ? " -" : " +",
                          std::abs(static_cast<int>(entry.level)));
            // Items fill a column downwards before moving to the next: with 7 rows, item 9 lands
            // in column 1, row 2.
            SetItemText(k / rows, k % rows, text);
            ++k;
        }
        // An entry without a seat adds at most its heading.
        if (entry.seat[0] == '\0')
            continue;
        const CString code = SeatText(entry.seat);
        // Layout 1 shows the broker's name; a seat the table does not know keeps its code.
        const BrokerRecord* broker = layout == 1 ? FindBroker(code) : nullptr;
        const CString shown =
            broker != nullptr ? CString(broker->nc, static_cast<int>(strnlen(broker->nc, kBrokerTextSize))) : code;
        std::snprintf(text, sizeof text, "%c %s", data->GetMarkChar(levels), shown.GetString());
        SetItemText(k / rows, k % rows, text);
        ++k;
    }
    ShowPage(-1);
}

void CDrawRHKBrokerQueue::CopyFrom(const CDrawRHKBrokerQueue* other)
{
    if (other == nullptr || other->brokerBlock.size() < sizeof(BrokerBlockHead))
        return;
    // Copying from itself would read the buffer just cleared below, so the kept block is only laid
    // out again.
    if (other == this) {
        BuildItems();
        return;
    }
    brokerBlock.clear();
    const StockEntry* mine = GetStockRecord();
    const StockKey key = ValueAt<StockKey>(other->brokerBlock.data(), 0);
    // The key compared is the one stored in the block, not the other table's current stock, so a
    // block left from an earlier stock is not taken over.
    if (mine == nullptr || std::memcmp(&key, &mine->key, sizeof key) != 0)
        return;
    if (ValueAt<int32_t>(other->brokerBlock.data(), 16) >= 1 &&
        !KeepBlock(other->brokerBlock.data(), other->brokerBlock.size(), kCopyLogLine))
        return;
    BuildItems();
}

void CDrawRHKBrokerQueue::Draw(CDC* pDC, const CRect& update)
{
    title = side != 0 ? "买入经纪" : "卖出经纪";
    CDrawRPagedList::Draw(pDC, update);
    RECT cell;
    if (pDC == nullptr || columns < 2 || !TitleCell(update, &cell))
        return;
    CRect clip(update);
    clip.NormalizeRect();
    // An empty update rectangle stands for the whole table, so the lines then run to its bottom
    // edge.
    const int bottom = clip.IsRectEmpty() ? bounds.bottom : clip.bottom;
    CPen pen(PS_DOT, 1, LineColor());
    CPen* old = pDC->SelectObject(&pen);
    // A width of 201 and four columns give a step of 50, with lines at 50, 100 and 150 from the
    // left; the outer edges get none.
    const int step = (bounds.Width() - 1) / columns;
    for (int j = 1; j < columns; ++j) {
        pDC->MoveTo(bounds.left + j * step, cell.bottom);
        pDC->LineTo(bounds.left + j * step, bottom);
    }
    // The pen must leave the device context before its destructor deletes it, since GDI does not
    // delete a selected pen.
    pDC->SelectObject(old);
}

CString CDrawRHKBrokerQueue::BrokerCodeAt(int number) const
{
    const CString text = CellTextOfNumber(number);
    if (IsNotBrokerCell(text) || text.GetLength() <= 2)
        return CString();
    // Drops the one-byte mark and the space: "A 1234" becomes "1234".
    return text.Mid(2);
}

CString CDrawRHKBrokerQueue::BrokerTipText(const CString& code)
{
    const BrokerRecord* broker = FindBroker(code);
    auto field = [](const char* text) { return CString(text, static_cast<int>(strnlen(text, kBrokerTextSize))); };
    CString tip;
    // The temporary strings made by field live until the end of this statement, so their pointers
    // stay valid throughout Format.
    tip.Format("经纪名：%s\r\nName:%s\r\n代码：", broker != nullptr ? field(broker->nc).GetString() : "无",
               broker != nullptr ? field(broker->ne).GetString() : "无");
    if (broker != nullptr)
        for (int i = 0; i < broker->seatCount; ++i)
            tip += broker->Seat(i) + " ";
    return tip;
}

// The base class handles the click first; only a positive cell number holding a broker opens the
// tip.
int CDrawRHKBrokerQueue::OnLButtonDown(UINT flags, int x, int y, int extra)
{
    const int number = CDrawRPagedList::OnLButtonDown(flags, x, y, extra);
    if (number <= 0)
        return number;
    const CString code = BrokerCodeAt(number);
    if (code.IsEmpty())
        return number;
    CPoint at(x, y);
    HWND window = host != nullptr ? host->GetHostWindow() : NULL;
    if (host != nullptr)
        host->PointToDevice(at);
    // Capturing the mouse brings the button release here even if the pointer has left the window,
    // so the tip gets closed. The flag makes OnLButtonUp release only a capture taken here.
    if (window != NULL) {
        ::ClientToScreen(window, &at);
        ::SetCapture(window);
        capturing = true;
    }
    ShowMessageForMainWnd(at.x, at.y, "经纪信息", BrokerTipText(code), &bounds, kTipFlags);
    return number;
}

int CDrawRHKBrokerQueue::OnLButtonUp(UINT, int, int, int)
{
    CloseDataTip();
    if (capturing) {
        ::ReleaseCapture();
        capturing = false;
    }
    return 1;
}

int CDrawRHKBrokerQueue::OnOrderClick(int, int x, int y)
{
    const int number = CellNumberAt(x, y);
    if (number < 1 || (layout == 1 && number == 2))
        return 0;
    const CString code = BrokerCodeAt(number);
    const BrokerRecord* broker = code.IsEmpty() ? nullptr : FindBroker(code);
    CWnd* main = AfxGetMainWnd();
    // A seat unknown to the broker table posts nothing.
    if (broker == nullptr || main == nullptr)
        return 0;
    std::memset(g_postedSeat, 0, sizeof g_postedSeat);
    // The buffer is one byte longer than a seat and was just zeroed, so the copied code stays
    // terminated even at full length.
    std::memcpy(g_postedSeat, code.GetString(), std::min<size_t>(code.GetLength(), kBrokerSeatSize));
    // Registered once, on the first click that gets this far; the same name yields the same number
    // throughout the Windows session.
    static const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    return AfxPostInProcess(main->GetSafeHwnd(), message, kOpenBrokerList, reinterpret_cast<LPARAM>(g_postedSeat)) ? 1
                                                                                                                   : 0;
}
