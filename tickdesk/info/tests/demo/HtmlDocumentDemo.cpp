// A sample information text loaded into the document model and shown twice, for a person to
// look at: on the left as the HTML view renders the model's serialization, on the right as the
// escaped source the editor's source view shows (every break on a line of its own).
#include <windows.h>
#include "platform/classlib/Wnd.h"
#include "platform/html/HtmlCtrl.h"
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

const char kSample[] =
    "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=gb2312\"><title>资讯</title></head>"
    "<body><h2>600000 浦发银行 公司公告</h2>"
    "<p>本公司董事会&nbsp;及全体董事保证公告内容的<b>真实</b>、<i>准确</i>和完整。<br>公告日期：2026-12-30</p>"
    "<table border=1 width=100%><tr><th>项目</th><th>本期</th><th>上期</th></tr>"
    "<tr><td>营业收入(亿元)</td><td>1,234.5</td><td>1,180.2</td></tr>"
    "<tr><td>净利润(亿元)</td><td>456.7</td><td>432.1</td></tr></table>"
    "<p>风险提示：股市有风险，投资需谨慎 &lt;仅供参考&gt;。</p></body></html>";

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWnd frame;
    frame.CreateEx(0, nullptr, "HTML 文档模型", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 780, 560,
                   NULL, NULL);
    RECT client;
    frame.GetClientRect(&client);
    const int half = (client.right - client.left) / 2;

    CHtmlDomDocument* doc = CHtmlDomDocument::Create();
    CHtmlDocumentRef ref;
    ref.Attach(doc, nullptr);
    ref.LoadHTML(kSample);

    CHtmlCtrl* view = new CHtmlCtrl();
    view->Create(CRect(0, 0, half - 2, client.bottom), &frame, 1001);
    CHtmlDomNode* html = doc->DocumentElement();
    view->LoadHtml(html != nullptr ? html->OuterHTML() : std::wstring(), L"about:blank");

    CString source = ref.GetBody(FALSE).GetInnerHTML();
    source.Replace("<BR>", "\r\n<BR>");
    source.Replace("<P>", "\r\n<P>");
    source.Replace("<TR>", "\r\n<TR>");
    source.TrimLeft("\r\n");
    HWND edit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", source,
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
                                  half + 2, 0, client.right - half - 2, client.bottom, frame.m_hWnd, nullptr, nullptr,
                                  nullptr);
    HFONT font = ::CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    ::SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0 && ::IsWindow(frame.m_hWnd)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::DeleteObject(font);
    return 0;
}
