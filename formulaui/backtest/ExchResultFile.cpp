/*
 * Turns the settings and one run result into a single archive stream and back. Saving builds the
 * whole stream in memory before WriteFileAside touches the disk; loading reads the whole file into
 * memory before any block is parsed. Both directions go through WriteExchResult, so they share one
 * block order. The dialog entry only finds a path, from the replaced chooser or the standard
 * dialog, and hands it to the plain save.
 */
#include "formulaui/backtest/ExchResultFile.h"
#include <new>
#include <vector>
#include "formulaui/backtest/ExchLog.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchSettings.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {

constexpr size_t kMaxResultFile = 1u << 30;
ExhPathChooser g_chooser = nullptr;

}  // namespace

void WriteExchResult(CArchive& ar, ExchSettings& settings, ExchRunResult& result) {
    // The order of these calls is the file format: moving one makes files already written
    // unreadable.
    settings.formula.Serialize(ar);
    settings.model.Serialize(ar);
    settings.buy.Serialize(ar);
    settings.close.Serialize(ar);
    result.m_statistics.Serialize(ar);
    result.m_books.Serialize(ar);
    settings.optimize.Serialize(ar);
}

void ReadExchResult(CArchive& ar, ExchSettings& settings, ExchRunResult& result) {
    WriteExchResult(ar, settings, result);  // every block reads in the order it writes
}

int SaveExchResultFile(const char* path, ExchSettings& settings, ExchRunResult* newest) {
    if (path == nullptr || *path == '\0') return 1;
    // The target becomes a file of zero bytes, which LoadExchResultFile turns down as empty.
    if (newest == nullptr) {
        WriteFileAside(path, "", 0);
        return 1;
    }
    try {
        CMemFile file(1u << 20);  // a whole-market result runs to megabytes
        {
            // The archive holds back up to 4096 bytes until Close, so it is closed, and its scope
            // ended, before the length and buffer of the memory file are taken.
            CArchive ar(&file, CArchive::store, 4096);
            WriteExchResult(ar, settings, *newest);
            ar.Close();
        }
        return WriteFileAside(path, file.GetBuffer(), static_cast<size_t>(file.GetLength())) ? 0 : 1;
    } catch (CException* e) {
        LogExchException("Exch : Save result Exception: %s", e);
        e->Delete();
    } catch (const std::bad_alloc&) {
        LogExchError("Exch : Save result Exception: %s", "out of memory");
    }
    return 1;
}

bool LoadExchResultFile(const char* path, ExchSettings& settings, ExchRunResult& result) {
    std::vector<uint8_t> bytes;
    // The upper bound of 1 GiB also keeps the size within UINT for the cast below.
    if (path == nullptr || !ReadWholeFile(path, bytes) || bytes.empty() || bytes.size() > kMaxResultFile) return false;
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load, 4096);
        // The blocks go straight into the caller's objects, so after a false answer these may be
        // partly overwritten.
        ReadExchResult(ar, settings, result);
        ar.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return false;
}

bool ChooseExhPathWithDialog(HWND owner, CString& path) {
    CFileDialog dialog(FALSE, "exh", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "评测文件(*.exh)|*.exh|所有文件(*.*)|*.*||", CWnd::FromHandle(owner));
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

void SetExhPathChooser(ExhPathChooser chooser) { g_chooser = chooser; }

int SaveExchResultWithDialog(HWND owner, HWND notifyWindow, ExchSettings& settings, ExchRunResult* newest) {
    CString path;
    const HWND parent = owner != nullptr ? owner : notifyWindow;
    const ExhPathChooser choose = g_chooser != nullptr ? g_chooser : ChooseExhPathWithDialog;
    // A cancelled dialog ends here, before any file is touched. A missing result is noticed only
    // after the path was chosen.
    if (!choose(parent, path)) return 1;
    return SaveExchResultFile(path, settings, newest);
}
