// CDlgZqInfoDataBrowse: the information browser: a title list, a title line with a small
// tool bar and the content pane below. Template 10034 is the one pop-up of the program,
// 30872 the child form an information page holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/MapPtrToPtr.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/Static.h"
#include "platform/classlib/String.h"
#include "shared/market/InfoIndexRecord.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"
#include "tickdesk/info/InfoReadMarks.h"
#include "tickdesk/infoservice/AttachmentEntry.h"
#include "tickdesk/pages/DialogSplitter.h"

class CToolBar;
struct CommNotify;
class CViewInfo;
struct StockEntry;

constexpr UINT kInfoBrowsePopupTemplate = 10034;
constexpr UINT kInfoBrowsePageTemplate = 30872;
constexpr UINT kInfoBrowseListId = 10158;
constexpr UINT kInfoBrowseTitleId = 10283;
constexpr UINT kInfoBrowseContentId = 256;
constexpr UINT kInfoBrowseToolBarId = 0xE800;
constexpr UINT kInfoBrowseImages = 10291;
constexpr UINT kInfoAddFavorite = 32881;
constexpr UINT kInfoSaveAs = 32882;
constexpr UINT kInfoClearData = 32884;
constexpr UINT kInfoFind = 32885;
constexpr UINT kInfoBrowseQuery = WM_USER + 10;
constexpr UINT kInfoSplitterDropped = WM_USER + 1001;
constexpr int kInfoToolBarWidth = 112;
constexpr UINT kInfoUpgradeGrade = 34485;
// The list's row notices (WM_USER+10): a selection change, a double click, a double click
// with the content pane hidden.
constexpr WPARAM kRowSelected = 21;
constexpr WPARAM kRowDoubleClicked = 515;
constexpr WPARAM kRowOpened = 22;
// The content files of graded items are numbered from here (the first is 21040).
constexpr int kFirstContentFileNumber = 21039;

// A day of information mines: its date (YYYYMMDD, 0 none) and its records.
struct InfoDayGroup {
    int32_t date = 0;
    CPtrArray items;  // InfoIndexRecord*
};

// The sort array's element: the record and its key, cut to 63 bytes.
struct SortKeyEntry {
    InfoIndexRecord* record;
    char key[64];
};

// The favourites of a list: the buffer's bytes bound what the count may say.
struct FavoriteList {
    const uint8_t* data = nullptr;
    size_t bytes = 0;
    int count = 0;
};

// The graded information's index of the caller's array to select after the next graded
// fill; -1 none. Application thread only.
extern int InfoPreselectIndex;

class CDlgZqInfoDataBrowse : public CVelBaseDialog {
public:
    CDlgZqInfoDataBrowse(CWnd* pParent, CDlgZqInfoDataBrowse** ppOwner, const void* pPreselect, UINT nTemplate,
                         BOOL bListShown);
    ~CDlgZqInfoDataBrowse() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;

    // Mode 0 or 1 fill (1 also focuses the list), 2 only empties.
    void SetInfoList(const CString& listName, const void* pPreselect, const void* pStockRecord, CPtrArray* pDayGroups,
                     CPtrArray* pGraded, const CString& title, const CString& text2, const CString& text3,
                     const CString& text4, const FavoriteList& favorites, uint8_t mode);
    void SortAndFillList(int column, int descending, int selectFirst);
    void ClearRecords();
    void RecalcLayout();

    // What callers and tests read.
    CVelListCtrlBase& GetList() { return m_list; }
    CToolBar* GetToolBar() const { return m_pToolBar.get(); }
    CWnd* GetContentView() const;
    const CPtrArray& GetRecords() const { return m_records; }
    bool HoldsRecord(const void* p) const;
    int GetTitleRowHeight() const;
    // The pop-up's kept frame insets (left, caption, right, bottom) from its last frame
    // calculation; all 0 for the page form.
    CRect GetFrameInsets() const;
    // The tip of the tool bar's button under the point (client coordinates): its string's
    // text before the line break; empty off the buttons.
    CString ToolTipTextAt(CPoint point) const;
    UINT GetTemplateId() const { return m_nTemplateId; }
    const CString& GetListName() const { return m_strListName; }
    const CString& GetSecondText() const { return m_strText2; }
    StockEntry* GetStock() const { return m_pStock; }
    // The requester value of the dialog's own requests: their answers name it.
    uint32_t GetRequesterId() const { return m_requesterId; }
    // A completed receipt of the current request sequence that names this dialog.
    bool IsOwnAnswer(const CommNotify* notify) const;

    // --- the content road
    // A row's record (null clears): the content asked for, the item marked read, a graded
    // one reported as read to the service.
    void OnShowRecord(WPARAM wParam, const void* record);
    // An own answer: 0x0503 content shown, 0x0507 attachment saved and opened. 0 for an
    // attachment download or no selected row, else 1.
    LRESULT OnContentAnswer(const uint8_t* packet, int length);
    // The shown text of a content answer's data; fills the attachment list.
    CString ContentText(const uint8_t* data, int size);
    // "HTML_MSG_CLICKURL" of the content: the ZQINFO words. 0 when a word lacks its number.
    LRESULT OnClickUrl(LPCSTR lpszAddress);
    // The attachment's download dialog with its 0x0507 request; 1 when shown.
    int DownloadAttachment(int ignored, int number);
    void SetGradedRecord(int count, InfoIndexRecord* record);
    void ResetContent();
    void OnUpgradeGrade();
    // The grade-upgrade tip page in the content pane: an item the user's grade may not read
    // shows it in place of its content. 1 when the page was written and shown.
    int ShowUpgradeTip();
    // The delivered grade rights refuse the graded record's column.
    static bool IsGradeTooLow(const InfoIndexRecord& record);
    const AttachmentList& GetAttachments() const { return m_attachments; }
    const InfoIndexRecord* GetGradedRecord() const { return m_pGradedRecord; }
    // The process's content-file counter (incremented before each use).
    static int& ContentFileCounter();

    // --- the tool bar's commands (32881-32885): favourites, saving, clearing, the search
    void OnToolCommand(UINT nID);
    // Adds the row's record to 最近收藏.fav and announces the file under 我的收藏.
    void AddToFavorites(int row);
    // The content pane's text under a name the user chooses.
    void SaveRecordAs(const InfoIndexRecord& record);
    // "删除选中": the list's file rewritten without the selected rows; false changes nothing.
    bool DeleteSelectedRows();
    // "删除所有数据": asks, then deletes the list's file, its tree item and all rows.
    void DeleteAllRows();
    // The read marks of that service number again (a strip's column link).
    void ReloadReadMarks(int service);

    // Set by a hosting page before RecalcLayout.
    int m_bContentShown = 1;
    int m_bListShown;
    // Set by a strip's column link: a selected item is shown without the service-grade question.
    int m_bSkipGradePrompt = 0;
    // The item number to select when the next list with items is shown (-1 none); reset then.
    int32_t PendingInfoItemId = -1;
    int m_bUseSavedTopHeight = 0;
    CString m_strColumnSuffix;
    CWnd* m_pHostPage = nullptr;
    int m_nImageListId = kInfoBrowseImages;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnQuery(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSplitterDropped(WPARAM wParam, LPARAM lParam);
    afx_msg void OnColumnClick(NMHDR* pNotify, LRESULT* pResult);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void SendBrowseReport(const InfoIndexRecord& record);
    void MarkRead(InfoIndexRecord& record);
    // The four request texts and the stock of the row's record.
    void RequestTextsOf(const void* record, bool favorite, CString texts[4], StockKey& key, bool& hasKey) const;
    int FindRowOf(const void* record) const;
    void LoadLayoutKeys();
    void SaveLayoutKeys();
    void SetupList();
    void SetupColumns(bool graded);
    void FillFavorites(const FavoriteList& favorites);
    void FillGraded(CPtrArray& graded, int selectFirst);
    void FillDayGroups(CPtrArray& groups);
    bool AppendRow(const CString& text, int image, InfoIndexRecord* record, bool select);
    void SelectRow(int row);
    void SelectPendingItem();
    void EnableButton(UINT id, bool enable);
    void HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    void SelectHostView();
    bool IsFavoriteCopy(const void* record) const;
    static CString FavoriteRowText(const InfoIndexRecord& record);
    CString SortKeyOf(const InfoIndexRecord& record, int column) const;
    int TextHeight() const;
    int CharWidth() const;

    DialogSplitter m_splitter;
    CViewInfo* m_pContentView = nullptr;
    CVelListCtrlBase m_list;
    const void* m_pPreselected;
    InfoIndexRecord* m_pGradedRecord = nullptr;
    std::vector<uint8_t> m_sortFlags;
    CMapPtrToPtr m_recordIndex{17};
    int m_bSelectingByCode = 0;
    ReadMarkMap m_readMarks;
    CStatic m_title;
    CPtrArray m_records;  // owned copies: 256 bytes, 520 for favourites
    StockEntry* m_pStock = nullptr;
    CString m_strListName, m_strText2, m_strText3, m_strText4;
    std::unique_ptr<CToolBar> m_pToolBar;
    UINT m_nTemplateId;
    int m_layout[8];
    int m_bStarColumn = 0;
    CDlgZqInfoDataBrowse** m_ppOwner;
    std::vector<uint8_t*> m_favoriteCopies;  // which held records are 520 bytes
    uint32_t m_requesterId;
    AttachmentList m_attachments;  // the shown content's attachments, stubs until fetched
    int m_nAttachmentNumber = 0;
    int m_nAttachmentIndex = -1;  // the descriptor the last download asked for
};

// The one pop-up, or the active page's information view for mode 1 with a page frame.
CWnd* ShowInfoDataBrowse(CWnd* pParent, const CString& listName, const void* pPreselect, const void* pStockRecord,
                         CPtrArray* pDayGroups, CPtrArray* pGraded, const CString& title, const CString& text2,
                         const CString& text3, const CString& text4, const FavoriteList& favorites, int32_t extra,
                         uint8_t mode);
// The pop-up while it exists.
CDlgZqInfoDataBrowse* GetInfoBrowsePopup();
