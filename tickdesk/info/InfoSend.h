// CInfoSend: "资讯录入" (template 10196), the window in which a publisher writes items for the
// information server in the HTML editor with its tool bar, gives a title, column, star rank,
// author line and up to four attachments, submits them for audit (0x0C06), follows his items'
// audit, return and void states in the title list (refreshed every 30 s), loads one again to
// revise it, or voids one not audited yet (0x0C08). Modeless; answers come through the page
// frame's "VEL Comm Data" broadcast.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"
#include "shared/market/CommNotify.h"
#include "shared/skin/ColorStatic.h"
#include "shared/skin/Text.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"
#include "tickdesk/infoservice/AttachmentEntry.h"
#include "tickdesk/infoservice/GradeEntry.h"
#include "tickdesk/infoservice/InfoIndexFields.h"
#include "tickdesk/infoservice/InfoSignRecord.h"

class CHtmlEditor;
class CHtmlEditorPort;
class CHyperToolBar;

namespace InfoSendId {
constexpr UINT kTemplate = 10196;
constexpr UINT kMenu = 31913;
constexpr UINT kSubmit = 1;
constexpr UINT kClose = 2;
constexpr UINT kClearContent = 4;
constexpr UINT kCheckRights = 5;
constexpr UINT kImport = 7;
constexpr UINT kExport = 8;
constexpr UINT kReturnNote = 10037;
constexpr UINT kUnusedNote = 10038;
constexpr UINT kAuthorName = 10040;
constexpr UINT kColumn = 10042;
constexpr UINT kDepartment = 10043;
constexpr UINT kAuthorRole = 10044;
constexpr UINT kStar = 10045;
constexpr UINT kAttachmentList = 10389;
constexpr UINT kDeleteAttachments = 10391;
constexpr UINT kAddAttachment = 10392;
constexpr UINT kDeleteAllAttachments = 10394;
constexpr UINT kTitleList = 10395;
constexpr UINT kRefresh = 10396;
constexpr UINT kVoid = 10398;
constexpr UINT kReturnedLabel = 10399;
constexpr UINT kTitle = 10405;
constexpr UINT kStarLabel = 10410;
constexpr UINT kEditorPlace = 10415;
constexpr UINT kAllColumns = 10417;
constexpr UINT kAutoRefresh = 10418;
constexpr UINT kUnaudited = 10419;
constexpr UINT kAutoLoad = 10420;
// Keeps the selected text on one line: the editor's <Nobr> wrap.
constexpr UINT kNoBreak = 4112;
constexpr UINT kToggleToolBar = 33318;
constexpr UINT kSaveAttachment = 33319;
constexpr UINT kToolBar = 0xE800;
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshPeriod = 30000;
constexpr int kAttachmentsMax = 4;
constexpr uint32_t kAttachmentSpace = 4194304;
constexpr int kTitleHistoryMax = 20;
constexpr int kTitleChars = 63;
}  // namespace InfoSendId

constexpr uint16_t kInfoTextAnswerType = 0x0C0A;

class CInfoSend : public CVelBaseDialog {
public:
    explicit CInfoSend(CWnd* pParent);
    ~CInfoSend() override;

    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    void OnCancel() override;
    void OnOK() override;

    // The handlers of the dialog's commands, answers and lists.
    void OnSubmit();
    void OnRefresh();
    void OnAutoRefresh();
    void OnTitleKillFocus();
    void OnAddAttachment();
    void OnDeleteAttachments();
    void OnDeleteAllAttachments() { ClearAttachments(); }
    void OnVoidInfo();
    void OnToggleToolBar();
    void OnCheckMaintainRights();
    void OnClearContent();
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    // bQuiet (the timer): no message box every 30 seconds while the connection is down.
    int RequestIndexLists(bool bQuiet = false);
    void SortTitleList(int column, int direction);
    void DownloadAllAttachments();
    int OpenAttachment(int row);
    void ClearAttachments();

    // What the tests and the person look at.
    const std::vector<InfoIndexItem>& GetIndexList() const { return m_indexList; }
    const AttachmentList& GetAttachments() const { return m_attachments; }
    uint32_t GetUsedSpace() const { return m_usedSpace; }
    const std::vector<CString>& GetTitleHistory() const { return m_titleHistory; }
    const CString& GetCurrentTitle() const { return m_currentTitle; }
    const GradeEntryMap& GetServices() const { return m_services; }
    const GradeEntryMap& GetDepartments() const { return m_departments; }
    CHtmlEditor* GetEditor() const { return m_pEditor; }
    CHyperToolBar* GetToolBar() const { return m_pToolBar; }
    CVelListCtrlBase& GetTitleList() { return m_titleList; }
    CVelListCtrlBase& GetAttachmentList() { return m_attachmentList; }
    uint32_t GetRequesterId() const { return m_requesterId; }
    bool IsDownloadingAll() const { return m_bDownloadAll != 0; }
    const CRect& GetToolBarRect() const { return m_toolBarRect; }
    const CRect& GetEditorRect() const { return m_editorRect; }
    // The editor's text with its signature records and the record the submission sent last.
    const InfoIndexRecord& GetLastRecord() const { return m_lastRecord; }
    // The five attachment rows' texts as listed.
    CString GetAttachmentRowText(int row);

    // Tests answer the message boxes and the file picker; empty: the real ones.
    using MessageSink = std::function<int(const CString& text, UINT type)>;
    static MessageSink SetMessageSink(MessageSink sink);
    // The path of the file to add; empty for a cancelled dialog.
    using FilePicker = std::function<CString()>;
    static FilePicker SetFilePicker(FilePicker picker);
    // Whether the information connection stands; tests answer it (null: the real one).
    using ConnectionCheck = bool (*)();
    static ConnectionCheck SetConnectionCheck(ConnectionCheck check);
    // The number of open publishing windows' submissions still waiting for their answer.
    static size_t GetWaitingSubmissions();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int Message(const CString& text, UINT type = MB_OK);
    // The file-open dialog (or the tests' picker): the path, empty when cancelled.
    CString PickAttachmentFile();
    bool HasConnection() const;
    HWND Item(UINT id) const { return m_hWnd != NULL ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : NULL; }
    void LoadTitleHistory();
    void SaveTitleHistory();
    void FillTitleCombo();
    void BuildStarMap();
    void SetUpLists();
    bool CreateEditor();
    void RequestServiceTables();
    void OnIndexAnswer(const uint8_t* packet, int length);
    void OnContentAnswer(const uint8_t* packet, int length);
    void OnAttachmentData(const uint8_t* packet, int length);
    void OnTextAnswer(const uint8_t* packet, int length);
    void OnPublishAnswer(const uint8_t* packet, int length);
    void AfterPublish();
    void WriteServiceTree();
    void LoadItem(int index);
    void UpdateReturnedCount();
    void OnTitleColumnClick(int column);
    LRESULT OnTitleListCustomDraw(NMLVCUSTOMDRAW* draw);
    void RenumberAttachmentRows();
    CString AttachmentRowText(const AttachmentEntry& entry) const;
    void SubmitForAudit();
    void SendInfoRequest(uint16_t type, uint8_t sequence, const InfoIndexRecord* record, int32_t column);
    void SetEditorHtml(const std::string& html);
    std::string GetEditorHtml();
    void SetAuthorControls();

    CString m_currentTitle;
    GradeEntryMap m_groups;
    GradeEntryMap m_services;
    std::map<int32_t, int32_t> m_serviceGroups;
    GradeEntryMap m_departments;
    GradeEntryMap m_stars;
    std::vector<CString> m_titleHistory;  // quoted titles
    std::vector<InfoIndexItem> m_indexList;
    CVelListCtrlBase m_attachmentList;
    uint32_t m_usedSpace = 0;
    AttachmentList m_attachments;
    CVelListCtrlBase m_titleList;
    uint8_t m_sortDirections[5] = {};
    InfoIndexItem m_loadedItem;
    std::unique_ptr<InfoIndexRecord> m_pCurrentRecord;
    int m_bDownloadAll = 0;
    int m_nDownloadIndex = 0;
    int m_nRequestedRow = -1;  // the attachment row whose data was asked for
    InfoSignRecord m_authorRecord{};
    InfoSignRecord m_returnRecord{};
    UINT_PTR m_nTimer = static_cast<UINT_PTR>(-1);
    int32_t m_nUserNumber = 0;
    int32_t m_nDepartment = 0;
    uint32_t m_nMaintain = 0;
    int m_nStarSwitch = 0;
    CColorStatic m_returnedLabel;
    CText m_returnNote;
    CHyperToolBar* m_pToolBar = nullptr;
    CHtmlEditor* m_pEditor = nullptr;
    std::unique_ptr<CHtmlEditorPort> m_pPort;
    CRect m_toolBarRect;
    CRect m_editorRect;
    uint32_t m_requesterId = 0;
    InfoIndexRecord m_lastRecord{};
    CInfoSend* m_pSelf = nullptr;  // the base's owner slot: the window deletes itself

    static int s_nToolBarCount;  // even: hide next
};

// Command 28694: a new publishing window over the parent for a user with the maintenance
// right; null when none was opened.
CInfoSend* OpenInfoSendDialog(CWnd* pParent);
