#include "tickdesk/shell/TopTitleButtons.h"

namespace {

// 选择股票, 分时走势图, 分析指标, 选股系统, 公式管理, 帮助主题: the images of bitmap 26151.
constexpr UINT kCommands[] = {30088, 30223, 30072, 30074, 30216, 30658};

} // namespace

BOOL CTopTitleButtons::CreateStrip(CWnd* pTitleBar)
{
    ClearButtons();
    for (UINT id : kCommands)
        m_commandIds.Add(id);
    CRect client;
    pTitleBar->GetClientRect(&client);
    const DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE
                      | CCS_NOPARENTALIGN;
    return CreateAndLoad(style, CRect(0, 0, 6 * 23 + 8, client.Height() > 0 ? client.Height() : 22), pTitleBar,
                         kTopTitleButtonsId, kTopTitleButtonsBitmap, 16, 15, 23, 21);
}

LRESULT CTopTitleButtons::SendCommand(WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = GetTopLevelParent();
    return frame != nullptr && frame->GetSafeHwnd() != NULL ? frame->SendMessage(WM_COMMAND, wParam, lParam) : 0;
}
