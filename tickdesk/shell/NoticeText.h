// What a notice string is: a web address, a piece of HTML or plain text.
#pragma once
#include "platform/classlib/String.h"

enum NoticeKind { kNoticeText = 0, kNoticeWeb = 1, kNoticeHtml = 2 };

// Of the trimmed, lower-cased string: "http:" or "www" first is a web address; "html", "<"
// and ">" anywhere is HTML; anything else text.
int ClassifyNoticeText(const CString& text);

// A web notice "address;width;height[;title]": with three or more pieces the size (and the
// title) are taken; false without a size.
struct WebNotice {
    CString address;
    int width = 0;
    int height = 0;
    CString title;
};
bool ParseWebNotice(const CString& text, WebNotice& out);
