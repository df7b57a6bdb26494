#include "shared/skin/ChatRichEd.h"
#include <shellapi.h>
#include <cstring>
#include "platform/classlib/WaitCursor.h"
#include "shared/market/Dates.h"
#include "shared/skin/ShellLink.h"

IMPLEMENT_DYNAMIC(CChatRichEd, CRichEditCtrl)

namespace {

// Loaded with the first control, freed at exit.
class RichEditLibrary {
public:
    ~RichEditLibrary()
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    bool Load()
    {
        if (!m_module)
            m_module = ::LoadLibraryA("RICHED20.DLL");
        return m_module != NULL;
    }

private:
    HMODULE m_module = NULL;
};

RichEditLibrary g_richEdit;


CChatRichEd::LinkOpener g_opener = ShellOpenLink;

} // namespace

CChatRichEd::LinkOpener CChatRichEd::SetLinkOpener(LinkOpener opener)
{
    const LinkOpener old = g_opener;
    g_opener = opener != nullptr ? opener : ShellOpenLink;
    return old;
}

bool CChatRichEd::IsOpenableLink(const char* text)
{
    return ::IsOpenableLink(text);
}

CChatRichEd::CChatRichEd() : m_bTimeStamps(TRUE), m_format{}
{
    m_format.cbSize = sizeof(m_format);
    m_format.dwMask = 0xF800002F;
    m_format.dwEffects = 0;
    m_format.yHeight = 200;
    m_format.yOffset = 0;
    m_format.crTextColor = RGB(0, 0, 0);
    m_format.bCharSet = 134;
    m_format.bPitchAndFamily = 0x31;
    std::strcpy(m_format.szFaceName, "宋体");
    g_richEdit.Load();
}

BOOL CChatRichEd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!g_richEdit.Load())
        return FALSE;
    if (!CRichEditCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The default limit (32767) would stop the log long before it trims itself.
    LimitText(0x7FFFFFFE);
    return TRUE;
}

int CChatRichEd::CurrentTimeHms() const { return GetCurrentTimeHms(); }

void CChatRichEd::AddLine(const char* text, COLORREF colour)
{
    CString line;
    if (m_bTimeStamps) {
        const int hms = CurrentTimeHms();
        line.Format("%02d:%02d:%02d %s", hms / 10000, hms / 100 % 100, hms % 100, text ? text : "");
    } else {
        line = text ? text : "";
    }
    const HWND focus = ::GetFocus();
    HideSelection(TRUE, FALSE);
    const long length = GetTextLength();
    SetSel(length, length);
    CHARFORMATA format = m_format;
    format.dwMask = CFM_COLOR;
    format.dwEffects &= ~CFE_AUTOCOLOR;
    format.crTextColor = colour;
    SetSelectionCharFormat(format);
    ReplaceSel(line);
    SetSel(-1, -1);
    if (length > kKeepLength) {
        SetSel(0, kDropLength);
        ReplaceSel("");
        // The view follows the newest line.
        SetSel(-1, -1);
    }
    HideSelection(FALSE, FALSE);
    SendMessage(EM_SCROLLCARET, 0, 0);
    if (focus != NULL && ::IsWindow(focus) && ::GetFocus() != focus)
        ::SetFocus(focus);
}

void CChatRichEd::Clear()
{
    SetSel(0, -1);
    ReplaceSel("");
}

void CChatRichEd::OpenLink(const CHARRANGE& range)
{
    CHARRANGE saved = {};
    GetSel(saved);
    CHARRANGE link = range;
    SetSel(link);
    const CString text = GetSelText();
    SetSel(saved);
    if (!IsOpenableLink(text))
        return;
    CWaitCursor wait;
    g_opener(text);
}

BOOL CChatRichEd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY)
        return CRichEditCtrl::OnChildNotify(message, wParam, lParam, pResult);
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->hwndFrom != m_hWnd || header->code != EN_LINK)
        return FALSE;
    const ENLINK* link = reinterpret_cast<const ENLINK*>(lParam);
    if (link->msg == WM_LBUTTONDOWN) {
        OpenLink(link->chrg);
        *pResult = 1;
        return TRUE;
    }
    if (link->msg == WM_LBUTTONUP) {
        *pResult = 1;
        return TRUE;
    }
    return FALSE;
}
