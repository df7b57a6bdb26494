// The HTML editor tool bar for a person to look at, standing in for the publishing dialog: the
// bar over an editor with a note and a small table, the caret in the table and the table menu
// open under the table button (scripts/screenshot.sh html_toolbar_demo).
#include <windows.h>
#include "platform/classlib/Wnd.h"
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlEditor.h"
#include "tickdesk/info/HyperEditorPort.h"
#include "tickdesk/info/HyperToolBar.h"

namespace {

// Posted to the frame once the document is filled, so the menu opens from inside the running
// message loop and not in the middle of the set-up.
constexpr UINT kOpenMenu = WM_APP + 1;

class DemoFrame : public CWnd {
public:
    // Null until WinMain has built the whole bar. The frame gets messages from CreateEx on, so
    // each branch that uses the bar tests this first.
    CHyperToolBar* bar = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) >= kHyperFirstCommand && LOWORD(wParam) <= kHyperLastCommand &&
            bar != nullptr) {
            bar->OnToolCommand(LOWORD(wParam));
            return 0;
        }
        if (message == kHtmlEditorNotify && bar != nullptr) {
            bar->OnEditorNotify(wParam);
            return 0;
        }
        if (message == kOpenMenu && bar != nullptr) {
            // GetItemRect answers in the bar's client coordinates while SetCursorPos takes screen
            // ones, hence the conversion; the cursor is at the button's lower left corner before
            // the command runs.
            RECT button{};
            bar->GetItemRect(16, &button);
            POINT below{button.left, button.bottom};
            ::ClientToScreen(bar->m_hWnd, &below);
            ::SetCursorPos(below.x, below.y);
            bar->OnToolCommand(33384);
            return 0;
        }
        // The quit message makes GetMessageA return 0, which ends the loop in WinMain. The message
        // still goes on to the base class.
        if (message == WM_DESTROY)
            ::PostQuitMessage(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    DemoFrame frame;
    frame.CreateEx(0, nullptr, "发表信息", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 5, 5, 790, 560, NULL,
                   NULL);
    auto* bar = new CHyperToolBar;
    bar->CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE800);
    CWnd placeholder;
    placeholder.Create("STATIC", "", WS_CHILD | WS_VISIBLE | SS_GRAYFRAME, CRect(6, 40, 770, 510), &frame, 100);
    auto* editor = new CHtmlEditor;
    if (!editor->Create(&placeholder, &frame, &frame, TRUE, FALSE, TRUE))
        return 1;
    // The bar is given this object's address, so it has to live as long as the bar is used; as a
    // local of WinMain it outlasts both message loops.
    CHtmlEditorPort port(editor);
    if (!bar->CreateBar(kHyperToolBarResource, &port, &frame, FALSE))
        return 1;
    RECT rc{};
    frame.GetClientRect(&rc);
    const CSize size = bar->CalcFixedLayout(TRUE);
    bar->MoveWindow(0, 0, rc.right, size.cy);
    HFONT font = ::CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    bar->SetBarFont(font, TRUE);
    // From here on WindowProc passes tool commands and editor notices to the bar.
    frame.bar = bar;
    MSG msg;
    const DWORD until = ::GetTickCount() + 10000;
    // Pumps until the editor is ready. Taking the difference as signed keeps the limit right when
    // the tick count wraps: from 0xFFFFF000 the limit is 0x1710, and the difference is still
    // 10000.
    while (!editor->IsReady() && static_cast<LONG>(until - ::GetTickCount()) > 0 && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    editor->GetDocument().GetBody(TRUE).SetInnerHTML(
        "<P>今日<STRONG>演示</STRONG>行情点评：大盘平稳。</P>"
        "<TABLE border=1><TR><TD>代码</TD><TD>名称</TD></TR><TR><TD>600000</TD><TD>演示银行</TD></TR></TABLE>");
    if (CHtmlDomDocument* dom = editor->GetHtmlDocument()) {
        std::vector<CHtmlDomNode*> cells;
        dom->CollectElements(L"TD", cells);
        // With no cell, or an empty first one, the caret stays where it was.
        if (!cells.empty() && cells[0]->ChildCount() > 0)
            dom->SetCaret(cells[0]->Child(0), 0);
        dom->Release();
    }
    // Sent, not posted, so the bar has dealt with the caret's new place before the menu message is
    // even queued.
    frame.SendMessage(kHtmlEditorNotify, kHtmlEditorUpdateUI, 0);
    frame.PostMessage(kOpenMenu, 0, 0);
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
