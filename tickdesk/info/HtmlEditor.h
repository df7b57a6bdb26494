// CHtmlEditor: the WYSIWYG editor the publishing dialog places over a placeholder of its own.
// It shows the document on the editing surface (normally in design mode) or its HTML source in
// a Rich Edit window at the same place, and tells its owner with window message 867 and a code
// in wParam: 5000 first ready (sent, then 5003), 5001 UI update (posted), 5002 focus lost
// (sent), 5003 the tag filter ran (sent), 5004 ready after a navigation, load or paste (posted).
#pragma once
#include "platform/classlib/Font.h"
#include "platform/html/HtmlEditView.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlServerWnd.h"
#include "tickdesk/info/HtmlSourceEdit.h"

constexpr UINT kHtmlEditorNotify = 0x0363;
constexpr WPARAM kHtmlEditorFirstReady = 5000;
constexpr WPARAM kHtmlEditorUpdateUI = 5001;
constexpr WPARAM kHtmlEditorLostFocus = 5002;
constexpr WPARAM kHtmlEditorFiltered = 5003;
constexpr WPARAM kHtmlEditorReady = 5004;
constexpr UINT kHtmlEditorSourceIdBase = 55553;
constexpr UINT kHtmlEditorWindowIdBase = 55554;
constexpr UINT_PTR kHtmlEditorTimerBase = 5006;
constexpr int kHtmlViewSource = 2139;  // IDM_VIEWSOURCE
constexpr int kHtmlEditMode = 2127;    // IDM_EDITMODE
constexpr int kHtmlBrowseMode = 2126;  // IDM_BROWSEMODE

class CHtmlEditor : public CHtmlEditView, public IHtmlDocumentOwner {
    DECLARE_DYNCREATE(CHtmlEditor)
public:
    CHtmlEditor();
    ~CHtmlEditor() override;

    BOOL Create(CWnd* pPlaceholder, CWnd* pOwner, CWnd* pParent, BOOL bBodyOnly, BOOL bThemeCompatible,
                BOOL bDesignMode);
    void ShowEditor(BOOL bShow);
    void MoveEditor(int x, int y, int cx, int cy, UINT nFlags);
    void SetViewMode(BOOL bSourceView, BOOL bDesignMode);
    int GetViewMode() const;
    DWORD GetModeCommandStatus(DWORD nCommandId);
    CHtmlDocumentRef& GetDocument() { return m_doc; }
    virtual BOOL IsReady();

    // IHtmlDocumentOwner
    void SetLoadPending() override { m_bLoadPending = TRUE; }
    void StartReadyTimer() override;
    CWnd* GetMessageParent() const override { return m_pParent; }

    void OnTagsFiltered() override { NotifyOwner(kHtmlEditorFiltered, true); }
    void SetFontCleanupPending() override { m_bFontCleanupPending = TRUE; }

    // A command of the engine's group or FontPixelSizeCommand, through the document. The
    // argument is copied and the caller's cleared (nullptr: none); prompt lets the command ask
    // the user (the save dialog). 16 (cut) puts the selection on the clipboard first.
    BOOL ExecCommand(DWORD nCommandId, VARIANT* pArgument, BOOL bPrompt);
    // The same with a text argument (or none), prompting allowed.
    BOOL ExecCommand(DWORD nCommandId);
    BOOL ExecCommand(DWORD nCommandId, LPCSTR lpszArgument);
    // The command's value as text (5005 the pixel size, 18 the font face); "" and FALSE when none.
    BOOL QueryCommandText(DWORD nCommandId, CString& out);
    void NewDocument();
    // The save dialog with "C:\\DhtmlEdit.htm" proposed; "Error saving the file" when it fails.
    void Save();
    // The selection to the clipboard: a window that answers WM_COPY with 1 takes it, else the
    // document copies it. FALSE when nothing was copied.
    BOOL Copy();
    // The whole document written to the file: beside it first, then in its place, so a failed
    // write leaves the old file whole. FALSE when it could not be written.
    BOOL SaveDocumentAs(LPCSTR lpszPath);
    // The file's page loaded as the document (at most kHtmlMaxChars bytes are read).
    BOOL OpenDocument(LPCSTR lpszPath);
    // The current user's browser settings the editor expects; a value already so is not written.
    void ApplyBrowserSettings();
    // After a font-size command: blank FONT elements go (at the key release that follows).
    void RemoveEmptyFonts();
    // The allow-list over the document; the owner hears 5003 and the user sees what went.
    void FilterUnsupportedTags();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Test hooks: the save dialog (TRUE and the chosen path for OK) and the registry root of
    // the browser settings (nullptr / NULL put the real ones back).
    using SaveDialogHook = BOOL (*)(CWnd* pParent, LPCSTR lpszProposed, CString& chosen);
    static void SetSaveDialogHook(SaveDialogHook hook);
    static void SetBrowserSettingsRoot(HKEY root);

    void NotifyOwner(WPARAM code, bool send);
    BOOL IsSourceMode() const { return m_bSourceMode; }
    BOOL IsUnicodeWndProc() const { return m_bUnicodeWndProc; }
    int GetInstance() const { return m_nInstance; }
    UINT_PTR GetReadyTimerId() const { return kHtmlEditorTimerBase + static_cast<UINT_PTR>(m_nInstance); }
    CHtmlSourceEdit& GetSourceWindow() { return m_wndSource; }
    CHtmlServerWnd& GetServerWnd() { return m_wndServer; }

    void OnNavigateComplete2(LPCSTR lpszUrl) override;
    void OnUpdateUI() override;
    BOOL OnExecCommand(DWORD nCommandId, const std::wstring& argument, bool prompt) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnReadyTimer();
    BOOL SaveThroughDialog(const std::wstring& proposed, bool prompt);
    static int s_nInstances;

    BOOL m_bSourceMode = FALSE;
    BOOL m_bShown = TRUE;
    CHtmlDocumentRef m_doc;
    CHtmlServerWnd m_wndServer;
    CHtmlSourceEdit m_wndSource;
    HWND m_pOwner = NULL;  // a handle, tested before every notice
    CWnd* m_pPlaceholder = nullptr;
    BOOL m_bBodyOnly = FALSE;
    BOOL m_bReadyNotified = FALSE;
    BOOL m_bLoadPending = FALSE;
    BOOL m_bFirstNavigateDone = FALSE;
    BOOL m_bThemeCompatible = FALSE;
    BOOL m_bUnicodeWndProc = TRUE;
    BOOL m_bFontCleanupPending = FALSE;
    CWnd* m_pParent = nullptr;
    BOOL m_bDesignModeOn = TRUE;
    int m_nInstance = 0;
    CFont m_font;
};
