// The research-report window: fetches the report web service's list for a set of stocks in a
// worker, builds an HTML page from the Style_HTML.dat templates in the Setting folder and
// hands it to the information page of the active page frame. One-line status, one button.
#pragma once
#include <windows.h>
#include <atomic>
#include <list>
#include <mutex>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelStatic.h"

constexpr UINT kReportDialog = 10279;
constexpr UINT kReportStatus = 10114;

class COrnStockYjbg : public CVelBaseDialog {
    DECLARE_DYNAMIC(COrnStockYjbg)
public:
    enum Mode { kReports = 1, kExpress = 2, kSearch = 3 };
    enum RunState { kIdle = 0, kStarting = 1, kRunning = 2, kStopAsked = 3, kCloseAsked = 4 };

    COrnStockYjbg(CWnd* pParent, COrnStockYjbg** ppOwnerSlot);
    ~COrnStockYjbg() override;

    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;

    // False when nothing was started (no codes, or a search of this window still runs).
    bool StartWithStocks(const CPtrArray* stocks);
    CString BuildReportPage(const CString& pageFile, CString codes);
    CString BuildReportRows(const CString& answer, const CString& fileUrl, const CString& attachUrl);
    static CString ReadStyleSection(const CString& section, const CString& file);
    static CString FillPlaceholder(const CString& placeholder, const CString& value, const CString& text);
    static int SplitByText(const CString& text, const CString& separator, CStringArray& fields);

    // Values pasted into the page and into addresses.
    static CString EscapeHtml(const CString& text);
    static CString EncodeUrlPart(const CString& text);

    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    int GetRunState() const { return m_runState.load(); }
    void SetRunState(int state) { m_runState.store(state); }
    bool IsWorkerRunning() const { return m_workerRunning.load(); }
    const CString& GetCodes() const { return m_strCodes; }
    const CString& GetPageFile() const { return m_strPageFile; }
    const CString& GetAnswer() const { return m_strAnswer; }
    int GetRowCount() const { return m_nRowCount; }
    CString GetStatusText() const;
    // The template file the sections come from (empty: Style_HTML.dat of the Setting folder).
    void SetStyleFile(const CString& file) { m_strStyleFile = file; }
    // Forgets the owner slot (the list entry is gone).
    void ForgetOwnerSlot() { m_ppOwnerSlot = nullptr; m_ppOwnerRef = nullptr; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static DWORD WINAPI ReportSearchWorker(LPVOID block);
    void RunSearch(HWND mainFrame);
    void SetStatus(const CString& text);
    void SetButtonText(LPCSTR text);
    CString ReadSetting(LPCSTR key, LPCSTR fallback) const;
    bool IsStopOrClose() const;

    COrnStockYjbg** m_ppOwnerSlot;
    CVelStatic m_status;
    CString m_strCodes;
    CString m_strAnswer;
    CString m_strPageFile;
    int m_nMode = kReports;
    int m_nRowCount = 1;
    std::atomic<int> m_runState{kIdle};
    std::atomic<bool> m_workerRunning{false};
    bool m_bPageWritten = false;  // the last search wrote the page file
    CString m_strStyleFile;
    CString m_strCaption;        // the page's title, for the window caption
    mutable std::mutex m_statusLock;
    CString m_strStatus;         // the last status text (the worker writes it)
};

// The process-wide list of report windows, newest first.
class COrnStockYjbgList {
public:
    static COrnStockYjbgList& Instance();
    COrnStockYjbg* GetOrCreate(CWnd* pParent, BOOL bCreate);
    int Count() const { return static_cast<int>(m_windows.size()); }
    // At program end: every running search asked to close, a bounded wait for the workers
    // (pumping messages), then the windows released; one whose worker still runs is left.
    void CloseAll(DWORD waitMs);

private:
    void Sweep();
    std::list<COrnStockYjbg*> m_windows;  // a list: the entries are the windows' owner slots
};

COrnStockYjbg* GetReportWindow(CWnd* pParent, BOOL bCreate);
// The pages a search wrote: their report links ("ZQINFOZQURL", taken only for the configured
// report server) are heard from them as from the program's own pages.
void RememberReportPage(const CString& pageFile);
bool IsReportSearchPage(const CString& origin);
// The page frame's sub-command 111: a new window in mode 3 for the stocks.
LRESULT OpenResearchReportSearch(const CPtrArray* stocks);
