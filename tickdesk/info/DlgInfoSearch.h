// CDlgInfoSearch: "资讯检索" (dialog 10127). Searches the information files stored under the
// information-data folder by a date range or by title keywords on one worker thread; the
// hits gather in a result list of Search\, which is added under 我的检索, announced to the
// page frame and shown in the information browser.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/DateTimeCtrl.h"
#include "platform/classlib/Static.h"
#include "platform/classlib/String.h"
#include "shared/market/InfoFavorites.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kInfoSearchTemplate = 10127;
constexpr UINT kSearchByDate = 10284;
constexpr UINT kSearchByKeyword = 10285;
constexpr UINT kSearchByPublisher = 10286;
constexpr UINT kSearchFromDate = 10203;
constexpr UINT kSearchToDate = 10204;
constexpr UINT kSearchKeywordCombo = 10151;
constexpr UINT kSearchPublisherCombo = 10290;
constexpr UINT kSearchProviderButton = 10289;
constexpr UINT kSearchStatus = 10114;

// The one search of the program: 0 idle, 1 worker starting, 2 searching, 3 stop asked,
// 4 close asked (the worker closes the dialog when it ends).
extern SearchState g_nSearchState;

struct InfoSearchJob;

class CDlgInfoSearch : public CVelBaseDialog {
public:
    // With an owner slot the dialog is made modeless at once; without one the caller runs
    // it with DoModal.
    CDlgInfoSearch(CWnd* pParent, CDlgInfoSearch** ppOwnerSlot);
    ~CDlgInfoSearch() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void SelectMode(UINT id);
    void LoadSearchHistory(const CString& folder);
    // Shows the result list's records in the browser of the active page frame.
    void ShowSearchResult(const CString& caption, const CString& path);
    const std::vector<CString>& GetKeywords() const { return m_Keywords; }
    const CString& GetResultFile() const { return m_strResultFile; }
    UINT GetMode() const { return m_nMode; }
    bool IsSearching() const { return m_pJob != nullptr; }

    // The result list of a search: the keywords joined with "+" (or the date range) made one
    // plain name of Search\ whose path stays below MAX_PATH; empty when none can be made.
    static CString ResultFileFor(const std::vector<CString>& keywords, int32_t from, int32_t to);
    // A modeless dialog over the parent that keeps its own slot (the frame's 28509).
    static CDlgInfoSearch* OpenModeless(CWnd* pParent);
    // Tests make the thread start fail: the starter answers the thread's handle or NULL.
    using ThreadStarter = HANDLE (*)(LPTHREAD_START_ROUTINE routine, void* argument);
    static ThreadStarter SetThreadStarter(ThreadStarter starter);

protected:
    afx_msg void OnModeDate();
    afx_msg void OnModeKeyword();
    afx_msg void OnModePublisher();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSearchDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool ReadRequest();
    bool StartWorker();
    void Close();
    void StopWorkerAndWait();
    void SetStatus(LPCSTR text);

    CDateTimeCtrl m_FromDate;
    CDateTimeCtrl m_ToDate;
    CComboBox m_KeywordCombo;
    CComboBox m_PublisherCombo;
    std::vector<CString> m_Keywords;
    CStatic m_Status;
    CDlgInfoSearch** m_ppOwnerSlot;
    int32_t m_nFromDate = 0;
    int32_t m_nToDate = 0;
    UINT m_nMode = kSearchByKeyword;
    CString m_strResultFile;

    CDlgInfoSearch* m_pSelfSlot = nullptr;  // the slot of OpenModeless
    std::shared_ptr<InfoSearchJob> m_pJob;  // the running search's job, shared with its worker
    HANDLE m_hWorker = NULL;
    bool m_bDestroying = false;
};
