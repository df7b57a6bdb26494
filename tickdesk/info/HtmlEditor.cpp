/*
 * Runs an HTML editor window that takes the place of a placeholder control, with a hidden source
 * window beside it. Create builds both windows and navigates to a blank page; the completed
 * navigation attaches the document wrapper and loads an empty document. Every load starts a timer
 * that polls until the page has settled, then filters the tags and notifies the owner window.
 * Commands pass through the document wrapper, and OnExecCommand handles cut, files and missing
 * addresses itself. SetViewMode carries the text between the design and source windows.
 */
#include "tickdesk/info/HtmlEditor.h"
#include <richedit.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "platform/classlib/FileDialog.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlDomRange.h"
#include "tickdesk/info/HtmlAddressDlg.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlTextHelpers.h"

IMPLEMENT_DYNCREATE(CHtmlEditor, CHtmlEditView)

int CHtmlEditor::s_nInstances = 0;

namespace {

// NewDocument fills the %s with yes or no.
const char kNewDocument[] =
    "<HTML><HEAD><META http-equiv=MSThemeCompatible content=%s></HEAD><BODY><P></P></BODY></HTML>";

const char kSaveProposal[] = "C:\\DhtmlEdit.htm";

// One hook for the whole process: while it is set, every editor calls it instead of showing the
// save dialog.
CHtmlEditor::SaveDialogHook g_saveDialogHook = nullptr;
HKEY g_browserRoot = NULL;  // NULL: the current user's own

// The value is written only when the stored one differs: other programs of the user read them.
void WriteDwordWhenDifferent(HKEY root, LPCSTR subKey, LPCSTR name, DWORD value)
{
    HKEY key = NULL;
    if (::RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD stored = 0;
        DWORD size = sizeof stored;
        // A missing value, another type or another size all count as different and lead to the
        // write below.
        const bool same = ::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) ==
                              ERROR_SUCCESS &&
                          type == REG_DWORD && size == sizeof stored && stored == value;
        ::RegCloseKey(key);
        if (same)
            return;
    }
    RegWriteDword(root, subKey, name, value);
}

void WriteStringWhenDifferent(HKEY root, LPCSTR subKey, LPCSTR name, LPCSTR value)
{
    HKEY key = NULL;
    if (::RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        DWORD type = 0;
        char stored[64] = {};
        // One byte is held back from the zeroed buffer, so the text always ends with a null for
        // strcmp. A stored text that does not fit makes the query fail and counts as different.
        DWORD size = sizeof stored - 1;
        const bool same = ::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(stored), &size) ==
                              ERROR_SUCCESS &&
                          type == REG_SZ && std::strcmp(stored, value) == 0;
        ::RegCloseKey(key);
        if (same)
            return;
    }
    RegWriteString(root, subKey, name, value);
}

BOOL IsWindowsNt()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // When the version cannot be read, the NT family is assumed.
    if (!::GetVersionExA(&info))
        return TRUE;
#pragma GCC diagnostic pop
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

CHtmlEditor::CHtmlEditor() : m_bUnicodeWndProc(IsWindowsNt()) {}

CHtmlEditor::~CHtmlEditor()
{
    // The source window goes before its libraries; the inner window gets its procedure back.
    if (m_wndSource.GetSafeHwnd() != NULL)
        m_wndSource.DestroyWindow();
    m_wndServer.Detach();
}

BOOL CHtmlEditor::Create(CWnd* pPlaceholder, CWnd* pOwner, CWnd* pParent, BOOL bBodyOnly, BOOL bThemeCompatible,
                         BOOL bDesignMode)
{
    if (pPlaceholder == nullptr || pParent == nullptr)
        return FALSE;
    m_pOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL;
    m_bBodyOnly = bBodyOnly;
    m_pPlaceholder = pPlaceholder;
    m_bThemeCompatible = bThemeCompatible;
    m_bDesignModeOn = bDesignMode;
    // These flags are reset before the first navigation, because its completion and the ready
    // timer decide by them.
    m_bReadyNotified = FALSE;
    m_bLoadPending = FALSE;
    m_bFirstNavigateDone = FALSE;

    CRect rect;
    // The placeholder's screen rectangle is turned into the parent's client coordinates, so both
    // windows are created exactly where it stood.
    pPlaceholder->GetWindowRect(&rect);
    m_pParent = pParent;
    pPlaceholder->ShowWindow(SW_HIDE);
    pParent->ScreenToClient(&rect);

    // The running number keeps the control ids of several editors apart: the first editor adds 0
    // to both id bases, the third adds 2.
    m_nInstance = s_nInstances++;
    const DWORD sourceStyle = WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                              ES_AUTOHSCROLL | ES_WANTRETURN | ES_DISABLENOSCROLL;
    // Created without WS_VISIBLE, so the source window stays hidden until ShowEditor shows it in
    // source mode.
    if (!m_wndSource.Create(WS_EX_CLIENTEDGE, sourceStyle, rect, pParent,
                            kHtmlEditorSourceIdBase + static_cast<UINT>(m_nInstance)))
        return FALSE;
    // From here on each failing step destroys what the earlier steps created before it returns
    // FALSE.
    if (!m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体")) {
        m_wndSource.DestroyWindow();
        return FALSE;
    }
    // Written before the browser window exists, so the settings are in place when it is created.
    ApplyBrowserSettings();
    if (!CWnd::Create(nullptr, "DHtmlEditor", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParent,
                      kHtmlEditorWindowIdBase + static_cast<UINT>(m_nInstance))) {
        m_font.DeleteObject();
        m_wndSource.DestroyWindow();
        return FALSE;
    }
    SetFont(m_font, TRUE);
    m_wndSource.SetFont(m_font, TRUE);
    // The document is not usable when Create returns; OnNavigateComplete2 attaches it.
    Navigate("about:blank");
    return TRUE;
}

void CHtmlEditor::NotifyOwner(WPARAM code, bool send)
{
    if (m_pOwner == NULL || !::IsWindow(m_pOwner))
        return;  // an owner that is gone hears nothing
    // A sent notice is handled before this call returns, a posted one only when the owner next
    // reads its message queue.
    if (send)
        ::SendMessageA(m_pOwner, kHtmlEditorNotify, code, 0);
    else
        ::PostMessageA(m_pOwner, kHtmlEditorNotify, code, 0);
}

void CHtmlEditor::OnNavigateComplete2(LPCSTR)
{
    if (GetSafeHwnd() == NULL)
        return;
    // Attach uses up the reference it is given, so none is released here; the separate fetch below
    // must release its own.
    m_doc.Attach(GetHtmlDocument(), this);
    // The set-up runs only for the first navigation after Create. Later ones just attach the new
    // document and start the timer.
    if (!m_bFirstNavigateDone) {
        m_bFirstNavigateDone = TRUE;
        if (CHtmlDomDocument* doc = GetHtmlDocument()) {
            // The design mode is set before the empty document is loaded, so the load already
            // happens in the wanted mode.
            doc->SetDesignMode(m_bDesignModeOn ? L"On" : L"Off");
            doc->Release();
        }
        NewDocument();
        for (DWORD command : {kHtmlCmdKeepSelection, kHtmlCmdAutoUrlDetect}) {
            // ExecCommand clears the variant it is given, so each pass needs a fresh one.
            VARIANT on;
            ::VariantInit(&on);
            on.vt = VT_BOOL;
            on.boolVal = VARIANT_TRUE;
            ExecCommand(command, &on, FALSE);
        }
        if (CHtmlEditCtrl* server = GetServerWindow())
            m_wndServer.Attach(server->GetSafeHwnd(), this);
    }
    StartReadyTimer();
}

// Setting a timer under the same id restarts it, so several loads in quick succession end in one
// ready pass.
void CHtmlEditor::StartReadyTimer()
{
    m_bLoadPending = TRUE;
    if (GetSafeHwnd() != NULL)
        SetTimer(GetReadyTimerId(), 100);
}

void CHtmlEditor::OnReadyTimer()
{
    // The timer keeps running while the control is busy or there is no BODY yet.
    if (GetBusy() || !m_doc.GetBody(FALSE).IsValid())
        return;  // again in 100 ms
    // Stopped before anyone is notified: the owner's handler or a message box can process
    // messages, and a running timer would enter this method again.
    KillTimer(GetReadyTimerId());
    // These two notices go out once per Create, and they are sent, so the owner has dealt with
    // them before the filter runs.
    if (!m_bReadyNotified) {
        m_bReadyNotified = TRUE;
        NotifyOwner(kHtmlEditorFirstReady, true);
        NotifyOwner(kHtmlEditorFiltered, true);
    }
    if (m_bLoadPending) {
        // Cleared before the filter, so a load started meanwhile sets it again and is not lost.
        m_bLoadPending = FALSE;
        FilterUnsupportedTags();
    }
    NotifyOwner(kHtmlEditorReady, false);
}

void CHtmlEditor::FilterUnsupportedTags() { m_doc.FilterUnsupportedTags(); }

void CHtmlEditor::OnUpdateUI() { NotifyOwner(kHtmlEditorUpdateUI, false); }

void CHtmlEditor::NewDocument()
{
    // The two characters of %s give way to at most three, so one extra byte is needed and 8 leave
    // room.
    char text[sizeof kNewDocument + 8];
    std::snprintf(text, sizeof text, kNewDocument, m_bThemeCompatible ? "yes" : "no");
    m_doc.LoadHTML(text);
}

BOOL CHtmlEditor::ExecCommand(DWORD nCommandId) { return ExecCommand(nCommandId, static_cast<LPCSTR>(nullptr)); }

// A null or empty text becomes an empty variant. Prompting is on for this form, which lets a
// command without its argument ask the user.
BOOL CHtmlEditor::ExecCommand(DWORD nCommandId, LPCSTR lpszArgument)
{
    VARIANT argument;
    ::VariantInit(&argument);
    if (lpszArgument != nullptr && *lpszArgument != '\0') {
        const std::wstring wide = HtmlTextToWide(lpszArgument);
        argument.bstrVal = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        argument.vt = argument.bstrVal != nullptr ? VT_BSTR : VT_EMPTY;
        if (argument.bstrVal == nullptr)
            return FALSE;
    }
    return ExecCommand(nCommandId, &argument, TRUE);
}

// Consumes the caller's variant: its value is copied and the original cleared, and the document
// then clears the copy. A failed copy is passed on as an error value, which the document reads as
// no argument.
BOOL CHtmlEditor::ExecCommand(DWORD nCommandId, VARIANT* pArgument, BOOL bPrompt)
{
    VARIANT copy;
    ::VariantInit(&copy);
    if (pArgument != nullptr) {
        const HRESULT hr = ::VariantCopy(&copy, pArgument);
        if (FAILED(hr)) {
            copy.vt = VT_ERROR;
            copy.scode = hr;
        }
        ::VariantClear(pArgument);
    }
    return m_doc.ExecCommand(nCommandId, copy, bPrompt);
}

// On failure out is emptied, so an old text cannot be taken for the answer.
BOOL CHtmlEditor::QueryCommandText(DWORD nCommandId, CString& out)
{
    VARIANT value;
    ::VariantInit(&value);
    if (!m_doc.QueryCommandValue(nCommandId, &value)) {
        ::VariantClear(&value);
        out.Empty();
        return FALSE;
    }
    out = VariantToText(value);
    ::VariantClear(&value);
    return TRUE;
}

// Handles the commands that need the clipboard, a file or a dialog; the rest go unchanged to the
// base class.
BOOL CHtmlEditor::OnExecCommand(DWORD nCommandId, const std::wstring& argument, bool prompt)
{
    if (nCommandId == kHtmlCmdCut) {
        CHtmlDomDocument* doc = GetHtmlDocument();
        CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(doc->CreateRange());
        doc->Release();
        // A range that is neither an object selection nor holds any text or HTML leaves nothing to
        // cut, and the clipboard is not touched.
        if (!range || (!range->IsControlRange() && range->Text().empty() && range->HtmlText().empty()))
            return FALSE;
        // The copy must succeed before anything is deleted; otherwise the selected content would
        // be lost.
        if (FAILED(CopyHtmlToClipboard(HtmlWideToEscaped(range->HtmlText()), EscapedTextToText(HtmlWideToEscaped(range->Text())))))
            return FALSE;
        // Pasting an empty text over the selection is what deletes it.
        const BOOL done = GetEditing()->PasteHTML(std::wstring());
        if (CHtmlCtrl* control = GetHtmlControl())
            if (control->GetSafeHwnd() != NULL)
                control->Invalidate(FALSE);
        OnUpdateUI();
        return done;
    }
    if (nCommandId == kHtmlCmdSaveAsFile)
        return SaveThroughDialog(argument, prompt);
    if (nCommandId == kHtmlCmdOpenFile) {
        // Without prompting the argument is the path. With prompting the argument is ignored and
        // the dialog supplies the path.
        if (!prompt)
            return OpenDocument(HtmlWideToEscaped(argument));
        CFileDialog dialog(TRUE, "htm", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                           "HTML (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*||", this);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        return OpenDocument(dialog.GetPathName());
    }
    // Only a missing address leads to the dialog; without permission to prompt the command fails
    // instead.
    if ((nCommandId == kHtmlCmdHyperlink || nCommandId == kHtmlCmdImage) && argument.empty()) {
        if (!prompt)
            return FALSE;
        CHtmlAddressDlg dialog(nCommandId == kHtmlCmdHyperlink ? "超链接" : "图片", this);
        if (dialog.DoModal() != IDOK || dialog.m_strAddress.IsEmpty())
            return FALSE;
        // Goes straight to the base class, since the address is now known and cannot be empty.
        return CHtmlEditView::ExecCommand(nCommandId, HtmlTextToWide(dialog.m_strAddress));
    }
    return CHtmlEditView::ExecCommand(nCommandId, argument);
}

void CHtmlEditor::SetSaveDialogHook(SaveDialogHook hook) { g_saveDialogHook = hook; }

void CHtmlEditor::SetBrowserSettingsRoot(HKEY root) { g_browserRoot = root; }

// A cancelled dialog returns TRUE, so Save shows its error only when no file could be written.
// Without prompting, an empty name or an existing file gives FALSE.
BOOL CHtmlEditor::SaveThroughDialog(const std::wstring& proposed, bool prompt)
{
    const CString name = EscapedTextToText(HtmlWideToEscaped(proposed));
    if (!prompt) {
        // Nobody was asked: an existing file is never replaced unasked.
        if (name.IsEmpty() || ::GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES)
            return FALSE;
        return SaveDocumentAs(name);
    }
    CString chosen;
    if (g_saveDialogHook != nullptr) {
        if (!g_saveDialogHook(m_pParent, name, chosen))
            return TRUE;  // cancelled: nothing to report
    } else {
        // The dialog asks before an existing file is replaced.
        CFileDialog dialog(FALSE, "htm", name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                           "HTML (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*||", m_pParent);
        if (dialog.DoModal() != IDOK)
            return TRUE;
        chosen = dialog.GetPathName();
    }
    return SaveDocumentAs(chosen);
}

void CHtmlEditor::Save()
{
    VARIANT name;
    ::VariantInit(&name);
    const std::wstring wide = HtmlTextToWide(kSaveProposal);
    name.bstrVal = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    name.vt = name.bstrVal != nullptr ? VT_BSTR : VT_EMPTY;
    if (!ExecCommand(kHtmlCmdSaveAsFile, &name, TRUE))
        ShowHtmlError(m_pParent, "Error saving the file");
}

BOOL CHtmlEditor::Copy()
{
    // An answer of 1 means that the copy has been done; any other answer falls back to copying the
    // document's selection.
    if (GetSafeHwnd() != NULL && SendMessage(WM_COPY, static_cast<WPARAM>(GetDlgCtrlID()), 0) == 1)
        return TRUE;
    return m_doc.CopySelection();
}

void CHtmlEditor::ApplyBrowserSettings()
{
    const HKEY root = g_browserRoot != NULL ? g_browserRoot : HKEY_CURRENT_USER;
    WriteDwordWhenDifferent(root, "Software\\Microsoft\\Internet Explorer\\Styles", "Use My Stylesheet", 0);
    WriteDwordWhenDifferent(root, "Software\\Microsoft\\Internet Explorer\\Settings", "Always Use My Colors", 0);
    WriteDwordWhenDifferent(root, "Software\\Microsoft\\Internet Explorer\\Settings", "Always Use My Font Face", 0);
    WriteDwordWhenDifferent(root, "Software\\Microsoft\\Internet Explorer\\Settings", "Always Use My Font Size", 0);
    WriteStringWhenDifferent(root, "Software\\Microsoft\\Internet Explorer\\Main", "Display Inline Images", "yes");
}

void CHtmlEditor::RemoveEmptyFonts()
{
    // The document sets this flag after commands that may leave empty FONT elements, so an
    // ordinary call returns without a search.
    if (!m_bFontCleanupPending)
        return;
    m_bFontCleanupPending = FALSE;
    CHtmlDomCollection* fonts = nullptr;
    const int count = m_doc.GetElementsByTagName("FONT", &fonts);
    // Going backwards handles an inner FONT before the one around it: of two nested empty ones,
    // index 1 is removed before index 0.
    for (int i = count - 1; i >= 0; --i) {
        CHtmlElementRef font = GetCollectionElement(fonts, i);
        if (font.IsValid() && font.IsBlank())
            font.Remove();
    }
    if (fonts != nullptr)
        fonts->Release();
}

BOOL CHtmlEditor::PreTranslateMessage(MSG* pMsg)
{
    // Messages for the inner server window are offered to its wrapper first; what it declines
    // takes the normal path.
    if (pMsg != nullptr && pMsg->hwnd != NULL && pMsg->hwnd == m_wndServer.GetSafeHwnd() &&
        m_wndServer.PreTranslateMessage(pMsg))
        return TRUE;
    return CHtmlEditView::PreTranslateMessage(pMsg);
}

BOOL CHtmlEditor::SaveDocumentAs(LPCSTR lpszPath)
{
    if (lpszPath == nullptr || *lpszPath == '\0' || !m_doc.IsValid())
        return FALSE;
    const CString text = m_doc.GetDocumentHTML();
    // The text goes to a side file first, for example C:\a.htm.saving, which replaces the target
    // only when complete. A failed write therefore leaves an existing file as it was.
    const CString aside = CString(lpszPath) + ".saving";
    HANDLE file = ::CreateFileA(aside, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    // WriteFile can report success with fewer bytes, so the count is compared too, and the data is
    // flushed before the move.
    const BOOL ok = ::WriteFile(file, static_cast<LPCSTR>(text), static_cast<DWORD>(text.GetLength()), &written, nullptr) &&
                    written == static_cast<DWORD>(text.GetLength()) && ::FlushFileBuffers(file);
    ::CloseHandle(file);
    if (!ok || !::MoveFileExA(aside, lpszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(aside);
        return FALSE;
    }
    return TRUE;
}

BOOL CHtmlEditor::OpenDocument(LPCSTR lpszPath)
{
    if (lpszPath == nullptr || !m_doc.IsValid())
        return FALSE;
    HANDLE file = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    // The size is tested before each read, so the last block may run past the limit by less than
    // one buffer; the resize below cuts it back to kHtmlMaxChars bytes.
    while (bytes.size() < kHtmlMaxChars && ::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    ::CloseHandle(file);
    if (bytes.size() > kHtmlMaxChars)
        bytes.resize(kHtmlMaxChars);
    // The file's own characters (UTF-8 or the ANSI code page) cross as references.
    return m_doc.LoadHTML(HtmlWideToEscaped(DecodeHtmlBytes(bytes.data(), bytes.size())));
}

BOOL CHtmlEditor::IsReady()
{
    // The server window is attached on the first completed navigation, so this stays FALSE for a
    // while after Create.
    return m_wndServer.GetSafeHwnd() != NULL && m_doc.IsValid() && m_wndSource.GetSafeHwnd() != NULL;
}

void CHtmlEditor::ShowEditor(BOOL bShow)
{
    // Remembered so that SetViewMode can apply the same visibility again after a mode change. At
    // most one of the placeholder, the source window and the design window is shown.
    m_bShown = bShow;
    if (m_pPlaceholder != nullptr && m_pPlaceholder->GetSafeHwnd() != NULL)
        m_pPlaceholder->ShowWindow(bShow ? SW_HIDE : SW_SHOW);
    if (m_wndSource.GetSafeHwnd() != NULL)
        m_wndSource.ShowWindow(bShow && m_bSourceMode ? SW_SHOW : SW_HIDE);
    if (GetSafeHwnd() != NULL)
        ShowWindow(bShow && !m_bSourceMode ? SW_SHOW : SW_HIDE);
}

void CHtmlEditor::MoveEditor(int x, int y, int cx, int cy, UINT nFlags)
{
    // Moves before the first ready notice are dropped and not stored, so the position has to be
    // set again after it.
    if (!m_bReadyNotified)
        return;
    nFlags |= SWP_NOACTIVATE | SWP_NOZORDER;
    // All three windows get the same rectangle, hidden ones included, so a change of mode shows
    // the next one in the right place.
    SetWindowPos(nullptr, x, y, cx, cy, nFlags);
    if (m_wndSource.GetSafeHwnd() != NULL)
        m_wndSource.SetWindowPos(nullptr, x, y, cx, cy, nFlags);
    if (m_pPlaceholder != nullptr && m_pPlaceholder->GetSafeHwnd() != NULL)
        m_pPlaceholder->SetWindowPos(nullptr, x, y, cx, cy, nFlags);
    if (CHtmlCtrl* control = GetHtmlControl())
        if (control->GetSafeHwnd() != NULL)
            control->MoveWindow(0, 0, cx, cy);
}

void CHtmlEditor::SetViewMode(BOOL bSourceView, BOOL bDesignMode)
{
    m_doc.MakeImageSourcesAbsolute();
    // The negations compare the values as true or false only, so 1 and 2 count as the same mode.
    if (!bSourceView != !m_bSourceMode) {
        m_bSourceMode = bSourceView;
        if (m_bSourceMode) {
            // Filtered before the text is read, so the source view shows only what the filter has
            // left.
            FilterUnsupportedTags();
            CString text = m_bBodyOnly ? m_doc.GetBody(TRUE).GetInnerHTML() : m_doc.GetDocumentHTML();
            // Puts each <BR> on a line of its own for reading; the way back removes exactly these
            // breaks.
            text.Replace("<BR>", "\r\n<BR>");
            m_wndSource.SetSourceText(text);
        } else {
            CString text = m_wndSource.GetSourceText();
            // Only the breaks put in for reading are taken out again.
            text.Replace("\r\n<BR>", "<BR>");
            // Rich edit controls can hold a line end as a lone carriage return, so that form is
            // undone as well.
            text.Replace("\r<BR>", "<BR>");
            if (m_bBodyOnly) {
                m_doc.GetBody(TRUE).SetInnerHTML(text);  // its references read as the characters
                // Setting the inner HTML starts no ready timer, so the filter runs here. The
                // LoadHTML branch leaves it to OnReadyTimer.
                FilterUnsupportedTags();
            } else {
                m_doc.LoadHTML(text);
            }
        }
    } else if (!m_bSourceMode && !bDesignMode != !m_doc.IsDesignMode()) {
        // The text is saved before the design mode changes and loaded again in the new mode, which
        // also starts a new ready pass.
        const CString whole = m_doc.GetDocumentHTML();
        if (CHtmlDomDocument* doc = GetHtmlDocument()) {
            doc->SetDesignMode(bDesignMode ? L"On" : L"Off");
            doc->Release();
        }
        m_doc.LoadHTML(whole);
    }
    // Brings the visible window in line with the new mode, without showing an editor that was
    // hidden.
    ShowEditor(m_bShown);
    if (CHtmlCtrl* control = GetHtmlControl())
        if (control->GetSafeHwnd() != NULL)
            control->Invalidate(FALSE);
    NotifyOwner(kHtmlEditorUpdateUI, false);
}

int CHtmlEditor::GetViewMode() const
{
    // The source view wins over the document's own mode, which stays unchanged behind it.
    if (m_bSourceMode)
        return kHtmlViewSource;
    return m_doc.IsDesignMode() ? kHtmlEditMode : kHtmlBrowseMode;
}

// The three mode ids report latched or nothing. While the source is shown, the document's edit or
// browse mode is reported as latched too. Other commands report 0 outside design mode.
DWORD CHtmlEditor::GetModeCommandStatus(DWORD nCommandId)
{
    const BOOL design = m_doc.IsDesignMode();
    switch (nCommandId) {
    case kHtmlBrowseMode: return design ? 0 : kHtmlCmdfLatched;
    case kHtmlEditMode: return design ? kHtmlCmdfLatched : 0;
    case kHtmlViewSource: return m_bSourceMode ? kHtmlCmdfLatched : 0;
    default: return design ? m_doc.QueryCommandStatus(nCommandId) : 0;
    }
}

LRESULT CHtmlEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        // Timers with other ids fall through to the base class.
        if (wParam == GetReadyTimerId()) {
            OnReadyTimer();
            return 0;
        }
        break;
    case WM_MOUSEACTIVATE:
        // Never a frame's active view: the default answer.
        return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_DESTROY:
        // The inner window is detached and the timer stopped while the window handle is still
        // valid.
        m_wndServer.Detach();
        KillTimer(GetReadyTimerId());
        break;
    default:
        break;
    }
    return CHtmlEditView::WindowProc(message, wParam, lParam);
}
