/*
 * Downloads an attachment or a title list behind a small progress dialog, by one of two routes. In
 * HTTP mode a clicked link is copied, posted back to the dialog, checked and fetched by a worker
 * thread. Otherwise a prepared request goes out over the dialog's own connection after login, and
 * the answer is unpacked here. Both routes finish in OnExit, which lets a worker end first, opens
 * a fetched file and destroys the window. Two global slots hold the current dialogs, and a new
 * download has to clear its slot before it can start.
 */
#include "tickdesk/infoservice/DlgDownloadAttachFile.h"
#include <shellapi.h>
#include <wininet.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "chartlib/objects/LiveRequesters.h"
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/RunLog.h"
#include "shared/market/SplitString.h"
#include "shared/skin/ControlSkinner.h"
#include "shared/skin/SaveAndOpenAttachment.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/DecompressPacket.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/globals/AttachmentTables.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/infoservice/ExtensionHandler.h"
#include "tickdesk/infoservice/OrnReplaceText.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNAMIC(CDlgDownloadAttachFile, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgDownloadAttachFile, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_REGISTERED_MESSAGE_NAME("HTML_MSG_CLICKURL", OnClickUrl)
    ON_REGISTERED_MESSAGE_NAME("Inter_MSG_DownloadFile", OnStartDownload)
    ON_WM_TIMER()
    ON_BN_CLICKED(kDownloadOpenButton, OnOpenButton)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kPaleBack = RGB(247, 247, 255);
constexpr DWORD kTimeoutMs = 30000;
constexpr int32_t kCommIdleNotice = 0x200;
constexpr int32_t kReceiveReset = 0x10;
constexpr uint16_t kAttachmentAnswer = 0x0507;
constexpr uint16_t kTitleListAnswer = 0x0502;
// Byte offsets into the packets. The owner field has the same place in requests and answers:
// OnDownload writes it and HandleAnswer compares it.
constexpr size_t kOwnerAt = 4;
constexpr size_t kSequenceAt = 2;
constexpr size_t kKeyAt = 8;
constexpr size_t kAttachmentLengthAt = 416;
constexpr size_t kAttachmentBytesAt = 420;
constexpr uint16_t kConnectOption = 4096;
constexpr char kLinkWord[] = "ZQINFOZQURL";

// Serves link downloads and title lists alike, while the other slot serves single attachments. A
// slot still set after DestroyPrevious means that its dialog has not finished, and the new
// download is refused.
CDlgDownloadAttachFile* g_linkDialog = nullptr;
CDlgDownloadAttachFile* g_itemDialog = nullptr;

// Gives the host of an http or https address. An address that can't be parsed, has another scheme
// or has a host too long for the buffer gives an empty string, which the caller takes as no match.
CString HostOf(const CString& url)
{
    char host[256] = "";
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    if (!::InternetCrackUrlA(url, static_cast<DWORD>(url.GetLength()), 0, &parts))
        return CString();
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return CString();
    return host;
}

// Takes off a leading "URL:" in any letter case; other text comes back unchanged. The server check
// and the worker both use it, so the address checked is the address fetched.
CString StripUrlPrefix(CString url)
{
    CString head = url.Left(4);
    head.MakeUpper();
    if (head == "URL:")
        url = url.Mid(5);
    return url;
}

CString DecodeUrlPart(const CString& text)
{
    CString out;
    const char* p = text.GetString();
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        // Only a "%" with two hex digits after it is decoded: "a%20b" becomes "a b", while "100%"
        // and "%zz" stay as they are. The casts are needed because isxdigit is undefined for
        // negative char values, which Chinese text contains.
        if (p[i] == '%' && i + 2 < n + 0 && std::isxdigit(static_cast<unsigned char>(p[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(p[i + 2]))) {
            const char hex[3] = {p[i + 1], p[i + 2], 0};
            out += static_cast<char>(std::strtol(hex, nullptr, 16));
            i += 2;
        } else {
            out += p[i];
        }
    }
    return out;
}

void PumpWaitingMessages()
{
    CWinApp* app = AfxGetApp();
    MSG msg;
    // Idle work runs only when the queue is empty; otherwise the queue is drained and idle work
    // waits for a later call.
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (app != nullptr)
            app->OnIdle(0);
        return;
    }
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace

CDlgDownloadAttachFile*& LinkDownloadDialogSlot() { return g_linkDialog; }
CDlgDownloadAttachFile*& ItemDownloadDialogSlot() { return g_itemDialog; }

CDlgDownloadAttachFile::CDlgDownloadAttachFile(CWnd* pParent, CDlgDownloadAttachFile** ppOwnerSlot, UINT nTemplate)
    : CVelBaseDialog(nTemplate, pParent, ppOwnerSlot), m_nTemplate(nTemplate), m_ppOwnerSlot(ppOwnerSlot)
{
    // Manual reset: once set, the event stays set for every test the worker makes, until
    // ResetEvent clears it.
    m_hStop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CDlgDownloadAttachFile::~CDlgDownloadAttachFile()
{
    // Blocks whose posted message was never handled are still owned by the dialog.
    for (char* block : m_pendingBlocks)
        delete[] block;
    if (m_hWorker != NULL) {
        // Only a worker that ended reaches here (OnExit waits for it); close what is left.
        ::CloseHandle(m_hWorker);
    }
    if (m_hStop != NULL)
        ::CloseHandle(m_hStop);
    if (m_requesterId != 0)
        RemoveLiveRequester(m_requesterId);
    // The login holds a password. A plain memset before the object ends could be optimized away.
    SecureZeroMemory(&m_login, sizeof m_login);
}

void CDlgDownloadAttachFile::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_SkinControl(pDX, kDownloadNameLine, m_nameLine);
    DDX_SkinControl(pDX, kDownloadDetectLine, m_detectLine);
    DDX_SkinControl(pDX, kDownloadProgress, m_progress);
}

// Polls without waiting. A finished thread's handle is signalled, so m_hWorker can be set while
// this is false; the handle still has to be closed then.
bool CDlgDownloadAttachFile::IsWorkerRunning() const
{
    return m_hWorker != NULL && ::WaitForSingleObject(m_hWorker, 0) == WAIT_TIMEOUT;
}

BOOL CDlgDownloadAttachFile::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    if (!m_strLabel.IsEmpty())
        ::SetDlgItemTextA(m_hWnd, kDownloadNameLabel, m_strLabel);
    // Only this route needs a requester id and a connection. HTTP mode leaves m_comm without
    // channels, which is why OnCommData drops the other notices there.
    if (!m_bHttpMode) {
        m_requesterId = AddLiveRequester(this);
        m_comm.AdoptCallingThread();
        m_comm.SetTimersEnabled(false);
        m_comm.CreateMarketChannels(m_hWnd, GetRegisteredMessageId(kMsgCommData), 1, 0, 1, 1, 1, 1, 1, nullptr);
        const int channel = CountConfiguredChannels();
        // The highest configured channel is used: three configured channels give 3, and none gives
        // 1.
        m_nChannel = static_cast<uint16_t>(channel > 0 ? channel : 1);
        ConnectInfo site{};
        SiteCommonInfo common{};
        CommSiteSettings settings;
        settings.LoadCurrentSite(&site, m_nChannel, &common, CommDataManager::CommIniPath());
        // The sizes are those of m_login's fields, so the fields of site must be no smaller. Both
        // temporary structures are wiped once the copy is made; m_login keeps its contents until
        // the destructor.
        std::memcpy(m_login.host, site.host, sizeof m_login.host);
        std::memcpy(m_login.userId, site.userId, sizeof m_login.userId);
        std::memcpy(m_login.password, site.password, sizeof m_login.password);
        m_login.port = site.port;
        SecureZeroMemory(&site, sizeof site);
        SecureZeroMemory(&common, sizeof common);
        CommDataManager::ConnectWithLogin(&m_comm, m_nChannel, 0, 0, &m_login, kConnectOption);
    }
    m_nameLine.SetLabelColorAndRedraw(RGB(0, 0, 255));
    m_nameLine.SetBackColor(kPaleBack);
    m_nameLine.SetWindowText(m_strFileName);
    if (m_nTemplate == kDownloadItemDialog) {
        m_detectLine.SetBackColor(kPaleBack);
        if (ExtensionHasHandler(m_strFileName)) {
            m_detectLine.SetLabelColorAndRedraw(RGB(0, 0, 255));
            m_detectLine.SetWindowText("已经检测到相应软件,您可以直接下载阅读此文件.");
        } else {
            m_detectLine.SetLabelColorAndRedraw(RGB(255, 0, 0));
            m_detectLine.SetWindowText("未安装相应的软件,请到相关网站下载并安装.");
            // Without a program for the file nothing is requested at login; the user has to start
            // the download by the button.
            m_bAutoSend = 0;
            CString tail = m_strFileName.Right(4);
            tail.MakeLower();
            const CString site =
                AfxGetApp() != nullptr ? AfxGetApp()->GetProfileString("SETURL", "BrokerSite", "") : CString();
            // The tail was lowered first, so ".PDF" counts as well. The line becomes a link only
            // when a site is set in the profile.
            if (tail == ".pdf" && !site.IsEmpty()) {
                m_detectLine.SetLink(TRUE);
                m_detectLine.SetLinkTarget(site);
                m_detectLine.SetLinkCursor(::LoadCursor(nullptr, IDC_HAND));
            }
        }
        SHFILEINFOA info = {};
        // SHGFI_USEFILEATTRIBUTES makes the shell go by the name alone, so the icon is found
        // although no such file exists yet.
        if (::SHGetFileInfoA(m_strFileName, FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                             SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES) != 0 &&
            info.hIcon != nullptr) {
            ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(info.hIcon));
            ::SendDlgItemMessageA(m_hWnd, kDownloadIcon, STM_SETICON, reinterpret_cast<WPARAM>(info.hIcon), 0);
        }
        // HandleAnswer reads this box when the answer arrives: checked, the file opens at once;
        // unchecked, the bytes are kept and the open button is enabled.
        CheckDlgButton(kDownloadAutoOpen, BST_CHECKED);
        ::EnableWindow(::GetDlgItem(m_hWnd, kDownloadOpenButton), FALSE);
    }
    SetProgressText("");
    return TRUE;
}

void CDlgDownloadAttachFile::PostNcDestroy()
{
    // The caller's pointer empties and the object goes.
    CVelBaseDialog::PostNcDestroy();
}

void CDlgDownloadAttachFile::SetProgressText(const CString& text)
{
    m_progressText = text;
    m_progress.SetBarText(text);
}

void CDlgDownloadAttachFile::SetProgressRange(int total)
{
    // A total of zero or less is kept as 0, which SetProgressPos takes as "no range" and so never
    // divides by it.
    m_progressTotal = total > 0 ? total : 0;
    m_progress.SetBkColor(kPaleBack);
    m_progress.SetPosition(0.0f);
}

void CDlgDownloadAttachFile::SetProgressPos(int position)
{
    m_progressPos = position;
    // Position 50 of 200 gives 0.25. A position past the total is held at 1, and a negative one at
    // 0.
    const float fraction = m_progressTotal > 0 ? static_cast<float>(position) / static_cast<float>(m_progressTotal) : 0.0f;
    if (m_progress.GetSafeHwnd() != NULL)
        m_progress.SetPosition(fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction);
}

void CDlgDownloadAttachFile::StartTimeout()
{
    // Forced: a running timer starts again.
    m_nTimer = ::SetTimer(m_hWnd, reinterpret_cast<UINT_PTR>(this), kTimeoutMs, nullptr);
}

void CDlgDownloadAttachFile::StopTimeout()
{
    // The value -1 marks that no timer runs, so a repeated call does no harm. The timer's id is
    // the object's address, as in StartTimeout and OnTimer.
    if (m_nTimer != static_cast<UINT_PTR>(-1))
        ::KillTimer(m_hWnd, reinterpret_cast<UINT_PTR>(this));
    m_nTimer = static_cast<UINT_PTR>(-1);
}

void CDlgDownloadAttachFile::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != reinterpret_cast<UINT_PTR>(this))
        return;
    // Stopped first, as a window timer keeps firing and OnExit may need several passes before the
    // window goes.
    StopTimeout();
    OnExit();
}

void CDlgDownloadAttachFile::OnDownload()
{
    // The request goes out once. It is emptied below, so a later call only starts the timeout
    // again and disables the button.
    if (!m_request.empty()) {
        // The answer echoes the owner field: this dialog's id names it as the answer's taker.
        if (m_request.size() >= kOwnerAt + 4)
            std::memcpy(m_request.data() + kOwnerAt, &m_requesterId, 4);
        if (CommConnection* connection = m_comm.GetCommConnection(m_nChannel))
            connection->SendData(m_request.data(), static_cast<int>(m_request.size()));
        m_request.clear();
        m_request.shrink_to_fit();
    }
    StartTimeout();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
}

LRESULT CDlgDownloadAttachFile::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // Both kinds carry addresses: only a sender of this process is heard.
    if (!AcceptRegisteredMessage(m_hWnd, GetRegisteredMessageId(kMsgCommData), wParam, lParam))
        return 0;
    // HTTP progress shares the registered message with the connection's notices and is told apart
    // by wParam alone.
    if (wParam == kHttpProgressCode) {
        OnProgress(reinterpret_cast<const HttpProgressRecord*>(lParam));
        return 1;
    }
    if (m_bHttpMode)
        return 0;
    return m_comm.OnCommNotify(this, wParam, lParam);
}

int CDlgDownloadAttachFile::OnQuoteNotify(WPARAM wParam, CommNotify* notify)
{
    if (wParam != 0 || notify == nullptr)
        return 0;
    CommConnection* own = m_comm.GetCommConnection(m_nChannel);
    // Notices of other connections are ignored. The idle notice is exempt, since it only pumps
    // messages and reads nothing of a connection.
    if (notify->event != kCommIdleNotice && (own == nullptr || !own->IsNotifyFor(notify)))
        return 0;
    switch (notify->event) {
    case kCommConnecting:
        StartTimeout();
        SetProgressText("建立链接...");
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
        return 0;
    case kCommFailed:
        StopTimeout();
        SetProgressText("链接错误...");
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
        return 0;
    case kCommLoggedIn:
        SetProgressText("链接成功...");
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
        // Comes after the button is enabled, because OnDownload disables it again; the other order
        // would leave it active during the transfer.
        if (m_bAutoSend)
            OnDownload();
        return 1;
    case kCommClosed:
        StopTimeout();
        SetProgressText("断开链接...");
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
        return 0;
    case kCommReceived:
        // A notice too small to be a whole CommNotify is dropped before its progress fields are
        // used.
        if (notify->size < static_cast<int32_t>(sizeof(CommNotify)))
            return 0;
        switch (notify->subKind) {
        case kReceiveReset:
            SetProgressText("");
            SetProgressRange(100);
            SetProgressPos(0);
            return 0;
        case kCommBegun:
            // The timeout covers connecting and waiting for the answer to begin, not the transfer
            // itself.
            StopTimeout();
            SetProgressText("");
            SetProgressRange(notify->total);
            return 0;
        case kCommProgressing: SetProgressPos(notify->done); return 0;
        case kCommComplete:
            StopTimeout();
            SetProgressPos(notify->done);
            HandleAnswer(notify);
            return 0;
        default: SetProgressText("接收数据(出错)..."); return 0;
        }
    case kCommIdleNotice: PumpWaitingMessages(); return 1;
    default: return 0;
    }
}

void CDlgDownloadAttachFile::HandleAnswer(CommNotify* notify)
{
    if (notify == nullptr || notify->data == nullptr || notify->done <= 0)
        return;
    // Works on a copy, whose length is read again after unpacking. The inflated buffer stays in
    // scope until the method returns, as the packet pointer may lead into it.
    CommNotify copy = *notify;
    std::vector<uint8_t> inflated;
    bool allocated = false;
    const uint8_t* packet = DecompressPacket(copy, inflated, allocated);
    const int length = copy.done;
    // Eight bytes cover the type at 0 and the owner field at 4, which are read below without a
    // further test.
    if (packet == nullptr || length < 8)
        return;
    uint16_t type = 0;
    std::memcpy(&type, packet, 2);
    if (m_nTemplate == kDownloadItemDialog) {
        uint32_t owner = 0;
        std::memcpy(&owner, packet + kOwnerAt, 4);
        if (owner != m_requesterId)
            return;  // another dialog's
        // An answer meant for this dialog but of another type ends the download without opening
        // anything.
        if (type != kAttachmentAnswer) {
            OnExit();
            return;
        }
        ::EnableWindow(::GetDlgItem(m_hWnd, kDownloadAutoOpen), TRUE);
        uint32_t size = 0;
        if (static_cast<size_t>(length) < kAttachmentBytesAt)
            return;
        std::memcpy(&size, packet + kAttachmentLengthAt, 4);
        // The length word is the server's: no more than the bytes that came.
        const size_t available = static_cast<size_t>(length) - kAttachmentBytesAt;
        // With a packet of 1420 bytes, 1000 can follow the head, so a stated size of 5000 is cut
        // to 1000.
        if (size > available)
            size = static_cast<uint32_t>(available);
        if (IsDlgButtonChecked(kDownloadAutoOpen) == BST_CHECKED) {
            OpenBytes(packet + kAttachmentBytesAt, size);
            OnExit();
        } else {
            // Copied because the packet is gone once this notice has been handled; OnOpenData uses
            // the copy later.
            m_received.assign(packet + kAttachmentBytesAt, packet + kAttachmentBytesAt + size);
            ::EnableWindow(::GetDlgItem(m_hWnd, kDownloadOpenButton), TRUE);
        }
        return;
    }
    HandleTitleList(&copy, packet, length);
}

void CDlgDownloadAttachFile::HandleTitleList(CommNotify* notify, const uint8_t* packet, int length)
{
    uint16_t type = 0;
    std::memcpy(&type, packet, 2);
    // A packet of another type, or with a sequence byte other than the expected one, closes the
    // dialog and shows no list.
    if (type != kTitleListAnswer || static_cast<size_t>(length) <= kSequenceAt ||
        packet[kSequenceAt] != AdvanceRequestSequence(0)) {
        OnExit();
        return;
    }
    // The notice is pointed at the unpacked packet, with done and total both set to its length, so
    // the list reader is given a complete answer and not the packed bytes.
    CommNotify expanded = *notify;
    expanded.data = packet;
    expanded.done = length;
    expanded.total = length;
    std::vector<InfoItemCopy> items;
    OnInfoListAnswer(101, &expanded, &items, nullptr, 0);
    StockKey key{};
    // A shorter packet leaves the key all zero, and the filter below is then skipped.
    if (static_cast<size_t>(length) >= kKeyAt + sizeof key)
        std::memcpy(&key, packet + kKeyAt, sizeof key);
    if ((key.type & 0xF000) == 0x1000) {
        const CString code(key.code, static_cast<int>(strnlen(key.code, sizeof key.code)));
        // For a key type such as 0x1101 only items whose title contains the stock code stay. The
        // title's length is limited to the rest of the item, as it may lack a zero byte.
        std::erase_if(items, [&](const InfoItemCopy& item) {
            const char* title = reinterpret_cast<const char*>(item.data() + kInfoItemTitleAt);
            return CString(title, static_cast<int>(strnlen(title, kInfoItemSize - kInfoItemTitleAt))).Find(code) < 0;
        });
    }
    if (!items.empty()) {
        CString text;
        if (static_cast<size_t>(length) > static_cast<size_t>(kInfoAnswerTextAt)) {
            const char* at = reinterpret_cast<const char*>(packet + kInfoAnswerTextAt);
            // The path text is limited both by its field size and by the bytes that arrived.
            const size_t room = std::min<size_t>(kInfoRequestTextSize, static_cast<size_t>(length) - kInfoAnswerTextAt);
            text = CString(at, static_cast<int>(strnlen(at, room)));
        }
        CString fields[4];
        ReadInfoPath(text, fields[0], fields[1], fields[2], fields[3]);
        // Without an active child frame the list is dropped; the dialog closes either way.
        if (CZqChildFrame* frame = GetActiveChildFrame())
            GetDialogueWindows().ShowInfoInTreePage(frame, fields, items, fields[1] + "-" + fields[2]);
    }
    OnExit();
}

void CDlgDownloadAttachFile::OpenBytes(const uint8_t* bytes, size_t length)
{
    // The extension runs from the last dot, dot included; a name without one gives an empty
    // extension.
    const int dot = m_strFileName.ReverseFind('.');
    const CString extension = dot >= 0 ? m_strFileName.Mid(dot) : CString();
    SaveAndOpenAttachment(bytes, length, extension, m_strFileName);
}

void CDlgDownloadAttachFile::OnOpenData()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, kDownloadOpenButton), FALSE);
    // Clearing the bytes after use keeps a second call from opening the file again. With nothing
    // kept, the dialog just closes.
    if (!m_received.empty()) {
        OpenBytes(m_received.data(), m_received.size());
        m_received.clear();
    }
    OnExit();
}

LRESULT CDlgDownloadAttachFile::OnClickUrl(WPARAM wParam, LPARAM lParam)
{
    const UINT id = GetRegisteredMessageId(kMsgHtmlClickUrl);
    // Both parameters equal to the message id carry no address, so this is answered before lParam
    // is taken as a pointer.
    if (wParam == id && static_cast<UINT>(lParam) == id)
        return 1;
    if (lParam == 0 || !AcceptRegisteredMessage(m_hWnd, id, wParam, lParam))
        return 0;
    const char* text = reinterpret_cast<const char*>(lParam);
    // The text is copied because the download starts from a posted message, when the sender's
    // buffer may be gone. The copy stops at the given limit.
    const size_t size = strnlen(text, INTERNET_MAX_URL_LENGTH * 2);
    auto* block = new char[size + 1];
    std::memcpy(block, text, size);
    block[size] = '\0';
    // Listed before the post, since OnStartDownload accepts only listed blocks. If the post fails,
    // the block is still the last entry and is taken back.
    m_pendingBlocks.push_back(block);
    if (!AfxPostInProcess(m_hWnd, GetRegisteredMessageId(kMsgDownloadFile), 1, reinterpret_cast<LPARAM>(block))) {
        m_pendingBlocks.pop_back();
        delete[] block;
        return 0;
    }
    return 1;
}

LRESULT CDlgDownloadAttachFile::OnStartDownload(WPARAM wParam, LPARAM lParam)
{
    const UINT id = GetRegisteredMessageId(kMsgDownloadFile);
    if (wParam != 1 || !AcceptRegisteredMessage(m_hWnd, id, wParam, lParam))
        return 0;
    // Only a block this dialog handed itself.
    auto found = std::find(m_pendingBlocks.begin(), m_pendingBlocks.end(), reinterpret_cast<char*>(lParam));
    if (found == m_pendingBlocks.end())
        return 0;
    // An earlier worker is told to stop and gets one millisecond. If it still runs, the same
    // message is posted again and the block stays listed, so the next pass accepts it. Going back
    // to the message loop lets the worker's progress notices through meanwhile.
    if (IsWorkerRunning()) {
        ::SetEvent(m_hStop);
        if (::WaitForSingleObject(m_hWorker, 1) == WAIT_TIMEOUT) {
            AfxPostInProcess(m_hWnd, id, 1, lParam);
            return 0;
        }
    }
    // From here the block is used up, whichever check below fails.
    const CString address = *found;
    delete[] *found;
    m_pendingBlocks.erase(found);
    CString upper = address;
    upper.MakeUpper();
    const int token = upper.Find(kLinkWord);
    if (token < 0)
        return 0;
    // Drops the separator before the word: "h/a.doc?ZQINFOZQURL&report.doc&2" gives the address
    // "h/a.doc", the name "report.doc" and the type 2. The position found in the upper-case copy
    // is used on the original text.
    const CString fileUrl = address.Left(token > 0 ? token - 1 : 0);
    CStringArray pieces;
    SplitString(address.Mid(token), "&", pieces);
    if (pieces.GetSize() < 3)
        return 0;
    const CString name = DecodeUrlPart(pieces[1]);
    char* end = nullptr;
    const long type = std::strtol(pieces[2], &end, 10);
    // The type chooses the file extension, so it must be in range before AttachmentExtension is
    // called.
    if (name.IsEmpty() || pieces[2].IsEmpty() || type < 0 || type >= kAttachmentTypeCount)
        return 0;
    // A page can name any host: only the report server's files are fetched.
    if (!IsReportServerAddress(fileUrl))
        return 0;
    char folder[MAX_PATH + 1] = "";
    char temporary[MAX_PATH + 1] = "";
    // GetTempFileNameA creates an empty file to reserve the name. The download goes to that path
    // plus the extension, and the empty file is remembered so that it can be deleted later.
    const DWORD n = ::GetTempPathA(sizeof folder, folder);
    if (n == 0 || n > MAX_PATH || ::GetTempFileNameA(folder, "attach", 0, temporary) == 0)
        return 0;
    if (!m_strPlaceholder.IsEmpty())
        ::DeleteFileA(m_strPlaceholder);
    m_strPlaceholder = temporary;
    m_strLocalFile = CString(temporary) + AttachmentExtension(static_cast<int>(type));
    m_strFileName = name;
    if (m_nameLine.GetSafeHwnd() != NULL)
        m_nameLine.SetWindowText(name);
    m_bProgressStarted = false;
    // The old worker has ended by now. Its handle is closed before being replaced, and the stop
    // event is cleared, or the new worker would stop at once.
    if (m_hWorker != NULL) {
        ::CloseHandle(m_hWorker);
        m_hWorker = NULL;
    }
    ::ResetEvent(m_hStop);
    // The worker owns the task and its strings, so it needs no member of the dialog. If the thread
    // can't be created, the task is deleted here instead.
    auto* task = new AttachmentTask{m_hStop, fileUrl, m_strLocalFile, 1, m_hWnd, 0};
    m_hWorker = ::CreateThread(nullptr, 0, &AttachmentWorker, task, 0, nullptr);
    if (m_hWorker == NULL)
        delete task;
    return 1;
}

bool CDlgDownloadAttachFile::IsReportServerAddress(const CString& fileUrl)
{
    const CString host = HostOf(StripUrlPrefix(fileUrl));
    const CString server = HostOf(GetInfoGradeRights().GetReportServer());
    // An empty host on either side refuses the address, so nothing is fetched while no report
    // server is set. Host names are compared without regard to case.
    return !host.IsEmpty() && !server.IsEmpty() && host.CompareNoCase(server) == 0;
}

// Runs on its own thread and returns 1 only for a completed transfer; OnExit reads that exit code
// to decide whether to open the file.
DWORD WINAPI CDlgDownloadAttachFile::AttachmentWorker(LPVOID parameter)
{
    std::unique_ptr<AttachmentTask> task(static_cast<AttachmentTask*>(parameter));
    if (task == nullptr)
        return 0;
    DWORD code = 0;
    auto say = [&](const char* text) {
        if (task->showErrors)
            ToolMessageBox(task->dialog, text, "", MB_OK | MB_ICONINFORMATION);
    };
    try {
        CString url = task->fileUrl;
        // Four characters or fewer leave no room for an address after a "URL:" prefix.
        if (url.GetLength() <= 4) {
            say("URL格式错误！");
        } else {
            url = StripUrlPrefix(url);
            InfoHttpRequest request;
            request.verb = "POST";
            request.url = url.GetString();
            request.headers = COrnReplaceText::kRequestHeader;
            request.file = task->localFile.GetString();
            request.progress = task->dialog;
            request.keepText = task->keepText != 0;
            // Lets OnExit, OnStartDownload or DestroyPrevious break off the transfer.
            request.stop = task->stop;
            InfoHttpResult result;
            switch (RunInfoHttpTransfer(request, result)) {
            case InfoHttpOutcome::Done: code = 1; break;
            case InfoHttpOutcome::NotHttp: say("URL出错!"); break;
            case InfoHttpOutcome::FileError: say("无法创建文件,文件是否打开?"); break;
            // Other outcomes end without a message, and the code stays 0.
            default: break;
            }
        }
    } catch (...) {
        char text[256] = "";
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ::GetLastError(), 0, text,
                         sizeof text, nullptr);
        CString line;
        line.Format("COrnReplaceText::GetFromWeb other Exception: %s", text);
        WriteErrorLog("Tickdesk", "DlgDownloadAttachFile", 1205, line);
        code = 0;
    }
    if (code != 1)
        ::DeleteFileA(task->localFile);  // nothing partial stays
    // Posted, not sent: the dialog's thread may be waiting for this one to end, and a sent message
    // would make each wait for the other.
    if (::IsWindow(task->dialog))
        ::PostMessageA(task->dialog, WM_COMMAND, IDCANCEL, 0);
    ::ResetEvent(task->stop);
    return code;
}

void CDlgDownloadAttachFile::OnProgress(const HttpProgressRecord* progress)
{
    if (progress == nullptr)
        return;
    // The first record sets the range and later ones only move the bar. Reaching the total clears
    // the mark, so the next transfer sets its own range.
    if (!m_bProgressStarted) {
        SetProgressText("");
        SetProgressRange(static_cast<int>(progress->total));
        SetProgressPos(static_cast<int>(progress->received));
        m_bProgressStarted = true;
        return;
    }
    SetProgressPos(static_cast<int>(progress->received));
    if (progress->received == progress->total)
        m_bProgressStarted = false;
}

void CDlgDownloadAttachFile::OnExit()
{
    ::SetEvent(m_hStop);
    // While the worker runs, the close command is posted again instead of waiting longer. This
    // thread has to keep handling messages, as the worker sends its progress to it.
    if (m_hWorker != NULL && ::WaitForSingleObject(m_hWorker, 1) == WAIT_TIMEOUT) {
        ::PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // Stays 0 when there was no worker, so the connection route never opens a file here. The exit
    // code has to be read before the handle is closed.
    DWORD code = 0;
    if (m_hWorker != NULL) {
        ::GetExitCodeThread(m_hWorker, &code);
        ::CloseHandle(m_hWorker);
        m_hWorker = NULL;
    }
    if (!m_strPlaceholder.IsEmpty()) {
        ::DeleteFileA(m_strPlaceholder);
        m_strPlaceholder.Empty();
    }
    // Done before the window is destroyed, since the paths are members of this object.
    if (code == 1 && !m_strLocalFile.IsEmpty())
        OpenSavedAttachment(m_strLocalFile, m_strFileName);
    if (m_ppOwnerSlot == nullptr || GetSafeHwnd() == NULL)
        return;
    StopTimeout();
    if (!m_bHttpMode)
        m_comm.Reconnect(kAllChannels);
    m_bProgressStarted = false;
    // Must stay last: destroying the window also ends the object, so neither this method nor its
    // callers may touch a member afterwards.
    DestroyWindow();
}

namespace {

bool CreateDialogIn(CDlgDownloadAttachFile*& slot, CDlgDownloadAttachFile* dialog, UINT nTemplate)
{
    // Set before Create, so the slot is already valid for messages handled during creation. On
    // failure the slot is emptied and the dialog deleted, and the caller must not use its pointer
    // again.
    slot = dialog;
    if (!dialog->Create(nTemplate, CWnd::GetDesktopWindow())) {
        slot = nullptr;
        delete dialog;
        return false;
    }
    dialog->CenterWindow();
    dialog->ShowWindow(SW_SHOW);
    return true;
}

void DestroyPrevious(CDlgDownloadAttachFile*& slot)
{
    if (slot == nullptr || slot->GetSafeHwnd() == NULL)
        return;
    // A worker of the previous dialog stops first (it tests its event between reads); its
    // progress notices are sent to this thread, so the wait pumps.
    slot->RequestStop();
    const DWORD start = ::GetTickCount();
    // The slot is read again on each pass, because a pumped close command can destroy the dialog
    // and empty it. The unsigned difference keeps the two-second limit right when the tick count
    // wraps.
    while (slot != nullptr && slot->IsWorkerRunning() && ::GetTickCount() - start < 2000) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpWaitingMessages();
    }
    // A worker that still runs leaves the slot set, which the callers take as a refusal.
    if (slot != nullptr && !slot->IsWorkerRunning())
        slot->OnExit();
}

}  // namespace

bool OpenLinkDownload(const CString& address)
{
    CString upper = address;
    upper.MakeUpper();
    const int token = upper.Find(kLinkWord);
    // The word must have an address before it. The host is checked here before any window is made,
    // and again in OnStartDownload for links clicked later.
    if (token <= 0 || !CDlgDownloadAttachFile::IsReportServerAddress(address.Left(token - 1)))
        return false;
    CStringArray pieces;
    SplitString(address, "&", pieces);
    if (pieces.GetSize() <= 1)
        return false;
    DestroyPrevious(g_linkDialog);
    if (g_linkDialog != nullptr)
        return false;  // still ending its transfer
    auto* dialog = new CDlgDownloadAttachFile(CWnd::GetDesktopWindow(), &g_linkDialog, kDownloadLinkDialog);
    dialog->m_strCaption = "下载...";
    dialog->m_strLabel = "文件名";
    // The name is the last piece but one: "report.doc" in a link ending in "&report.doc&2".
    dialog->m_strFileName = DecodeUrlPart(pieces[pieces.GetSize() - 2]);
    // Must be set before the window is created, as OnInitDialog reads it to leave out the
    // connection.
    dialog->m_bHttpMode = 1;
    if (!CreateDialogIn(g_linkDialog, dialog, kDownloadLinkDialog))
        return false;
    // Sent, not posted, so the address is still valid while OnClickUrl copies it.
    AfxSendInProcess(g_linkDialog->GetSafeHwnd(), GetRegisteredMessageId(kMsgHtmlClickUrl), 0,
                     reinterpret_cast<LPARAM>(address.GetString()));
    return true;
}

bool OpenItemDownload(const CString& caption, const CString& label, const CString& fileName,
                      std::vector<uint8_t> request)
{
    DestroyPrevious(g_itemDialog);
    if (g_itemDialog != nullptr)
        return false;
    auto* dialog = new CDlgDownloadAttachFile(CWnd::GetDesktopWindow(), &g_itemDialog, kDownloadItemDialog);
    dialog->m_strCaption = caption;
    dialog->m_strLabel = label;
    dialog->m_strFileName = fileName;
    // Handed over before creation, so the request is in place when the login notice calls
    // OnDownload.
    dialog->SetRequest(std::move(request));
    return CreateDialogIn(g_itemDialog, dialog, kDownloadItemDialog);
}

bool OpenTitleListDownload(const CString& column, std::vector<uint8_t> request)
{
    // One dialog of template 30873 at a time: a link's download gives way to the list.
    DestroyPrevious(g_linkDialog);
    if (g_linkDialog != nullptr)
        return false;
    auto* dialog = new CDlgDownloadAttachFile(CWnd::GetDesktopWindow(), &g_linkDialog, kDownloadLinkDialog);
    dialog->m_strCaption = "下载资讯标题";
    dialog->m_strLabel = "栏目名称";
    dialog->m_strFileName = column;
    if (request.empty()) {
        // Made but never shown, as when no column was found.
        delete dialog;
        return false;
    }
    // HTTP mode is not turned on here, so the request goes over the connection, and the link
    // template makes HandleAnswer pass the answer to HandleTitleList.
    dialog->SetRequest(std::move(request));
    return CreateDialogIn(g_linkDialog, dialog, kDownloadLinkDialog);
}
