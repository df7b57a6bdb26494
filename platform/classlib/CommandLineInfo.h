// CCommandLineInfo: what the program's command line asks for, filled by
// CWinApp::ParseCommandLine one argument at a time.
#pragma once
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"

class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    CCommandLineInfo();
    ~CCommandLineInfo() override;

    // One argument: bFlag when it began with '-' or '/' (the mark removed). Known flags are
    // "p", "pt", "dde", "Embedding", "Automation", "Register"/"Regserver",
    // "Unregister"/"Unregserver" and "nologo"; any other flag is ignored. The first plain
    // argument is the file to open (or print).
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    int m_nShellCommand;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    int m_nPrintToArgs = 0;  // arguments still owed to /pt
};
