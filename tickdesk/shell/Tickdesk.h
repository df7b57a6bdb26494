// CTickdeskApp: the main program's application object: the start-up of this program
// (single running copy, registry entries, main frame, page templates, first page) on top of
// the shared base, and the reader and writer of Communication.ini.
#pragma once
#include "shared/market/CommSiteSettings.h"
#include "tickdesk/shell/VelControl.h"

class CDocTemplate;
class CZqChildFrame;

class CTickdeskApp : public CZqControlApp, public CommSiteSettings {
    DECLARE_DYNAMIC(CTickdeskApp)
public:
    CTickdeskApp();
    ~CTickdeskApp() override;

    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    // Empties the shell's "data" folder (sparing the data store's root), then the base exit,
    // which writes the ex-rights mode.
    int ExitInstance() override;
    // Setting\Communication.ini, fixed at first use.
    CString GetFileName() override;

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnFileNewWindow();

    // The twenty page templates, created and registered in their order.
    void RegisterPageTemplates();

    CDocTemplate* m_pQuoteTemplate;  // page type -1, the new-window template

    // Whether the rich-edit library is held, and whether GetFileName has fixed its path.
    bool HasRichEditLibrary() const { return m_hRichEdit != NULL; }
    bool HasCommFilePath() const { return !m_strCommFile.IsEmpty(); }

    DECLARE_MESSAGE_MAP()

private:
    void StartLibraries();
    void StopLibraries();
    CString m_strCommFile;
    HMODULE m_hGdiPlus;
    ULONG_PTR m_gdiPlusToken;
    HMODULE m_hRichEdit;
    bool m_bSockets;
    bool m_bOle;
};

// Calcforge.INI [自动选股] "是否隐藏主窗口": when set, the page frame gets the plug-in
// screening command 30078 and the main window hides. Nothing without a page frame.
void StartAutoScreening(CZqChildFrame* pFrame);
