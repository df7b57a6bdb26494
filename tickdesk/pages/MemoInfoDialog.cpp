#include "tickdesk/pages/MemoInfoDialog.h"
#include "shared/market/SeamRegistry.h"
#include <utility>
#include "platform/classlib/Wnd.h"

namespace {

MemoWindowMaker& Maker()
{
    static MemoWindowMaker maker;
    return maker;
}

CWnd* g_pMemoWindow = nullptr;

}  // namespace

ZQ_SEAM(MemoWindowMaker);
MemoWindowMaker SetMemoWindowMaker(MemoWindowMaker maker)
{
    ZQ_SEAM_SET(MemoWindowMaker, maker);
    return std::exchange(Maker(), std::move(maker));
}

CWnd* GetMemoInfoDialog() { return g_pMemoWindow; }

bool AddMemoToInfoDialog(const char* text)
{
    const MemoWindowMaker& maker = Maker();
    if (g_pMemoWindow == nullptr || text == nullptr || *text == '\0' || !maker.addMemo)
        return false;
    maker.addMemo(g_pMemoWindow, text);
    return true;
}

CWnd* ShowMemoInfoDialog(CWnd* pParent, const StockKey* key, int32_t value, int hide)
{
    const MemoWindowMaker& maker = Maker();
    if (g_pMemoWindow == nullptr) {
        if (!maker.create)
            return nullptr;
        g_pMemoWindow = maker.create(pParent, &g_pMemoWindow, key, value);
        if (g_pMemoWindow == nullptr)
            return nullptr;
    }
    if (maker.setStock)
        maker.setStock(g_pMemoWindow, key, value);
    if (g_pMemoWindow->m_hWnd != NULL) {
        if ((hide & 0xFF) != 0)
            ::ShowWindow(g_pMemoWindow->m_hWnd, SW_HIDE);
        else
            ::ShowWindow(g_pMemoWindow->m_hWnd, ::IsIconic(g_pMemoWindow->m_hWnd) ? SW_RESTORE : SW_SHOW);
    }
    return g_pMemoWindow;
}
