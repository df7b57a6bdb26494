// CTableBaseWnd: the table window of a page in table mode, the report grids' host inside a
// page. Here as far as the page view drives it: answers, data, layout, Escape, title, the
// request it shows and its grid; the table window classes fill these in.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

struct CommNotify;
class StockEntry;

class CTableBaseWnd : public CWnd {
public:
    CTableBaseWnd() = default;
    ~CTableBaseWnd() override = default;

    // A server answer; the table's result (-2 when it took none).
    virtual int ProcessAnswer(CommNotify* pNotify) { return -2; }
    // Asks for the table's data again.
    virtual void RefreshData() {}
    // The table's request packets, appended with the object that asked.
    virtual void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                 std::vector<int>& lengths)
    {
    }
    // The table window's grid, null without one.
    virtual CWnd* GetGrid() { return nullptr; }
    // Lays the grid out again in the table window and resets its view.
    virtual void RelayoutTable() {}
    virtual void ResetGridView() {}
    // The table takes the page as its parent again.
    virtual void ReparentTo(CWnd* pPage)
    {
        if (GetSafeHwnd() != NULL && pPage != nullptr)
            ::SetParent(m_hWnd, pPage->GetSafeHwnd());
    }
    // Escape in the table (a grid's own state); non-zero when it took it.
    virtual int OnKeyEscape() { return 0; }
    virtual CString GetTitle() const { return CString(); }
    virtual const StockEntry* GetSelectedStock() const { return nullptr; }

    ChartOpenRequest m_request;
};
