// The HTML editor for a person to look at, standing in for the publishing dialog: a window whose
// placeholder is replaced by the editor, a note typed into it with one word made bold, and a
// button that switches the editor to its source view. Beside the page stands the source the
// source view would show, so the screenshot has both.
#include <windows.h>
#include "platform/classlib/Wnd.h"
#include "tickdesk/info/HtmlEditor.h"

namespace {

constexpr UINT kSourceButton = 200;

class DemoWindow : public CWnd {
public:
    CHtmlEditor* editor = nullptr;
    HWND source = NULL;

    void ShowSource()
    {
        CString text = editor->GetDocument().GetBody(FALSE).GetInnerHTML();
        text.Replace("<BR>", "\r\n<BR>");
        text.Replace("<P>", "\r\n<P>");
        text.TrimLeft("\r\n");
        ::SetWindowTextA(source, text);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == kSourceButton && editor != nullptr) {
            editor->SetViewMode(!editor->IsSourceMode(), TRUE);
            return 0;
        }
        if (message == kHtmlEditorNotify && wParam == kHtmlEditorUpdateUI && editor != nullptr && source != NULL)
            ShowSource();
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void Type(HWND server, const wchar_t* text)
{
    for (const wchar_t* p = text; *p != 0; ++p)
        ::SendMessageW(server, WM_CHAR, *p, 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    DemoWindow frame;
    frame.CreateEx(0, nullptr, "发表信息", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 780, 540, NULL,
                   NULL);
    CWnd placeholder;
    placeholder.Create("STATIC", "", WS_CHILD | WS_VISIBLE | SS_GRAYFRAME, CRect(10, 10, 420, 460), &frame, 100);
    CWnd button;
    button.Create("BUTTON", "源代码", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 470, 110, 498), &frame,
                  kSourceButton);
    HFONT font = ::CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    button.SetFont(font);
    frame.source = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 430, 10, 330, 488,
                                     frame.m_hWnd, nullptr, nullptr, nullptr);
    ::SendMessageA(frame.source, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

    CHtmlEditor* editor = new CHtmlEditor;
    frame.editor = editor;
    if (!editor->Create(&placeholder, &frame, &frame, TRUE, FALSE, TRUE))
        return 1;
    MSG msg;
    // The note is typed once the editor is ready (a few timer ticks).
    const DWORD until = ::GetTickCount() + 3000;
    while (!editor->IsReady() && static_cast<LONG>(until - ::GetTickCount()) > 0 && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    HWND server = editor->GetServerWnd().GetSafeHwnd();
    ::SetFocus(server);
    Type(server, L"今日提示：沪深两市早盘小幅高开，");
    Type(server, L"\r");
    Type(server, L"请关注 风险 提示，理性投资。");
    // The word 风险 selected with Shift+Right and made bold.
    CHtmlDomEditing* editing = editor->GetEditing();
    editing->Home(false);
    for (int i = 0; i < 4; ++i)
        editing->MoveRight(false);
    editing->MoveRight(true);
    editing->MoveRight(true);
    editor->ExecCommand(52);
    editing->End(false);
    ::InvalidateRect(server, nullptr, FALSE);
    frame.ShowSource();
    while (::GetMessageA(&msg, NULL, 0, 0) > 0 && ::IsWindow(frame.m_hWnd)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::DeleteObject(font);
    return 0;
}
