// The connection speed test "服务器连接速度测试": for every channel with two sites or more, each
// site is connected and logged in once, one at a time per channel, the channels side by side.
// Closing after every channel is complete writes each channel's sites back fastest first, the
// fastest current. The login dialog runs it hidden before the first login.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "shared/market/ConnectInfo.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/skin/VelBaseDialog.h"

class CommConnection;
class CommDataManager;

constexpr UINT IDD_SPEED_TEST = 11012;

#pragma pack(push, 1)
struct SpeedTestResult {
    int32_t channel;  // 1 to 6
    int32_t time;     // tick at the start, then the elapsed milliseconds
    uint8_t status;   // 0 not finished, 1 logged in, 2 timed out, 3 connect not started, 4 failed
    uint8_t site[kConnectInfoStoredSize];  // the site's ConnectInfo with its extra word
};
#pragma pack(pop)
static_assert(offsetof(SpeedTestResult, status) == 8 && offsetof(SpeedTestResult, site) == 9 &&
              sizeof(SpeedTestResult) == 839);

class CSpeedTestDlg : public CVelBaseDialog {
public:
    // Creates the hidden window at once. owner: the opener's pointer to this dialog, cleared
    // when the window closes (the opener deletes the object); may be null.
    CSpeedTestDlg(CWnd* parent, CSpeedTestDlg** owner);
    ~CSpeedTestDlg() override;

    // Automatic mode: the sum of the site counts of the channels with two sites or more.
    int CountTestableSites(int waitSeconds);
    void SetTimeBudget(int seconds) { m_budget = seconds; }
    void CountAndStart();
    void StartTest();
    bool IsDone() const;
    void OnCancel() override;

    // For the login dialog and tests.
    int State() const { return m_state; }
    int Pending() const { return m_pending; }
    const std::vector<SpeedTestResult>& Results() const { return m_results; }
    void OnTestTimer(UINT_PTR id);

    static constexpr UINT_PTR kBudgetTimer = 100;  // channels 1 to 6 are the per-site timers

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnCommNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnTestButton();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void CountSites();
    void TestChannel(int channel);
    void NextSite(CommConnection* connection, int channel);
    void ChannelComplete();
    void EndAttempt(CommConnection* connection, int channel, uint8_t status, const char* text);
    void AddResultLine(const char* siteName, int status, int milliseconds, const char* text);
    void ShowSummary();
    SpeedTestResult* FindResult(const char* siteName);
    static int FindFastest(const std::vector<SpeedTestResult>& results, int channel);
    void SaveFastestOrder();

    int m_state = 0;  // 0 idle, 1 testing, 2 finished
    int m_pending = 6;
    int m_wait = 0;
    int m_saveFastest = 1;
    CSpeedTestDlg** m_owner;
    std::unique_ptr<CommDataManager> m_manager;
    SiteCommonInfo m_common = {};
    std::vector<SpeedTestResult> m_results;
    int m_budget = 100000;
    int m_stopped = 0;
    int m_automatic = 0;
    int m_siteCounts[6] = {};
};
