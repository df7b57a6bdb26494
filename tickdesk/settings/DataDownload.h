// CDataDownload: the window "数据下载/维护(通讯只要配置主服务器即可)" (resource 309) in which the
// user downloads day and minute bars of whole markets or single securities from the configured
// quote server into the local data folders. It has a connection of its own and runs on a
// thread of its own (StartDownloadWindow); several may be open at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "shared/market/CommDataManager.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/settings/DataDownloadSession.h"
#include "tickdesk/settings/DataDownPath.h"
#include "tickdesk/settings/DataDownloadThread.h"
#include "tickdesk/tools/CheckTreeCtrl.h"
#include "tickdesk/tools/UpdatePanHouData.h"

constexpr UINT kDataDownloadDialog = 309;
constexpr UINT kDownloadTree = 1589, kDownloadOperation = 1007, kDownloadFirst = 10132, kDownloadLast = 10133;
constexpr UINT kDownloadFillAll = 1019, kDownloadStart = 1006, kDownloadAutoClose = 10131, kDownloadCloseMain = 10134;
constexpr UINT kDownloadMessage = 1011, kDownloadCounter = 1020, kDownloadProgress = 1010;
constexpr UINT kDownloadAddStock = 10066, kDownloadNew = 10067, kDownloadHideMain = 10068;
constexpr UINT kDownloadCommSettings = 10064, kDownloadReconnect = 10065, kDownloadPaths = 10070;
constexpr UINT kDownloadPasswordLabel = 10362, kDownloadPassword = 10363;

class CDataDownload : public CVelBaseDialog,
                      public ThreadOwnedWindow,
                      public ServerBarEditOwner,
                      private CommDataSink {
public:
    explicit CDataDownload(CWnd* pParent = nullptr);
    ~CDataDownload() override;

    CWnd* CreateOnThread() override;
    void SetThreadMainSlot(CWnd** pSlot) override { m_pThreadMainSlot = pSlot; }
    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The window the close of the last window sends WM_CLOSE to; the program's main window
    // unless set.
    static void SetCloseTarget(HWND hWnd);
    // The open windows and the process-wide "全部完成主程序关闭。".
    static int OpenCount();
    static void SetCloseMainFlag(bool bSet);
    static bool CloseMainFlag();
    // The process-wide data folders and transfer options of "设置数据存放路径".
    static DownloadPathSettings PathSettings();
    static void SetPathSettings(const DownloadPathSettings& settings);

    // The server bar edit (codes 109 to 111): asks, then sends; 1 when sent.
    int SendModify(int code, const StockKey& key, const BarRecord* bars, int count);
    CWnd* OwnerWindow() override { return this; }
    void SendModifyRequest(int code, const StockKey& key, const BarRecord* bars, int count) override
    {
        SendModify(code, key, bars, count);
    }
    CUpdatePanHouData* BarEditWindow() const { return m_pBarEdit; }
    class CDataToSrv* ForwardWindow() const { return m_pForward; }
    // The server edition's forwarding window for this window, placed beside it (replacing one).
    void MakeForwardWindow();

    // Where received bars go; the market folders unless set (tests).
    void SetFiling(const DownloadFiling& filing)
    {
        m_filing = filing;
        m_bFilingSet = true;
    }
    const DataDownloadSession& Session() const { return m_session; }
    // The window's own connection of its channel (tests read its session).
    CommConnection* OwnConnection() { return m_comm.GetCommConnection(m_nChannel); }

protected:
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnStart();
    afx_msg void OnFillAll();
    afx_msg void OnCloseMain();
    afx_msg void OnNewDownload();
    afx_msg void OnHideMain();
    afx_msg void OnReconnect();
    afx_msg void OnOperationChange();
    afx_msg void OnAddStock();
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCommSettings();
    afx_msg void OnPathSettings();
    afx_msg void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    int OnQuoteNotify(WPARAM wParam, CommNotify* pNotify) override;
    void Connect();
    void OnReceived(CommNotify* pNotify);
    void Apply(const DownloadStep& step);
    void FillTree(const std::vector<std::pair<MarketType, CString>>& markets);
    void ClearTree();
    void EnableControls();
    void SetLine(UINT id, const CString& text);
    DownloadDay PickerDay(UINT id);
    void RunThreadIdle();
    int SelectedCode();
    void LoadServer();
    DownloadFiling Filing() const;
    int Ask(LPCSTR text, UINT type);
    // Code 100: the today-data folder or a connected forwarding window is needed first.
    bool PrepareServerFiles();
    // The received day files of every market asked for, into the today-data folder.
    int InstallReceivedServerFiles();

    CCheckTreeCtrl m_tree;
    CommDataManager m_comm;
    DataDownloadSession m_session;
    DownloadFiling m_filing;
    uint16_t m_nChannel = 1;
    uint32_t m_nRequester;
    ConnectInfo m_site{};
    HTREEITEM m_hRoot = NULL;
    std::vector<StockKey*> m_keys;  // the tree items' data, owned
    bool m_bMainHidden = false;
    bool m_bCounted = true;
    CWnd** m_pThreadMainSlot = nullptr;
    CUpdatePanHouData* m_pBarEdit = nullptr;  // cleared by the window when it closes
    class CDataToSrv* m_pForward = nullptr;   // the same
    bool m_bFilingSet = false;
    bool m_bLoggedIn = false;  // the channel's link logged in since the last connect
};

// Makes a download window on a thread of its own (command 30235 and "新建下载"); false when
// it could not be started.
bool OpenDataDownloadWindow();
