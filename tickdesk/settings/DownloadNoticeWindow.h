// The notice window of a server notice (0x0104) that reaches a download or forwarding window.
// The notice window lives in the shell, above settings: the shell puts its maker in place. It
// is made on the calling window's thread, owned and centred by that window.
#pragma once
#include "platform/classlib/String.h"

class CWnd;

using NoticeWindowMaker = void (*)(CWnd* pOwner, const CString& text);
// The previous maker comes back; without one a notice is only written to the run log.
NoticeWindowMaker SetNoticeWindowMaker(NoticeWindowMaker maker);
// Shows the text for the owner; false when no maker is in place.
bool ShowDownloadNotice(CWnd* pOwner, const CString& text);
