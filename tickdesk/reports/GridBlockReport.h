// CGridBlockReport: the hot-block analysis report. A row per block (its index record of
// market 0x1400); the statistic columns are built-in block functions that the background
// calculation evaluates block by block from the hot-block list and the members' quotes.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>
#include "tickdesk/reports/BlockReportSnapshot.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/reports/HotBlockList.h"

struct CommNotify;

constexpr char kHotBlockGroup[] = "热门板块";
constexpr char kAllSystemBlocksGroup[] = "全部系统板块";
constexpr int kBlockRecalculate = 30082;
constexpr int kBlockReportCommand = 30106;
constexpr int kBlockChooseGroup = 30131;
constexpr int kBlockOpenLeader = 30145;
constexpr int kBlockOpenLaggard = 30146;
constexpr int kBlockRefreshStop = 33;
// The quote timeout's timer: a fixed id, not the table's address.
constexpr UINT_PTR kBlockQuoteTimer = 30106;
constexpr UINT kBlockQuoteTimeoutMs = 30000;

// A block group of the table: its name and the indexes of its blocks in the hot-block list
// (resolved when first needed).
struct BlockGroup {
    CString name;
    std::unique_ptr<std::vector<uint32_t>> members;
};

// What the report asks of the program around it; each has a default that the tests replace.
struct BlockReportServices {
    // The active page frame exists and its connection is up.
    bool (*isOnline)() = nullptr;
    // Sends a request straight to the quote servers (kind 1), past the dispatcher.
    void (*sendRequest)(const void* packet, int length) = nullptr;
    // The modal group choice; true with the chosen name on OK.
    bool (*chooseGroup)(CWnd* parent, CString& chosen) = nullptr;
    // The host page's context menu at a screen point.
    void (*showContextMenu)(CWnd* table, CPoint screen) = nullptr;
    // A message box (text, title); answers what MessageBox answers.
    int (*messageBox)(HWND owner, const char* text, const char* title) = nullptr;
    // Tests: told each step of a refresh's progress, on the table's thread.
    void (*onRefreshProgress)(double fraction) = nullptr;
};
BlockReportServices& GetBlockReportServices();

class CGridBlockReport : public CGridReportAnalysisBase, private BlockSnapshotOwner {
    DECLARE_DYNCREATE(CGridBlockReport)
public:
    CGridBlockReport();
    ~CGridBlockReport() override;

    // --- grid operations ---
    void OnRButtonDown(UINT flags, CPoint point) override;
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;
    void OnTimer(UINT_PTR id) override;
    LRESULT OnCommMessage(WPARAM wParam, CommNotify* notify) override;
    void SetColumns(LPCSTR name) override;
    int InitTable(ReportTabSetting* setting) override;

    // --- analysis base operations ---
    LRESULT OnAnalysisMessage(WPARAM wParam, LPARAM lParam) override;
    void BuildDefaultColumns() override;
    void ApplyColumns(const ColumnNamingRecord* named) override;
    CString GetRangeText() override;
    void Restart() override;
    void OnSettingsButton(int button) override;
    void SortByColumn(int columnId) override;
    int OnReportCommand(int command) override;
    int32_t GetCaptionFormat(const CString& caption) override;
    int32_t GetCaptionWord(const CString& caption) override;

    // The quote request (owned by the caller); empty unless the table is sending it.
    virtual std::vector<uint8_t> GetRequestData(std::vector<const StockEntry*>* range, uint8_t sequence);

    void SetRowStocks(const std::vector<StockEntry*>& list);
    int FindHotBlock(const CString& name) const;
    void ResolveGroupMembers(size_t index);
    BlockGroup* FindCurrentGroup();
    void InitColumnKinds();

    // The refresh: the hot blocks and groups read on a worker, then the snapshot or the quotes.
    void StartRefreshThread();
    int LoadOrRefresh();
    std::vector<const StockEntry*> GetExclusiveStock();
    void SendBlockRequest(std::vector<const StockEntry*>* range);
    int CopyNowData(const uint8_t* packet, size_t length);
    LRESULT OnQuotesComplete(const uint8_t* packet, size_t length);

    int SaveAs(const char* path);
    int OpenFrom(const char* path);

    const CString& GetGroupName() const { return m_groupName; }
    void SetGroupName(const CString& name) { m_groupName = name; }
    const std::vector<std::unique_ptr<BlockGroup>>& GetGroups() const { return m_groups; }
    BlockReportSnapshot& Snapshot() { return m_snapshot; }
    bool IsWaitingForQuotes() const { return m_waitingForQuotes != 0; }
    bool IsSnapshotLoaded() const { return m_snapshotLoaded != 0; }
    // Whether a refresh worker runs (one at most in the program).
    static bool IsRefreshRunning();
    // Refresh workers that have ended so far.
    static int GetEndedRefreshCount();
    // The worker's body, run on the calling thread (tests).
    int RunRefresh();

protected:
    void RestartTable() override;
    afx_msg LRESULT OnRefreshProgressEntry(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct RefreshResult;

    // BlockSnapshotOwner.
    void ClearSnapshotRows() override;
    StockCellMap* CellsOfBlock(const CString& longName) override;

    static DWORD WINAPI RefreshThread(LPVOID table);
    void SwapInRefresh();
    LRESULT HandOutRequest();
    LRESULT OnBlockProgress(LPARAM lParam);
    void OpenLeadingStock(const char* caption);
    void ClearResultsAndSnapshot();
    int InitEmptyTable();
    void ShowBox(const char* text, const char* title);
    bool IsOnline() const;

    std::vector<std::unique_ptr<BlockGroup>> m_groups;
    CString m_groupName = kHotBlockGroup;
    int32_t m_waitingForQuotes = 0;
    int32_t m_requestOpen = 0;
    BlockReportSnapshot m_snapshot;
    int32_t m_snapshotLoaded = 0;
    // The keys of the last request: an answer's other records are not filed.
    std::vector<StockKey> m_askedKeys;
    // What a refresh built on the side, until the user-interface thread takes it.
    std::mutex m_refreshLock;
    std::unique_ptr<RefreshResult> m_refreshed;
    HANDLE m_refreshThread = NULL;
};
