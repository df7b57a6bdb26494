// CWinApp: the application object of a module. The program and each DLL that needs one
// define exactly one global object of a class derived from it. Each module links its own
// copy of the class library, so a DLL's application object and the program's are separate
// objects with separate state: AfxGetApp in the DLL's code returns the DLL's object.
//
// A program's WinMain calls AfxWinMain; a DLL's DllMain calls AfxDllMain, which runs the
// DLL's InitInstance when it is loaded and ExitInstance when it is unloaded.
#pragma once
#include <windows.h>
#include "platform/classlib/Position.h"
#include "platform/classlib/String.h"
#include "platform/classlib/WinThread.h"

class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    ~CWinApp() override;

    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    // Texts allocated with malloc (strdup) and freed with free by the destructor; a program
    // may replace them the same way. m_pszProfileName is the file of the profile calls:
    // a bare name is looked up in the Windows folder, as the profile functions do.
    LPCSTR m_pszAppName;
    LPCSTR m_pszExeName;
    LPCSTR m_pszProfileName;
    LPCSTR m_pszRegistryKey;  // always null: the profile lives in the profile file

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // The message loop; ends at once when InitInstance made no main window.
    int Run() override;
    BOOL OnIdle(LONG lCount) override;

    // Sets m_pszProfileName (a copy) when no profile file is set yet; TRUE when it was set.
    BOOL SetProfileNameOnce(LPCSTR lpszProfileName);

    // The profile calls: sections and entries of the profile file.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = NULL);
    // A null entry deletes the section; a null value deletes the entry.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    // Binary values are stored as two letters per byte, 'A' + low nibble then 'A' + high
    // nibble. *ppData is allocated with new[] (the caller deletes it with delete[]); FALSE,
    // with null and 0, when the entry is missing or is not such a letter text.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // The decoding of GetProfileBinary: nChars letters into new[] bytes; FALSE (null, 0)
    // for an empty or odd-length text or a character outside 'A'..'P'.
    static BOOL DecodeProfileBinary(LPCSTR pszText, int nChars, LPBYTE* ppData, UINT* pBytes);

    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;

    // Fills the module handle, exe name and the default profile file ("<exe name>.INI").
    void SetCurrentHandles(HINSTANCE hInstance);

    // Documents (WinAppDocuments.cpp). The document manager is made by the first
    // AddDocTemplate (of CDocManager::pStaticDocManagerClass, else CDocManager) and deleted
    // with the application.
    CDocManager* m_pDocManager = nullptr;
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The program's arguments (after the program name), each to rCmdInfo.ParseParam.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // New: the new-file command; open: OpenDocumentFile; print: the file opened hidden and
    // ID_FILE_PRINT_DIRECT sent; DDE: hidden start; (un)register: nothing to do here.
    virtual BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();

private:
    LPCSTR ProfileFile();
};

// The application object of this module, or null.
CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
LPCSTR AfxGetAppName();

// A message box owned by the active window (else the main window), captioned with the
// application's name; returns the button chosen.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same for a string resource of the resource module.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The program's start: InitApplication, InitInstance, then Run (or ExitInstance when
// InitInstance fails). Returns the exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// A DLL's entry: on process attach runs the DLL application's InitInstance (its result is
// the load's result), on process detach its ExitInstance. Exceptions are logged, not passed.
BOOL AfxDllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);

// Module state: each module has its own, so switching is never needed; the macro is kept
// for exported functions written in the usual style.
struct AFX_MODULE_STATE {
    CWinApp* m_pCurrentWinApp;
    HINSTANCE m_hCurrentInstanceHandle;
    LPCSTR m_lpszCurrentAppName;
};
AFX_MODULE_STATE* AfxGetModuleState();
AFX_MODULE_STATE* AfxGetStaticModuleState();
#define AFX_MANAGE_STATE(p) ((void)(p))
