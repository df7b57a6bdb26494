/*
 * Runs the modal wizard in which a user looks through the service grades and applies for one.
 * SendTable sends text tables marked with m_requesterId; the answers come back as "VEL Comm Data"
 * notices, and HandleCommNotify passes those with that id to ProcessAnswer. m_step drives the
 * screen: -1 while downloading, 0 for the table of services, 1 for the way of applying, 2 for the
 * application itself. One timer limits the wait for answers, and prompts go through a queue in
 * PostPrompt. Connection, department and current rank are shared by the whole process.
 */
#include "tickdesk/infoservice/ZiXunUserGrade.h"
#include <commctrl.h>
#include <cstdlib>
#include <memory>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/TextTableCodec.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "chartlib/objects/LiveRequesters.h"
#include "tickdesk/globals/ContainerBlocks.h"
#include "tickdesk/globals/OrderContainerBinder.h"
#include "tickdesk/infoservice/GradedAnswer.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/TextTableRequests.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNAMIC(CZiXunUserGrade, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CZiXunUserGrade, CVelBaseDialog)
    ON_NOTIFY(NM_CLICK, IDC_UG_COMMISSION, OnCommissionListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_UG_COMMISSION, OnCommissionListClick)
    ON_NOTIFY(NM_CLICK, IDC_UG_FEES, OnFeeListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_UG_FEES, OnFeeListClick)
    ON_NOTIFY(NM_CLICK, IDC_UG_MATRIX, OnMatrixClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_UG_MATRIX, OnMatrixClick)
    ON_CBN_SELCHANGE(IDC_UG_MODE, OnModeChanged)
    ON_CBN_SELCHANGE(IDC_UG_GRADE, OnGradeChanged)
    ON_BN_CLICKED(IDC_UG_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_UG_NEXT, OnNext)
    ON_BN_CLICKED(IDCANCEL, OnLeave)
    ON_BN_CLICKED(IDOK, OnApply)
    ON_BN_CLICKED(IDC_UG_UPDATE, OnUpdateInfo)
    ON_BN_CLICKED(IDC_UG_RELOAD, OnReload)
    ON_BN_CLICKED(IDC_UG_AUTO_PROMPT, OnAutoPrompt)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(kGradePromptMessage, OnPrompt)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_REGISTERED_MESSAGE_NAME("VELMSZQ", OnContainerBlock)
END_MESSAGE_MAP()

namespace {

// Borrowed, not owned: ShowModal stores it before the dialog runs and clears it afterwards, so it
// is null outside a run.
CommDataManager* g_gradeConnection = nullptr;
// Both numbers are loaded by OnInitDialog, can be replaced through the setters below, and go into
// the requests as they stand at that moment.
int32_t g_departmentNumber = 0;
int32_t g_currentRank = 0;
// The container branch of the asset step runs only from 1; nothing sets it.
int g_containerSwitch = -2;

constexpr char kModeAssets[] = "日均资产（万元）";
constexpr char kModeMember[] = "会员模式（元）";
// RunApplication indexes this with the chosen period less one, so the order here must match the
// columns of the fee rows.
constexpr char kPeriods[3][8] = {"季度", "半年", "一年"};
constexpr char kPromptSection[] = "GradeAutoUpdatePrompt";
constexpr char kPromptKey[] = "AutoUpdatePrompt";
// HideStepControls hides all of these and each step then shows its own again. A control that
// belongs to one step only has to be listed here, or it stays visible on the others.
constexpr UINT kStepControls[] = {IDC_UG_FEES,       IDC_UG_COMMISSION, IDC_UG_MATRIX, IDC_UG_GRADE,
                                  IDC_UG_MODE,       IDC_UG_PERIOD,     IDC_UG_MODE_LABEL, IDC_UG_GRADE_LABEL,
                                  IDC_UG_UPDATE,     IDC_UG_RELOAD,     IDOK};

// No separator is added between the folder and the file name.
CString PromptFile() { return GetFolderPath(kFolderSetting) + "Peltomark.ini"; }

// The highest-grade text's parts at "\r\n".
std::vector<CString> HighestGradeParts()
{
    std::vector<CString> parts;
    CString text = GetInfoGradeRights().GetHighestGrade();
    if (text.IsEmpty())
        return parts;
    int at = 0;
    // "A\r\nB" gives "A" and "B", and a text ending in "\r\n" gives an empty last part. An empty
    // text gives no parts at all, which is why callers test empty() before they take the first.
    while ((at = text.Find("\r\n")) >= 0) {
        parts.push_back(text.Left(at));
        text = text.Mid(at + 2);
    }
    parts.push_back(text);
    return parts;
}

void AddComboItem(HWND combo, const char* text, LPARAM data, bool select)
{
    // The index comes from the control, since a sorted combo box may not put the new item last. A
    // negative index is an error, and then there is no item to give data to.
    const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index < 0)
        return;
    ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    if (select)
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace

CommDataManager* GetGradeConnection() { return g_gradeConnection; }
int32_t GetGradeDepartmentNumber() { return g_departmentNumber; }
int32_t GetCurrentRankNumber() { return g_currentRank; }
void SetGradeDepartmentNumber(int32_t number) { g_departmentNumber = number; }
void SetCurrentRankNumber(int32_t number) { g_currentRank = number; }
// Each added item becomes the selection, so when OnInitDialog adds both modes the member mode ends
// up selected.
void AddModeItem(HWND combo, const char* text, LPARAM data) { AddComboItem(combo, text, data, true); }

void SelectComboText(HWND combo, const char* text)
{
    // The search covers the whole list and ignores case. Without a match the selection stays as it
    // is.
    const LRESULT index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (index >= 0)
        ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

CZiXunUserGrade::CZiXunUserGrade(CWnd* pParent) : CVelBaseDialog(IDD_ZIXUN_USER_GRADE, pParent)
{
    // This id marks the requests of this wizard, and HandleCommNotify compares it with the id in
    // each answer.
    m_requesterId = AddLiveRequester(this);
    // A container of its own, without a parent: the blocks go to the container made last.
    DealcaseLibrary& binder = UseOrderContainerBinder();
    if (binder.Load() == 1)
        if (const HWND container = binder.CreateContainer(NULL))
            binder.SetContainerWindow(container);
    // The receiver before this wizard comes back when it goes.
    m_savedReceiver = GetGradeAnswerReceiver();
}

CZiXunUserGrade::~CZiXunUserGrade()
{
    // Done without the check OnDestroy makes: whatever receiver stands now gives way to the saved
    // one. Wizards that overlap therefore have to be destroyed in the reverse order of their
    // making.
    SetGradeAnswerReceiver(m_savedReceiver);
    RemoveLiveRequester(m_requesterId);
}

INT_PTR CZiXunUserGrade::ShowModal(CommDataManager* connection, int mode)
{
    // The connection has to be in place before DoModal, because OnInitDialog already sends the
    // first requests.
    g_gradeConnection = connection;
    SetGradedCommDataManager(connection);
    m_mode = mode;
    const INT_PTR result = DoModal();
    SetGradedCommDataManager(nullptr);
    g_gradeConnection = nullptr;
    return result;
}

// Gives NULL until the window exists, so the helpers built on it do nothing before then.
HWND CZiXunUserGrade::Item(UINT id) const { return m_hWnd != NULL ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : NULL; }

CString CZiXunUserGrade::ItemText(UINT id) const
{
    CString text;
    if (HWND item = Item(id)) {
        // The length leaves out the terminator, hence one more byte in the buffer and in the count
        // passed on.
        const int length = ::GetWindowTextLengthA(item);
        std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
        ::GetWindowTextA(item, buffer.data(), length + 1);
        text = buffer.data();
    }
    return text;
}

void CZiXunUserGrade::ShowControl(UINT id, bool show)
{
    if (HWND item = Item(id))
        ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

void CZiXunUserGrade::EnableControl(UINT id, bool enable)
{
    if (HWND item = Item(id))
        ::EnableWindow(item, enable ? TRUE : FALSE);
}

void CZiXunUserGrade::SetItemText(UINT id, const CString& text, int how)
{
    HWND item = Item(id);
    if (item == NULL)
        return;
    // how 0 replaces the text, 2 adds on a new line, and any other value adds directly. With "a"
    // in the control and "b" given, the results are "b", "a\r\nb" and "ab".
    CString value = how == 0 ? CString() : ItemText(id);
    if (how == 2 && !value.IsEmpty())
        value += "\r\n";
    value += text;
    ::SetWindowTextA(item, value);
}

BOOL CZiXunUserGrade::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // Set before StartDownload below, so that the receiver is known when the first answer comes.
    SetGradeAnswerReceiver(GradeAnswerReceiver{this, m_hWnd});
    if (HDC dc = ::GetDC(m_hWnd)) {
        // The width is measured in the dialog's own font; the old font goes back into the DC
        // before it is released.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        SIZE size = {};
        if (::GetTextExtentPoint32A(dc, "A", 1, &size) && size.cx > 0)
            m_charWidth = size.cx;
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    CInfoGradeRights& rights = GetInfoGradeRights();
    HWND mode = Item(IDC_UG_MODE);
    if (rights.GetDailyAssetSwitch() == 1)
        AddModeItem(mode, kModeAssets, 1);
    if (rights.GetMemberSwitch() == 1)
        AddModeItem(mode, kModeMember, 2);
    HWND period = Item(IDC_UG_PERIOD);
    for (const char* text : kPeriods)
        AddComboItem(period, text, 0, false);
    ::SendMessageA(period, CB_SETCURSEL, 0, 0);
    g_departmentNumber = rights.GetDepartmentNumber();
    g_currentRank = std::atoi(rights.GetRankNumberText());
    m_userNo = rights.GetUserNumberText();
    m_departText.Format("%d", g_departmentNumber);
    if (m_mode != 0) {
        // Any mode but 0 starts without a current rank, so an application then names "0" as the
        // origin rank.
        g_currentRank = 0;
        g_departmentNumber = std::atoi(m_departText);
    }
    SetItemText(IDC_UG_USER, "用户：" + m_userNo, 0);
    SetItemText(IDC_UG_NAME, "名称：" + rights.GetUserName(), 0);
    SetItemText(IDC_UG_CURRENT, "您目前等级：" + rights.GetGradeName(), 0);
    const std::vector<CString> highest = HighestGradeParts();
    SetItemText(IDC_UG_HIGHEST, "您可申请最高等级：" + (highest.empty() ? CString() : highest[0]), 0);
    if (!highest.empty())
        SelectComboText(Item(IDC_UG_GRADE), highest[0]);
    for (UINT id : {IDC_UG_FEES, IDC_UG_COMMISSION, IDC_UG_MATRIX})
        ::SendMessageA(Item(id), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                       LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_step = 0;
    // -1 stands for nothing chosen yet. RunApplication counts its choices from 1.
    m_applyMode = m_gradeChoice = m_periodChoice = -1;
    int value = 0;
    // The setting is stored the other way round: 0 means ticked, 1 means not ticked. OnAutoPrompt
    // writes it the same way.
    ReadProfileIntValue(kPromptSection, kPromptKey, value, PromptFile());
    ::SendMessageA(Item(IDC_UG_AUTO_PROMPT), BM_SETCHECK, value == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    // With -1 ShowStep shows the waiting text as long as the matrix has no rows. It runs before
    // StartDownload, so that a send failing at once can write its message over that text.
    m_step = -1;
    ShowStep();
    StartDownload();
    RECT area = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT box = {};
    ::GetWindowRect(m_hWnd, &box);
    // The window is centred in the work area, which leaves out the taskbar: in a work area 1000
    // wide, a box of 400 starts 300 from the left edge.
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    ::SetWindowPos(m_hWnd, NULL, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Kept as the caption of the questions asked later.
    GetWindowText(m_captionText);
    return TRUE;
}

void CZiXunUserGrade::StartDownload()
{
    m_requestFailed = false;
    // Posted, not sent: the asset request goes out only when the message loop next runs, after the
    // request made below.
    PostPrompt("", 0, kPromptAsset);
    // Nothing else asks for the user's record, which says how he may apply; its answer asks
    // for the grade table in turn, so one chain of answers fills the wizard.
    CInfoGradeRights& rights = GetInfoGradeRights();
    // -1 in either switch means the user's record is still needed. With both known the grade table
    // is asked for directly.
    if (rights.GetDailyAssetSwitch() == -1 || rights.GetMemberSwitch() == -1)
        SendTable(BuildUserGradeRequest(m_userNo), m_userTable);
    else
        RequestGradeTable();
}

void CZiXunUserGrade::ShowRequestFailure(const char* text)
{
    // The waiting is over for all open requests, so one failure is reported once and not again by
    // the timer.
    m_pendingAnswers = 0;
    if (m_hWnd != NULL)
        KillTimer(kGradeAnswerTimer);
    // From step 1 on the tables are already there, so the screen is kept and the message is added
    // below the existing text.
    if (m_step >= 1) {
        // An application that got nowhere: back on the way of applying, its buttons usable.
        if (m_step == 2) {
            m_step = 1;
            ShowWayOfApplying();
        }
        SetItemText(IDC_UG_TEXT, text, 2);
        return;
    }
    // OnReload reads this flag to restart the whole chain and not just the grade table.
    m_requestFailed = true;
    // Also disables Previous and Next, which leaves the reload button shown below as the way to go
    // on.
    HideStepControls();
    ShowControl(IDC_UG_MATRIX, true);
    ShowControl(IDC_UG_RELOAD, true);
    EnableControl(IDC_UG_RELOAD, true);
    SetItemText(IDC_UG_TITLE, "等级对应服务明细表", 0);
    SetItemText(IDC_UG_TEXT, text, 0);
}

void CZiXunUserGrade::AnswerArrived()
{
    // An answer can still come after ShowRequestFailure has set the count to 0; the test keeps it
    // from going negative.
    if (m_pendingAnswers > 0)
        --m_pendingAnswers;
    if (m_hWnd == NULL)
        return;
    // Each answer gives the rest their full wait again.
    if (m_pendingAnswers > 0)
        SetTimer(kGradeAnswerTimer, kGradeAnswerWaitMs, nullptr);
    else
        KillTimer(kGradeAnswerTimer);
}

void CZiXunUserGrade::OnDestroy()
{
    KillTimer(kGradeAnswerTimer);
    // -1 marks a timer that is not running, so each is killed once.
    for (UINT_PTR& timer : m_timers)
        if (timer != static_cast<UINT_PTR>(-1)) {
            KillTimer(timer);
            timer = static_cast<UINT_PTR>(-1);
        }
    // No answer reaches a window that is going.
    if (GetGradeAnswerReceiver().object == this)
        SetGradeAnswerReceiver(m_savedReceiver);
    CVelBaseDialog::OnDestroy();
}

void CZiXunUserGrade::PostPrompt(const CString& text, int send, int kind)
{
    m_promptBlock.owner = m_hWnd;
    m_promptBlock.text = text;
    m_promptBlock.caption = kGradeAgreementCaption;
    m_promptBlock.style = MB_ICONINFORMATION;
    // Each post keeps its own copy: two posts before the first is handled show both texts.
    const LPARAM id = m_nextPromptId++;
    // Stored before the window is tested: without a window nothing is posted, but PendingPrompts
    // still returns the entry.
    m_prompts[id] = {kind, m_promptBlock};
    if (m_hWnd == NULL)
        return;
    // A nonzero send has the prompt handled before this function returns. Otherwise it waits for
    // the message loop.
    if (send != 0)
        SendMessage(kGradePromptMessage, static_cast<WPARAM>(kind), id);
    else
        PostMessage(kGradePromptMessage, static_cast<WPARAM>(kind), id);
}

std::vector<std::pair<int, GradePrompt>> CZiXunUserGrade::PendingPrompts() const
{
    std::vector<std::pair<int, GradePrompt>> out;
    for (const auto& entry : m_prompts)
        out.push_back(entry.second);
    return out;
}

LRESULT CZiXunUserGrade::OnPrompt(WPARAM wParam, LPARAM lParam)
{
    const auto found = m_prompts.find(lParam);
    // The number in lParam is only a key into m_prompts. An unknown key, or a kind other than the
    // stored one, is ignored.
    if (found == m_prompts.end() || found->second.first != static_cast<int>(wParam))
        return 0;
    // Copied and erased before a box opens. The box runs its own message loop, in which further
    // prompts may change the map.
    const GradePrompt prompt = found->second.second;
    m_prompts.erase(found);
    switch (wParam) {
    case kPromptNone:
    case kPromptQuiet:
        return 1;
    case kPromptClose:
        ToolMessageBox(m_hWnd, prompt.text, prompt.caption, prompt.style | MB_OK);
        EndDialog(IDCANCEL);
        return 1;
    case kPromptDone:
        ToolMessageBox(m_hWnd, prompt.text, prompt.caption, MB_OK | MB_ICONQUESTION);
        EndDialog(IDCANCEL);
        return 1;
    case kPromptStep:
        // Both states must be 2 before the wizard moves to step 0; with only one there, the
        // message changes nothing.
        if (m_servicesState == 2 && m_assetState == 2) {
            m_step = 0;
            ShowStep();
        }
        return 1;
    case kPromptAsset:
        // The container branch needs the switch at 1 or more, which nothing sets.
        m_assetState = 1;
        // -1 is sent where there is no asset figure from the container, here and in OnTimer.
        RequestDailyAsset(-1.0f);
        return 1;
    default:
        return 0;
    }
}

LRESULT CZiXunUserGrade::OnContainerBlock(WPARAM wParam, LPARAM lParam)
{
    // A block address, sent plainly: believed only from the container of this thread, while
    // the program's main window stands, 16 bytes at least.
    if (lParam == 0 || wParam < 16 || !IsContainerSendFromThisThread() || AfxGetMainWnd() == nullptr)
        return 0;
    const auto* block = reinterpret_cast<const uint8_t*>(lParam);
    // The number at offset 0 tells the kind of block, and other kinds are left alone. The 16 bytes
    // asked for above just cover the double at offset 8.
    if (ValueAt<uint32_t>(block, 0) != 54)
        return 0;
    m_assetState = 1;
    // Timer 1 would send a request with -1 later on, so it is stopped now that the real figure is
    // here.
    if (m_timers[1] != static_cast<UINT_PTR>(-1)) {
        KillTimer(m_timers[1]);
        m_timers[1] = static_cast<UINT_PTR>(-1);
    }
    RequestDailyAsset(static_cast<float>(ValueAt<double>(block, 8)));
    return 1;
}

void CZiXunUserGrade::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kGradeAnswerTimer) {
        // A window timer repeats until it is killed, and this one should report once.
        KillTimer(kGradeAnswerTimer);
        // The timer message may already have been waiting in the queue when the last answer
        // stopped the timer.
        if (m_pendingAnswers > 0)
            ShowRequestFailure(kGradeNoAnswer);
        return;
    }
    if (nIDEvent == 1 && m_timers[1] != static_cast<UINT_PTR>(-1)) {
        KillTimer(1);
        m_timers[1] = static_cast<UINT_PTR>(-1);
        RequestDailyAsset(-1.0f);
    } else if (nIDEvent == 0 && g_containerSwitch == 1) {
        PostPrompt("", 0, kPromptAsset);
        RequestGradeTable();
    }
}

void CZiXunUserGrade::HideStepControls()
{
    for (UINT id : kStepControls)
        ShowControl(id, false);
    // The two step buttons stay visible and are only disabled; each step enables the ones it
    // allows.
    EnableControl(IDC_UG_PREVIOUS, false);
    EnableControl(IDC_UG_NEXT, false);
}

void CZiXunUserGrade::ShowExplanations()
{
    CString text = "晨曦资讯服务由岳川证券面向全体投资者推出的证券投资资讯分级服务，您可以在允许的范围内申请相应的服务等级，"
                   "一旦申请成功后即可浏览相应的资讯信息。\r\n\r\n";
    text += "※:表示不提供此项服务  △:表示只能浏览资讯标题  ●:表示可以查看资讯内容\r\n\r\n";
    const auto count = static_cast<int32_t>(m_serviceMap.GetCount());
    for (int32_t position = 0; position < count; ++position) {
        int32_t key = 0;
        ServiceEntry entry;
        // A position without a key, or a key without an entry, is left out, and the rest of the
        // list still appears.
        if (!FindKeyByPosition(m_serviceMap, position, key) || !m_serviceMap.Lookup(key, entry))
            continue;
        // An entry named "A" with text "b" gives "A:", then a tabbed "b" on the next line, then a
        // blank line.
        text += entry.name + ":\r\n\t" + entry.text + "\r\n\r\n";
    }
    SetItemText(IDC_UG_TEXT, text, 0);
}

int CZiXunUserGrade::ShowStep(int)
{
    // Returns 1 for each screen it shows; a 0 can come only from RunApplication and tells OnNext
    // to undo the press.
    if (m_step == 1) {
        ShowWayOfApplying();
        return 1;
    }
    if (m_step == 2)
        return RunApplication();
    // Any other step is step 0 under the download rules.
    const bool downloading = m_step != 0;
    // A step such as 3 becomes 0 here but still counts as downloading, so it needs rows in the
    // matrix to get the finished screen.
    if (m_step != -1)
        m_step = 0;
    // Rows in the matrix show that the table has arrived, which turns the waiting step -1 into
    // step 0.
    if (!downloading || ListView_GetItemCount(Item(IDC_UG_MATRIX)) > 0) {
        m_step = 0;
        HideStepControls();
        ShowControl(IDC_UG_MATRIX, true);
        SetItemText(IDC_UG_TITLE, "等级对应服务明细表", 0);
        SetItemText(IDC_UG_NEXT, "下一步", 0);
        EnableControl(IDC_UG_NEXT, true);
        EnableControl(IDC_UG_PREVIOUS, false);
        ShowExplanations();
        return 1;
    }
    HideStepControls();
    ShowControl(IDC_UG_MATRIX, true);
    SetItemText(IDC_UG_TITLE, "正在下载...等级对应服务明细表", 0);
    SetItemText(IDC_UG_NEXT, "下一步", 0);
    SetItemText(IDC_UG_TEXT, "正在下载相应数据.请耐心等待.....", 0);
    return 1;
}

void CZiXunUserGrade::OnModeChanged()
{
    // Each mode has its own list and title, so a change of mode builds the screen of step 1 again.
    m_step = 1;
    ShowWayOfApplying();
}

void CZiXunUserGrade::ShowWayOfApplying()
{
    HWND mode = Item(IDC_UG_MODE);
    // Picks the first mode when none is selected. An empty combo box stays without a selection,
    // and m_applyMode then becomes -1 and neither list is shown.
    if (::SendMessageA(mode, CB_GETCURSEL, 0, 0) < 0)
        ::SendMessageA(mode, CB_SETCURSEL, 0, 0);
    HideStepControls();
    for (UINT id : {IDC_UG_MODE, IDC_UG_MODE_LABEL, IDC_UG_GRADE, IDC_UG_GRADE_LABEL})
        ShowControl(id, true);
    const LRESULT selection = ::SendMessageA(mode, CB_GETCURSEL, 0, 0);
    // The item data is used, not the position, because either mode may be missing: with the member
    // mode alone, position 0 still gives 2.
    m_applyMode = selection >= 0 ? static_cast<int>(::SendMessageA(mode, CB_GETITEMDATA, selection, 0)) : -1;
    if (m_applyMode == 1) {
        ShowControl(IDC_UG_COMMISSION, true);
        SetItemText(IDC_UG_TITLE, "等级对应佣金明细表", 0);
    } else if (m_applyMode == 2) {
        ShowControl(IDC_UG_PERIOD, true);
        ShowControl(IDC_UG_FEES, true);
        SetItemText(IDC_UG_TITLE, "等级对应费用明细表", 0);
    }
    SetItemText(IDC_UG_NEXT, "申请", 0);
    EnableControl(IDC_UG_NEXT, true);
    EnableControl(IDC_UG_PREVIOUS, true);
    if (mode != NULL)
        ::SetFocus(mode);
}

int CZiXunUserGrade::RunApplication()
{
    // Stops a second press while the questions are open or the answer is awaited. When this
    // function returns 0, OnNext shows step 1 again and that enables both buttons.
    EnableControl(IDC_UG_NEXT, false);
    EnableControl(IDC_UG_PREVIOUS, false);
    HWND grade = Item(IDC_UG_GRADE);
    const int gradeSelection = static_cast<int>(::SendMessageA(grade, CB_GETCURSEL, 0, 0));
    CString gradeText;
    if (gradeSelection >= 0) {
        const LRESULT length = ::SendMessageA(grade, CB_GETLBTEXTLEN, gradeSelection, 0);
        std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        ::SendMessageA(grade, CB_GETLBTEXT, gradeSelection, reinterpret_cast<LPARAM>(buffer.data()));
        gradeText = buffer.data();
    }
    CString summary;
    CString fee;
    // No selection is -1 in the combo box and so becomes 0 here; the tests below rely on that.
    m_gradeChoice = gradeSelection + 1;
    if (m_applyMode == 1) {
        // Period 0 makes the fee type in the request '1'; the periods 1 to 3 make it '2' to '4'.
        m_periodChoice = 0;
        if (m_gradeChoice <= 0)
            return 0;
        // This is no format string: both percent signs are really in the text, and Replace looks
        // for exactly the same characters.
        summary = "您选择的申请等级是：%%s1";
        summary.Replace("%%s1", gradeText);
    } else if (m_applyMode == 2) {
        m_periodChoice = static_cast<int>(::SendMessageA(Item(IDC_UG_PERIOD), CB_GETCURSEL, 0, 0)) + 1;
        // The upper limit of 3 also protects the index into kPeriods below.
        if (m_gradeChoice <= 0 || m_periodChoice <= 0 || m_periodChoice > 3)
            return 0;
        bool found = false;
        for (const auto& row : m_feeRows) {
            if (!row.empty() && row[0].CompareNoCase(gradeText) == 0) {
                // Column 0 holds the grade name and columns 1 to 3 the fees per period, so half a
                // year reads row[2]. A row too short gives an empty fee, and the application still
                // goes on.
                fee = static_cast<size_t>(m_periodChoice) < row.size() ? row[m_periodChoice] : CString();
                found = true;
                break;
            }
        }
        // A fee row without the grade gives no fee and no application.
        if (!found)
            return 0;
        summary = "您选择的申请等级是：%%s1，缴费时间是%%s2，缴费金额为：%%s3";
        summary.Replace("%%s1", gradeText);
        summary.Replace("%%s2", kPeriods[m_periodChoice - 1]);
        summary.Replace("%%s3", fee);
    } else {
        return 0;
    }
    SetItemText(IDC_UG_TEXT, summary, 2);
    CString question = "您选择的申请方式是：%%s";
    question.Replace("%%s", ItemText(IDC_UG_MODE));
    question += "\r\n" + summary;
    // The default button is No, so pressing Enter by itself does not apply.
    if (ToolMessageBox(m_hWnd, question, m_captionText, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 0;
    // The item data holds the rank number, which is the key of m_gradeMap; the visible text is the
    // key of m_columnsByGrade.
    const auto rank = static_cast<int32_t>(::SendMessageA(grade, CB_GETITEMDATA, m_gradeChoice - 1, 0));
    GradeEntry entry;
    if (!m_gradeMap.Lookup(rank, entry))
        return 0;
    CString agreement = entry.text;
    CString columns;
    if (m_columnsByGrade.Lookup(gradeText, columns))
        agreement += "\r\n\r\n您可浏览的栏目列表为：\r\n" + columns;
    else
        agreement += "\r\n\r\n";
    // Declined: the press is undone, so the wizard is back on step 1 with its lists.
    if (!RunAgreement(this, kGradeAgreementCaption, agreement))
        return 0;
    m_appliedGradeName = gradeText;
    CString origin;
    origin.Format("%d", g_currentRank);
    CString rankText;
    rankText.Format("%d", rank);
    // A send that fails puts the wizard back on the way of applying itself.
    SendTable(BuildGradeApplyRequest(g_departmentNumber, m_userNo, static_cast<char>('1' + m_periodChoice), fee, '3',
                                     origin, rankText, '2', static_cast<char>('0' + m_applyMode), 1),
              m_applyResultTable);
    return 1;
}

void CZiXunUserGrade::SelectHighestGrade()
{
    const std::vector<CString> highest = HighestGradeParts();
    if (highest.empty())
        return;
    HWND grade = Item(IDC_UG_GRADE);
    const auto count = static_cast<int>(::SendMessageA(grade, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        // The length leaves out the terminator, so 255 characters are the most that fit. Longer
        // texts are passed over, not cut.
        if (::SendMessageA(grade, CB_GETLBTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof text))
            continue;
        ::SendMessageA(grade, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        if (highest[0].CompareNoCase(text) == 0) {
            ::SendMessageA(grade, CB_SETCURSEL, i, 0);
            return;
        }
    }
}

void CZiXunUserGrade::OnNext()
{
    ++m_step;
    // A refused or declined application returns 0. The step is taken back and the earlier screen
    // built again, with its buttons enabled.
    if (ShowStep() == 0) {
        --m_step;
        ShowStep();
    }
    // Comes after ShowStep, so RunApplication has already read the user's own choice. The combo
    // box then goes back to the highest grade.
    SelectHighestGrade();
}

void CZiXunUserGrade::OnPrevious()
{
    // ShowWayOfApplying is the one place that enables this button, so a press leads from step 1
    // back to 0.
    --m_step;
    ShowStep();
}

void CZiXunUserGrade::OnLeave()
{
    // Also reached through Escape, which arrives as IDCANCEL. Anything but Yes keeps the wizard
    // open.
    if (ToolMessageBox(m_hWnd, "您确定退出申请？", m_captionText, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES)
        CVelBaseDialog::OnCancel();
}

// Only closes the dialog with IDOK. The application itself is sent by RunApplication.
void CZiXunUserGrade::OnApply() { CVelBaseDialog::OnOK(); }

void CZiXunUserGrade::OnUpdateInfo()
{
    // The prompt is posted, so the asset request goes out after the grade table request on the
    // next line.
    PostPrompt("", 0, kPromptAsset);
    RequestGradeTable();
}

void CZiXunUserGrade::OnReload()
{
    // After a failed download the whole chain starts again, the wizard showing it waits.
    if (m_requestFailed) {
        // Back to the waiting step first, so that a send failing at once in StartDownload can
        // replace the waiting text with its message.
        m_step = -1;
        ShowStep();
        StartDownload();
        return;
    }
    RequestGradeTable();
}

void CZiXunUserGrade::OnAutoPrompt()
{
    const bool ticked = ::SendMessageA(Item(IDC_UG_AUTO_PROMPT), BM_GETCHECK, 0, 0) == BST_CHECKED;
    WriteProfileInt(kPromptSection, kPromptKey, ticked ? 0 : 1, PromptFile());
}

bool CZiXunUserGrade::SendTable(const std::string& text, const CInfoTextTable& table)
{
    std::vector<uint8_t> record;
    // The record carries the table's function number and this wizard's id, by which the answer
    // finds its way back.
    if (BuildGradedTextRecord(text, table.GetFunctionNo(), m_requesterId, record) <= 0)
        return false;
    if (!SendGradedRequest(record, m_requesterId)) {
        ShowRequestFailure(kGradeNoConnection);
        return false;
    }
    // Only requests that were really sent are counted. AnswerArrived takes one off again, and
    // setting the same timer anew restarts the full wait for all open ones.
    ++m_pendingAnswers;
    if (m_hWnd != NULL)
        SetTimer(kGradeAnswerTimer, kGradeAnswerWaitMs, nullptr);
    return true;
}

void CZiXunUserGrade::RequestGradeTable()
{
    SendTable(BuildRankRequest(g_departmentNumber, 0, '0', 3, "", 0), m_gradeTable);
}

void CZiXunUserGrade::RequestGradeServices()
{
    SendTable(BuildRankServiceRequest(g_departmentNumber, 0, 0, 0, "", 0), m_gradeServiceTable);
}

void CZiXunUserGrade::RequestDailyAsset(float asset)
{
    CInfoGradeRights& rights = GetInfoGradeRights();
    // A local table is enough, since SendTable only reads its function number during the call.
    const CApplicableGradeTable table;
    SendTable(BuildApplicableGradeRequest(rights.GetDepartmentNumber(), rights.GetUserNumberText(), asset), table);
}

LRESULT CZiXunUserGrade::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The notice is an address: only what a sender of this process sent is read.
    static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    // The check runs before the first access, because lParam is used as a pointer right after it.
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
        return 0;
    return HandleCommNotify(reinterpret_cast<const CommNotify*>(lParam));
}

LRESULT CZiXunUserGrade::HandleCommNotify(const CommNotify* notify)
{
    // The 20 bytes are the head of the packet: the fields read below reach from offset 0 to the
    // length at 16.
    if (notify == nullptr || notify->subKind != kCommComplete || notify->data == nullptr || !FitsIn(notify->done, 0, 20))
        return 0;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    if (ValueAt<uint16_t>(packet, 0) != kInfoTextPacketType)
        return 0;
    const uint32_t owner = ValueAt<uint32_t>(packet, 4);
    // A packet whose owner field repeats the packet type counts as handled but is not processed.
    if (owner == kInfoTextPacketType)
        return 1;
    if (owner != m_requesterId)
        return 0;
    const uint32_t length = ValueAt<uint32_t>(packet, 16);
    // The length comes from the packet itself, so it is measured against what arrived: with 120
    // bytes done, at most 100 can follow the head. The second limit keeps the cast to int below
    // from turning negative.
    if (!FitsIn(notify->done, 20, length) || length > 0x7FFFFFFFu)
        return 0;
    return ProcessAnswer(packet + 20, static_cast<int>(length));
}

void RunServiceGradeDialog()
{
    auto dialog = std::make_unique<CZiXunUserGrade>(AfxGetMainWnd());
    // Blocks until the wizard closes, so the object outlives its window. Mode 0 keeps the user's
    // current rank for the application.
    dialog->ShowModal(nullptr, 0);
}
