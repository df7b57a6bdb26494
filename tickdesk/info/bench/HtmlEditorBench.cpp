// The HTML editor's benchmark: a 100 KB information text (paragraphs, two tables, pictures)
// loaded into the editor, then one character typed in its middle and the page repainted,
// repeated; prints the median and the 95th percentile of a keystroke and the load time.
// Target: a keystroke under 30 ms, the load under 300 ms.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlEditor.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string SampleText()
{
    std::string html = "<HTML><HEAD><TITLE>bench</TITLE></HEAD><BODY>";
    int row = 0;
    // The size is tested only between rows, so the text runs a little over 102,400 bytes and each
    // paragraph and table is closed.
    while (html.size() < 100 * 1024) {
        html += "<P>第" + std::to_string(row) + "段：本公司董事会及全体董事保证本公告内容不存在任何虚假记载、误导性陈述或者重大遗漏。";
        html += "<B>营业收入</B>同比增长 12.5%，<I>净利润</I>同比增长 8.1%。</P>";
        if (row == 40 || row == 120) {
            html += "<TABLE border=1><TR><TH>项目</TH><TH>本期</TH><TH>上期</TH></TR>";
            for (int r = 0; r < 20; ++r)
                html += "<TR><TD>指标" + std::to_string(r) + "</TD><TD>1,234.5</TD><TD>1,180.2</TD></TR>";
            html += "</TABLE>";
        }
        if (row % 30 == 0)
            html += "<P><IMG src=\"chart" + std::to_string(row) + ".gif\" width=200 height=100></P>";
        ++row;
    }
    return html + "</BODY></HTML>";
}

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace

int main()
{
    CWnd parent;
    parent.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL);
    CWnd placeholder;
    placeholder.Create("STATIC", "", WS_CHILD, CRect(0, 0, 780, 560), &parent, 100);
    CHtmlEditor* editor = new CHtmlEditor;
    if (!editor->Create(&placeholder, nullptr, &parent, TRUE, FALSE, TRUE)) {
        std::printf("the editor could not be made\n");
        return 1;
    }
    const std::string text = SampleText();
    LARGE_INTEGER a, b;
    ::QueryPerformanceCounter(&a);
    // The interval runs from here through UpdateWindow, which paints before it returns, so the
    // load time includes the first paint.
    editor->GetDocument().LoadHTML(text.c_str());
    HWND server = editor->GetServerWnd().GetSafeHwnd();
    ::UpdateWindow(server);
    ::QueryPerformanceCounter(&b);
    const double load = Milliseconds(a, b);

    CHtmlDomDocument* doc = editor->GetHtmlDocument();
    // The node pointers are used only until the document is released below; the caret has to be
    // set before that.
    std::vector<CHtmlDomNode*> ps;
    doc->CollectElements(L"P", ps);
    // The middle paragraph puts the typing far from both ends, with the caret at offset 3 of the
    // paragraph's first child.
    CHtmlDomNode* middle = ps[ps.size() / 2];
    doc->SetCaret(middle->Child(0), 3);
    doc->Release();
    ::SetFocus(server);
    std::vector<double> keys;
    // SendMessage and UpdateWindow both return only when their work is done, so each sample covers
    // handling the character and repainting the whole window. The text grows by one letter a
    // round.
    for (int i = 0; i < 60; ++i) {
        ::QueryPerformanceCounter(&a);
        ::SendMessageW(server, WM_CHAR, L'a', 1);
        ::InvalidateRect(server, nullptr, FALSE);
        ::UpdateWindow(server);
        ::QueryPerformanceCounter(&b);
        keys.push_back(Milliseconds(a, b));
        // Runs after the second counter reading: posted messages stay out of the sample but do not
        // pile up for the next one.
        Pump();
    }
    // Percentiles are read by index from the sorted samples: of 60, index 30 is the median and 60
    // * 95 / 100 = 57 the 95th percentile.
    std::sort(keys.begin(), keys.end());
    std::printf("document: %zu bytes\n", text.size());
    std::printf("load: %.1f ms (target 300)\n", load);
    std::printf("keystroke: median %.1f ms, 95th percentile %.1f ms (target 30)\n", keys[keys.size() / 2],
                keys[keys.size() * 95 / 100]);
    editor->DestroyWindow();
    parent.DestroyWindow();
    return 0;
}
