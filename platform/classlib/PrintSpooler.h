// The spooler calls of a print job. The print loop goes through the one in place, so that a
// test can print into a metafile and see the job's calls.
#pragma once
#include <windows.h>
#include <memory>

class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;
    virtual int StartDoc(HDC dc, const DOCINFOA* info) { return ::StartDocA(dc, info); }
    virtual int StartPage(HDC dc) { return ::StartPage(dc); }
    virtual int EndPage(HDC dc) { return ::EndPage(dc); }
    virtual int EndDoc(HDC dc) { return ::EndDoc(dc); }
    virtual int AbortDoc(HDC dc) { return ::AbortDoc(dc); }
    virtual int SetAbortProc(HDC dc, ABORTPROC proc) { return ::SetAbortProc(dc, proc); }
    // The output file of a job printed to a file; false when the user gave none.
    virtual bool ChooseOutputFile(HWND owner, char* path, int size);
    // Whether the spooler restarted the job (its pages go out again): the job's status on
    // the printer. False without a printer name.
    virtual bool IsJobRestarted(LPCSTR printer, int jobId);
    // A job that failed tells the user.
    virtual void ShowError(LPCSTR text);
};

PrintSpooler& GetPrintSpooler();
// Puts another spooler in place; the previous one comes back.
std::unique_ptr<PrintSpooler> ReplacePrintSpooler(std::unique_ptr<PrintSpooler> spooler);
