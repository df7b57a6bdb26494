// A rich edit control that collects lines: optional time stamps, a colour per line, the view
// following the newest line, the oldest text dropped when it grows long, links opened.
#pragma once
#include <windows.h>
#include <richedit.h>
#include "platform/classlib/RichEditCtrl.h"

class CChatRichEd : public CRichEditCtrl {
    DECLARE_DYNAMIC(CChatRichEd)
public:
    // Above this many characters the first kDropLength are dropped after a new line.
    static constexpr long kKeepLength = 125000;
    static constexpr long kDropLength = 50000;

    // Opens a link's text; the default runs the shell's "open" verb.
    using LinkOpener = void (*)(const char* text);
    static LinkOpener SetLinkOpener(LinkOpener opener);
    // Only web and mail links are opened: a link's text comes from servers.
    static bool IsOpenableLink(const char* text);

    CChatRichEd();

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    void AddLine(const char* text, COLORREF colour);
    void Clear();
    void SetTimeStamps(BOOL on) { m_bTimeStamps = on; }

protected:
    // hhmmss of now.
    virtual int CurrentTimeHms() const;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    BOOL m_bTimeStamps;
    CHARFORMATA m_format;

private:
    void OpenLink(const CHARRANGE& range);
};
