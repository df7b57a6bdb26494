#include "tickdesk/infoservice/DlgWQZiXunInfo.h"
#include <cstdio>
#include <windowsx.h>
#include <cstdlib>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommNotify.h"
#include "shared/market/TextTableCodec.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/RequestRoad.h"
#include "chartlib/objects/LiveRequesters.h"
#include "tickdesk/infoservice/ContactChecks.h"
#include "tickdesk/infoservice/GradedAnswer.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/TextTableRequests.h"
#include "tickdesk/tools/ToolMessageBox.h"

bool g_bZxDescriptionShown = false;

IMPLEMENT_DYNAMIC(CDlgWQZiXunInfo, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgWQZiXunInfo, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_MESSAGE(kShowMessageAsync, OnShowMessage)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_ZX_TREE, OnSelChanged)
    ON_NOTIFY(NM_CLICK, IDC_ZX_TREE, OnTreeClick)
    ON_NOTIFY(TVN_SELCHANGINGA, IDC_ZX_TREE, OnTreeIgnored)
    ON_NOTIFY(NM_RCLICK, IDC_ZX_TREE, OnTreeIgnored)
    ON_NOTIFY(NM_DBLCLK, IDC_ZX_TREE, OnTreeIgnored)
    ON_BN_CLICKED(IDC_ZX_REFRESH, OnRefresh)
    ON_EN_SETFOCUS(IDC_ZX_DESCRIPTION, OnDescriptionFocus)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kPaleBack = RGB(247, 247, 255);
constexpr COLORREF kBusyBlue = RGB(0, 0, 255);
constexpr COLORREF kOfflineRed = RGB(255, 0, 0);
constexpr uint16_t kInfoChannel = 1;
constexpr int kDescriptionLimit = 1024;
constexpr int kContactLimit = 100;
constexpr char kHelpSection[] = "WQ_ZXINFO_HELP";
constexpr char kPhoneMessage[] = "请填写必要的联系电话,以便我们的工作人员及时与你联系";
constexpr char kEmailMessage[] = "请填写正确的邮箱地址,以便我们的工作人员及时与你联系";
constexpr char kFixedPhoneMessage[] = "请填写正确的固定电话号码,以便我们的工作人员及时与你联系";
constexpr char kMobileMessage[] = "请填写正确的手机号码,以便我们的工作人员及时与你联系";
constexpr char kAdviceMessage[] = "请您留下宝贵的意见和建议.";

// Every ";" and "," of the text becomes the replacement (none: removed).
CString ReplaceSeparators(const CString& text, const char* replacement)
{
    CString out = text;
    out.Replace(";", replacement);
    out.Replace(",", replacement);
    return out;
}

CString LoginUserName()
{
    CString name;
    GetLoginUserName(name, nullptr);
    return name;
}

}  // namespace

CDlgWQZiXunInfo::CDlgWQZiXunInfo(CWnd* pParent) : CVelBaseDialog(IDD_WQ_ZIXUN_INFO, pParent)
{
    m_requesterId = AddLiveRequester(this);
}

CDlgWQZiXunInfo::~CDlgWQZiXunInfo()
{
    RemoveNotifyWindow(this);
    RemoveLiveRequester(m_requesterId);
}

void CDlgWQZiXunInfo::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_SkinControl(pDX, IDC_ZX_TREE, m_tree);
    DDX_SkinControl(pDX, IDC_ZX_TITLE, m_title);
    DDX_SkinControl(pDX, IDC_ZX_DESCRIPTION, m_description);
    DDX_SkinControl(pDX, IDC_ZX_PHONE, m_phone);
    DDX_SkinControl(pDX, IDC_ZX_NAME, m_name);
    DDX_SkinControl(pDX, IDC_ZX_EMAIL, m_email);
    DDX_SkinControl(pDX, IDC_ZX_HELP, m_help);
}

BOOL CDlgWQZiXunInfo::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // Registered with its window: a window added before it exists would receive nothing.
    AddNotifyWindow(this);
    SetupLayout();
    Refresh();
    return TRUE;
}

CRect CDlgWQZiXunInfo::ControlRect(UINT control)
{
    CRect r;
    if (CWnd* w = GetDlgItem(control)) {
        w->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

CString CDlgWQZiXunInfo::FieldText(UINT control) const
{
    CString text;
    if (CWnd* w = GetDlgItem(control))
        w->GetWindowText(text);
    return text;
}

void CDlgWQZiXunInfo::ReadHelpSettings(CString& text, COLORREF& colour, int& open) const
{
    static const char* const kPrefixes[] = {"LMSM", "YYKH", "YJFK"};
    const char* prefix = kPrefixes[(m_nMode >= kColumns && m_nMode <= kFeedback ? m_nMode : kColumns) - 1];
    CWinApp* app = AfxGetApp();
    open = 0;
    colour = RGB(0, 0, 0);
    if (app == nullptr)
        return;
    const CString p(prefix);
    open = app->GetProfileInt(kHelpSection, p + "_OPEN", 0);
    text = app->GetProfileString(kHelpSection, p + "_INFO", "");
    text.Replace("\\r\\n", "\r\n");
    unsigned int value = 0;
    const CString colourText = app->GetProfileString(kHelpSection, p + "_COLOR", "");
    if (std::sscanf(colourText, "0X%6X", &value) == 1)
        colour = static_cast<COLORREF>(value);
}

void CDlgWQZiXunInfo::SetupLayout()
{
    static const char* const kCaptions[] = {"资讯栏目说明", "预约功能申请", "栏目意见反馈"};
    static const char* const kTitles[] = {"栏目介绍", "预约说明", "请在下面输入您宝贵的意见"};
    if (m_nMode < kColumns || m_nMode > kFeedback)
        m_nMode = kColumns;
    m_description.SetLimitText(kDescriptionLimit);
    m_phone.SetLimitText(kContactLimit);
    m_email.SetLimitText(kContactLimit);
    m_tree.ModifyStyle(TVS_CHECKBOXES, 0);
    SetWindowText(kCaptions[m_nMode - 1]);
    m_title.SetWindowText(kTitles[m_nMode - 1]);
    m_name.SetWindowText(GetInfoGradeRights().GetUserName());
    m_name.SetReadOnly(m_nMode != kFeedback);
    CWnd* submit = GetDlgItem(IDOK);
    CWnd* group = GetDlgItem(IDC_ZX_GROUP);
    const UINT contact[] = {IDC_ZX_PHONE_LABEL, IDC_ZX_NAME_LABEL, IDC_ZX_EMAIL_LABEL, IDC_ZX_PHONE, IDC_ZX_NAME,
                            IDC_ZX_EMAIL, IDC_ZX_GROUP};
    if (m_nMode == kColumns) {
        for (UINT id : contact)
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);
        m_description.SetReadOnly(TRUE);
        CRect box = ControlRect(IDC_ZX_DESCRIPTION);
        box.bottom = ControlRect(IDC_ZX_GROUP).bottom;
        m_description.MoveWindow(&box);
        if (submit != nullptr) {
            submit->SetWindowText("确定");
            submit->ShowWindow(SW_HIDE);
        }
    } else {
        if (group != nullptr)
            group->SetWindowText("请留下您的联系方式");
        m_description.SetReadOnly(FALSE);
        if (m_nMode == kReservation) {
            const CRect name = ControlRect(IDC_ZX_NAME);
            CRect box = ControlRect(IDC_ZX_DESCRIPTION);
            box.bottom = name.top - 20;
            m_description.MoveWindow(&box);
            CRect frame = ControlRect(IDC_ZX_GROUP);
            frame.top = name.top - 15;
            if (group != nullptr)
                group->MoveWindow(&frame);
        } else {
            if (CWnd* w = GetDlgItem(IDC_ZX_PHONE_LABEL))
                w->SetWindowText("手机号码");
            if (CWnd* w = GetDlgItem(IDC_ZX_NAME_LABEL))
                w->SetWindowText("固定电话");
            m_name.SetWindowText("");
        }
        if (submit != nullptr)
            submit->SetWindowText(m_nMode == kReservation ? "我要预约" : "反馈意见");
    }
    CString helpText;
    COLORREF helpColour = 0;
    int open = 0;
    ReadHelpSettings(helpText, helpColour, open);
    m_help.SetReadOnly(TRUE);
    if (open != 0) {
        m_help.SetBackColor(kPaleBack);
        m_help.SetCtrlColorAndRedraw(helpColour);
        m_help.SetWindowText(helpText);
    } else {
        const CRect help = ControlRect(IDC_ZX_HELP);
        m_help.ShowWindow(SW_HIDE);
        CRect tree = ControlRect(IDC_ZX_TREE);
        tree.bottom = help.bottom;
        m_tree.MoveWindow(&tree);
    }
}

void CDlgWQZiXunInfo::Refresh()
{
    m_tree.SendMessage(TVM_SETBKCOLOR, 0, kPaleBack);
    CommConnection* connection = GetCommDataManager().GetCommConnection(kInfoChannel);
    const bool online = connection != nullptr && connection->HasSession();
    const COLORREF colour = online ? kBusyBlue : kOfflineRed;
    m_tree.SendMessage(TVM_SETTEXTCOLOR, 0, colour);
    m_description.SetBackColor(kPaleBack);
    m_description.SetCtrlColorAndRedraw(colour);
    m_description.SetWindowText(online ? "正在更新数据..." : "无法连接到服务器...");
    if (!online)
        return;
    if (m_nMode == kReservation)
        RequestReservationList();
    else
        RequestServiceColumns(LoginUserName());
}

void CDlgWQZiXunInfo::RequestServiceColumns(const CString& loginName)
{
    SendTable(BuildServiceColumnRequest(kDefaultDepartment, loginName, 0), m_columns);
}

void CDlgWQZiXunInfo::RequestReservationList() { SendTable(BuildReservationListRequest(0), m_reservations); }

void CDlgWQZiXunInfo::SendTable(const std::string& text, const CInfoTextTable& table)
{
    std::vector<uint8_t> record;
    if (BuildGradedTextRecord(text, table.GetFunctionNo(), m_requesterId, record) > 0)
        SendRequest(record, m_requesterId);
}

void CDlgWQZiXunInfo::SendRequest(const std::vector<uint8_t>& record, uint32_t owner)
{
    std::vector<uint8_t> packet;
    if (BuildInfoTextPacket(record.data(), static_cast<int>(record.size()), packet, owner) <= 0)
        return;
    if (CommConnection* connection = GetCommDataManager().GetCommConnection(kInfoChannel))
        connection->SendData(packet.data(), static_cast<int>(packet.size()));
    ::Sleep(kGradedSendPauseMs);
}

LRESULT CDlgWQZiXunInfo::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only what a sender of this process sent is read.
    static const UINT message = AfxRegisterWindowMessage("VEL Comm Data");
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
        return 0;
    return HandleAnswer(reinterpret_cast<const CommNotify*>(lParam));
}

LRESULT CDlgWQZiXunInfo::HandleAnswer(const CommNotify* notify)
{
    const GradedAnswer answer = AcceptGradedAnswer(notify, m_requesterId);
    if (answer.warning)
        ShowMessageAsync(kGradedLengthWarning);
    if (answer.verdict == GradedVerdict::kServerMessage)
        ShowMessageAsync(answer.message);
    if (answer.verdict != GradedVerdict::kRecord)
        return 0;
    const uint8_t* record = answer.record.data();
    const int length = static_cast<int>(answer.record.size());
    if (answer.function == m_columns.GetFunctionNo()) {
        if (m_columns.Parse(record, length) == 1)
            return FillColumnTree() != 0 ? 1 : 0;
        ShowParseFailure(m_columns, "获取栏目...");
    } else if (answer.function == m_reservations.GetFunctionNo()) {
        if (m_reservations.Parse(record, length) == 1)
            return FillReservationTree() != 0 ? 1 : 0;
        ShowParseFailure(m_reservations, "获取预约表...");
    } else if (answer.function == m_reservationAnswer.GetFunctionNo()) {
        if (m_reservationAnswer.Parse(record, length) == 1) {
            ShowMessageAsync("预约成功,我们的工作人员将尽快与您联系");
            return 1;
        }
        ShowParseFailure(m_reservationAnswer, "我的预约...");
    } else if (answer.function == m_feedbackAnswer.GetFunctionNo()) {
        if (m_feedbackAnswer.Parse(record, length) == 1) {
            m_description.SetWindowText("");
            ShowMessageAsync("谢谢您的宝贵意见和建议");
            return 1;
        }
        ShowParseFailure(m_feedbackAnswer, "反馈意见...");
    }
    return 0;
}

void CDlgWQZiXunInfo::ShowParseFailure(const CInfoTextTable& table, const char* prefix)
{
    ShowMessageAsync(table.GetErrorCode() == 0 ? CString(prefix) + table.GetErrorText() : table.GetErrorText());
}

void CDlgWQZiXunInfo::ShowMessageAsync(const CString& text, bool immediate)
{
    m_messageBox.owner = m_hWnd;
    m_messageBox.text = text;
    GetWindowText(m_messageBox.caption);
    m_messageBox.style = MB_ICONINFORMATION;
    // Each post takes its own copy: two posts before the first is shown keep both texts.
    const LPARAM id = m_nextBoxId++;
    m_pendingBoxes.emplace_back(id, m_messageBox);
    if (immediate)
        SendMessage(kShowMessageAsync, 1, id);
    else
        PostMessage(kShowMessageAsync, 1, id);
}

LRESULT CDlgWQZiXunInfo::OnShowMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 1)
        return 0;
    for (auto at = m_pendingBoxes.begin(); at != m_pendingBoxes.end(); ++at) {
        if (at->first != lParam)
            continue;
        const MessageBoxRequest request = at->second;
        m_pendingBoxes.erase(at);
        ToolMessageBox(request.owner, request.text, request.caption, request.style);
        return 1;
    }
    return 0;
}

void CDlgWQZiXunInfo::ClearTree()
{
    m_descriptions.RemoveAll();
    m_tree.DeleteAllItems();
}

void CDlgWQZiXunInfo::AddColumnItem(int row, HTREEITEM parent)
{
    const int32_t number = std::atoi(m_columns.GetValue(row, 0).c_str());
    HTREEITEM item = m_tree.InsertItem(m_columns.GetValue(row, 2).c_str(), parent, TVI_LAST);
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<uint32_t>(number)));
    m_descriptions.SetAt(number, CString(m_columns.GetValue(row, 4).c_str()));
    AddChildColumns(item, m_columns.GetValue(row, 1));
}

void CDlgWQZiXunInfo::AddChildColumns(HTREEITEM item, const std::string& site)
{
    if (site.empty())
        return;
    std::vector<int> rows;
    if (m_columns.FindChildRows(site, rows) <= 0)
        return;
    for (int row : rows)
        AddColumnItem(row, item);
}

int CDlgWQZiXunInfo::FillColumnTree()
{
    ClearTree();
    if (m_columns.GetColumnCount() <= 0 || m_columns.GetRowCount() <= 0)
        return 0;
    std::vector<int> roots;
    m_columns.FindRowsByKeyLength(1, roots);
    for (int row : roots) {
        if (m_nMode == kFeedback && std::atoi(m_columns.GetValue(row, 7).c_str()) != 1)
            continue;  // with every column under it
        AddColumnItem(row, TVI_ROOT);
    }
    SelectTreeItem();
    if (CWnd* refresh = GetDlgItem(IDC_ZX_REFRESH))
        refresh->ShowWindow(SW_HIDE);
    return 1;
}

int CDlgWQZiXunInfo::FillReservationTree()
{
    ClearTree();
    const int rows = m_reservations.GetRowCount();
    if (m_reservations.GetColumnCount() <= 0 || rows <= 0)
        return 0;
    for (int row = 0; row < rows; ++row) {
        const int32_t number = std::atoi(m_reservations.GetValue(row, 0).c_str());
        HTREEITEM item = m_tree.InsertItem(m_reservations.GetValue(row, 1).c_str(), TVI_ROOT, TVI_LAST);
        m_tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<uint32_t>(number)));
        m_descriptions.SetAt(number, CString(m_reservations.GetValue(row, 2).c_str()));
    }
    SelectTreeItem();
    if (CWnd* refresh = GetDlgItem(IDC_ZX_REFRESH))
        refresh->ShowWindow(SW_HIDE);
    return 1;
}

bool CDlgWQZiXunInfo::ItemMatches(HTREEITEM item) const
{
    if (m_preselectNumber >= 0)
        return static_cast<int32_t>(m_tree.GetItemData(item)) == m_preselectNumber;
    return !m_preselectText.IsEmpty() && m_tree.GetItemText(item) == m_preselectText;
}

HTREEITEM CDlgWQZiXunInfo::FindTreeItem(HTREEITEM item)
{
    for (HTREEITEM child = m_tree.GetChildItem(item); child != NULL; child = m_tree.GetNextSiblingItem(child)) {
        if (ItemMatches(child))
            return child;
        if (HTREEITEM found = FindTreeItem(child))
            return found;
    }
    return NULL;
}

void CDlgWQZiXunInfo::SelectTreeItem()
{
    if (m_preselectNumber < 0 && m_preselectText.IsEmpty()) {
        if (HTREEITEM first = m_tree.GetRootItem()) {
            m_tree.SetFocus();
            m_tree.SelectItem(first);
        }
        return;
    }
    for (HTREEITEM root = m_tree.GetRootItem(); root != NULL; root = m_tree.GetNextSiblingItem(root)) {
        HTREEITEM found = ItemMatches(root) ? root : FindTreeItem(root);
        if (found != NULL) {
            m_tree.SetFocus();
            m_tree.SelectItem(found);
            return;
        }
    }
}

void CDlgWQZiXunInfo::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item == NULL)
        return;
    CString description;
    m_descriptions.Lookup(static_cast<int32_t>(m_tree.GetItemData(item)), description);
    if (description.IsEmpty())
        description = "没有说明";
    CString text;
    text.Format("名称: %s \r\n说明: %s", m_tree.GetItemText(item).GetString(), description.GetString());
    m_description.SetWindowText(text);
    g_bZxDescriptionShown = false;
}

void CDlgWQZiXunInfo::OnTreeClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const DWORD at = ::GetMessagePos();
    CPoint point(GET_X_LPARAM(at), GET_Y_LPARAM(at));
    m_tree.ScreenToClient(&point);
    if (HTREEITEM item = m_tree.HitTest(point))
        m_tree.SelectItem(item);
}

void CDlgWQZiXunInfo::OnTreeIgnored(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CDlgWQZiXunInfo::OnDescriptionFocus()
{
    if (m_nMode != kFeedback || g_bZxDescriptionShown)
        return;
    m_description.SetWindowText("");
    g_bZxDescriptionShown = true;
}

void CDlgWQZiXunInfo::FailCheck(const char* text, UINT control)
{
    ShowMessageAsync(text);
    if (CWnd* w = GetDlgItem(control))
        w->SetFocus();
}

void CDlgWQZiXunInfo::OnSubmit()
{
    if (m_nMode == kColumns)
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item == NULL)
        return;
    const auto number = static_cast<int32_t>(m_tree.GetItemData(item));
    if (m_nMode == kReservation)
        SubmitReservation(number);
    else
        SubmitFeedback(number);
}

void CDlgWQZiXunInfo::SubmitReservation(int32_t number)
{
    const CString phone = FieldText(IDC_ZX_PHONE);
    CString email = FieldText(IDC_ZX_EMAIL);
    if (!IsValidPhoneNumber(phone, 7, true))
        return FailCheck(kPhoneMessage, IDC_ZX_PHONE);
    if (!IsValidEmail(email, 0))
        return FailCheck(kEmailMessage, IDC_ZX_EMAIL);
    email = ReplaceSeparators(email, " ");
    SendTable(BuildReservationRequest(GetInfoGradeRights().GetDepartmentNumber(), LoginUserName(), number, phone,
                                      email, "", 1),
              m_reservationAnswer);
}

void CDlgWQZiXunInfo::SubmitFeedback(int32_t number)
{
    const CString fixed = FieldText(IDC_ZX_NAME);
    const CString mobile = FieldText(IDC_ZX_PHONE);
    CString email = FieldText(IDC_ZX_EMAIL);
    CString advice = FieldText(IDC_ZX_DESCRIPTION);
    if (!IsValidPhoneNumber(fixed, 7, true))
        return FailCheck(kFixedPhoneMessage, IDC_ZX_NAME);
    if (!IsValidPhoneNumber(mobile, 11, false))
        return FailCheck(kMobileMessage, IDC_ZX_PHONE);
    if (!IsValidEmail(email, 0))
        return FailCheck(kEmailMessage, IDC_ZX_EMAIL);
    if (advice.IsEmpty())
        return FailCheck(kAdviceMessage, IDC_ZX_DESCRIPTION);
    const CString phone = fixed + "，" + mobile;
    advice = ReplaceSeparators(advice, " ");
    email = ReplaceSeparators(email, "");
    SendTable(BuildFeedbackRequest(GetInfoGradeRights().GetDepartmentNumber(), LoginUserName(), number, advice, phone,
                                   email, 1),
              m_feedbackAnswer);
}

void RunInfoColumnDialog(CWnd* pParent, int mode, int32_t preselectNumber)
{
    auto dialog = std::make_unique<CDlgWQZiXunInfo>(pParent);
    dialog->m_nMode = mode;
    dialog->m_preselectNumber = preselectNumber;
    dialog->DoModal();
}
