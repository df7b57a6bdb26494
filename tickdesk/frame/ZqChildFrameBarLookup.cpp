// The frame's docked bars for its pages (the quote page tells the quote bar its stock).
#include "tickdesk/frame/ZqChildFrame.h"

CWnd* CZqChildFrame::GetFrameBar(UINT nId)
{
    void* pBar = nullptr;
    if (nId > 0xFFFF || !m_barMap.Lookup(static_cast<WORD>(nId), pBar))
        return nullptr;
    auto* pWnd = static_cast<CWnd*>(pBar);
    return pWnd != nullptr && pWnd->IsWindow() ? pWnd : nullptr;
}
