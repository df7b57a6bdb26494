#include "tickdesk/info/InfoSend.h"
#include <commctrl.h>
#include <cstring>
#include "chartlib/objects/LiveRequesters.h"
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RecordSort.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/HtmlEditor.h"
#include "tickdesk/info/HyperEditorPort.h"
#include "tickdesk/info/HyperToolBar.h"
#include "tickdesk/info/InfoSendQueue.h"
#include "tickdesk/infoservice/InfoIndexTexts.h"
#include "tickdesk/infoservice/KeyValueAnswers.h"
#include "tickdesk/infoservice/ZiXunUserGrade.h"

using namespace InfoSendId;

namespace {

const char kHistorySection[] = "SendInfoSaveTitle";
const char kHistoryKey[] = "SaveTitle";
const char kHistorySeparator[] = ";,?.";
constexpr UINT kToolBarHeight = 28;

CInfoSend::MessageSink g_messageSink;
CInfoSend::FilePicker g_filePicker;
CInfoSend::ConnectionCheck g_connectionCheck = nullptr;

CString HistoryFile() { return GetFolderPath(kFolderSetting) + "Peltomark.ini"; }

CString Unquoted(const CString& text)
{
    CString out = text;
    if (!out.IsEmpty() && out[0] == '"')
        out = out.Mid(1);
    if (!out.IsEmpty() && out[out.GetLength() - 1] == '"')
        out = out.Left(out.GetLength() - 1);
    return out;
}

struct SortKey {
    int32_t item;
    char text[64];
};
static_assert(sizeof(SortKey) == 68, "a sort entry is the item and its 64-byte key");

}  // namespace

int CInfoSend::s_nToolBarCount = 0;

CInfoSend::MessageSink CInfoSend::SetMessageSink(MessageSink sink)
{
    MessageSink before = std::move(g_messageSink);
    g_messageSink = std::move(sink);
    return before;
}

CInfoSend::FilePicker CInfoSend::SetFilePicker(FilePicker picker)
{
    FilePicker before = std::move(g_filePicker);
    g_filePicker = std::move(picker);
    return before;
}

CInfoSend::ConnectionCheck CInfoSend::SetConnectionCheck(ConnectionCheck check)
{
    const ConnectionCheck before = g_connectionCheck;
    g_connectionCheck = check;
    return before;
}

CString CInfoSend::PickAttachmentFile()
{
    if (g_filePicker)
        return g_filePicker();
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "All files(*.*)|*.*|", this);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

size_t CInfoSend::GetWaitingSubmissions() { return WaitingPublishCount(); }

CInfoSend* OpenInfoSendDialog(CWnd* pParent)
{
    if (GetInfoGradeRights().HasMaintainRights() == 0)
        return nullptr;
    auto* dialog = new CInfoSend(pParent);
    if (dialog->GetSafeHwnd() == NULL) {
        delete dialog;  // never made: no window will free it
        return nullptr;
    }
    dialog->ShowWindowAnimated(SW_SHOW);
    return dialog;
}

CInfoSend::CInfoSend(CWnd* pParent) : CVelBaseDialog(kTemplate, pParent, &m_pSelf), m_requesterId(AddLiveRequester(this))
{
    m_pSelf = this;
    if (Create(kTemplate, pParent))
        AddNotifyWindow(this);
    else
        m_pSelf = nullptr;
}

CInfoSend::~CInfoSend()
{
    RemoveNotifyWindow(this);
    ForgetPublishes(m_requesterId);
    RemoveLiveRequester(m_requesterId);
    delete m_pToolBar;
}

int CInfoSend::Message(const CString& text, UINT type)
{
    if (g_messageSink)
        return g_messageSink(text, type);
    return MessageBox(text, nullptr, type);
}

bool CInfoSend::HasConnection() const
{
    if (g_connectionCheck != nullptr)
        return g_connectionCheck();
    return GetCommDataManager().GetCommConnection(static_cast<uint16_t>(CountConfiguredChannels())) != nullptr;
}

BOOL CInfoSend::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    CInfoGradeRights& rights = GetInfoGradeRights();
    CString caption;
    GetWindowText(caption);
    CString user;
    GetLoginUserName(user, nullptr);  // the quotes connection's
    caption += "    账号:[" + user + "]" + "名称[" + rights.GetDisplayName() + "]";
    SetWindowText(caption);

    LoadTitleHistory();
    ::SendMessageA(Item(kTitle), CB_LIMITTEXT, kTitleChars, 0);
    HWND role = Item(kAuthorRole);
    ::SendMessageA(role, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(role, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("作者"));
    ::SendMessageA(role, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("编辑"));

    m_nUserNumber = rights.GetUserNumber();
    m_nDepartment = rights.GetDepartmentNumber();
    m_nMaintain = rights.HasMaintainRights();
    m_nStarSwitch = rights.GetStarSwitch();
    ::EnableWindow(Item(kDepartment), FALSE);
    BuildStarMap();
    if (m_nStarSwitch == 0) {
        ::ShowWindow(Item(kStarLabel), SW_HIDE);
        ::ShowWindow(Item(kStar), SW_HIDE);
    }
    m_returnedLabel.SubclassDlgItem(kReturnedLabel, this);
    m_returnNote.SubclassDlgItem(kReturnNote, this);
    SetUpLists();
    if (!CreateEditor()) {
        Message("Error creating CHtmlEditor", MB_OK | MB_ICONERROR);
        PostMessage(WM_COMMAND, kClose, 0);
        return TRUE;
    }
    ::SendMessageA(Item(kAutoRefresh), BM_SETCHECK, BST_CHECKED, 0);
    CenterWindow();
    OnAutoRefresh();
    RequestServiceTables();
    return TRUE;
}

void CInfoSend::LoadTitleHistory()
{
    CString value;
    ReadProfileString(kHistorySection, kHistoryKey, value, HistoryFile());
    if (value.IsEmpty())
        WriteProfileString(kHistorySection, kHistoryKey, "", HistoryFile());
    m_titleHistory.clear();
    int start = 0;
    while (start <= value.GetLength() && static_cast<int>(m_titleHistory.size()) < kTitleHistoryMax) {
        int at = value.Find(kHistorySeparator, start);
        const CString part = value.Mid(start, (at < 0 ? value.GetLength() : at) - start);
        const CString title = Unquoted(part);
        if (!title.IsEmpty())
            m_titleHistory.push_back("\"" + title + "\"");
        if (at < 0)
            break;
        start = at + static_cast<int>(sizeof kHistorySeparator - 1);
    }
    FillTitleCombo();
}

void CInfoSend::FillTitleCombo()
{
    HWND combo = Item(kTitle);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const CString& entry : m_titleHistory)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Unquoted(entry).GetString()));
}

void CInfoSend::SaveTitleHistory()
{
    CString text = kHistorySeparator;
    for (const CString& entry : m_titleHistory)
        text += entry + kHistorySeparator;
    WriteProfileString(kHistorySection, kHistoryKey, text, HistoryFile());
}

void CInfoSend::OnTitleKillFocus()
{
    CString title;
    if (!GetDlgItemTextTrimmed(m_hWnd, kTitle, title))
        return;
    const CString quoted = "\"" + title + "\"";
    for (size_t i = m_titleHistory.size(); i-- > 0;)
        if (m_titleHistory[i] == quoted)
            m_titleHistory.erase(m_titleHistory.begin() + static_cast<std::ptrdiff_t>(i));
    m_titleHistory.insert(m_titleHistory.begin(), quoted);
    if (m_titleHistory.size() > static_cast<size_t>(kTitleHistoryMax))
        m_titleHistory.resize(kTitleHistoryMax);
    FillTitleCombo();
    ::SetWindowTextA(Item(kTitle), title);
    SaveTitleHistory();
}

void CInfoSend::BuildStarMap()
{
    static const struct {
        int32_t key;
        const char* name;
    } kStars[5] = {{0x0800000, "★        "},
                   {0x1000000, "★★      "},
                   {0x2000000, "★★★    "},
                   {0x4000000, "★★★★  "},
                   {0x8000000, "★★★★★"}};
    m_stars.RemoveAll();
    for (int i = 0; i < 5; ++i) {
        GradeEntry entry;
        entry.position = i;
        entry.name = kStars[i].name;
        m_stars.SetAt(kStars[i].key, entry);
    }
    const int32_t highest = HighestRankBit(static_cast<int32_t>(GetInfoGradeRights().GetRightsWord()));
    GradeEntry entry;
    HWND combo = Item(kStar);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 5; ++i) {
        const LRESULT at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kStars[i].name));
        if (at >= 0)
            ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), kStars[i].key);
    }
    ::SendMessageA(combo, CB_SETCURSEL, m_stars.Lookup(highest, entry) ? entry.position : 0, 0);
}

void CInfoSend::SetUpLists()
{
    int w = 8;
    {
        CClientDC dc(this);
        const FontItem* item = GetPublicData()->FindFontItem(2009);
        CFont* old = item != nullptr && item->font != nullptr ? dc.SelectObject(item->font) : nullptr;
        const CSize size = dc.GetTextExtent("A", 1);
        if (size.cx > 0)
            w = size.cx;
        if (old != nullptr)
            dc.SelectObject(old);
    }
    m_attachmentList.SetListType(22);
    m_attachmentList.SubclassDlgItem(kAttachmentList, this);
    m_attachmentList.SetListType(22);
    m_attachmentList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_attachmentList.ModifyStyle(0, LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER);
    CRect client;
    m_attachmentList.GetClientRect(&client);
    m_attachmentList.InsertColumn(0, "附件列表", LVCFMT_LEFT, client.Width() - 30);

    m_titleList.SetListType(21);
    m_titleList.SubclassDlgItem(kTitleList, this);
    m_titleList.SetListType(21);
    m_titleList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_titleList.ModifyStyle(0, LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER);
    std::memset(m_sortDirections, 0, sizeof m_sortDirections);
    static const struct {
        const char* text;
        int chars;
    } kColumns[5] = {{"标题列表", 50}, {"审核状态", 12}, {"退回状态", 12}, {"有效状态", 12}, {"营业部", 14}};
    for (int i = 0; i < 5; ++i)
        m_titleList.InsertColumn(i, kColumns[i].text, LVCFMT_LEFT, w * kColumns[i].chars);
}

bool CInfoSend::CreateEditor()
{
    CWnd* place = GetDlgItem(kEditorPlace);
    if (place == nullptr)
        return false;
    place->GetWindowRect(&m_editorRect);
    ScreenToClient(&m_editorRect);
    m_pToolBar = new CHyperToolBar;
    if (!m_pToolBar->CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kToolBar))
        return false;
    m_pEditor = new CHtmlEditor;
    if (!m_pEditor->Create(place, this, this, TRUE, FALSE, TRUE)) {
        m_pEditor = nullptr;  // a view that failed to make its window has deleted itself
        return false;
    }
    m_pPort = std::make_unique<CHtmlEditorPort>(m_pEditor);
    if (!m_pToolBar->CreateBar(kHyperToolBarResource, m_pPort.get(), this, FALSE))
        return false;
    m_pToolBar->SetBarFont(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)), TRUE);
    const CSize size = m_pToolBar->CalcFixedLayout(TRUE);
    m_toolBarRect = CRect(0, m_editorRect.top - static_cast<int>(kToolBarHeight), size.cx + 12, m_editorRect.top);
    m_pToolBar->MoveWindow(m_toolBarRect.left, m_toolBarRect.top, m_toolBarRect.Width(), m_toolBarRect.Height());
    return true;
}

void CInfoSend::PostNcDestroy()
{
    // Only this window goes: the program closes through its own road.
    CVelBaseDialog::PostNcDestroy();
}

void CInfoSend::OnOK() { OnSubmit(); }

void CInfoSend::OnCancel() { CVelBaseDialog::OnCancel(); }

void CInfoSend::OnClearContent()
{
    if (m_pToolBar != nullptr)
        m_pToolBar->DoAction(4109);
}

void CInfoSend::OnCheckMaintainRights()
{
    if (GetInfoGradeRights().HasMaintainRights() == 0)
        Message("你没有权限维护信息！！\r\n请与管理员联系！！");
}

void CInfoSend::OnToggleToolBar()
{
    if (m_pToolBar == nullptr || m_pEditor == nullptr)
        return;
    if (s_nToolBarCount % 2 == 0) {
        m_pToolBar->ShowWindow(SW_HIDE);
        CRect grown = m_editorRect;
        grown.top -= m_toolBarRect.Height();
        m_pEditor->MoveEditor(grown.left, grown.top, grown.Width(), grown.Height(), SWP_NOZORDER);
    } else {
        m_pToolBar->ShowWindow(SW_SHOW);
        m_pEditor->MoveEditor(m_editorRect.left, m_editorRect.top, m_editorRect.Width(), m_editorRect.Height(),
                              SWP_NOZORDER);
    }
    ++s_nToolBarCount;
}

void CInfoSend::OnAutoRefresh()
{
    if (::SendMessageA(Item(kAutoRefresh), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        if (m_nTimer != static_cast<UINT_PTR>(-1))
            KillTimer(m_nTimer);
        m_nTimer = SetTimer(kRefreshTimer, kRefreshPeriod, nullptr);
        ::SendMessageA(Item(kAutoLoad), BM_SETCHECK, BST_CHECKED, 0);
    } else if (m_nTimer != static_cast<UINT_PTR>(-1)) {
        KillTimer(m_nTimer);
        m_nTimer = static_cast<UINT_PTR>(-1);
    }
}

BOOL CInfoSend::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id >= kHyperFirstCommand && id <= kHyperLastCommand && lParam == 0) {
        if (m_pToolBar != nullptr)
            m_pToolBar->OnToolCommand(id);
        return TRUE;
    }
    if (id >= kHyperFirstCommand && id <= kHyperLastCommand)
        return CVelBaseDialog::OnCommand(wParam, lParam);  // the bar's own boxes
    if (id == kTitle && code == CBN_KILLFOCUS) {
        OnTitleKillFocus();
        return TRUE;
    }
    if (id == kAutoRefresh && code == BN_CLICKED) {
        OnAutoRefresh();
        return TRUE;
    }
    if (code != BN_CLICKED && lParam != 0)
        return CVelBaseDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kSubmit: OnSubmit(); return TRUE;
    case kClose: OnCancel(); return TRUE;
    case kClearContent: OnClearContent(); return TRUE;
    case kExport:
        if (m_pToolBar != nullptr)
            m_pToolBar->DoAction(33);
        return TRUE;
    case kNoBreak:
        if (m_pToolBar != nullptr)
            m_pToolBar->DoAction(4112);
        return TRUE;
    case kCheckRights: OnCheckMaintainRights(); return TRUE;
    case kAddAttachment: OnAddAttachment(); return TRUE;
    case kDeleteAttachments: OnDeleteAttachments(); return TRUE;
    case kDeleteAllAttachments: OnDeleteAllAttachments(); return TRUE;
    case kRefresh: OnRefresh(); return TRUE;
    case kVoid: OnVoidInfo(); return TRUE;
    case kToggleToolBar: OnToggleToolBar(); return TRUE;
    case kImport:
    case kSaveAttachment:
    case kAllColumns:
    case kUnaudited: return TRUE;
    default: break;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CInfoSend::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* head = reinterpret_cast<const NMHDR*>(lParam);
    if (head != nullptr && head->idFrom == kTitleList && head->hwndFrom == m_titleList.GetSafeHwnd()) {
        if (head->code == NM_CUSTOMDRAW) {
            *pResult = OnTitleListCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
            return TRUE;
        }
        if (head->code == LVN_COLUMNCLICK) {
            OnTitleColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            *pResult = 0;
            return TRUE;
        }
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CInfoSend::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == GetCommDataMessage() && message != 0)
        return OnCommData(wParam, lParam);
    switch (message) {
    case CVelListCtrlBase::kPickMessage: return OnListNotify(wParam, lParam);
    case kHtmlEditorNotify:
        if (m_pToolBar != nullptr)
            m_pToolBar->OnEditorNotify(wParam);
        break;
    case WM_TIMER:
        if (wParam == kRefreshTimer) {
            RequestIndexLists(true);
            return 0;
        }
        break;
    case WM_DESTROY:
        if (m_nTimer != static_cast<UINT_PTR>(-1))
            KillTimer(m_nTimer);
        m_nTimer = static_cast<UINT_PTR>(-1);
        RemoveNotifyWindow(this);
        ForgetPublishes(m_requesterId);
        if (m_pEditor != nullptr && m_pEditor->GetSafeHwnd() != NULL)
            m_pEditor->DestroyWindow();  // the view deletes itself
        m_pEditor = nullptr;
        break;
    default: break;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

// ---- The title list.

void CInfoSend::SortTitleList(int column, int direction)
{
    if (column < 0 || column > 4)
        column = 0;
    std::vector<SortKey> keys(m_indexList.size());
    for (size_t i = 0; i < m_indexList.size(); ++i) {
        const InfoIndexRecord& record = m_indexList[i].record;
        const int32_t state = InfoRecordState(record);
        CString text;
        switch (column) {
        case 0: text = FormatInfoTitle(record); break;
        case 1: text = AuditStateText(state & 0xFF); break;
        case 2: text = ReturnStateText(state & 0xFF); break;
        case 3: text = VoidStateText(state & 0xFF); break;
        default: text = DepartmentNameOf(InfoRecordDepartment(record), m_departments); break;
        }
        std::memset(&keys[i], 0, sizeof keys[i]);
        keys[i].item = static_cast<int32_t>(i);
        std::strncpy(keys[i].text, text.GetString(), sizeof keys[i].text);
    }
    if (keys.size() > 1) {
        RecordSortSpec spec{keys.data(), static_cast<int16_t>(sizeof(SortKey)), 4, 64, 0,
                            static_cast<int32_t>(keys.size() - 1)};
        if (direction == 0)
            QuickSortRecords(&spec);
        else
            QuickSortRecordsDesc(&spec);
    }
    std::vector<InfoIndexItem> sorted;
    sorted.reserve(keys.size());
    for (const SortKey& key : keys)
        sorted.push_back(m_indexList[static_cast<size_t>(key.item)]);
    m_indexList = std::move(sorted);
    m_titleList.DeleteAllItems();
    for (size_t i = 0; i < m_indexList.size(); ++i) {
        const InfoIndexRecord& record = m_indexList[i].record;
        const int32_t state = InfoRecordState(record) & 0xFF;
        const int row = m_titleList.InsertItem(static_cast<int>(i), FormatInfoTitle(record),
                                               CountRecordAttachments(record) > 0 ? 1 : 0);
        if (row < 0)
            continue;
        m_titleList.SetItemText(row, 1, AuditStateText(state));
        m_titleList.SetItemText(row, 2, ReturnStateText(state));
        m_titleList.SetItemText(row, 3, VoidStateText(state));
        m_titleList.SetItemText(row, 4, DepartmentNameOf(InfoRecordDepartment(record), m_departments));
        m_titleList.SetItemData(row, i);  // the index list's place, never an address
    }
    UpdateReturnedCount();
}

void CInfoSend::UpdateReturnedCount()
{
    int count = 0;
    for (const InfoIndexItem& item : m_indexList)
        count += InfoRecordState(item.record) == kInfoStateReturned ? 1 : 0;
    CString text;
    if (count > 0) {
        text.Format("存在退回资讯  [个数:%d]", count);
        m_returnedLabel.SetLabelColorAndRedraw(RGB(255, 0, 0));
    } else {
        text = "没有退回资讯.";
        m_returnedLabel.SetLabelColorAndRedraw(0xFF7F3F);
    }
    ::SetWindowTextA(Item(kReturnedLabel), text);
}

void CInfoSend::OnTitleColumnClick(int column)
{
    if (column < 0)
        column = 0;
    if (column > 4)
        column = 4;
    const uint8_t direction = m_sortDirections[column];
    SortTitleList(column, direction);
    for (int i = 0; i < 5; ++i)
        if (i != column)
            m_sortDirections[i] = 0;
    m_sortDirections[column] = direction == 0 ? 1 : 0;
}

LRESULT CInfoSend::OnTitleListCustomDraw(NMLVCUSTOMDRAW* draw)
{
    if (draw == nullptr)
        return CDRF_DODEFAULT;
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
        return CDRF_DODEFAULT;
    const size_t row = static_cast<size_t>(draw->nmcd.dwItemSpec);
    COLORREF colour = 0xFF7F00;
    if (row < m_indexList.size()) {
        const int32_t state = InfoRecordState(m_indexList[row].record);
        if (state == 0)
            colour = 0xFF7F3F;
        else if (state & kInfoStateVoid)
            colour = 0x00C8C8;
        else if (state & kInfoStateAudited)
            colour = 0x64FF00;
        else if (state & kInfoStateReturned)
            colour = 0x0000FF;
    }
    draw->clrText = colour;
    draw->clrTextBk = 0xFFFFFF;
    return CDRF_DODEFAULT;
}

LRESULT CInfoSend::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 22) {
        OpenAttachment(static_cast<int>(lParam));
        return 0;
    }
    if (wParam == 24 && ::GetFocus() == m_attachmentList.GetSafeHwnd())
        return 0;
    if (wParam != 21)
        return 0;
    // The row's data is its place in the index list.
    LoadItem(lParam >= 0 && static_cast<size_t>(lParam) < m_indexList.size() ? static_cast<int>(lParam) : -1);
    return 0;
}

CString CInfoSend::GetAttachmentRowText(int row) { return m_attachmentList.GetItemText(row, 0); }
