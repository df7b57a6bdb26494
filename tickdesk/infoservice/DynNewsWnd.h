// CDynNewsWnd: the news and quote ticker. A strip of items drawn once per layout into a
// back-buffer scrolls by a window timer; docked in the status bar or floating as a small
// topmost window of one line or several lines scrolling upwards.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/Point.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/infoservice/DynNewsItem.h"
#include "tickdesk/infoservice/DynNewsShared.h"

class CDC;
class CVelButton;
class StockEntry;
struct CommNotify;

constexpr char kDynNewsClass[] = "ZqDynNewsWnd";
constexpr UINT kDynNewsButtonId = 4097;
constexpr UINT_PTR kDynNewsTimerId = 1;
constexpr int kDynNewsIndexBand = 20;
constexpr int kDynNewsButtonWidth = 18;
constexpr int kDynNewsMinFloatingWidth = 300;
constexpr int kDynNewsMaxAnnouncements = 20;
constexpr int kDynNewsRecordSize = 520;

// The block whose stocks the quote items show; the owner fills the list ("Compile Data" 80).
struct DynNewsBlockRequest {
    CString name;
    std::vector<StockEntry*> stocks;
};

class CDynNewsWnd : public CWnd {
public:
    CDynNewsWnd();
    ~CDynNewsWnd() override;

    // Normal and hand cursor resources may be null (the arrow, the help program's hand).
    BOOL CreateWnd(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id, LPCSTR normalCursor,
                   LPCSTR handCursor);

    // Layout and painting.
    void Relayout(const DynNewsItem* kept);
    void PaintTo(HDC dc);
    void ScrollTick();
    int HitTest(POINT point) const;
    DynNewsItem* GetItem(int index) const;
    DynNewsItem* GetTopItem() const;
    bool IsInGripArea(POINT point) const;
    int TrackClick(UINT flags, int x, int y);
    void ApplySize();

    // Items and sources.
    void RebuildItems();
    void DeleteItems();
    void LoadNewsItems();
    void LoadBlockQuoteItems();
    int LoadAnnouncements(int maximum);
    void SaveAnnouncements(bool write);
    DynNewsItem* FindQuoteItem(const void* key) const;
    void UpdateQuoteItem(const uint8_t* record);
    LRESULT HandleCommData(const CommNotify* notify);
    // An announcement list answer: the newest 20 written to the file and shown.
    void TakeAnnouncements(const CommNotify* notify);
    LRESULT HandleCompileData(WPARAM wParam, LPARAM lParam);
    // The item's place in the back-buffer filled and the item drawn there again.
    void RedrawItem(DynNewsItem* item);

    // For the tests and the next layer (context menu, settings sheet).
    void AddItem(std::unique_ptr<DynNewsItem> item) { m_items.push_back(std::move(item)); }
    size_t GetItemCount() const { return m_items.size(); }
    const CRect& GetDrawingArea() const { return m_rcDraw; }
    void SetDrawingArea(const RECT& rect) { m_rcDraw = rect; }
    int GetPosition() const { return m_nPosition; }
    void SetPosition(int position) { m_nPosition = position; }
    int GetTotal() const { return m_nTotal; }
    int GetVerticalOffset() const { return m_nVerticalOffset; }
    bool HasBackBuffer() const { return m_hBack != NULL; }
    UINT_PTR GetTimerId() const { return m_nTimer; }
    void StartTimer();
    void StopTimer();
    DynNewsBlockRequest& GetBlockRequest() { return m_block; }
    const std::vector<std::vector<uint8_t>>& GetAnnouncements() const { return m_announcements; }
    CVelButton* GetButton() const { return m_pButton.get(); }

    // The context menu: built, tracked at the cursor, its command carried out.
    void ShowContextMenu();
    // The menu as it is about to be shown (the caller destroys it); null without resource 115.
    HMENU BuildContextMenu();
    void RunMenuCommand(UINT command);
    // Docked into the host or floating as a topmost window of its own.
    void SwitchFloating();

    static bool IsFloating() { return (GetDynNewsShared().settings.flags & kDynNewsFloating) != 0; }
    static bool IsMultiLine() { return (GetDynNewsShared().settings.flags & kDynNewsMultiLine) != 0; }
    // The announcement file: the favourites folder 实时解盘, "当前实时公告.fav".
    static CString GetAnnouncementFile();
    // The tick source of the click tracking (GetTickCount unless a test sets one).
    using TickSource = DWORD (*)();
    static void SetTickSource(TickSource source);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnButton();
    afx_msg LRESULT OnCommDataMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompileDataMessage(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override {}
    DECLARE_MESSAGE_MAP()

private:
    // The strip coordinate of a window point along and across the scrolling axis.
    void MapToStrip(POINT point, int* along, int* across) const;
    void ToggleField(int32_t id);
    void ToggleForm();
    void RunSettingsSheet();
    void SetCursorFor(POINT point);

    CRect m_rcDraw;
    HICON m_hIcon = NULL;
    HIMAGELIST m_iconList = NULL;
    UINT_PTR m_nTimer = 0;
    std::vector<std::unique_ptr<DynNewsItem>> m_items;
    std::vector<std::vector<uint8_t>> m_announcements;  // 520-byte records
    int m_nPosition = 0;
    int m_nTotal = 1;
    int16_t m_nVerticalOffset = 0;
    HBITMAP m_hBack = NULL;
    bool m_bLaidOut = false;
    DynNewsBlockRequest m_block;
    std::unique_ptr<CVelButton> m_pButton;
};

// Creates a ticker (host, owner and strip painter as the first creation set them).
CDynNewsWnd* CreateDynNewsWnd(HWND host, HWND owner, DynNewsStripPainter strip);
// Saves the record, then destroys the given ticker, or every ticker when none is given.
void DestroyDynNewsWnds(CDynNewsWnd* wnd);
