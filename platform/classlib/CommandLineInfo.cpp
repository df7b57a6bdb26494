#include "platform/classlib/CommandLineInfo.h"

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew)
{
}

CCommandLineInfo::~CCommandLineInfo() {}

void CCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast)
{
    const CString param = pszParam != nullptr ? pszParam : "";
    if (bFlag) {
        if (param.CompareNoCase("pt") == 0) {
            m_nShellCommand = FilePrintTo;
            m_nPrintToArgs = 3;
        } else if (param.CompareNoCase("p") == 0) {
            m_nShellCommand = FilePrint;
        } else if (param.CompareNoCase("dde") == 0) {
            m_nShellCommand = FileDDE;
        } else if (param.CompareNoCase("Register") == 0 || param.CompareNoCase("Regserver") == 0) {
            m_nShellCommand = AppRegister;
        } else if (param.CompareNoCase("Unregister") == 0 || param.CompareNoCase("Unregserver") == 0) {
            m_nShellCommand = AppUnregister;
        } else if (param.CompareNoCase("Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (param.CompareNoCase("Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        } else if (param.CompareNoCase("nologo") == 0) {
            m_bShowSplash = FALSE;
        }
    } else if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo && m_nPrintToArgs > 0) {
        if (m_nPrintToArgs == 3)
            m_strPrinterName = param;
        else if (m_nPrintToArgs == 2)
            m_strDriverName = param;
        else
            m_strPortName = param;
        --m_nPrintToArgs;
    }
    (void)bLast;
}
