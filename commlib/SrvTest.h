// The server test "优选服务器": one test connection per quote server at once, ranked by the time
// from the start of the connection to the login answer; on closing the ranking is written back,
// into Communication.ini (the quote sites in ranking order, the fastest current) or into a
// caller's ini file. The window runs in a user-interface thread of its own; the caller's thread
// keeps dispatching its own messages meanwhile.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <map>
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/LoginRecord.h"
#include "shared/skin/VelBaseDialog.h"

class CommDataManager;

constexpr UINT IDD_SERVER_TEST = 11016;
constexpr int kSrvTestFailed = 0xFFFFFF;

struct SrvTestEntry {
    int64_t startTime = 0;  // seconds since 1970
    int64_t endTime = 0;
    int32_t state = 0;      // 1 testing, 2 finished
    CommDataManager* manager = nullptr;  // owned
    int32_t row = 0;
    int32_t result = 0;     // ticks while testing, seconds when logged in, kSrvTestFailed
    ~SrvTestEntry();
};

class CSrvTest : public CVelBaseDialog {
public:
    // Creates the modeless window (no parent), shows it and starts the run.
    explicit CSrvTest(CWnd** ownerMainWindow);
    ~CSrvTest() override;

    void ShowRowStatus(SrvTestEntry* entry, const char* text);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnCommNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowAgain(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void AddRow(const char* name, const char* host, int port);
    SrvTestEntry* StartRowTest(int row, uint16_t channel, const LoginRecord& login);
    SrvTestEntry* EntryOfRow(int row) const;
    void SortRows();
    void SaveTestResults();
    void SaveToFile();
    void SaveToSiteList();

    CListCtrl m_list;
    std::map<uint32_t, SrvTestEntry*> m_entries;
    CWnd** m_ppOwnerMainWnd;
    CSrvTest* m_self = nullptr;  // the modeless owner variable of the base
};

class CSrvTestThread : public CWinThread {
    DECLARE_DYNCREATE(CSrvTestThread)
public:
    BOOL InitInstance() override;
};

// 1 when the test window has been closed (or was open already), 0 when refused (a result list
// without a file name). caller: the login dialog (its site list 1068 is refilled) or null;
// resultList: the address of a handle naming a combo box to fill (file mode), or null. When
// the calling thread gets the quit message, its exit code is returned and the message posted
// again for the caller's own loop.
int RunServerTest(CWnd* caller, const char* fileName, int options, const HWND* resultList);

// The test window while one is open (tests and a second start look at it).
CSrvTest* RunningServerTest();
