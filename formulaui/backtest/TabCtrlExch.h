// CTabCtrlExch: the wizard's strip of step marks in its button row. Each mark is a text drawn
// black, red when selected and blue under the mouse; a click asks the owner's callback, and the
// mark is selected only when the callback answers 0.
#pragma once
#include <vector>
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CTabCtrlExch : public CWnd {
    DECLARE_DYNAMIC(CTabCtrlExch)
public:
    enum State : unsigned char { kNormal = 0, kSelected = 1, kHot = 2 };
    struct Item {
        CRect rect;
        CString text;
        unsigned char state = kNormal;
        int key = 0;
    };
    using Callback = int (*)(LPARAM user, int index, int key);

    CTabCtrlExch() = default;
    ~CTabCtrlExch() override;

    // A visible child at an empty rectangle with count empty items; FALSE without a window.
    BOOL Create(CWnd* parent, UINT id, int count);
    // 1 once set (an empty text leaves the text); an index outside only re-lays out, 0.
    int SetItem(int index, LPCSTR text, int key);
    void SetCallback(Callback callback, LPARAM user) {
        m_callback = callback;
        m_user = user;
    }
    void SelectIndex(int index);
    void SelectKey(int key);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const Item& GetItem(int index) const { return m_items[static_cast<size_t>(index)]; }
    // The item under a client point, or -1.
    int HitTest(CPoint point) const;
    void Layout();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void OnMouseMove(CPoint point);
    void OnMouseUp(CPoint point);
    int SelectedIndex() const;

    std::vector<Item> m_items;
    Callback m_callback = nullptr;
    LPARAM m_user = 0;
};
