// The service-grade wizard: who the user is and his grade, the grade tables of his
// department downloaded from the graded service, the way of applying (daily assets or a
// member fee with a period), the grade's agreement and the application. Its requests carry
// its requester id; while it is open it is the registered receiver of graded answers.
#pragma once
#include <windows.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "platform/classlib/MapStringToString.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/infoservice/GradeEntry.h"
#include "tickdesk/infoservice/GradeServiceHooks.h"
#include "tickdesk/infoservice/InfoAnswerTables.h"
#include "tickdesk/infoservice/ServiceGradeIds.h"

class CommDataManager;
struct CommNotify;

constexpr UINT kGradePromptMessage = WM_USER + 1000;  // 2024
constexpr char kGradeAgreementCaption[] = "资讯等级申请协议";
// The timer that bounds the wait for the graded service's answers, and the wait.
constexpr UINT_PTR kGradeAnswerTimer = 2;
constexpr UINT kGradeAnswerWaitMs = 30000;
constexpr char kGradeNoConnection[] = "无法连接到资讯服务器，请检查网络连接后按“重新下载”再试。";
constexpr char kGradeNoAnswer[] = "资讯服务器长时间没有应答，请稍后按“重新下载”再试。";

using TextRows = std::vector<std::vector<CString>>;

// What one posted prompt shows: each post has its own.
struct GradePrompt {
    HWND owner = NULL;
    CString text;
    CString caption;
    UINT style = MB_ICONINFORMATION;
};

class CZiXunUserGrade : public CVelBaseDialog {
    DECLARE_DYNAMIC(CZiXunUserGrade)
public:
    enum PromptKind { kPromptNone = 0, kPromptClose = 1, kPromptQuiet = 2, kPromptDone = 3, kPromptStep = 4,
                      kPromptAsset = 5 };

    explicit CZiXunUserGrade(CWnd* pParent = nullptr);
    ~CZiXunUserGrade() override;

    // connection: the grade connection (null: the page frame's road); the modal result.
    virtual INT_PTR ShowModal(CommDataManager* connection, int mode);

    BOOL OnInitDialog() override;
    uint32_t GetRequesterId() const { return m_requesterId; }

    // The answer body (the packet's bytes from 20 on): 1 when it was the wizard's and handled.
    int ProcessAnswer(const uint8_t* data, int length);
    LRESULT HandleCommNotify(const CommNotify* notify);
    int ShowStep(int ignored = 0);
    void OnNext();
    void OnPrevious();
    void SetItemText(UINT id, const CString& text, int how);

    // Read by the tests.
    int GetStep() const { return m_step; }
    int GetServicesState() const { return m_servicesState; }
    int GetAssetState() const { return m_assetState; }
    const GradeEntryMap& GetGradeMap() const { return m_gradeMap; }
    const GradeEntryMap& GetServiceMap() const { return m_serviceMap; }
    const TextRows& GetServiceMatrix() const { return m_serviceMatrix; }
    const TextRows& GetFeeRows() const { return m_feeRows; }
    const TextRows& GetCommissionRows() const { return m_commissionRows; }
    const CMapStringToString& GetColumnsByGrade() const { return m_columnsByGrade; }
    // The prompts posted and not yet handled, in order of posting.
    std::vector<std::pair<int, GradePrompt>> PendingPrompts() const;

protected:
    void DoDataExchange(CDataExchange*) override {}
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrompt(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnContainerBlock(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCommissionListClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnFeeListClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnMatrixClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnModeChanged();
    afx_msg void OnGradeChanged();
    afx_msg void OnLeave();
    afx_msg void OnApply();
    afx_msg void OnUpdateInfo();
    afx_msg void OnReload();
    afx_msg void OnAutoPrompt();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PostPrompt(const CString& text, int send, int kind);
    void HideStepControls();
    void ShowControl(UINT id, bool show);
    void EnableControl(UINT id, bool enable);
    void ShowWayOfApplying();
    int RunApplication();
    void ShowExplanations();
    void SelectHighestGrade();
    // False, and the failure shown, when no server took the request.
    bool SendTable(const std::string& text, const CInfoTextTable& table);
    void StartDownload();
    void AnswerArrived();
    void ShowRequestFailure(const char* text);
    void RequestGradeTable();
    void RequestGradeServices();
    void RequestDailyAsset(float asset);
    void OnUserAnswer();
    void OnGradeAnswer();
    void OnGradeServiceAnswer();
    void OnApplyResult();
    void OnAssetAnswer();
    void ShowParseFailure(const CInfoTextTable& table, const char* word, bool backToStart);
    int ParseAndHandle(CInfoTextTable& table, const uint8_t* record, int length, const char* word,
                       void (CZiXunUserGrade::*handler)());
    HWND Item(UINT id) const;
    CString ItemText(UINT id) const;
    void SelectListRow(UINT id, int row);

    int m_mode = 0;
    CString m_userNo;
    CString m_departText;
    CGradeRankTable m_gradeTable;
    CRankServiceTable m_gradeServiceTable;
    CUserGradeInfoTable m_userTable;
    CGradeApplyAnswer m_applyResultTable;
    CString m_captionText;
    int m_charWidth = 8;
    TextRows m_commissionRows;
    TextRows m_feeRows;
    TextRows m_serviceMatrix;
    GradeEntryMap m_gradeMap;
    GradeEntryMap m_serviceMap;
    CString m_appliedGradeName;
    CMapStringToString m_columnsByGrade;
    int m_step = -1;
    int m_applyMode = -1;
    int m_gradeChoice = -1;
    int m_periodChoice = -1;
    GradePrompt m_promptBlock;
    int m_servicesState = 0;
    int m_assetState = 0;
    GradeAnswerReceiver m_savedReceiver;
    uint32_t m_requesterId = 0;
    std::map<LPARAM, std::pair<int, GradePrompt>> m_prompts;  // posted, by id
    LPARAM m_nextPromptId = 1;
    UINT_PTR m_timers[2] = {static_cast<UINT_PTR>(-1), static_cast<UINT_PTR>(-1)};
    int m_pendingAnswers = 0;     // requests sent and not answered yet
    bool m_requestFailed = false;  // the last download failed: 重新下载 starts it again
};

// The list's columns from row 0 and its items from the rows after; nothing without a list,
// rows or header.
void FillTableList(HWND list, const TextRows& rows, const int* widths, int select, int fullRow);
// The map's names by position into the combo (descending: last position first, searching the
// highest grade by name); 1 when filled.
int FillGradeCombo(const GradeEntryMap& map, HWND combo, int position, bool descending);

// The module's grade connection, department number and current rank number.
CommDataManager* GetGradeConnection();
int32_t GetGradeDepartmentNumber();
int32_t GetCurrentRankNumber();
void SetGradeDepartmentNumber(int32_t number);
void SetCurrentRankNumber(int32_t number);
// Adds the text with its item data to the combo box and selects it.
void AddModeItem(HWND combo, const char* text, LPARAM data);
// Selects the item of exactly that text (case-insensitive), when there is one.
void SelectComboText(HWND combo, const char* text);

// The frame's runner: the wizard made, run with no connection and mode 0, destroyed.
void RunServiceGradeDialog();
