/*
 * Asks for a print job's output file, reads a job's restart status and reports errors. The spooler
 * in use sits in a function-local slot: GetPrintSpooler returns a reference to it, and
 * ReplacePrintSpooler moves it out to the caller, so a reference taken earlier lasts only as long
 * as the caller keeps that object.
 */
#include "platform/classlib/PrintSpooler.h"
#include <commdlg.h>
#include <winspool.h>
#include <vector>
#include "platform/classlib/WinApp.h"

void PrintSpooler::ShowError(LPCSTR text) { AfxMessageBox(text); }

bool PrintSpooler::ChooseOutputFile(HWND owner, char* path, int size)
{
    // The dialog reads this buffer as its initial file name, so it must be terminated first.
    path[0] = '\0';
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "打印文件 (*.prn)\0*.prn\0所有文件 (*.*)\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = static_cast<DWORD>(size);
    ofn.lpstrDefExt = "prn";
    ofn.lpstrTitle = "打印到文件";
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    return ::GetSaveFileNameA(&ofn) != FALSE && path[0] != '\0';
}

bool PrintSpooler::IsJobRestarted(LPCSTR printer, int jobId)
{
    if (printer == nullptr || printer[0] == '\0' || jobId <= 0)
        return false;
    HANDLE hPrinter = NULL;
    if (!::OpenPrinterA(const_cast<LPSTR>(printer), &hPrinter, nullptr))
        return false;
    // The first GetJobA call only asks for the size, because the record's strings lie behind it in
    // the same buffer.
    DWORD needed = 0;
    ::GetJobA(hPrinter, static_cast<DWORD>(jobId), 1, nullptr, 0, &needed);
    bool restarted = false;
    if (needed >= sizeof(JOB_INFO_1A)) {
        std::vector<BYTE> buffer(needed);
        if (::GetJobA(hPrinter, static_cast<DWORD>(jobId), 1, buffer.data(), needed, &needed))
            restarted = (reinterpret_cast<const JOB_INFO_1A*>(buffer.data())->Status & JOB_STATUS_RESTART) != 0;
    }
    ::ClosePrinter(hPrinter);
    return restarted;
}

namespace {
std::unique_ptr<PrintSpooler>& Slot()
{
    static std::unique_ptr<PrintSpooler> spooler = std::make_unique<PrintSpooler>();
    return spooler;
}
}  // namespace

PrintSpooler& GetPrintSpooler() { return *Slot(); }

std::unique_ptr<PrintSpooler> ReplacePrintSpooler(std::unique_ptr<PrintSpooler> spooler)
{
    std::unique_ptr<PrintSpooler> previous = std::move(Slot());
    // Null puts a default spooler in place, so the slot is refilled for GetPrintSpooler to
    // dereference.
    Slot() = spooler != nullptr ? std::move(spooler) : std::make_unique<PrintSpooler>();
    return previous;
}
