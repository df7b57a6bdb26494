#include "tickdesk/shell/NoticeText.h"
#include <cstdlib>
#include "platform/classlib/StringArray.h"

int ClassifyNoticeText(const CString& text)
{
    CString t = text;
    t.Trim();
    t.MakeLower();
    if (t.Left(5) == "http:" || t.Left(3) == "www")
        return kNoticeWeb;
    if (t.Find("html") >= 0 && t.Find('<') >= 0 && t.Find('>') >= 0)
        return kNoticeHtml;
    return kNoticeText;
}

bool ParseWebNotice(const CString& text, WebNotice& out)
{
    CString t = text;
    t.Trim();
    out = WebNotice();
    out.address = t;
    CStringArray pieces;
    int start = 0;
    for (;;) {
        int semi = t.Find(';', start);
        if (semi < 0) {
            pieces.Add(t.Mid(start));
            break;
        }
        pieces.Add(t.Mid(start, semi - start));
        start = semi + 1;
    }
    if (pieces.GetSize() < 3)
        return false;
    out.address = pieces[0];
    out.width = std::atoi(pieces[1]);
    out.height = std::atoi(pieces[2]);
    if (pieces.GetSize() > 3)
        out.title = pieces[3];
    return true;
}
