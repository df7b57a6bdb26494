// CCursorLabel: the small box a pane shows at its time axis and its value axis for the cursor,
// or, in tip mode, a delayed hover tip.
#pragma once
#include "chartlib/objects/ZqDrawObj.h"

constexpr uint32_t kLabelTipMode = 0x1000;
constexpr uint32_t kLabelTime = 0x2000;
constexpr uint32_t kLabelRightAligned = 0x0002;
constexpr uint32_t kLabelValue = 0x4000;
constexpr UINT kLabelShowDelay = 400;
constexpr UINT kLabelHideDelay = 3000;

class CCursorLabel : public CZqDrawObj {
public:
    explicit CCursorLabel(const RECT& rect);
    ~CCursorLabel() override;

    int SetText(LPCSTR value) override
    {
        text = value != nullptr ? value : "";
        return 1;
    }
    // Placement while the cursor moves; without a host the last place is erased.
    int SetBounds(const RECT* rect, CZqView* pHost) override { return Place(rect, pHost); }
    int Place(const RECT* rect, CZqView* pHost);
    void Draw(CDC* pDC, const CRect& clip) override;

    // The window-timer ids of the label's show and hide timers.
    UINT_PTR ShowTimerId() const { return m_timerBase; }
    UINT_PTR HideTimerId() const { return m_timerBase + 1; }
    // The timer procedure of both timers: it acts only on an id of a live label.
    static void CALLBACK OnTipTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    CString text;
    POINT cursorAtPlacement{0, 0};

private:
    void OnShowTimer(HWND window);
    void OnHideTimer(HWND window);
    UINT_PTR m_timerBase = 0;
    HWND m_timerWindow = NULL;
};

// Where the tip reads the mouse position (tests set their own: the desktop's cursor is shared
// by every program on it); null restores the system's.
using CursorPositionReader = BOOL (*)(POINT*);
void SetCursorPositionReader(CursorPositionReader reader);
