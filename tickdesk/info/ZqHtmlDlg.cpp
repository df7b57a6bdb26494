#include "tickdesk/info/ZqHtmlDlg.h"
#include <cstring>
#include <vector>
#include "datastore/MarkedLetterText.h"
#include "datastore/UniqueFileName.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "platform/html/HtmlCtrl.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/InfoDownloads.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/InfoCommandPackets.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/pages/ZqBrowseWnd.h"

IMPLEMENT_DYNAMIC(CZqHtmlDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CZqHtmlDlg, CVelBaseDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_NOTIFY(TCN_SELCHANGE, kZqHtmlTabId, OnTabSelChange)
    ON_REGISTERED_MESSAGE_NAME("VEL_DOWNLOADDATA_Other_MSG", OnInfoAnswer)
END_MESSAGE_MAP()

namespace {

constexpr int32_t kInfoAnswerSubKind = 1024;

void SendThroughFrame(const void* packet, int length)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == NULL)
        return;
    AfxSendInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgZiXunDataRequest), static_cast<WPARAM>(length),
                     reinterpret_cast<LPARAM>(packet));
}

InfoCommandSender g_sender = nullptr;
HtmlDlgPrompt g_prompt = nullptr;

void Prompt(const CString& text)
{
    if (g_prompt != nullptr) {
        g_prompt(text);
        return;
    }
    ::MessageBoxA(CZqHtmlDlg::Single() != nullptr ? CZqHtmlDlg::Single()->GetSafeHwnd() : NULL, text, "提示", MB_OK);
}

void WipeText(CString& text)
{
    if (!text.IsEmpty())
        ::SecureZeroMemory(text.GetBuffer(text.GetLength()), text.GetLength());
    text.ReleaseBuffer(0);
    text.Empty();
}

// Program code arrives only through the signed update, never as an answer's file.
bool IsProgramCodeName(const CString& name)
{
    static const char* const kCode[] = {".exe", ".dll", ".com", ".bat", ".cmd", ".scr", ".ocx",
                                        ".cpl", ".sys", ".msi", ".ps1", ".vbs", ".js"};
    CString lower = name;
    lower.MakeLower();
    while (!lower.IsEmpty() && (lower[lower.GetLength() - 1] == '.' || lower[lower.GetLength() - 1] == ' '))
        lower = lower.Left(lower.GetLength() - 1);  // Windows drops trailing dots and blanks
    for (const char* extension : kCode) {
        const int n = static_cast<int>(std::strlen(extension));
        if (lower.GetLength() >= n && lower.Right(n) == extension)
            return true;
    }
    return false;
}

bool IsSafeRelativeName(const CString& name)
{
    if (name.IsEmpty() || name[0] == '\\' || name[0] == '/' || name.Find(':') >= 0)
        return false;
    CString forward = name;
    forward.Replace('\\', '/');
    return ("/" + forward + "/").Find("/../") < 0 && !IsProgramCodeName(name);
}

}  // namespace

HtmlTabItem& GetAddAccountTabItem()
{
    static HtmlTabItem item{static_cast<uint16_t>(kHtmlTabResource | kHtmlTabResourceNumber), "添加账户", "10045"};
    return item;
}

InfoCommandSender SetInfoCommandSender(InfoCommandSender sender)
{
    const InfoCommandSender previous = g_sender;
    g_sender = sender;
    return previous;
}

void SendInfoCommand(const void* packet, int length)
{
    if (g_sender != nullptr)
        g_sender(packet, length);
    else
        SendThroughFrame(packet, length);
}

HtmlDlgPrompt SetHtmlDlgPrompt(HtmlDlgPrompt prompt)
{
    const HtmlDlgPrompt previous = g_prompt;
    g_prompt = prompt;
    return previous;
}

void CZqHtmlDlgTab::OnSelChange(NMHDR*, LRESULT* pResult)
{
    if (auto* dialog = dynamic_cast<CZqHtmlDlg*>(GetParent()))
        dialog->OpenCurrentTab();
    *pResult = 0;
}

CZqHtmlDlg::CZqHtmlDlg(CWnd* pParent) : CVelBaseDialog(kZqHtmlDlgTemplate, pParent, &Single()), m_pView(nullptr) {}

CZqHtmlDlg::~CZqHtmlDlg() = default;

CZqHtmlDlg*& CZqHtmlDlg::Single()
{
    static CZqHtmlDlg* dialog = nullptr;
    return dialog;
}

CZqHtmlDlg* ShowHtmlDialog(int nCmdShow)
{
    CZqHtmlDlg*& single = CZqHtmlDlg::Single();
    if (single != nullptr && single->GetSafeHwnd() != NULL) {
        single->ShowWindowAnimated(nCmdShow);
        return single;
    }
    CWnd* main = AfxGetMainWnd();
    auto* dialog = new CZqHtmlDlg(main);
    single = dialog;
    if (!dialog->Create(kZqHtmlDlgTemplate, main)) {
        single = nullptr;
        delete dialog;
        return nullptr;
    }
    dialog->ShowWindowAnimated(nCmdShow);
    return dialog;
}

BOOL CZqHtmlDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_tab.SubclassDlgItem(kZqHtmlTabId, this);
    HtmlTabItem& item = GetAddAccountTabItem();
    TCITEMA tab = {};
    tab.mask = TCIF_TEXT | TCIF_PARAM;
    tab.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(item.label));
    tab.lParam = reinterpret_cast<LPARAM>(&item);
    m_tab.InsertItem(0, &tab);
    m_tab.SetCurSel(0);
    CRect client;
    GetClientRect(&client);
    m_tab.MoveWindow(0, 0, client.Width(), client.Height());
    CreateView();
    return TRUE;
}

CRect CZqHtmlDlg::GetViewRect() const
{
    if (m_tab.GetSafeHwnd() == NULL)
        return CRect(0, 0, 0, 0);
    CRect rect;
    m_tab.GetWindowRect(&rect);
    ScreenToClient(&rect);
    CRect first(0, 0, 0, 0);
    ::SendMessageA(m_tab.GetSafeHwnd(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    rect.top += first.Height() + 2;
    return rect;
}

CZqHtmlView* CZqHtmlDlg::CreateView()
{
    if (m_pView != nullptr)
        return m_pView;
    auto* view = new CZqHtmlView;  // deletes itself with its window
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kZqHtmlTabId))
        return nullptr;
    m_pView = view;
    view->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    view->m_pOwner = this;
    const CRect rect = GetViewRect();
    view->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
    view->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    view->OnInitialUpdate();
    OpenTabItem(GetCurrentTabItem(), this, CString());
    return m_pView;
}

void CZqHtmlDlg::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    if (cx == 0 || cy == 0 || m_tab.GetSafeHwnd() == NULL)
        return;
    m_tab.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != NULL) {
        const CRect rect = GetViewRect();
        m_pView->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    }
}

void CZqHtmlDlg::OnDestroy()
{
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != NULL)
        m_pView->DestroyWindow();
    m_pView = nullptr;
    CVelBaseDialog::OnDestroy();
}

void CZqHtmlDlg::OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult) { m_tab.OnSelChange(pNMHDR, pResult); }

HtmlTabItem* CZqHtmlDlg::GetCurrentTabItem() const
{
    if (m_tab.GetSafeHwnd() == NULL)
        return nullptr;
    const int selected = m_tab.GetCurSel();
    if (selected < 0)
        return nullptr;
    TCITEMA tab = {};
    tab.mask = TCIF_PARAM;
    if (!m_tab.GetItem(selected, &tab))
        return nullptr;
    return reinterpret_cast<HtmlTabItem*>(tab.lParam);
}

void CZqHtmlDlg::OpenCurrentTab() { OpenTabItem(GetCurrentTabItem(), this, CString()); }

int CZqHtmlDlg::OpenTabItem(HtmlTabItem* pItem, CZqHtmlDlg* pDialog, const CString& address)
{
    if (pDialog == nullptr)
        return 0;
    CString target = address;
    if (pItem != nullptr && (pItem->flags & kHtmlTabResource) != 0) {
        if ((pItem->flags & kHtmlTabResourceNumber) != 0) {
            char program[MAX_PATH] = {};
            ::GetModuleFileNameA(nullptr, program, MAX_PATH);
            CString page;
            page.Format("res://%s/%d", program, std::atoi(pItem->target));
            if (pDialog->m_pView != nullptr)
                pDialog->m_pView->Navigate(page);
            return 0;
        }
    } else if (pItem != nullptr && (pItem->flags & kHtmlTabDownIndex) != 0) {
        DownIndexRequest request = BuildDownIndexRequest(pItem->target);
        if (GetActiveChildFrame() != nullptr) {
            target = BuildInfoServiceUrl(nullptr, "info/Info.dll?") + "VelDownIndexCommand";
            target += static_cast<char>(request.sequence);
            target += "&";
            target += EncodeMarkedLetterPairs(&request, sizeof request);
        }
    } else if (pItem != nullptr && target.IsEmpty()) {
        target = pItem->target;
    }
    pDialog->NavigateView(target);
    return 0;
}

void CZqHtmlDlg::NavigateView(const CString& address)
{
    if (m_pView != nullptr && !address.IsEmpty())
        m_pView->Navigate(address);
}

void CZqHtmlDlg::OnExpressCommand(const CString& value)
{
    std::vector<uint8_t> block = BuildExpressCommandBlock(value);
    if (block.empty())
        return;
    SendInfoCommand(block.data(), static_cast<int>(block.size()));
    WipeBytes(block.data(), block.size());
}

void CZqHtmlDlg::OnAddUserCommand(const CString& query, CZqHtmlView* pView)
{
    CString text = query;
    // The submission named the password: the relay's copy of its address goes now.
    WipeText(GetBrowseRelayState().lastUrl);
    if (text.IsEmpty())
        return;
    bool differ = false;
    const CString failed = CheckAddUserFields(text, &differ);
    if (!failed.IsEmpty()) {
        WipeText(text);
        if (differ && pView != nullptr)
            if (CHtmlCtrl* control = pView->GetBrowserControl()) {
                control->SetFieldValue(L"password", L"");
                control->SetFieldValue(L"checkpassword", L"");
            }
        Prompt(failed);
        return;
    }
    AddUserRequest request = BuildAddUserRequest(text);
    WipeText(text);
    SendInfoCommand(&request, sizeof request);
    WipeBytes(&request, sizeof request);
}

LRESULT CZqHtmlDlg::OnInfoAnswer(WPARAM wParam, LPARAM lParam)
{
    // lParam is a notice record: only this process's senders are heard.
    const UINT message = GetRegisteredMessageId(kMsgDownloadDataOther);
    if (!AcceptRegisteredMessage(m_hWnd, message, wParam, lParam) || lParam == 0)
        return 0;
    const auto* notice = reinterpret_cast<const CommNotify*>(lParam);
    if (notice->subKind != kInfoAnswerSubKind || notice->data == nullptr || notice->total <= 0)
        return 0;
    TakeInfoAnswer(static_cast<const uint8_t*>(notice->data), static_cast<size_t>(notice->total));
    return 0;
}

void CZqHtmlDlg::TakeInfoAnswer(const uint8_t* packet, size_t size)
{
    if (packet == nullptr || size < kInfoAnswerHeadSize)
        return;
    uint16_t type = 0;
    std::memcpy(&type, packet, 2);
    const int kind = type & 0x0F;
    if (kind != 8 && kind != 9)
        return;
    const BOOL staging = kind == 8;
    uint32_t count = 0;
    std::memcpy(&count, packet + 16, 4);
    size_t at = kInfoAnswerHeadSize;
    CString firstSaved;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t left = size - at;
        uint32_t length = 0;
        if (left >= kInfoAnswerNameSize + 4)
            std::memcpy(&length, packet + at + kInfoAnswerNameSize, 4);
        if (left < kInfoAnswerNameSize + 4 || 265ull + length > left) {
            CString line;
            line.Format("CZqHtmlDlg: an information answer ends inside its entry %u", i);
            WriteRunLog(line);
            break;
        }
        const char* field = reinterpret_cast<const char*>(packet + at);
        const CString name(field, static_cast<int>(strnlen(field, kInfoAnswerNameSize)));
        CString saved;
        SaveAnswerFile(name, packet + at + kInfoAnswerNameSize + 4, length, staging, &saved);
        if (i == 0)
            firstSaved = saved;
        at += 265 + static_cast<size_t>(length);
    }
    // The staged copy of the first entry is what the view shows.
    if (staging && !firstSaved.IsEmpty())
        NavigateView(firstSaved);
}

BOOL CZqHtmlDlg::SaveAnswerFile(const char* name, const uint8_t* data, size_t length, BOOL bStaging, CString* pSaved)
{
    const CString text = name != nullptr ? name : "";
    CString path;
    if (bStaging) {
        const CString folder = GetFolderPath(kFolderSelfTemp);
        const CString unique = MakeUniqueFileNameIn(folder, text);
        if (unique.IsEmpty())
            return FALSE;
        path = folder + unique;
    } else {
        if (!IsSafeRelativeName(text)) {
            WriteRunLog("CZqHtmlDlg: an answer's file name is refused: " + text);
            return FALSE;
        }
        path = GetModuleFolder() + text;
    }
    FileWriteAside file(path);
    if (!file.IsOpen() || (length > 0 && !file.Write(data, length)) || !file.Commit())
        return FALSE;
    if (pSaved != nullptr)
        *pSaved = path;
    return TRUE;
}
