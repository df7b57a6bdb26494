// The least big-order window "大单": a modeless top-level window holding the big-order list,
// made once and kept, shown again on every later command 28408 ("大单...").
#pragma once
#include "platform/classlib/Wnd.h"

class CGridMassData;
struct StockKey;

constexpr UINT kMassDataCommand = 28408;

class CMassDataWindow : public CWnd {
public:
    CMassDataWindow();
    ~CMassDataWindow() override;

    // The one window, made on the first call and shown with a fresh request; null when it
    // cannot be made.
    static CMassDataWindow* Open(CWnd* owner, const StockKey* stock = nullptr);
    // The window while it exists.
    static CMassDataWindow* Find();
    CGridMassData* GetTable() { return m_table; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CGridMassData* m_table = nullptr;
};
