// CZqControlApp: the base application of the program: the profile file, the skin library,
// the display settings, the ex-rights mode, the guarded message loop and the shell command.
#pragma once
#include <vector>
#include "platform/classlib/String.h"
#include "platform/classlib/WinApp.h"

class CZqControlApp : public CWinApp {
    DECLARE_DYNAMIC(CZqControlApp)
public:
    CZqControlApp();

    // Profile Setting\Peltomark.ini, UI-state path and profile name, skin library bound and
    // freed, display settings, ex-rights mode read; TRUE.
    BOOL InitInstance() override;
    // The message loop inside a catch-all: a throw is logged once (unless closing); 0.
    int Run() override;
    // F12's key-up never reaches a window.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnIdle(LONG lCount) override;
    // Writes the ex-rights mode back to [system] "除权设置".
    int ExitInstance() override;
    void AddToRecentFileList(LPCSTR lpszPathName) override;  // no recent-file list
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo) override;

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnAppExit();

    // The start-up's steps as they ran, for the run log and the checks.
    void RecordStep(LPCSTR lpszStep);
    const std::vector<CString>& GetStartSteps() const { return m_startSteps; }

    CString m_strUIStatePath;  // Setting\Pelto.UIstate: the main frame's docking layout
    CString m_strProfileName;  // "Peltomark": the bars' command profile

    DECLARE_MESSAGE_MAP()

protected:
    // Display settings filled with their defaults, the page style's colour, font and
    // hot-key templates applied.
    virtual void LoadDisplaySettings();
    void ReadExRightsMode();
    void WriteExRightsMode();

private:
    std::vector<CString> m_startSteps;
};
