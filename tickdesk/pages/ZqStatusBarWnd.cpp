/*
 * Keeps a status bar of index tickers, breadth bars, icons and a clock fed from pushed market
 * answers. WalkPushedIndexAnswer hands each entry to the live bar, which stores the values in its
 * settings slots, turns them into item texts and invalidates the area they are drawn in. Painting
 * goes through DrawBar, where DrawTickers measures the texts and records the tickers' right edges;
 * Layout places the other areas from those edges, so a changed width leads to a new layout and
 * another paint. Timers drive the clock, the page rotation and the alarm blink. OnCreate publishes
 * the bar through g_pInstance and installs the handlers; OnDestroy undoes both.
 */
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstring>
#include <ctime>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/MainWndTip.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/BufferDC.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockUnits.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/AnimatedPicture.h"
#include "shared/skin/SkinPictures.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ConnectionState.h"
#include "tickdesk/frame/MarketCommands.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pages/StatusTickerTexts.h"
#include "tickdesk/globals/MenuStyleHooks.h"

BEGIN_MESSAGE_MAP(CZqStatusBarWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_MESSAGE(WM_ENABLE, OnEnableMessage)
    ON_REGISTERED_MESSAGE_NAME("Compile Data", OnCompileData)
    // Flat-style menus.
    ON_MESSAGE(WM_INITMENUPOPUP, OnMenuStyleMessage)
    ON_MESSAGE(WM_MEASUREITEM, OnMenuStyleMessage)
    ON_MESSAGE(WM_DRAWITEM, OnMenuStyleMessage)
    ON_MESSAGE(WM_MENUCHAR, OnMenuStyleMessage)
END_MESSAGE_MAP()

namespace {

// A pushed answer has a 20-byte head, with a signed 16-bit entry count at offset 16, followed by
// entries of 32 bytes. In an entry the stock key comes first, the ticker values start at 8 and the
// breadth counters fill 20 to 31. Entry 2 therefore starts at 20 + 2 * 32 = 84.
constexpr int kAnswerHead = 20;
constexpr int kAnswerEntry = 32;
constexpr int kClockMs = 1000;
constexpr int kBlinkMs = 500;
// Icons are drawn 17 pixels wide and step by 19. Painting and both mouse handlers divide the icon
// area by this step, so they must go on sharing it.
constexpr int kIconCell = 19;
// COLORREF keeps red in the lowest byte, so this is pure red; the next constant is a dark green.
constexpr COLORREF kRise = 0x0000FF;
constexpr COLORREF kFall = 0x008000;
constexpr COLORREF kClockBack = 0x242424;
constexpr UINT kOpenDragKind = 4096;
constexpr int kIndexFont = 2001;
constexpr int kCaptionColour = 5;
constexpr int kAlarmCommand = 30024;
constexpr int kCommSettingsCommand = 30232;
constexpr UINT kTrendGlyphs = 10043;

// The bar whose window exists, not owned. The callbacks installed in OnCreate have no argument for
// a bar and find it here, so they must cope with null.
CZqStatusBarWnd* g_pInstance = nullptr;
// This dialog and the prompt list below are plain callbacks that may be null; each caller tests
// them first.
IndexSettingsDialog g_settingsDialog = nullptr;
PromptListDialog g_promptList = nullptr;
// A window the bar moves but does not own. It can be destroyed at any time, so Layout checks that
// the handle is still a child of the bar before moving it.
HWND g_hNewsTicker = NULL;

CString SettingsPath() { return GetFolderPath(kFileUserDefineIndex); }

// The connection's transfer state reaches the status bar; the tray's icons still go to the
// indicators that were in place before.
class StatusBarIndicators : public ConnectionIndicators {
public:
    void SetPrevious(std::unique_ptr<ConnectionIndicators> previous) { m_previous = std::move(previous); }
    void ShowStatusBarState(float state) override
    {
        // Without a live bar the state is not kept for later; it still goes on to the earlier
        // indicators.
        if (CZqStatusBarWnd* bar = CZqStatusBarWnd::GetInstance())
            bar->SetTransferState(state);
        if (m_previous)
            m_previous->ShowStatusBarState(state);
    }
    void ShowTrayIcon(int icon) override
    {
        if (m_previous)
            m_previous->ShowTrayIcon(icon);
    }
    // Leaves m_previous null, after which this object forwards nothing; meant for the moment it is
    // being replaced.
    std::unique_ptr<ConnectionIndicators> TakePrevious() { return std::move(m_previous); }

private:
    std::unique_ptr<ConnectionIndicators> m_previous;
};

void InstallIndicators()
{
    // The raw pointer is taken before the move because the former indicators come back only once
    // the new object has been handed over. Until SetPrevious has run, m_previous is null, which
    // the forwarding methods allow for.
    auto mine = std::make_unique<StatusBarIndicators>();
    StatusBarIndicators* raw = mine.get();
    raw->SetPrevious(ReplaceConnectionIndicators(std::move(mine)));
}

void RemoveIndicators()
{
    // Only this file's own indicators are taken down. If another object has replaced them since,
    // it stays in place.
    auto* mine = dynamic_cast<StatusBarIndicators*>(&GetConnectionIndicators());
    if (mine == nullptr)
        return;  // someone else's are in place now
    // The earlier indicators must be taken out first: the replacing call returns this object in a
    // temporary that is destroyed at once, and mine must not be used after it.
    std::unique_ptr<ConnectionIndicators> previous = mine->TakePrevious();
    ReplaceConnectionIndicators(std::move(previous));
}

std::vector<StockKey> ProvidePushStocks()
{
    // Adapts CollectIndexStocks to the provider callback; the list is empty when no bar exists.
    std::vector<StockKey> keys;
    CZqStatusBarWnd::CollectIndexStocks(keys);
    return keys;
}

CFont* IndexFont()
{
    // Null when the font table has no such entry; the callers then draw and measure with the font
    // already in the device context.
    FontItem* item = GetPublicData()->FindFontItem(kIndexFont);
    return item != nullptr ? item->font : nullptr;
}

// The fixed caption, assembled from its parts.
CString BuildCaption()
{
    static const char* const kParts[] = {"行情", "指数"};
    CString text;
    for (const char* part : kParts)
        text += part;
    return text;
}

// Raises periods under one second to two seconds and leaves the rest alone: 500 becomes 2000, 1500
// stays, and 0 or a negative value stays too, which StartRotation takes as no rotation.
int ClampedRotation(int ms) { return ms >= 1 && ms <= 999 ? 2000 : ms; }

// An entry of a pushed answer by its full key, or null.
const uint8_t* FindAnswerEntry(const uint8_t* answer, int count, const StockKey& key)
{
    // The count must come from BoundedEntryCount, since nothing here checks that an entry lies
    // inside the answer.
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = answer + kAnswerHead + kAnswerEntry * i;
        // The key is copied out because the entry is raw bytes with no promise of alignment.
        StockKey k;
        std::memcpy(&k, entry, sizeof k);
        if (IsSameStock(k, key))
            return entry;
    }
    return nullptr;
}

// Entries a pushed answer really holds: its count bounded by the bytes received, 0 for a
// negative count or a short answer.
int BoundedEntryCount(const uint8_t* answer, int length)
{
    if (answer == nullptr || length < kAnswerHead)
        return 0;
    const int count = ReadI16(answer + 16);
    if (count < 0)
        return 0;
    // An answer of 100 bytes that claims 5 entries yields (100 - 20) / 32 = 2, so the loops never
    // read past the received bytes.
    return std::min(count, (length - kAnswerHead) / kAnswerEntry);
}

}  // namespace

ZQ_SEAM(IndexSettingsDialog);
void SetIndexSettingsDialog(IndexSettingsDialog dialog) { ZQ_SEAM_SET(IndexSettingsDialog, dialog); g_settingsDialog = dialog; }
ZQ_SEAM(PromptListDialog);
void SetPromptListDialog(PromptListDialog dialog) { ZQ_SEAM_SET(PromptListDialog, dialog); g_promptList = dialog; }
void CZqStatusBarWnd::SetNewsTickerWindow(HWND hWnd) { g_hNewsTicker = hWnd; }
HWND CZqStatusBarWnd::GetNewsTickerWindow() { return g_hNewsTicker; }
CZqStatusBarWnd* CZqStatusBarWnd::GetInstance() { return g_pInstance; }

// Settings and display options are loaded before any window exists, because OnCreate already needs
// the slots and the rotation period. Mode 1 is the one that gets the caption and the running
// clock.
CZqStatusBarWnd::CZqStatusBarWnd(uint8_t mode) : m_nMode(mode), m_pSettings(std::make_unique<IndexBarSettings>())
{
    const CString advance = GetFolderPath(kFolderSetting) + "AdvanceFile.cfg";
    m_nRedGreen = ReadProfileInt("状态条设置", "Status_RedGreen", 0, advance);
    m_nDispInfo = ReadProfileInt("状态条设置", "Status_DispInfo", 0, advance);
    m_nDispAlarm = ReadProfileInt("状态条设置", "Status_DispAlarm", 0, advance);
    m_pSettings->Load(SettingsPath());
}

CZqStatusBarWnd::~CZqStatusBarWnd()
{
    // Repeats the clearing done in OnDestroy, for a bar deleted without its window having gone
    // through that handler.
    if (g_pInstance == this)
        g_pInstance = nullptr;
    // The home picture is owned by the bar; OnCreate allocates it only when the picture file
    // exists.
    delete m_pHome;
}

BOOL CZqStatusBarWnd::CreateBar(CWnd* pParent, const RECT& rect, UINT nID)
{
    // A class of its own (double clicks), by which other programs' checks find the bar.
    WNDCLASSA wc = {};
    // Without this class style Windows sends no double-click messages, and OnLButtonDblClk would
    // not run.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetModuleInstance();
    wc.hCursor = ::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kStatusBarClass;
    // A class left from an earlier bar in the same process is accepted, so the bar can be created
    // again.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return FALSE;
    // CreateEx wants a width and height, not the right and bottom edges. For a child window the
    // menu argument carries the control id.
    return CreateEx(0, kStatusBarClass, "", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParent != nullptr ? pParent->GetSafeHwnd() : NULL,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

void CZqStatusBarWnd::SetDisplayOptions(int redGreen, int dispInfo, int dispAlarm)
{
    m_nRedGreen = redGreen;
    m_nDispInfo = dispInfo;
    m_nDispAlarm = dispAlarm;
    // The options change the width of the icon area and whether the breadth bars have a place, so
    // the areas are computed again; TRUE leaves the host's height alone.
    Layout(TRUE);
}

// Appends the bar's index stocks to the list without clearing it and returns how many were added,
// 0 when no bar exists.
int CZqStatusBarWnd::CollectIndexStocks(std::vector<StockKey>& list)
{
    if (g_pInstance == nullptr)
        return 0;
    // A reference, not a copy: defaults filled in here stay in the bar's slots and are written out
    // by the next Save.
    IndexBarSettings& settings = *g_pInstance->m_pSettings;
    settings.FillDefaultsWhenEmpty();
    const std::vector<StockKey> keys = settings.CollectStocks();
    list.insert(list.end(), keys.begin(), keys.end());
    return static_cast<int>(keys.size());
}

int CZqStatusBarWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Set before the handlers are installed, since a callback arriving between the two would
    // otherwise find no bar.
    g_pInstance = this;
    MarkMenuStyleWindow(m_hWnd);
    SetPushStockProvider(&ProvidePushStocks);
    SetPushAnswerHandler(&WalkPushedIndexAnswer);
    InstallIndicators();
    SetWindowText("离线状态");
    if (m_nMode == 1) {
        m_clockTimer = SetTimer(ClockTimerId(), kClockMs, nullptr);
        m_strCaption = BuildCaption();
    }
    // Must come before StartRotation, which passes the period to SetTimer unchanged. The adjusted
    // period is also what OnDestroy saves.
    m_pSettings->rotationMs = ClampedRotation(m_pSettings->rotationMs);
    StartRotation();
    EnsureItems();
    RebuildIndexItems();
    const CString home = GetFolderPath(kFolderSetting) + "home.gif";
    if (::GetFileAttributesA(home) != INVALID_FILE_ATTRIBUTES) {
        CClientDC dc(this);
        CFont* old = IndexFont() != nullptr ? dc.SelectObject(IndexFont()) : nullptr;
        // Room for seven letters and a margin: with an "A" 8 pixels wide the picture is 7 * 8 + 4
        // = 60 wide and spans 2 to 62.
        const int width = dc.GetTextExtent("A", 1).cx * 7 + 4;
        if (old != nullptr)
            dc.SelectObject(old);
        m_pHome = new CAnimatedPicture;
        // A failed create or load does not fail the bar; the picture is just not drawn, and the
        // object is still freed by the destructor.
        if (m_pHome->Create("", 0x10000007, CRect(2, 5, 2 + width, 5 + 16), this, 0xFFFF) && m_pHome->Load(home))
            m_pHome->Draw();
    }
    return 0;
}

void CZqStatusBarWnd::OnDestroy()
{
    m_pSettings->Save(SettingsPath());
    // Each id is zeroed after the kill, so later code that tests the ids does not act on a dead
    // timer.
    for (UINT_PTR* timer : {&m_clockTimer, &m_blinkTimer, &m_rotationTimer}) {
        if (*timer != 0)
            KillTimer(*timer);
        *timer = 0;
    }
    // The hooks are shared by the whole program. A bar that a newer one has already succeeded must
    // not remove them, or the newer bar would get no more answers.
    if (g_pInstance == this) {
        g_pInstance = nullptr;
        SetPushStockProvider(nullptr);
        SetPushAnswerHandler(nullptr);
        RemoveIndicators();
    }
    CWnd::OnDestroy();
}

void CZqStatusBarWnd::StartRotation()
{
    // Also serves as a restart: the old timer goes first, so the new period takes effect at once.
    // A period of 0 or less, or a bar without a window, ends with no timer and the id at 0.
    if (m_rotationTimer != 0)
        KillTimer(m_rotationTimer);
    m_rotationTimer = 0;
    if (m_hWnd != NULL && m_pSettings->rotationMs > 0)
        m_rotationTimer = SetTimer(RotationTimerId(), static_cast<UINT>(m_pSettings->rotationMs), nullptr);
}

void CZqStatusBarWnd::EnsureItems()
{
    // Items form one flat array, ticker after ticker, with item k of ticker t at t *
    // kItemsPerTicker + k. Other methods index it without a size test, so they depend on this
    // having run.
    if (m_items.size() == static_cast<size_t>(kTickerItemCount))
        return;
    m_items.assign(kTickerItemCount, TickerItem());
}

// Puts the tickers back to placeholders plus the current page's names. Shown prices disappear
// until ShowSlot writes them again, either from stored values or from the next answer.
void CZqStatusBarWnd::RebuildIndexItems()
{
    EnsureItems();
    for (int i = 0; i < kTickerItemCount; ++i) {
        m_items[static_cast<size_t>(i)].SetText(TickerPlaceholder(i % kItemsPerTicker));
        m_items[static_cast<size_t>(i)].color = 0xFFFFFF;
    }
    // A page number out of range counts as page 0; UpdateIndexItem applies the same rule when it
    // decides what is on screen.
    const uint32_t page = m_pSettings->currentPage < kTickerPages ? m_pSettings->currentPage : 0;
    for (int t = 0; t < kTickerCount; ++t) {
        IndexSlot& slot = m_pSettings->slots[page][t];
        if (!slot.IsSet())
            continue;
        // A slot may hold a key without a name. The stock table then completes the entry, and if
        // the stock is unknown there too, its code is displayed instead.
        if (slot.entry.name[0] == '\0')
            if (const StockEntry* known = FindStock(&slot.entry.key, false))
                slot.entry.CopyFrom(known);
        const CString name = slot.entry.GetName();
        m_items[static_cast<size_t>(t * kItemsPerTicker)].SetText(" " + (name.IsEmpty() ? slot.entry.GetCode() : name));
    }
}

// Asks for the values of the index stocks and returns the number of requests built. The answers do
// not come back here but through WalkPushedIndexAnswer.
int CZqStatusBarWnd::RequestIndexData()
{
    RebuildIndexItems();
    const uint8_t sequence = AdvanceRequestSequence(1);
    std::vector<uint8_t*> requests;
    std::vector<uint16_t> lengths;
    const int count = BuildPushRequests(requests, lengths);
    if (count > 0) {
        // One sequence number covers the whole batch; requests and lengths are parallel, packet i
        // having lengths[i] bytes.
        DispatchArgs args(sequence, 257);
        for (size_t i = 0; i < requests.size(); ++i)
            args.AddPacket(requests[i], lengths[i]);
        DispatchDataRequests(args);
    }
    if (m_hWnd != NULL)
        InvalidateRect(&m_rcTicker, FALSE);
    return count;
}

// Formats a slot's stored bytes into its ticker's items. It changes texts only; the callers
// invalidate the ticker area themselves.
void CZqStatusBarWnd::ShowSlot(int ticker, const IndexSlot& slot)
{
    EnsureItems();
    int32_t price = 0;
    float turnover = 0.0f;
    // The price is an integer at offset 0 of the values and the turnover a float at offset 8.
    // Copying avoids reading them through misaligned pointers.
    std::memcpy(&price, slot.values, 4);
    std::memcpy(&turnover, slot.values + 8, 4);
    TickerTexts texts;
    FormatTickerTexts(slot.entry, price, turnover, GetPriceUnit(&slot.entry.key), texts);
    for (int k = 0; k < kItemsPerTicker; ++k)
        m_items[static_cast<size_t>(ticker * kItemsPerTicker + k)].SetText(texts.items[k]);
}

void CZqStatusBarWnd::UpdateIndexItem(const StockKey* pKey, const uint8_t* pRecord)
{
    // An empty key is turned away, since it names no stock that a slot could hold.
    if (pKey == nullptr || (pKey->type == 0 && pKey->code[0] == '\0') || pKey->GetCode().IsEmpty())
        return;
    EnsureItems();
    const StockEntry* known = FindStock(pKey, false);
    const uint32_t page = m_pSettings->currentPage;
    bool found = false;
    // Every slot of the stock keeps the values; the tickers of the page shown show them.
    for (uint32_t p = 0; p < kTickerPages; ++p)
        for (int t = 0; t < kTickerCount; ++t) {
            IndexSlot& slot = m_pSettings->slots[p][t];
            if (!slot.IsSet() || !IsSameStock(slot.entry.key, *pKey))
                continue;
            found = true;
            // Refreshes the name and other stock data in the slot; for a stock missing from the
            // table the slot keeps what it has.
            if (known != nullptr)
                slot.entry.CopyFrom(known);
            // A null record updates only the stock data and leaves the last values in place.
            if (pRecord != nullptr)
                std::memcpy(slot.values, pRecord, kIndexAnswerValues);
            // Hidden pages are updated silently, which lets ShowPage switch to them without a new
            // request. The second half mirrors the fallback to page 0 in RebuildIndexItems.
            if (p == page || (page >= kTickerPages && p == 0))
                ShowSlot(t, slot);
        }
    if (found && m_hWnd != NULL)
        InvalidateRect(&m_rcTicker, FALSE);
}

// Takes the breadth counters of the two default indices from an answer. A null answer changes no
// data and just repaints the area.
void CZqStatusBarWnd::UpdateBreadth(const uint8_t* pAnswer, int nLength)
{
    if (pAnswer != nullptr) {
        const int count = BoundedEntryCount(pAnswer, nLength);
        StockKey keys[2];
        GetDefaultIndexKey(0, keys[0]);
        GetDefaultIndexKey(1, keys[1]);
        const uint8_t* entries[2] = {FindAnswerEntry(pAnswer, count, keys[0]), FindAnswerEntry(pAnswer, count, keys[1])};
        // Both markets are updated together or not at all, so an answer that carries only one of
        // them leaves the old picture.
        if (entries[0] == nullptr || entries[1] == nullptr)
            return;
        // If the three compared counters are unchanged for both markets, the answer is dropped.
        // The trend history thus moves on once per change and not once per packet.
        bool same = true;
        for (int m = 0; m < 2; ++m) {
            const BreadthMarket& old = m_breadth[m];
            same = same && ReadU16(entries[m] + 24) == old.a && ReadU16(entries[m] + 26) == old.b &&
                   ReadU16(entries[m] + 28) == old.c;
        }
        if (same)
            return;
        for (int m = 0; m < 2; ++m) {
            BreadthMarket& market = m_breadth[m];
            // The old b and c must be read before they are overwritten below, because the trend
            // code compares the new values with them.
            const int bPrev = BreadthCount(market.b), cPrev = BreadthCount(market.c);
            market.rising = ReadU16(entries[m] + 20);
            market.falling = ReadU16(entries[m] + 22);
            market.a = ReadU16(entries[m] + 24);
            market.b = ReadU16(entries[m] + 26);
            market.c = ReadU16(entries[m] + 28);
            market.total = ReadU16(entries[m] + 30);
            // Drops the oldest code and moves the rest one place left, the newest going last. The
            // ranges overlap, hence memmove.
            std::memmove(market.trend, market.trend + 1, kTrendHistory - 1);
            market.trend[kTrendHistory - 1] = static_cast<uint8_t>(
                BreadthTrendCode(BreadthCount(market.a), BreadthCount(market.b), BreadthCount(market.c), bPrev, cPrev));
        }
    }
    if (m_hWnd != NULL)
        InvalidateRect(&m_rcBreadth, FALSE);
}

void CZqStatusBarWnd::SetTransferState(float value)
{
    // Repeated idle reports cause no repaint; the first 0 after another value still does.
    if (value == 0.0f && m_fTransfer == 0.0f)
        return;
    m_fTransfer = value;
    if (m_hWnd == NULL)
        return;
    CRect left = m_rcIcons;
    left.right = left.left + left.Width() / 3;
    InvalidateRect(&left, FALSE);
    InvalidateRect(&m_rcClock, FALSE);
}

CSize CZqStatusBarWnd::CharSize(CDC* pDC) const
{
    CFont* old = IndexFont() != nullptr ? pDC->SelectObject(IndexFont()) : nullptr;
    // Measures one double-byte character passed as two bytes, so cx is the width of a full
    // character and cx / 2 that of one byte of text.
    const CSize size = pDC->GetTextExtent("播", 2);
    if (old != nullptr)
        pDC->SelectObject(old);
    return size;
}

// Places the areas from the two ends: caption, tickers and breadth bars from the left, clock and
// icons from the right, the news window between them. TRUE for bNoResize keeps it from asking the
// host for another height.
void CZqStatusBarWnd::Layout(BOOL bNoResize)
{
    if (m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    rc.top += 2;
    rc.bottom += 1;
    CClientDC dc(this);
    const CSize ch = CharSize(&dc);
    // The font may have changed: the texts are measured again.
    for (TickerItem& item : m_items)
        item.width = -1;
    m_nTextHeight = 0;
    if (!bNoResize && m_pHost != nullptr) {
        const int height = m_pHost->GetHostBarHeight();
        // The bar wants to be 14 pixels taller than its text, so a 16-pixel font asks for 30. The
        // nested call passes TRUE and therefore cannot ask again.
        if (height > 0 && height != ch.cy + 14) {
            m_pHost->SetHostBarHeight(ch.cy + 14);
            Layout(TRUE);
            return;
        }
    }
    const bool third = m_pSettings->showThird != 0, fourth = m_pSettings->showFourth != 0;
    // The news window gets room only when it is a live, visible child of the bar and neither extra
    // ticker is switched on.
    const bool news = g_hNewsTicker != NULL && ::IsWindow(g_hNewsTicker) && ::GetParent(g_hNewsTicker) == m_hWnd &&
                      ::IsWindowVisible(g_hNewsTicker) && !third && !fourth;
    m_rcCaption = CRect(rc.left, rc.top, rc.left, rc.bottom);
    if (!m_strCaption.IsEmpty())
        m_rcCaption.right = rc.left + m_strCaption.GetLength() * ch.cx / 2 + 4;
    // The edges date from the last paint. As long as the last one lies left of the caption's end,
    // the ticker area is empty and not inverted.
    const int lastEdge = std::max(m_edges[kTickerCount - 1], static_cast<int>(m_rcCaption.right));
    m_rcTicker = CRect(m_rcCaption.right, rc.top - 2, lastEdge, rc.bottom);
    // The breadth bars give way only when the news window is showing and their own option is off.
    if (m_nRedGreen != 0 || !news)
        m_rcBreadth = CRect(lastEdge, rc.top + 3, lastEdge + kBreadthWidth + 1, rc.bottom);
    else
        m_rcBreadth.SetRectEmpty();
    // Five full characters are as wide as ten bytes of text, enough for the eight of "HH:MM:SS".
    m_rcClock = CRect(rc.right - 5 * ch.cx, rc.top - 3, rc.right, rc.bottom);
    // The connection icon is always there; the other two add 20 pixels each, so the area is 20, 40
    // or 60 wide.
    const int iconsWidth = 20 + (m_nDispInfo != 0 ? 20 : 0) + (m_nDispAlarm != 0 ? 20 : 0);
    m_rcIcons = CRect(m_rcClock.left - 1 - iconsWidth, rc.top + 1, m_rcClock.left - 1, rc.bottom - 1);
    int newsLeft = lastEdge + 1;
    // When the tickers reach the icons, the news starts after the second ticker instead.
    if (newsLeft >= m_rcIcons.left)
        newsLeft = m_edges[1] + 1;
    m_rcNews = CRect(newsLeft, 4, m_rcIcons.left - 2 - m_rcBreadth.Width(), rc.bottom - 5);
    // The remaining room can be negative on a narrow bar, so width and height stop at 0.
    if (news)
        ::MoveWindow(g_hNewsTicker, m_rcNews.left, m_rcNews.top, std::max(0, m_rcNews.Width()),
                     std::max(0, m_rcNews.Height()), TRUE);
    else if (g_hNewsTicker != NULL && ::IsWindow(g_hNewsTicker) && ::GetParent(g_hNewsTicker) == m_hWnd)
        ::MoveWindow(g_hNewsTicker, 0, 0, 0, 0, TRUE);  // no room: out of the way, not over the tickers
    Invalidate(FALSE);
}

void CZqStatusBarWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout(FALSE);
}

// Reports the background as done. DrawBar covers the whole client area, and erasing first would
// only make it flicker.
BOOL CZqStatusBarWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CZqStatusBarWnd::OnPaint()
{
    // Double-buffered: the bar is drawn whole into a buffer kept between paints.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // If the kept buffer cannot be had at this size, the paint goes through a temporary one
    // instead.
    if (!m_buffer.EnsureSize(client.Width(), client.Height())) {
        CBufferDC buffer(&dc);
        DrawBar(&buffer);
        return;
    }
    CDC buffer;
    buffer.Attach(m_buffer.Dc());
    DrawBar(&buffer);
    // The device context belongs to m_buffer, so it is detached before the local CDC ends and
    // would delete it.
    buffer.Detach();
    ::BitBlt(dc.m_hDC, 0, 0, client.Width(), client.Height(), m_buffer.Dc(), 0, 0, SRCCOPY);
}

namespace {

HBITMAP LoadSkinPicture(const char* name, int skin)
{
    CBitmap bitmap;
    if (!LoadBitmapFile(&bitmap, GetSkinImagePath(name, skin), nullptr))
        return NULL;
    // Detaching keeps the bitmap alive past the local object; the caller takes it over, or gets
    // NULL if the file did not load.
    return static_cast<HBITMAP>(bitmap.Detach());
}

void DrawPicture(CDC* pDC, const MemoryPicture& picture, int x, int y, int width, int height)
{
    if (picture.Dc() == NULL)
        return;
    // A picture of the right size is copied as it is; another size is stretched to fit.
    if (picture.Width() == width && picture.Height() == height)
        ::BitBlt(pDC->m_hDC, x, y, width, height, picture.Dc(), 0, 0, SRCCOPY);
    else
        ::StretchBlt(pDC->m_hDC, x, y, width, height, picture.Dc(), 0, 0, picture.Width(), picture.Height(), SRCCOPY);
}

}  // namespace

void CZqStatusBarWnd::LoadPictures()
{
    if (m_bPicturesLoaded)
        return;
    // Set before loading, so a missing picture is not looked for again on every paint. The drawing
    // code tests for the missing ones itself.
    m_bPicturesLoaded = true;
    m_back.Take(LoadSkinPicture("toolbar_back3.bmp", 3));
    m_connected.Take(LoadSkinPicture("con_sucess.bmp", 4));
    m_failed.Take(LoadSkinPicture("con_fail.bmp", 4));
    CBitmap glyphs;
    if (glyphs.LoadBitmap(kTrendGlyphs))
        m_glyphs.Take(static_cast<HBITMAP>(glyphs.Detach()));
}

void CZqStatusBarWnd::DrawBar(CDC* pDC)
{
    LoadPictures();
    CRect client;
    GetClientRect(&client);
    pDC->SetBkMode(TRANSPARENT);
    // The skin's strip stretched once per size.
    if (m_back.Dc() != NULL && m_backStretched.EnsureSize(client.Width(), client.Height())) {
        // The stretched strip is kept and redone only when the client size differs from the size
        // it was made for.
        if (m_backStretched.Width() != 0 && m_nBackStretchedFor != client.Size()) {
            ::StretchBlt(m_backStretched.Dc(), 0, 0, client.Width(), client.Height(), m_back.Dc(), 0, 0, m_back.Width(),
                         m_back.Height(), SRCCOPY);
            m_nBackStretchedFor = client.Size();
        }
        ::BitBlt(pDC->m_hDC, 0, 0, client.Width(), client.Height(), m_backStretched.Dc(), 0, 0, SRCCOPY);
    } else {
        pDC->FillSolidRect(&client, 0x282828);
    }
    CFont* old = IndexFont() != nullptr ? pDC->SelectObject(IndexFont()) : nullptr;
    pDC->SetTextColor(0xFFFFFF);
    // Tickers must come first: DrawTickers may find a new right edge and call Layout, which moves
    // the rectangles the next three calls draw in.
    DrawTickers(pDC);
    DrawBreadth(pDC);
    PaintIcons(pDC);
    DrawClockAndCaption(pDC);
    if (old != nullptr)
        pDC->SelectObject(old);
}

// Draws the tickers into a caller's device context by lending m_rcTicker to DrawTickers. A
// non-zero final keeps that drawing from recording edges or laying out the bar.
void CZqStatusBarWnd::DrawIndexStrip(HDC dc, const RECT& rect, int final)
{
    if (dc == NULL)
        return;
    CDC target;
    target.Attach(dc);
    // Saving the context lets RestoreDC below undo the clipping, font, colour and background mode
    // in one step.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    const CRect own = m_rcTicker;
    const int ownHeight = m_nTextHeight;
    m_rcTicker = rect;
    target.SetBkMode(TRANSPARENT);
    CFont* old = IndexFont() != nullptr ? target.SelectObject(IndexFont()) : nullptr;
    DrawTickers(&target, final != 0);
    if (old != nullptr)
        target.SelectObject(old);
    // Put back so that painting and hit testing go on with the bar's own area and text height.
    m_rcTicker = own;
    m_nTextHeight = ownHeight;
    ::RestoreDC(dc, saved);
    // The context is the caller's, so the wrapper must let go of it without deleting it.
    target.Detach();
}

void CZqStatusBarWnd::DrawTickers(CDC* pDC, bool bKeepLayout)
{
    EnsureItems();
    int limit = kTickerItemCount;
    // With the fourth ticker on but the third off, two are drawn, because the test after this one
    // overrides it.
    if (m_pSettings->showFourth == 0)
        limit = 3 * kItemsPerTicker;
    if (m_pSettings->showThird == 0)
        limit = 2 * kItemsPerTicker;
    int x = m_rcTicker.left;
    const int height = m_rcTicker.Height();
    // Tickers that are not drawn keep an edge of 0; PickTicker relies on this for the third.
    int edges[kTickerCount] = {};
    m_nDrawnItems = 0;
    for (int i = 0; i < limit; ++i) {
        const int kind = i % kItemsPerTicker;
        TickerItem& item = m_items[static_cast<size_t>(i)];
        // The percentage item keeps its text but is neither drawn nor given any width.
        if (kind != kItemPercent) {
            if (item.width < 0)
                item.width = pDC->GetTextExtent(item.text).cx;
            const CSize size(item.width, m_nTextHeight > 0 ? m_nTextHeight : pDC->GetTextExtent("8", 1).cy);
            m_nTextHeight = size.cy;
            COLORREF colour = item.color;
            // A leading sign outranks the item's own colour: "+" is drawn as a rise, "-" as a
            // fall.
            if (!item.text.IsEmpty() && item.text[0] == '+')
                colour = kRise;
            else if (!item.text.IsEmpty() && item.text[0] == '-')
                colour = kFall;
            pDC->SetTextColor(colour);
            pDC->TextOut(x, m_rcTicker.top + (height - size.cy) / 2, item.text);
            ++m_nDrawnItems;
            // A name is followed by a gap of 2 pixels, other items by 7.
            x += size.cx + (kind == kItemName ? 2 : 7);
        }
        // The edge is stored before the 3-pixel gap is added: a first ticker ending at 120 gives
        // edge 120, and the second starts at 123.
        if (kind == kItemsPerTicker - 1 && i / kItemsPerTicker < kTickerCount - 1) {
            edges[i / kItemsPerTicker] = x;
            x += 3;
        }
    }
    edges[kTickerCount - 1] = x;
    if (bKeepLayout) {
        pDC->SetTextColor(0xFFFFFF);
        return;
    }
    // Only the end of the last drawn text matters to the layout. Since the new edges are stored
    // before Layout reads them, the repaint it causes finds the same end and does not lay out
    // again.
    const bool changed = edges[kTickerCount - 1] != m_edges[kTickerCount - 1];
    std::copy(std::begin(edges), std::end(edges), m_edges);
    pDC->SetTextColor(0xFFFFFF);
    if (changed)
        Layout(TRUE);
}

void CZqStatusBarWnd::DrawBreadth(CDC* pDC)
{
    if (m_rcBreadth.IsRectEmpty())
        return;
    CRect area = m_rcBreadth;
    // With two tickers on display and the breadth option on, the bars move to the right until they
    // touch the icons. With the area's right edge at 400 and the icons at 900 they shift by 499.
    // Only this local copy moves.
    if (m_pSettings->showThird == 0 && m_pSettings->showFourth == 0 && m_edges[1] < area.left && m_nRedGreen != 0)
        area.OffsetRect(m_rcIcons.left - 1 - area.right, 0);
    const int widths[2] = {(kBreadthWidth - 12) / 2 - 2, (kBreadthWidth - 12) / 2};
    int left = area.left + 4;
    HDC glyphs = m_glyphs.Dc();
    for (int m = 0; m < 2; ++m) {
        const BreadthMarket& market = m_breadth[m];
        const CRect bar(left, area.top, left + widths[m], area.top + 5);
        pDC->FillSolidRect(bar.left - 2, bar.top - 1, bar.Width() + 4, bar.Height() + 2, 0x000000);
        const int total = BreadthCount(market.total);
        const int rising = BreadthCount(market.rising), falling = BreadthCount(market.falling);
        // A bar 50 wide with a total of 200, 120 rising and 60 falling gets 50 * 120 / 200 = 30
        // red and 50 * 20 / 200 = 5 white pixels. Green takes the remaining 15, and with them
        // whatever the divisions round off. A total of 0 leaves just the black frame.
        const int red = total != 0 ? bar.Width() * rising / total : 0;
        const int white = total != 0 ? bar.Width() * (total - falling - rising) / total : 0;
        if (total != 0) {
            pDC->FillSolidRect(bar.left, bar.top, red, bar.Height(), kRise);
            if (white > 0)
                pDC->FillSolidRect(bar.left + red, bar.top, white, bar.Height(), 0xFFFFFF);
            const int green = bar.Width() - red - std::max(white, 0);
            if (green > 0)
                pDC->FillSolidRect(bar.right - green, bar.top, green, bar.Height(), 0x00FF00);
        }
        if (glyphs != NULL)
            for (int k = 0; k < kTrendHistory; ++k) {
                const int code = market.trend[k];
                // Codes 1 to 6 pick a 6-pixel cell from the glyph strip, so code 3 starts at x =
                // 12. Other codes leave their place empty.
                if (code >= 1 && code <= 6)
                    ::BitBlt(pDC->m_hDC, bar.left + 7 * k, bar.bottom + 2, 6, 6, glyphs, (code - 1) * 6, 0, SRCCOPY);
            }
        left = bar.right + 6;
    }
}

void CZqStatusBarWnd::PaintIcons(CDC* pDC)
{
    const int y = m_rcIcons.top + (m_rcIcons.Height() - 17) / 2;
    int x = m_rcIcons.left + 2;
    uint16_t pending = 0;
    // One active channel is enough to count as connected; the pending mask is filled by the call
    // but not used.
    const MemoryPicture& connection = GetCommDataManager().GetActiveChannels(&pending) > 0 ? m_connected : m_failed;
    DrawPicture(pDC, connection, x, y, 17, 17);
    CImageList* icons = GetPublicData()->GetChartIconList();
    if (icons == nullptr)
        return;
    // The alarm icon comes before the information icon, and x advances only for icons that are
    // shown. The information icon thus moves into cell 1 when the alarm is off, as the mouse
    // handlers assume.
    if (m_nDispAlarm != 0) {
        x += kIconCell;
        ::ImageList_Draw(icons->m_hImageList, m_nAlarmPhase != 0 ? 77 : 35, pDC->m_hDC, x, y, ILD_TRANSPARENT);
    }
    if (m_nDispInfo != 0) {
        x += kIconCell;
        ::ImageList_Draw(icons->m_hImageList, 9, pDC->m_hDC, x, y, ILD_TRANSPARENT);
    }
}

void CZqStatusBarWnd::DrawClockAndCaption(CDC* pDC)
{
    CRect clock = m_rcClock;
    // Layout gives the clock a top above the window; starting at 0 keeps the frame's upper line
    // visible.
    clock.top = 0;
    pDC->FillSolidRect(&clock, kClockBack);
    pDC->SetTextColor(0xFFFFFF);
    pDC->DrawText(m_strClock, &clock, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->Draw3dRect(&clock, kClockBack, kClockBack);
    if (!m_strCaption.IsEmpty() && !m_rcCaption.IsRectEmpty()) {
        ColorItem* colour = GetPublicData()->GetColorMember(kCaptionColour);
        pDC->SetTextColor(colour != nullptr ? colour->color : 0xE5E5E5);
        CRect caption = m_rcCaption;
        pDC->DrawText(m_strCaption, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CZqStatusBarWnd::OnClockTick()
{
    char text[16] = "";
    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_s(&local, &now);
    strftime(text, sizeof text, "%H:%M:%S", &local);
    m_strClock = text;
    if (m_hWnd != NULL) {
        InvalidateRect(&m_rcClock, FALSE);
        InvalidateRect(&m_rcBreadth, FALSE);
    }
    const int marketClass = GetActiveMarketClass(-1);
    // The main menu is switched when the market class changes, not on every tick. Class 0 leaves
    // both the menu and the remembered class as they are.
    if (marketClass != 0 && marketClass != m_nLastMarketClass) {
        CZqChildFrame* pActive = GetActiveChildFrame();
        PageFrameShell* shell = GetPageFrameShell();
        if (pActive != nullptr && shell != nullptr)
            shell->SetMainMenu(static_cast<UINT>(pActive->m_nMenuId));
        m_nLastMarketClass = marketClass;
    }
}

// Switches the tickers to a page. The rebuild first clears all items, then the stored values of
// the page's slots are shown, so the order of the two steps matters.
void CZqStatusBarWnd::ShowPage(uint32_t page)
{
    m_pSettings->currentPage = page;
    RebuildIndexItems();
    if (page < kTickerPages)
        for (int t = 0; t < kTickerCount; ++t)
            if (m_pSettings->slots[page][t].IsSet())
                ShowSlot(t, m_pSettings->slots[page][t]);
    if (m_hWnd != NULL)
        InvalidateRect(&m_rcTicker, FALSE);
}

void CZqStatusBarWnd::OnRotationTick()
{
    // The next page that holds a stock: a page without any would show only placeholders.
    uint32_t page = m_pSettings->currentPage;
    for (int step = 0; step < kTickerPages; ++step) {
        // Wraps after the last page, and also from a number out of range. The last step returns to
        // the starting page: with three pages and page 1 current, the order is 2, 0, 1.
        page = page >= kTickerPages - 1 ? 0 : page + 1;
        for (const IndexSlot& slot : m_pSettings->slots[page])
            if (slot.IsSet()) {
                ShowPage(page);
                return;
            }
    }
    // Reached when no page holds a stock at all; page 0 then shows its placeholders.
    ShowPage(0);
}

void CZqStatusBarWnd::OnTimer(UINT_PTR nIDEvent)
{
    // Timer messages can still arrive while the program shuts down, when the objects the ticks
    // reach may already be going.
    if (IsProgramClosing())
        return;
    if (nIDEvent == ClockTimerId() && m_nMode == 1) {
        OnClockTick();
    } else if (nIDEvent == RotationTimerId()) {
        OnRotationTick();
    } else if (nIDEvent == BlinkTimerId()) {
        m_nAlarmPhase = !m_nAlarmPhase;
        CRect right = m_rcIcons;
        right.left = right.right - right.Width() / 3;
        InvalidateRect(&right, TRUE);
    }
}

LRESULT CZqStatusBarWnd::OnCompileData(WPARAM wParam, LPARAM)
{
    // A wParam of 0 starts the blinking; another value stops it and resets the phase, so the alarm
    // icon returns to its resting picture.
    if (wParam == 0) {
        m_nAlarmBlink = 1;
        m_blinkTimer = SetTimer(BlinkTimerId(), kBlinkMs, nullptr);
    } else {
        m_nAlarmBlink = 0;
        m_nAlarmPhase = 0;
        if (m_blinkTimer != 0)
            KillTimer(m_blinkTimer);
        m_blinkTimer = 0;
        InvalidateRect(&m_rcIcons, TRUE);
    }
    return 0;
}

// Tells which of the first three names lies under a point: 0 to 2, 3 for any point left of the
// tickers, -1 for none. Callers differ in treating 3 as a hit, so it must stay apart from -1.
int CZqStatusBarWnd::HitTestIndexName(CPoint point)
{
    CRect test = m_rcTicker;
    test.DeflateRect(0, 2, 0, 4);
    if (point.x < m_rcTicker.left)
        return 3;
    if (!test.PtInRect(point))
        return -1;
    CClientDC dc(this);
    CFont* old = IndexFont() != nullptr ? dc.SelectObject(IndexFont()) : nullptr;
    // Twice the width of this word is the least a name can be hit on, so a short name remains easy
    // to click.
    const int w2 = 2 * dc.GetTextExtent("设置", 4).cx;
    int widths[3] = {};
    for (int t = 0; t < 3; ++t)
        widths[t] = std::max(static_cast<int>(dc.GetTextExtent(m_items[static_cast<size_t>(t * kItemsPerTicker)].text).cx), w2);
    if (old != nullptr)
        dc.SelectObject(old);
    // A ticker is taken to start at the edge of the one before it, so the 3-pixel gap belongs to
    // the ticker on its right.
    const int starts[3] = {m_rcTicker.left, m_edges[0], m_edges[1]};
    const size_t needed[3] = {1, 6, 11};
    for (int t = 0; t < 3; ++t)
        if (m_items.size() >= needed[t] && point.x >= starts[t] && point.x < starts[t] + widths[t])
            return t;
    return -1;
}

int CZqStatusBarWnd::PickTicker(int x) const
{
    if (x < m_rcTicker.left || x >= m_rcTicker.right)
        return -1;
    if (x < m_edges[0])
        return 0;
    if (x < m_edges[1])
        return 1;
    if (x < m_edges[2])
        return 2;
    // The third edge is 0 while only two tickers are drawn, and then there is no fourth to hit.
    if (m_edges[2] != 0 && x < m_edges[3])
        return 3;
    return -1;
}

bool CZqStatusBarWnd::GetTickerStock(int ticker, StockKey& key) const
{
    const uint32_t page = m_pSettings->currentPage;
    if (ticker < 0 || ticker >= kTickerCount || page >= kTickerPages)
        return false;
    // If the slot is empty on the current page, earlier pages are searched backwards: from page 2
    // it tries 2, 1, 0. The key is written only when the result is true.
    for (int p = static_cast<int>(page); p >= 0; --p)
        if (m_pSettings->slots[p][ticker].IsSet()) {
            key = m_pSettings->slots[p][ticker].entry.key;
            return true;
        }
    return false;
}

void CZqStatusBarWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    StockKey key;
    // The order counts: key is filled by the last test, so it is valid below only because all
    // tests passed.
    if (GetActiveChildFrame() == nullptr || !m_rcTicker.PtInRect(point) || !GetTickerStock(PickTicker(point.x), key)) {
        CWnd::OnLButtonDblClk(nFlags, point);
        return;
    }
    DragStockInfo drag;
    drag.SetCode(&key);
    // SendMessage returns only after the frame has handled the message, so passing the address of
    // a local is sound; a posted message would outlive it.
    if (CZqChildFrame* pFrame = FindPageFrame(-1, TRUE))
        pFrame->SendMessage(::RegisterWindowMessageA("Compile Drag Data"), kOpenDragKind,
                            reinterpret_cast<LPARAM>(&drag));
}

void CZqStatusBarWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (HitTestIndexName(point) >= 0 || !m_rcIcons.PtInRect(point))
        return;
    // With the icons starting at 600, x = 625 gives (625 - 602) / 19 = 1. The two pixels before
    // the first icon also give 0, because the division rounds toward zero.
    const int cell = (point.x - m_rcIcons.left - 2) / kIconCell;
    CPoint screen(m_rcIcons.left + 2 + cell * kIconCell, m_rcIcons.bottom);
    ClientToScreen(&screen);
    int kind = 0;  // cells: connection, then alarm and information when shown
    if (cell >= 1)
        kind = m_nDispAlarm != 0 && cell == 1 ? 1 : 2;
    if (kind == 0)
        ShowMessageForMainWnd(screen.x, screen.y, "连接/断开", GetCommDataManager().GetStatusText(), nullptr, 0x52000000);
    else if (kind == 1)
        ShowMessageForMainWnd(screen.x, screen.y, "预警", "鼠标单击图标，打开当前预警信息。", nullptr, 0x52000000);
    else
        ShowMessageForMainWnd(screen.x, screen.y, "信息提示", "鼠标单击图标，打开信息提示列表。", nullptr, 0x52000000);
}

void CZqStatusBarWnd::OnConnectionClick(CPoint point)
{
    HMENU servers = NULL;
    GetCommDataManager().BuildConnectionMenu(&servers, 1);
    if (servers == NULL)
        return;
    // The server menu becomes a submenu of this popup, so destroying the popup destroys both.
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(servers), "连接");
    CZqChildFrame* pActive = GetActiveChildFrame();
    // Both commands need a page frame to act on, so without one they are greyed.
    if (pActive == nullptr) {
        ::EnableMenuItem(servers, kMenuCommSettings, MF_BYCOMMAND | MF_GRAYED);
        ::EnableMenuItem(servers, kMenuReconnectAll, MF_BYCOMMAND | MF_GRAYED);
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    const int choice = TrackVelMenuPopup(this, popup, screen.x, screen.y, 0xE81);
    char text[128] = "";
    // The text has to be read before the menu is destroyed, as Reconnect needs it further down.
    if (choice > 0)
        ::GetMenuStringA(popup, static_cast<UINT>(choice), text, sizeof text, MF_BYCOMMAND);
    ::DestroyMenu(popup);
    CommDataManager& comm = GetCommDataManager();
    if (choice <= 0)
        return;
    if (choice == static_cast<int>(kMenuDisconnectAll)) {
        comm.EnableReconnectTimer(0, -1, 0);
        comm.Reconnect(kAllChannels);
    } else if (choice == static_cast<int>(kMenuCommSettings)) {
        if (pActive != nullptr)
            pActive->SendMessage(WM_COMMAND, kCommSettingsCommand, 0);
    } else if (choice == static_cast<int>(kMenuReconnectAll)) {
        if (pActive != nullptr)
            pActive->Relogin();
    } else {
        // Any other choice is a server entry. Its low four bits go to the timer call, while the
        // whole number and the entry's text go to Reconnect.
        comm.EnableReconnectTimer(0, choice & 0xF, 0);
        comm.Reconnect(static_cast<uint16_t>(choice), text);
    }
}

void CZqStatusBarWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CZqChildFrame* pActive = GetActiveChildFrame();
    // With a page open, a click on the caption ends here.
    if (pActive != nullptr && m_rcCaption.PtInRect(point))
        return;
    if (m_rcIcons.PtInRect(point)) {
        const int cell = (point.x - m_rcIcons.left - 2) / kIconCell;
        int kind = 0;
        // Cell 1 is the alarm only while that icon is shown, otherwise it is the information icon.
        // In a 60-pixel area the last pixel gives cell 3, which still counts as information.
        if (cell >= 1)
            kind = m_nDispAlarm != 0 && cell == 1 ? 1 : 2;
        if (kind == 0)
            OnConnectionClick(point);
        else if (kind == 1 && pActive != nullptr)
            pActive->SendMessage(WM_COMMAND, kAlarmCommand, 0);
        else if (kind == 2 && g_promptList != nullptr)
            g_promptList(this);
        return;
    }
    // A click on a name, or left of the tickers, is not passed on; the default handling gets the
    // rest.
    if (HitTestIndexName(point) == -1)
        CWnd::OnLButtonDown(nFlags, point);
}

void CZqStatusBarWnd::ApplyIndexSettings(int seconds, uint8_t showThird, uint8_t showFourth)
{
    if (m_rotationTimer != 0)
        KillTimer(m_rotationTimer);
    m_rotationTimer = 0;
    // The bound keeps the product inside an int: 2147483 seconds is the largest accepted. Zero,
    // negative or larger input turns the rotation off.
    m_pSettings->rotationMs = seconds > 0 && seconds <= 0x7FFFFFFF / 1000 ? seconds * 1000 : 0;
    m_pSettings->showThird = showThird != 0 ? 1 : 0;
    m_pSettings->showFourth = showFourth != 0 ? 1 : 0;
    if (m_pSettings->rotationMs >= 1) {
        // No page is current until the next tick, which shows page 0.
        m_pSettings->currentPage = kTickerPages - 1;
        StartRotation();
    } else {
        ShowPage(0);
    }
    m_pSettings->Save(SettingsPath());
    // Asks for fresh values because the shown page may have changed; the tickers show placeholders
    // until the answers arrive.
    RequestIndexData();
    Layout(TRUE);
}

void CZqStatusBarWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    CRect test = m_rcTicker;
    test.DeflateRect(0, 2, 0, 4);
    if (test.PtInRect(point) && g_settingsDialog != nullptr) {
        // A cancelled dialog ends the click here; an accepted one goes on to the default handling,
        // like a click outside the tickers.
        if (!OpenIndexSettings())
            return;
    }
    CWnd::OnRButtonDown(nFlags, point);
}

BOOL CZqStatusBarWnd::OpenIndexSettings()
{
    if (g_settingsDialog == nullptr)
        return FALSE;
    // The dialog works in whole seconds, so a period of 2500 ms is offered as 2. It edits these
    // copies, and the settings stay untouched if it is cancelled.
    int seconds = m_pSettings->rotationMs / 1000;
    uint8_t third = m_pSettings->showThird, fourth = m_pSettings->showFourth;
    if (!g_settingsDialog(this, seconds, third, fourth))
        return FALSE;
    ApplyIndexSettings(seconds, third, fourth);
    return TRUE;
}

void WalkPushedIndexAnswer(const uint8_t* packet, int length)
{
    CZqStatusBarWnd* bar = CZqStatusBarWnd::GetInstance();
    if (bar == nullptr)
        return;
    // A null or short packet gives 0 here, so the loop does not run.
    const int count = BoundedEntryCount(packet, length);
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = packet + kAnswerHead + kAnswerEntry * i;
        StockKey key;
        std::memcpy(&key, entry, sizeof key);
        // The ticker values begin 8 bytes into the entry, after the key.
        bar->UpdateIndexItem(&key, entry + 8);
    }
    // Runs once after all entries, because it needs both markets from the same answer; it bounds
    // the count again for itself.
    bar->UpdateBreadth(packet, length);
}

LRESULT CZqStatusBarWnd::OnMenuStyleMessage(WPARAM wParam, LPARAM lParam)
{
    // One handler serves four messages. Its arguments do not say which one arrived, so the number
    // is taken from the message being processed.
    return MenuStyleWindowMessage(this, GetCurrentMessage()->message, wParam, lParam);
}
