/*
 * Paints one security's quote as centred lines of text and keeps it current from answers and
 * pushed packets. BuildRequest asks for the record of whichever stock ShownStock picks; OnUpdate
 * checks an arriving packet, locates the matching record and hands it to TakeRecord, which copies
 * the market part into buffer. Draw reads the prices back out of buffer through BufferValue and
 * turns them into text with Price. Nothing is decoded on arrival, so a repaint shows whatever was
 * copied last.
 */
#include "chartlib/quotepanels/DrawBigQuoteBox.h"

#include <algorithm>
#include <cstring>
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/QuoteFormat.h"
#include "shared/market/QuoteSize.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

namespace {

// Serves both as the margin inside the bounds and as the vertical gap between lines.
constexpr int kInset = 10;
constexpr uint16_t kPushedQuote = 0x0A01;
constexpr COLORREF kTitleGrey = RGB(150, 150, 150);
constexpr COLORREF kLabelGrey = RGB(100, 100, 100);
constexpr COLORREF kUpRed = RGB(255, 0, 0);
constexpr COLORREF kDownGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Labels and values are placed by their top edges, so DrawRow starts the values this many pixels
// higher than their labels.
constexpr int kValueRaise = 3;
constexpr int kFontBold = 2;

std::unique_ptr<CFont> MakeFont(LPCSTR face, int height, int flags)
{
    // The unique_ptr takes over the created font; a null result is allowed, and Select copes with
    // it.
    return std::unique_ptr<CFont>(CPublicData::CreateFontByName(face, height, flags));
}

HGDIOBJ Select(HDC dc, const std::unique_ptr<CFont>& font)
{
    // Without a font the DC's current one is returned unselected, so the caller's restoring
    // SelectObject changes nothing.
    return font != nullptr ? ::SelectObject(dc, font->GetSafeHandle()) : ::GetCurrentObject(dc, OBJ_FONT);
}

SIZE Measure(HDC dc, const std::unique_ptr<CFont>& font, const CString& text)
{
    HGDIOBJ saved = Select(dc, font);
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    // Empty text has no extent, yet the line must keep its height: a title without a stock still
    // pushes the lines below it down by one text line.
    if (text.IsEmpty()) {
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    ::SelectObject(dc, saved);
    return size;
}

void Put(HDC dc, const std::unique_ptr<CFont>& font, const CString& text, int x, int y, COLORREF colour)
{
    HGDIOBJ saved = Select(dc, font);
    ::SetTextColor(dc, colour);
    ::TextOutA(dc, x, y, text, text.GetLength());
    ::SelectObject(dc, saved);
}

}  // namespace

CDrawBigQuoteBox::CDrawBigQuoteBox(const CRect& rect)
{
    bounds = rect;
    titleFont = MakeFont("楷体_GB2312", 24, kFontBold);
    priceFontA = MakeFont("Arial Black", 22, 0);
    priceFontB = MakeFont("Arial Black", 24, 0);
    priceFontC = MakeFont("Arial Black", 22, 0);
    labelFont = MakeFont("楷体_GB2312", 20, kFontBold);
    valueFont = MakeFont("Arial Black", 18, 0);
    ClearStyle(0xF00);
    AddStyle(0x4000000);
}

// Defaulted here and not in the header, where CFont is only declared: destroying the unique_ptr
// members needs the complete type.
CDrawBigQuoteBox::~CDrawBigQuoteBox() = default;

int CDrawBigQuoteBox::SetBounds(const RECT* rect, CZqView* pHost) { return CZqDrawObj::SetBounds(rect, pHost); }

const StockEntry* CDrawBigQuoteBox::ShownStock() const
{
    const StockEntry* first = StockAt(0);
    return first != nullptr ? first : GetStockRecord();
}

int CDrawBigQuoteBox::SetStocks(const StockEntry* records, int count, CZqView* pHost)
{
    // A null list or a negative count becomes an empty list, after which ShownStock falls back to
    // the object's own stock record. The base gets no host; the repaint is requested below, once
    // repaintRect is set.
    CDrawRTable::SetStocks(records, records != nullptr ? std::max(count, 0) : 0, nullptr);
    repaintRect = bounds;
    if (CZqView* target = pHost != nullptr ? pHost : host)
        target->InvalidateObject(this);
    return 1;
}

uint8_t* CDrawBigQuoteBox::BuildRequest(int, int, int16_t* length, int, int, int, int)
{
    // Cleared before the stock is looked up, so a null return always comes with length zero.
    if (length != nullptr)
        *length = 0;
    const StockEntry* shown = ShownStock();
    if (shown == nullptr)
        return nullptr;
    // The trailing parentheses zero the array, so bytes that neither copy below reaches go out as
    // zero. The caller owns the packet.
    auto* packet = new uint8_t[kQuoteRequestLength]();
    PacketHeader head{};
    head.type = kQuoteRecordRequest;
    head.sequence = AdvanceRequestSequence(0);
    // The requester is the box's id: the answer's records are matched to it, never an address.
    head.tag = static_cast<uint32_t>(id);
    head.count = 1;
    std::memcpy(packet, &head, sizeof(head));
    // The key follows the header directly; the packet carries exactly one, matching the count of
    // 1.
    std::memcpy(packet + kPacketHeaderSize, &shown->key, sizeof(StockKey));
    if (length != nullptr)
        *length = kQuoteRequestLength;
    return packet;
}

int CDrawBigQuoteBox::TakeRecord(const uint8_t* record, int available)
{
    // The copy starts at kQuoteOpenAt, so a record with no byte beyond that offset has nothing to
    // give.
    if (record == nullptr || available < kQuoteOpenAt)
        return 0;
    // The market decides how long the part is; what the record holds and what the buffer
    // has room for bound the copy.
    const int part = GetMarketSpecificPart(record, 0);
    // The smallest of three limits wins. With a part of 100 bytes and 220 available, the limits
    // are 100, 220 - 192 = 28 and 305 - 192 = 113, so 28 bytes are copied.
    const int copied = std::min({part, available - kQuoteOpenAt, kBigQuoteBufferSize - kQuoteOpenAt});
    if (copied <= 0)
        return 0;
    // Source and destination use the same offset, which is what lets BufferValue take record
    // offsets unchanged.
    std::memcpy(buffer.data() + kQuoteOpenAt, record + kQuoteOpenAt, static_cast<size_t>(copied));
    return 1;
}

int CDrawBigQuoteBox::OnUpdate(void* pNewData, CZqView* pView)
{
    const auto* notify = static_cast<const CommNotify*>(pNewData);
    // The length test comes before any read of the packet: the type and the fields used for
    // matching lie in its header.
    if (notify == nullptr || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->total < static_cast<int32_t>(kPacketHeaderSize))
        return 0;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    const int length = notify->total;
    if (IsAnswerForCurrentRequest(packet) == 0)
        return 0;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if (type != kPushedQuote && type != kQuoteRecordRequest)
        return 0;
    const void* found = nullptr;
    // On success found points into the packet itself, not to a copy, which the length calculation
    // below relies on.
    if (FindOwnRecordRT(packet, length, &found, ShownStock(), nullptr, nullptr) < 0 || found == nullptr)
        return 0;
    const auto* record = static_cast<const uint8_t*>(found);
    // What remains from the record to the packet's end is passed as the limit. A record 30 bytes
    // into a 330-byte packet leaves 300.
    if (TakeRecord(record, static_cast<int>(packet + length - record)) == 0)
        return 0;
    repaintRect = bounds;
    if (CZqView* target = pView != nullptr ? pView : host)
        target->InvalidateObject(this);
    return 1;
}

int32_t CDrawBigQuoteBox::BufferValue(int offset) const
{
    // All four bytes must lie inside the buffer, so the last valid offset is 301. Anything else
    // reads as 0, the same as a field that was never filled.
    if (offset < 0 || offset + 4 > kBigQuoteBufferSize)
        return 0;
    int32_t value = 0;
    // Copied rather than cast, because a byte buffer gives no alignment guarantee for a 32-bit
    // read.
    std::memcpy(&value, buffer.data() + offset, sizeof(value));
    return value;
}

CString CDrawBigQuoteBox::Price(int32_t value) const
{
    // Works without a stock too: the reference becomes 0 and the unit and decimals are asked for
    // with a null key.
    const StockEntry* shown = ShownStock();
    const StockKey* key = shown != nullptr ? &shown->key : nullptr;
    char text[64] = {};
    // Shown without sign characters: the colour of the day line tells the direction.
    FormatNumber(value, shown != nullptr ? shown->previousClose : 0, GetPriceUnit(key),
                 static_cast<int16_t>(GetPriceDecimals(key)), text, sizeof(text), kSignNoPlus | kSignNoMinus);
    CString result(text);
    // Leading blanks would count in the measured width and shift the centred lines.
    result.TrimLeft();
    return result;
}

CString CDrawBigQuoteBox::PriceLineText() const
{
    return Price(BufferValue(kQuotePriceAAt)) + "/" + Price(BufferValue(kQuotePriceBAt));
}

CString CDrawBigQuoteBox::DayLineText(bool* up) const
{
    const StockEntry* shown = ShownStock();
    // Held in 64 bits so that the subtraction below cannot overflow; the result is clamped to 32
    // bits before Price takes it.
    const int64_t close = shown != nullptr ? shown->previousClose : 0;
    const int64_t latest = BufferValue(kQuoteLatestAt);
    // Without a latest price the change is 0 instead of the whole previous close. With a close of
    // 1000, a latest of 1025 gives 25 and rising, while 980 gives -20 and the Down wording, where
    // Price leaves out the minus.
    const int64_t change = latest > 0 ? latest - close : 0;
    const bool rising = latest > 0 && change >= 1;
    if (up != nullptr)
        *up = rising;
    const int32_t shownChange = static_cast<int32_t>(std::clamp<int64_t>(change, INT32_MIN, INT32_MAX));
    CString text;
    text.Format(rising ? "Up %s On The Day" : "Down %s On The Day", static_cast<LPCSTR>(Price(shownChange)));
    return text;
}

int CDrawBigQuoteBox::DrawRow(HDC dc, const CRect& area, int top, LPCSTR label1, int32_t value1, LPCSTR label2,
                              int32_t value2)
{
    // All five pieces are measured before anything is drawn, since the start of the first depends
    // on their total width.
    const CString first = Price(value1);
    const CString second = Price(value2);
    const SIZE l1 = Measure(dc, labelFont, label1);
    const SIZE v1 = Measure(dc, valueFont, first);
    const SIZE l2 = Measure(dc, labelFont, label2);
    const SIZE v2 = Measure(dc, valueFont, second);
    const SIZE gap = Measure(dc, labelFont, "  ");
    const int width = l1.cx + v1.cx + gap.cx + l2.cx + v2.cx;
    // Centres the row as a whole: pieces of 60, 80, 20, 60 and 80 make 300, so in an area 400 wide
    // the row starts 50 pixels in.
    int x = area.left + (area.Width() - width) / 2;
    const int valueTop = top - kValueRaise;
    Put(dc, labelFont, label1, x, top, kLabelGrey);
    x += l1.cx;
    Put(dc, valueFont, first, x, valueTop, kBlack);
    x += v1.cx + gap.cx;
    Put(dc, labelFont, label2, x, top, kLabelGrey);
    x += l2.cx;
    Put(dc, valueFont, second, x, valueTop, kBlack);
    // The tallest piece is the row's height, which Draw adds to y to place the next row.
    return std::max({l1.cy, v1.cy, l2.cy, v2.cy});
}

void CDrawBigQuoteBox::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    CRect area(bounds);
    area.DeflateRect(kInset, kInset);
    // Background mode and text colour belong to the caller's DC; both are saved here and put back
    // at the end.
    const int savedMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF savedText = ::GetTextColor(dc);
    const StockEntry* shown = ShownStock();

    CString title;
    if (shown != nullptr)
        title.Format("%s  %s", static_cast<LPCSTR>(shown->GetCode()), static_cast<LPCSTR>(shown->GetName()));
    HGDIOBJ saved = Select(dc, titleFont);
    ::SetTextColor(dc, kTitleGrey);
    // DrawTextA takes a pointer to a modifiable rectangle, so it gets a copy and area stays intact
    // for the lines below.
    RECT titleRect = area;
    ::DrawTextA(dc, title, title.GetLength(), &titleRect, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, saved);
    int y = area.top + Measure(dc, titleFont, title).cy + kInset;

    // Without a main data object for the host, only the title is painted.
    if (GetMainDataObject(host) != nullptr) {
        // The price line: two prices joined by "/", centred.
        const CString a = Price(BufferValue(kQuotePriceAAt));
        const CString b = Price(BufferValue(kQuotePriceBAt));
        const SIZE sa = Measure(dc, priceFontA, a);
        const SIZE ss = Measure(dc, priceFontB, "/");
        const SIZE sb = Measure(dc, priceFontC, b);
        int x = area.left + (area.Width() - (sa.cx + ss.cx + sb.cx)) / 2;
        const int lineHeight = std::max({sa.cy, ss.cy, sb.cy});
        // Each piece is lowered by its shortfall from the tallest, so the bottoms line up: with
        // heights 31, 34 and 31 the outer two start 3 pixels lower.
        Put(dc, priceFontA, a, x, y + lineHeight - sa.cy, kBlack);
        x += sa.cx;
        Put(dc, priceFontB, "/", x, y + lineHeight - ss.cy, kBlack);
        x += ss.cx;
        Put(dc, priceFontC, b, x, y + lineHeight - sb.cy, kBlack);
        y += lineHeight + kInset;

        bool up = false;
        const CString day = DayLineText(&up);
        const SIZE sd = Measure(dc, valueFont, day);
        Put(dc, valueFont, day, area.left + (area.Width() - sd.cx) / 2, y, up ? kUpRed : kDownGreen);
        y += sd.cy + kInset;

        y += DrawRow(dc, area, y, "最高", BufferValue(kQuoteHighAt), "最低", BufferValue(kQuoteLowAt)) + kInset;
        // The previous close comes from the stock record; the other three figures come from
        // buffer. This is the last line, so its height is not needed.
        DrawRow(dc, area, y, "开盘", BufferValue(kQuoteOpenAt), "昨收", shown != nullptr ? shown->previousClose : 0);
    }
    ::SetTextColor(dc, savedText);
    ::SetBkMode(dc, savedMode);
}
