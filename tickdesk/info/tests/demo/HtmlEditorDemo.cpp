// The HTML editor for a person to look at, standing in for the publishing dialog: a window whose
// placeholder is replaced by the editor, a note typed into it with one word made bold, and a
// button that switches the editor to its source view. Beside the page stands the source the
// source view would show, so the screenshot has both. Below the page stand the table buttons of
// the publishing dialog's tool bar; the note gets a table whose first two cells are merged.
// Last a fragment with a script, a frame and a heading is pasted: the removed-tags box shows.
#include <windows.h>
#include "platform/classlib/Wnd.h"
#include "tickdesk/info/HtmlEditor.h"
#include "tickdesk/info/HtmlTableCommands.h"
#include "tickdesk/info/HtmlTextHelpers.h"
#include <vector>
#include "platform/html/HtmlDomDocument.h"

namespace {

constexpr UINT kSourceButton = 200;
constexpr UINT kInsertTableButton = 201;
constexpr UINT kStandardLookButton = 202;

struct TableButton {
    UINT id;
    const char* text;
};
const TableButton kTableButtons[] = {
    {kInsertTableButton, "表格"},        {kHtmlCmdRowAbove, "上插行"},    {kHtmlCmdRowBelow, "下插行"},
    {kHtmlCmdColumnLeft, "左插列"},      {kHtmlCmdColumnRight, "右插列"}, {kHtmlCmdDeleteRow, "删行"},
    {kHtmlCmdDeleteColumn, "删列"},      {kHtmlCmdMergeRight, "合并"},    {kStandardLookButton, "标准"},
};

class DemoWindow : public CWnd {
public:
    CHtmlEditor* editor = nullptr;
    HWND source = NULL;

    void ShowSource()
    {
        CString text = EscapedTextToText(editor->GetDocument().GetBody(FALSE).GetInnerHTML());
        text.Replace("<BR>", "\r\n<BR>");
        text.Replace("<P>", "\r\n<P>");
        text.TrimLeft("\r\n");
        ::SetWindowTextA(source, text);
    }

    void RunTableButton(UINT id)
    {
        CHtmlDocumentRef& doc = editor->GetDocument();
        if (id == kInsertTableButton)
            doc.InsertTable(2, 2);
        else if (id == kStandardLookButton)
            doc.ApplyStandardTableFormat(doc.GetCurrentCell());
        else
            RunHtmlTableCommand(doc, id);
        ::InvalidateRect(editor->GetServerWnd().GetSafeHwnd(), nullptr, FALSE);
        ShowSource();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == kSourceButton && editor != nullptr) {
            editor->SetViewMode(!editor->IsSourceMode(), TRUE);
            return 0;
        }
        if (message == WM_COMMAND && editor != nullptr && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) > kSourceButton) {
            RunTableButton(LOWORD(wParam));
            ::SetFocus(editor->GetServerWnd().GetSafeHwnd());
            return 0;
        }
        if (message == kHtmlEditorNotify && (wParam == kHtmlEditorUpdateUI || wParam == kHtmlEditorReady) &&
            editor != nullptr && source != NULL)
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
    int x = 116;
    for (const TableButton& b : kTableButtons) {
        HWND h = ::CreateWindowExA(0, "BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 470, 54, 28,
                                   frame.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), nullptr, nullptr);
        ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        x += 56;
    }
    frame.source = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 430, 10, 330, 450,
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
    // A table after the note, as the buttons build it: two by two, its first two cells merged.
    Type(server, L"\r");
    frame.RunTableButton(kInsertTableButton);
    CHtmlDomDocument* doc = editor->GetHtmlDocument();
    std::vector<CHtmlDomNode*> cells;
    doc->CollectElements(L"TD", cells);
    const char* const texts[] = {"沪深300&nbsp;", "&nbsp;指数", "上涨", "1.25%"};
    for (size_t i = 0; i < cells.size() && i < 4; ++i)
        CHtmlTableCellRef(cells[i]).SetParagraphHTML(texts[i]);
    CHtmlDomPtr<CHtmlDomNode> first(cells.empty() ? nullptr : cells[0]);
    if (first)
        doc->SetCaret(first->Child(0)->Child(0), 0);
    frame.RunTableButton(kHtmlCmdMergeRight);
    if (first)
        doc->SetCaret(first->Child(0)->Child(0), 0);  // the merge rewrote the cell's text
    frame.RunTableButton(kStandardLookButton);
    doc->Release();
    ::InvalidateRect(server, nullptr, FALSE);
    frame.ShowSource();
    // A fragment with a script, a frame and a heading pasted at the end: the filter takes the
    // script and the frame out, tells the user in the "Unsupported Tags" box and turns the
    // heading into a bold paragraph.
    if (CHtmlDomDocument* page = editor->GetHtmlDocument()) {
        CHtmlDomNode* body = page->Body();
        if (body != nullptr && body->ChildCount() > 0)
            page->SetCaret(body->Child(body->ChildCount() - 1), 0);  // the empty paragraph after the table
        page->Release();
    }
    CopyHtmlToClipboard("<SCRIPT>alert(1)</SCRIPT><IFRAME src=\"page.htm\"></IFRAME>"
                        "<H2>&#x76D8;&#x540E;&#x63D0;&#x793A;</H2>",
                        "");
    ::SendMessageW(server, WM_COMMAND, 26, 0);
    while (::GetMessageA(&msg, NULL, 0, 0) > 0 && ::IsWindow(frame.m_hWnd)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::DeleteObject(font);
    return 0;
}
