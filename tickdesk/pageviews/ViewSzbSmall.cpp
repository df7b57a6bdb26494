/*
 * Asks for a stock's day bars, merges the answer into a file and tells a host window that the file
 * is written. CollectRequests stamps its packet with m_requesterId, and ProcessAnswer takes only
 * packets carrying that id. The host's name buffer, given through SetHost, is shared:
 * ProcessAnswer fills it, the posted message carries its address and OnDraw shows its text.
 */
#include "tickdesk/pageviews/ViewSzbSmall.h"
#include <algorithm>
#include <cstring>
#include <ctime>
#include "platform/classlib/DC.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockUnits.h"
#include "chartlib/objects/LiveRequesters.h"
#include "tickdesk/pageviews/SmallPageParts.h"

IMPLEMENT_DYNCREATE(CViewSzbSmall, CViewCutPage)

namespace {
constexpr int kReceivedData = 4;
// Byte offsets in an answer: the type at 0, the requester id here, the stock key at 8.
constexpr size_t kRequesterOffset = 4;
constexpr size_t kStockOffset = 8;

UINT CommDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    return message;
}

// The notice carries an address: only to a window of this process.
bool IsOwnWindow(HWND hWnd)
{
    DWORD process = 0;
    return hWnd != NULL && ::IsWindow(hWnd) && ::GetWindowThreadProcessId(hWnd, &process) != 0 &&
           process == ::GetCurrentProcessId();
}
}  // namespace

CViewSzbSmall::CViewSzbSmall() : m_requesterId(AddLiveRequester(this)) {}

CViewSzbSmall::~CViewSzbSmall() { RemoveLiveRequester(m_requesterId); }

// The buffer is kept by address, not copied: it must hold kDayBarNameBufferSize characters and
// outlive its use by this page and by posted messages.
void CViewSzbSmall::SetHost(HWND notifyWindow, char* nameBuffer, int32_t notifyParam, int32_t startDate)
{
    m_notifyWindow = notifyWindow;
    m_nameBuffer = nameBuffer;
    m_notifyParam = notifyParam;
    m_startDate = startDate;
}

CString CViewSzbSmall::GetFilePath(const StockKey& key) const
{
    const CString name = DayBarFileName(key);
    if (name.IsEmpty())
        return CString();
    // A folder set in m_folder must end in a backslash, since the name is appended directly. An
    // empty path means the key has no file name.
    return (m_folder.IsEmpty() ? GetModuleFolder() + "LMEDATA\\" : m_folder) + name;
}

void CViewSzbSmall::OnInitialUpdate() { SetScrollSizes(MM_TEXT, CSize(0, 0)); }

int CViewSzbSmall::ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*)
{
    if (pStock == nullptr)
        return 0;
    // Copied whole, so everything but the stock stays as it was opened.
    ChartOpenRequest request = *GetOpenRequest();
    request.stock = pStock->key;
    SetOpenRequest(request);
    InvalidateSmallPage(*this);
    return 1;
}

// The three vectors grow together, one entry each, or not at all when the stock is unknown.
void CViewSzbSmall::CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                    std::vector<int>& lengths)
{
    const StockKey key = GetOpenRequest()->stock;
    if (FindStock(&key, false) == nullptr)
        return;
    const DayBarRequest request =
        BuildDayBarRequest(key, sequence, m_requesterId, DayBarCount(m_startDate, static_cast<int64_t>(std::time(nullptr))));
    // Passes to the caller with the vectors; the page keeps no pointer to it.
    auto* packet = new uint8_t[sizeof request];
    std::memcpy(packet, &request, sizeof request);
    owners.push_back(this);
    packets.push_back(packet);
    lengths.push_back(static_cast<int>(sizeof request));
}

// Gives the number of records written, or 0 when the packet is not for this page or a step fails.
int CViewSzbSmall::ProcessAnswer(int, CommNotify* pNotify)
{
    if (pNotify == nullptr || pNotify->event != kReceivedData || pNotify->data == nullptr || pNotify->total < 0)
        return 0;
    const auto* packet = static_cast<const uint8_t*>(pNotify->data);
    const auto length = static_cast<size_t>(pNotify->total);
    // Must come before the reads below, which take the head's fields at fixed offsets.
    if (length < kDayBarAnswerHead)
        return 0;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    if ((type != kDayBarAnswerType && type != kDayBarRequestType) ||
        ValueAt<uint32_t>(packet, kRequesterOffset) != m_requesterId)
        return 0;
    std::vector<DayBarAnswerBar> bars;
    if (!ReadDayBarAnswer(packet, length, &bars))
        return 0;
    const StockKey key = ValueAt<StockKey>(packet, kStockOffset);
    const CString path = GetFilePath(key);
    if (path.IsEmpty())
        return 0;
    const int unit = GetPriceUnit(&key);
    // A price unit below 1 is replaced by 1000.
    const std::vector<DayBarFileRecord> merged = MergeDayBars(bars, ReadDayBarFile(path), unit < 1 ? 1000 : unit);
    // A failed write stops here, so the host hears nothing and its buffer keeps the former name.
    if (!WriteFileAside(path, merged.data(), merged.size() * sizeof(DayBarFileRecord)))
        return 0;
    if (m_nameBuffer != nullptr) {
        const CString name = DayBarFileName(key);
        // One place is kept for the closing zero; a longer name is cut.
        const size_t n = std::min<size_t>(static_cast<size_t>(name.GetLength()), kDayBarNameBufferSize - 1);
        std::memcpy(m_nameBuffer, static_cast<LPCSTR>(name), n);
        m_nameBuffer[n] = '\0';
    }
    // Posted, so the host reads the buffer later; the name must be complete by now.
    if (IsOwnWindow(m_notifyWindow))
        ::PostMessageA(m_notifyWindow, CommDataMessage(), static_cast<WPARAM>(m_notifyParam),
                       reinterpret_cast<LPARAM>(m_nameBuffer));
    return static_cast<int>(merged.size());
}

void CViewSzbSmall::OnDraw(CDC* pDC)
{
    CString text;
    // The length is bounded in case the host's buffer has no closing zero. A buffer that is set
    // but empty draws no text; the stock code appears only without a buffer.
    if (m_nameBuffer != nullptr)
        text = CString(m_nameBuffer, static_cast<int>(strnlen(m_nameBuffer, kDayBarNameBufferSize)));
    else if (const StockEntry* stock = GetCurrentStock(0))
        text = stock->GetCode();
    CRect area;
    GetDrawRect(area);
    pDC->DrawText(text, &area, DT_RIGHT | DT_SINGLELINE);
    CViewCutPage::OnDraw(pDC);
}

int CViewSzbSmall::OpenChart(const ChartOpenRequest& request, int, int, int, int)
{
    OpenInSmallPage(*this, request);
    return 0;
}

void CViewSzbSmall::InvalidateObject(CZqBase*) { InvalidateSmallPage(*this); }

void CViewSzbSmall::PaintBackground(CDC* pDC, LPCRECT lpRect) { PaintSmallPageBackground(*this, pDC, lpRect); }
