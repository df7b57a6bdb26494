// The update prompt: lists the program files the server offers with their versions, lets the
// user update now or put it off, and on "立刻升级程序" fetches every file over a connection
// of its own into SelfTemp\, with the update's signed manifest, and starts the installer
// once the last file is in and the signed manifest vouches for every file.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/ProgressCtrl.h"
#include "platform/classlib/String.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/UpdateFileLists.h"
#include "shared/market/UpdateFileRecord.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"

constexpr UINT kUpdatePromptDialog = 10142;
constexpr UINT kUpdateChoiceCombo = 10042;
constexpr UINT kUpdateFileList = 10158;
constexpr UINT kUpdateStatusBox = 1011;
constexpr UINT kUpdateProgressBar = 1010;
constexpr uint16_t kFileRequestType = kUpdateFileType;
constexpr int kFileRequestSize = static_cast<int>(kUpdateFileRequestSize);
constexpr int kFileAnswerDataAt = static_cast<int>(kUpdateAnswerDataAt);
constexpr int32_t kCommConnectingNow = 256;
constexpr int32_t kCommIdle = 512;
constexpr UINT kAppExitCommand = 57665;

class CDlgAutoUpdatePrompt : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgAutoUpdatePrompt)
public:
    // The choices of the combo box, in its order.
    enum Choice { kUpdateNow = 0, kPutOff = 1, kPutOffAWeek = 2, kNeverRemind = 3 };

    CDlgAutoUpdatePrompt(const UpdateFileLists* lists, CWnd** ppThreadMainWnd);
    ~CDlgAutoUpdatePrompt() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    int SaveUpdateChoice();
    static CString FindVersion(const std::vector<UpdateFileVersion>& list, const CString& name);
    // 288 bytes with the name and the tag of a new pending entry; empty (and a status line)
    // for a name that is not a plain file name.
    std::vector<uint8_t> BuildFileRequest(const CString& name);
    void SaveDownloadedFile(const uint8_t* answer, int length);
    void LaunchSetupAndExit();

    // The date seven whole days after the local date yyyymmdd.
    static int DateAWeekAfter(int yyyymmdd);
    // Tests: the day "不升级，并且一周内不再提示" counts from (0: today).
    static void SetTodayForTests(int yyyymmdd);

    // The failure lines of the last answer.
    const CString& LogText() const { return m_log; }
    size_t PendingCount() const { return m_pending.size(); }
    bool IsDownloading() const { return m_bDownloading != 0; }
    CommDataManager& Channels() { return m_comm; }
    CString StatusText() const;
    CListCtrl& FileList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Hands the envelope to the connection (tests watch it here).
    virtual bool SendToServer(CommConnection* connection, const uint8_t* data, int length);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    struct PendingFile {
        uint32_t tag;
        CString name;
    };
    void SetStatus(const CString& text);
    void RequestFiles();
    void OnDataNotify(CommNotify& notify);
    void RunIdle();

    CListCtrl m_list;
    CommDataManager m_comm;
    CVelEdit m_status;
    CProgressCtrl m_progress;
    std::vector<PendingFile> m_pending;
    std::vector<CString> m_received;
    uint32_t m_nextTag = 1;
    CString m_log;
    CString m_rejected;  // the names of the list that are no plain file names
    uint8_t m_bDownloading = 0;
    uint16_t m_channel = 1;
    const UpdateFileLists* m_lists;
    CWnd** m_ppThreadMainWnd;
};

// The main window and instance the installer's start needs, stored once by the first call of
// StartUpdateProgramThread.
HWND GetUpdateMainWindow();
void StoreUpdateLaunchTargets(HWND mainWindow, HINSTANCE instance);
HINSTANCE GetUpdateInstance();
