// CZqStatusBarWnd: the one-line window at the bottom of the main frame: home picture,
// caption, up to four index tickers rotating through six pages, the two market-breadth
// bars with their trend glyphs, the clock and the connection, alarm and prompt icons.
// Its data come as pushed answers (0x0A02) to the requests the page frame sends for it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/Rect.h"
#include "tickdesk/pages/MemoryPicture.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/pages/IndexBarSettings.h"

class CDC;
class CAnimatedPicture;

constexpr char kStatusBarClass[] = "ZqStatusBarWnd";
constexpr int kTickerItemCount = kTickerCount * 5;
constexpr int kBreadthWidth = 125;
constexpr int kTrendHistory = 8;

// The bar that holds the status window keeps it at the height it asks for.
class StatusBarHost {
public:
    virtual ~StatusBarHost() = default;
    virtual int GetHostBarHeight() = 0;
    // The bar takes the height and its frame lays out again.
    virtual void SetHostBarHeight(int height) = 0;
};

// Seams for dialogs of other parts of the program; null until those parts set them.
// The index settings dialog: in: seconds and the two show flags; TRUE on OK.
using IndexSettingsDialog = BOOL (*)(CWnd* pParent, int& seconds, uint8_t& showThird, uint8_t& showFourth);
void SetIndexSettingsDialog(IndexSettingsDialog dialog);
// The information prompt list, shown modally.
using PromptListDialog = void (*)(CWnd* pParent);
void SetPromptListDialog(PromptListDialog dialog);

struct TickerItem {
    CString text;
    COLORREF color = 0xFFFFFF;  // the item's own colour, used unless a sign picks one
    int width = -1;             // the text's width in the bar's font, -1 until measured

    void SetText(const CString& value)
    {
        if (value != text)
            width = -1;
        text = value;
    }
};

struct BreadthMarket {
    uint16_t rising = 0, falling = 0, total = 0;
    uint16_t a = 0, b = 0, c = 0;
    uint8_t trend[kTrendHistory] = {3, 3, 3, 3, 3, 3, 3, 3};
};

class CZqStatusBarWnd : public CWnd {
public:
    explicit CZqStatusBarWnd(uint8_t mode = 1);
    ~CZqStatusBarWnd() override;

    BOOL CreateBar(CWnd* pParent, const RECT& rect, UINT nID);
    void SetHost(StatusBarHost* pHost) { m_pHost = pHost; }

    // Fills page 0 with the default indices when its first slot is empty, then appends every
    // set slot (pages 0..5, tickers 1..4); the count. 0 while no status bar exists.
    static int CollectIndexStocks(std::vector<StockKey>& list);
    // The status bar of the program, or null.
    static CZqStatusBarWnd* GetInstance();

    // Placeholders, then one push request (0x0A02) per server kind for the tickers' stocks;
    // the number of packets sent.
    int RequestIndexData();
    // The ticker(s) of the stock take the 24 values (bytes 8..31 of an answer entry); null
    // shows the values stored.
    void UpdateIndexItem(const StockKey* pKey, const uint8_t* pRecord);
    // The breadth counters of 1A0001 (Shanghai) and 2A01 (Shenzhen) in a pushed answer of
    // the length given; a null answer only repaints.
    void UpdateBreadth(const uint8_t* pAnswer, int nLength);
    void SetTransferState(float value);
    void Layout(BOOL bNoResize);
    void RebuildIndexItems();

    // 0..2 over the name of ticker 1..3, 3 left of the tickers, else -1.
    int HitTestIndexName(CPoint point);
    // The ticker under x in the ticker area (0..3) or -1, and the stock it opens.
    int PickTicker(int x) const;
    bool GetTickerStock(int ticker, StockKey& key) const;
    // Draws the whole bar into the DC (the paint handler's drawing).
    void DrawBar(CDC* pDC);

    // For checks and the settings dialog.
    IndexBarSettings& GetSettings() { return *m_pSettings; }
    const TickerItem& GetItem(int i) const { return m_items[static_cast<size_t>(i)]; }
    const BreadthMarket& GetBreadth(int market) const { return m_breadth[market]; }
    const CRect& GetTickerArea() const { return m_rcTicker; }
    const CRect& GetBreadthArea() const { return m_rcBreadth; }
    const CRect& GetIconArea() const { return m_rcIcons; }
    const CRect& GetClockArea() const { return m_rcClock; }
    int GetTickerEdge(int i) const { return m_edges[i]; }
    int GetDrawnItemCount() const { return m_nDrawnItems; }
    bool IsRotating() const { return m_rotationTimer != 0; }
    bool IsBlinking() const { return m_nAlarmBlink != 0; }
    float GetTransferState() const { return m_fTransfer; }
    const CString& GetClockText() const { return m_strClock; }
    void SetDisplayOptions(int redGreen, int dispInfo, int dispAlarm);
    // The timers' work, also reached by tests.
    void OnClockTick();
    void OnRotationTick();
    void StartRotation();
    // The settings dialog's result applied: interval in seconds and the show flags.
    void ApplyIndexSettings(int seconds, uint8_t showThird, uint8_t showFourth);
    // The index settings dialog over the bar, applied on OK; FALSE when cancelled or none is set.
    BOOL OpenIndexSettings();
    // The rotation page shown (tickers refreshed from the slots of that page).
    void ShowPage(uint32_t page);
    // The window that the news ticker of the page frame is, or null.
    static void SetNewsTickerWindow(HWND hWnd);
    static HWND GetNewsTickerWindow();
    // The index tickers drawn left to right into the rectangle of another window's DC (the
    // floating ticker's band); final 1 only draws, the bar's own layout stays as it is.
    void DrawIndexStrip(HDC dc, const RECT& rect, int final);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM) { return 0; }
    afx_msg LRESULT OnEnableMessage(WPARAM, LPARAM) { return 0; }
    void PostNcDestroy() override {}
    // Flat-style menus: WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR.
    afx_msg LRESULT OnMenuStyleMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void EnsureItems();
    void ShowSlot(int ticker, const IndexSlot& slot);
    // bKeepLayout: the edges found are not taken (a drawing into another window).
    void DrawTickers(CDC* pDC, bool bKeepLayout = false);
    void DrawBreadth(CDC* pDC);
    void PaintIcons(CDC* pDC);
    void DrawClockAndCaption(CDC* pDC);
    void OnConnectionClick(CPoint point);
    void LoadPictures();
    CSize CharSize(CDC* pDC) const;
    UINT_PTR ClockTimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    UINT_PTR RotationTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 1; }
    UINT_PTR BlinkTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 101; }

    uint8_t m_nMode;
    int m_nAlarmBlink = 0;
    int m_nAlarmPhase = 0;
    float m_fTransfer = -1.0f;
    CString m_strClock;
    CString m_strCaption;
    CRect m_rcTicker, m_rcBreadth, m_rcClock, m_rcIcons, m_rcCaption, m_rcNews;
    BreadthMarket m_breadth[2];
    int m_nRedGreen = 0, m_nDispInfo = 0, m_nDispAlarm = 0;
    UINT_PTR m_clockTimer = 0, m_rotationTimer = 0, m_blinkTimer = 0;
    std::unique_ptr<IndexBarSettings> m_pSettings;
    std::vector<TickerItem> m_items;
    int m_edges[kTickerCount] = {};
    int m_nDrawnItems = 0;
    int m_nLastMarketClass = 0;
    StatusBarHost* m_pHost = nullptr;
    CAnimatedPicture* m_pHome = nullptr;
    MemoryPicture m_back, m_backStretched, m_connected, m_failed, m_glyphs, m_buffer;
    bool m_bPicturesLoaded = false;
    CSize m_nBackStretchedFor;
    int m_nTextHeight = 0;
};

// The page frame's walk of a pushed answer (0x0A02) of the length received: every entry
// (count at +16, 32 bytes each from +20, bounded by the bytes received) to the tickers,
// the answer to the breadth bars.
void WalkPushedIndexAnswer(const uint8_t* packet, int length);
