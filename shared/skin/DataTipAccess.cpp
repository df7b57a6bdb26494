// How the rest of the program reaches the one data tip: getting it, requests, the keyed
// texts of DialogTip.cfg, its style and its end at program exit.
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/DataTipState.h"
#include "shared/skin/ZqDataTip.h"

namespace {

// Constant-initialised, so it outlives the exit guard below.
DataTipState g_state;

// At program exit the tip's window is left to the system and the object deleted (which also
// takes the hooks out, before a DLL holding them goes).
// The program's exit releases both through its list of releases; this guard catches what a
// process without that exit (or a tip made after it) leaves.
struct DataTipAtExit {
    ~DataTipAtExit()
    {
        ReleaseDataTipBrushes();
        ReleaseDataTipObject();
    }
} g_atExit;

// The section of the control's dialog in DialogTip.cfg: what its parent answers to "Open
// DataTip"; empty when it answers none.
CString AskTipSection(CWnd* pControl)
{
    CWnd* parent = pControl->GetParent();
    if (parent == nullptr)
        return CString();
    static const UINT openTip = AfxRegisterWindowMessage("Open DataTip");
    CString section;
    // The dialog answers only senders of this process that entered the register.
    AfxSendInProcess(parent->m_hWnd, openTip, 0, reinterpret_cast<LPARAM>(&section));
    return section;
}

// The control's text under the section; a control not yet listed gets its caption as value,
// and a value equal to the caption means no tip.
CString ReadTipValue(const CString& section, CWnd* pControl, const CString& title)
{
    CString key;
    key.Format("%i", pControl->GetDlgCtrlID());
    const CString file = GetFolderPath(kFolderSetting) + "DialogTip.cfg";
    char value[256] = {};
    ::GetPrivateProfileStringA(section, key, "", value, sizeof value, file);
    CString text(value);
    if (text.IsEmpty()) {
        ::WritePrivateProfileStringA(section, key, title, file);
        return CString();
    }
    if (text.CompareNoCase(title) == 0)
        return CString();
    return text;
}

}  // namespace

void ReleaseDataTipObject()
{
    if (CZqDataTip* tip = g_state.tip) {
        g_state.tip = nullptr;
        if (g_state.shown == tip)
            g_state.shown = nullptr;
        tip->Detach();
        delete tip;
    }
}

void ReleaseDataTipBrushes()
{
    if (g_state.textBrush != NULL)
        ::DeleteObject(g_state.textBrush);
    g_state.textBrush = NULL;
    UnregisterDataTipClass();
}

DataTipState& GetDataTipState()
{
    return g_state;
}

CZqDataTip* GetDataTip()
{
    if (g_state.tip != nullptr && g_state.tip->IsWindow())
        return g_state.tip;
    delete g_state.tip;
    g_state.tip = nullptr;
    auto tip = std::make_unique<CZqDataTip>();
    if (!tip->Create(AfxGetMainWnd(), 0))
        return nullptr;
    g_state.tip = tip.release();
    return g_state.tip;
}

CZqDataTip* GetShownDataTip()
{
    return g_state.shown;
}

CZqDataTip* ShowDataTip(int x, int y, const CString& title, const CString& text, DWORD flags, CWnd* window,
                        BOOL close)
{
    if (close) {
        if (g_state.tip != nullptr && g_state.tip->IsWindow())
            g_state.tip->Hide();
        return nullptr;
    }
    if (flags & kTipKeyedText)
        return ShowKeyedDataTip(x, y, title, text, flags, window);
    CZqDataTip* tip = GetDataTip();
    if (tip != nullptr)
        tip->ShowAt(x, y, title, text, window, flags);
    return tip;
}

CString ReadControlTipText(CWnd* pControl, CString& title)
{
    if (pControl == nullptr || pControl->m_hWnd == NULL)
        return CString();
    if (title.IsEmpty())
        pControl->GetWindowText(title);
    const CString section = AskTipSection(pControl);
    return section.IsEmpty() ? CString() : ReadTipValue(section, pControl, title);
}

CZqDataTip* ShowKeyedDataTip(int x, int y, const CString& title, const CString& text, DWORD flags, CWnd* window)
{
    CZqDataTip* tip = GetDataTip();
    if (tip == nullptr)
        return nullptr;
    CString shownTitle = title;
    CString shownText = text;
    if (window != nullptr && window->m_hWnd != NULL) {
        if (shownTitle.IsEmpty())
            window->GetWindowText(shownTitle);
        if (shownText.IsEmpty()) {
            const CString section = AskTipSection(window);
            if (section.IsEmpty())
                return nullptr;
            shownText = ReadTipValue(section, window, shownTitle);
        }
    }
    if (!shownText.IsEmpty())
        tip->ShowAt(x, y, shownTitle, shownText, AfxGetMainWnd(), flags);
    return tip;
}

void SetDataTipStyle(CFont* textFont, CFont* titleFont, const COLORREF* textBackColor, const COLORREF* textColor,
                     const COLORREF* titleBackColor, const COLORREF* titleColor)
{
    if (CZqDataTip* tip = GetDataTip())
        tip->SetStyle(textFont, titleFont, textBackColor, textColor, titleBackColor, titleColor);
}

void SetDataTipMaxLines(int lines)
{
    if (lines >= 1)
        g_state.maxLines = static_cast<WORD>(lines < 0xFFFF ? lines : 0xFFFF);
}

void SetDataTipDelay(int milliseconds)
{
    if (milliseconds >= 1)
        g_state.showDelay = static_cast<WORD>(milliseconds < 0xFFFF ? milliseconds : 0xFFFF);
}

int GetDataTipMaxLines()
{
    return g_state.maxLines;
}

int GetDataTipDelay()
{
    return g_state.showDelay;
}
