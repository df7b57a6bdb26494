// The frame's default replies, server notices and the files it saves from answers.
#include <windows.h>
#include "shared/market/SeamRegistry.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include "chartlib/settings/BlockFiles.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/InitPacketItem.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/FileAnswers.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/SyncRequests.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int32_t kStockPoolOwner = 27190;
constexpr size_t kOwnerAt = 4;
constexpr size_t kDataLengthAt = 16;
constexpr size_t kDataAt = 20;
constexpr uint32_t kOrderBlockTag = 35;
constexpr size_t kSequenceAt = 2;
constexpr size_t kInfoKeyAt = 8;
constexpr int kReportPageType = 26201;
constexpr size_t kPasswordTextAt = 24;
constexpr UINT kFloatingDialogId = 465;
constexpr size_t kBlockNameAt = 16;
constexpr int kBlockNameSize = 32;
constexpr size_t kBlockLengthAt = 48;
constexpr size_t kBlockDataAt = 52;
constexpr size_t kExternalNameAt = 24;
constexpr int kExternalNameSize = 256;
constexpr size_t kExternalLengthAt = 280;
constexpr size_t kExternalDataAt = 284;
constexpr size_t kAnswerCopySize = 285;
constexpr uint32_t kFormulaImportFlags = 0x8011;
constexpr size_t kConnectionRecordSize = 52;
constexpr size_t kConnectionSessionAt = 44;
constexpr size_t kHolderNameAt = 48;
constexpr size_t kDaysAt = 68;
constexpr unsigned kRefreshPagesSubCommand = 104;
constexpr unsigned kReconnectRecordSubCommand = 105;
constexpr unsigned kNewsTickerSubCommand = 110;
constexpr int64_t kOneDay = 86400;
constexpr char kReminderKey[] = "账户到期提醒";

UINT CommDataMessage()
{
    static const UINT id = ::RegisterWindowMessageA("VEL Comm Data");
    return id;
}

const uint8_t* PacketOf(const CommNotify* pNotify)
{
    return static_cast<const uint8_t*>(pNotify->data);
}

// The {35, n + 8, data} block to the order-entry container, sent and freed here.
void ForwardToOrderContainer(const CommNotify* pNotify)
{
    const uint8_t* packet = PacketOf(pNotify);
    const int length = pNotify->done;
    HWND container = GetDialogueWindows().GetOrderContainerWindow();
    if (container == NULL || !FitsIn(length, kDataLengthAt, 4))
        return;
    const int32_t n = ValueAt<int32_t>(packet, kDataLengthAt);
    if (n < 0 || !FitsIn(length, kDataAt, static_cast<size_t>(n))) {
        LogDroppedAnswer(__LINE__, "委托数据长度超出收到的字节，未转发", *pNotify);
        return;
    }
    std::vector<uint8_t> block(static_cast<size_t>(n) + 8);
    PutValue<uint32_t>(block.data(), 0, kOrderBlockTag);
    PutValue<uint32_t>(block.data(), 4, static_cast<uint32_t>(n) + 8);
    std::memcpy(block.data() + 8, packet + kDataAt, static_cast<size_t>(n));
    static const UINT message = ::RegisterWindowMessageA("VELMSZQ");
    ::SendMessageA(container, message, static_cast<WPARAM>(n) + 8, reinterpret_cast<LPARAM>(block.data()));
}

void SendToServiceGradeDialog(CommNotify* pNotify)
{
    if (HWND dialog = GetDialogueWindows().GetServiceGradeDialog())
        AfxSendInProcess(dialog, CommDataMessage(), 0, reinterpret_cast<LPARAM>(pNotify));
}

// The open page frame of the type (none is opened), or null.
CZqChildFrame* FindOpenPageFrame(HWND hClient, int nPageType)
{
    for (HWND child = ::GetWindow(hClient, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CZqChildFrame* pFrame = AsPageFrame(CWnd::FromHandlePermanent(child));
        if (pFrame != nullptr && pFrame->m_nPageType == nPageType)
            return pFrame;
    }
    return nullptr;
}

void SplitDescriptor(const uint8_t* packet, int length, CString (&fields)[4])
{
    CString text;
    // Answers carry the key text four bytes before the request's; one without its zero byte
    // is read as its whole field.
    if (FitsIn(length, kInfoAnswerTextAt, kInfoRequestTextSize)) {
        const char* at = reinterpret_cast<const char*>(packet + kInfoAnswerTextAt);
        text = CString(at, static_cast<int>(strnlen(at, kInfoRequestTextSize)));
    }
    ReadInfoPath(text, fields[0], fields[1], fields[2], fields[3]);
}

}  // namespace

void CZqChildFrame::RunGradedServiceReply(const uint8_t* pPacket, int nLength)
{
    // The block is the data from offset 20, as long as the answer says and it holds.
    constexpr size_t kDataLengthAt = 16;
    constexpr size_t kDataAt = 20;
    if (!FitsIn(nLength, kDataLengthAt, 4))
        return;
    const uint32_t size = ValueAt<uint32_t>(pPacket, kDataLengthAt);
    if (!FitsIn(nLength, kDataAt, size))
        return;
    TextTableColumns columns;
    CString error;
    if (VerifyReplyPacket(columns, pPacket + kDataAt, static_cast<int>(size), &error) == 0)
        OnGradedServiceReply(columns);
}

void CZqChildFrame::OnDefaultReply(CommNotify* pNotify, int nReceived, uint32_t session)
{
    if (pNotify == nullptr || pNotify->subKind != kCommComplete || pNotify->data == nullptr)
        return;
    const uint8_t* packet = PacketOf(pNotify);
    const int length = pNotify->done;
    if (!FitsIn(length, 0, 2))
        return;
    switch (ValueAt<uint16_t>(packet, 0)) {
    case 0x0D06: return;
    case 0x0408:
        if (FitsIn(length, kOwnerAt, 4) && ValueAt<int32_t>(packet, kOwnerAt) == kStockPoolOwner)
            SaveStockPoolBlock(packet, length);
        return;
    case 0x0708: SaveExternalFile(packet, length); return;
    case 0x0D04:
        ForwardToOrderContainer(pNotify);
        SendToServiceGradeDialog(pNotify);
        SendLeftPageCheck(session);
        return;
    case 0x0C0A:
        SendToServiceGradeDialog(pNotify);
        // The owner is the requester's 32-bit id, never a cut-down address.
        if (FitsIn(length, kOwnerAt, 4) && ValueAt<uint32_t>(packet, kOwnerAt) == GetRequesterId()) {
            RunGradedServiceReply(packet, length);
            AfxPostInProcess(m_hWnd, GetServiceMessage(), GetServiceMessage() + kNewsTickerSubCommand, 0);
        }
        return;
    case 0x0405: MergeSiteSettings(packet, length); return;
    case 0x0505: SaveHongKongStatics(packet, length); return;
    case 0x0502: OnInfoListReply(pNotify); return;
    case 0x0811: SaveWholeFinanceFile(packet, length); return;
    case 0x0813: SaveWholeExRightFile(packet, length); return;
    case 0x0806: InstallSystemBlockArchive(packet, length); return;
    case 0x0808: InstallFolderArchive(packet, length); return;
    case 0x0801: ApplyFinanceRecords(packet, length); return;
    case 0x0803: ApplyExRightRecords(packet, length); return;
    case 0x0101:
        if (nReceived >= 1)
            QueueInitData(NewInitPacketItem(pNotify->session, pNotify->serverKind, m_hWnd, packet, length));
        return;
    case 0x0A08: OnFloatingCommentary(pNotify); return;
    case 0x010C: {
        // The text is read only when its zero byte lies inside the packet.
        if (!FitsIn(length, kPasswordTextAt, 1))
            return;
        const char* text = reinterpret_cast<const char*>(packet + kPasswordTextAt);
        const size_t room = static_cast<size_t>(length) - kPasswordTextAt;
        const size_t size = strnlen(text, room);
        if (size == 0 || size >= room)
            return;
        FrameMessageBox(CString(text, static_cast<int>(size)), "修改密码", MB_ICONWARNING);
        return;
    }
    default:
        // 0x0906, 0x0A02 and 0x0105 are taken on the answer road itself.
        return;
    }
}

void CZqChildFrame::QueueInitData(InitPacketItem* pItem)
{
    StartDataInitThread(pItem);
}

void CZqChildFrame::OnInfoListReply(CommNotify* pNotify)
{
    const uint8_t* packet = PacketOf(pNotify);
    const int length = pNotify->done;
    if (!FitsIn(length, kSequenceAt, 1))
        return;
    CString fields[4];
    if (packet[kSequenceAt] == AdvanceRequestSequence(0)) {
        std::vector<InfoItemCopy> items;
        if (OnInfoListAnswer(101, pNotify, &items, nullptr, 0) != 0 && !items.empty()) {
            StockKey key{};
            if (FitsIn(length, kInfoKeyAt, sizeof(key)))
                std::memcpy(&key, packet + kInfoKeyAt, sizeof(key));
            if ((key.type & kMarketGroupMask) == 0x1000) {
                const CString code(key.code, static_cast<int>(strnlen(key.code, 6)));
                std::erase_if(items, [&](const InfoItemCopy& item) {
                    const char* title = reinterpret_cast<const char*>(item.data() + kInfoItemTitleAt);
                    const CString text(title, static_cast<int>(strnlen(title, kInfoItemSize - kInfoItemTitleAt)));
                    return text.Find(code) < 0;
                });
            }
            if (!items.empty()) {
                SplitDescriptor(packet, length, fields);
                GetDialogueWindows().ShowInfoInTreePage(this, fields, items, fields[1] + "-" + fields[2]);
            }
            return;
        }
    }
    SplitDescriptor(packet, length, fields);
    if (fields[0].CompareNoCase("%s报表资讯路径") != 0)
        return;
    if (OnInfoListAnswer(kReportInfoKind, pNotify, nullptr, nullptr, 1) == 0) {
        LogDroppedAnswer(__LINE__, "报表资讯文本超出收到的字节，已丢弃", *pNotify);
        return;
    }
    CZqChildFrame* pReport = FindOpenPageFrame(::GetParent(m_hWnd), kReportPageType);
    CViewCutPage* pPage = pReport != nullptr ? pReport->GetActiveCutPage() : nullptr;
    CTableBaseWnd* pTable = pPage != nullptr ? pPage->GetTableWnd() : nullptr;
    CZqGridTable* pGrid = pTable != nullptr ? pTable->GetGridTable() : nullptr;
    if (pGrid != nullptr && pGrid->IsWindow())
        pGrid->ShowPageRows(pGrid->GetSelectedRowItem());
}

void CZqChildFrame::OnFloatingCommentary(CommNotify* pNotify)
{
    DialogueWindows& windows = GetDialogueWindows();
    const HWND focus = ::GetFocus();
    HWND floating = windows.GetFloatingCommentary();
    const bool created = floating == NULL;
    if (created && (floating = windows.CreateFloatingCommentary(this, kFloatingDialogId)) == NULL)
        return;
    const int taken = windows.GiveFloatingCommentary(floating, pNotify);
    if (taken != 1 && created) {
        ::SendMessageA(floating, WM_CLOSE, 0, 0);
    } else if (::IsWindow(floating)) {
        ::ShowWindow(floating, ::IsIconic(floating) ? SW_RESTORE : SW_SHOWNORMAL);
        ::SetWindowPos(floating, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (focus != NULL && ::IsWindow(focus))
        ::SetFocus(focus);
}

void CZqChildFrame::SaveStockPoolBlock(const uint8_t* pPacket, int nLength)
{
    if (!FitsIn(nLength, kBlockLengthAt, 4))
        return;
    const int32_t n = ValueAt<int32_t>(pPacket, kBlockLengthAt);
    if (n < 0 || !FitsIn(nLength, kBlockDataAt, static_cast<size_t>(n))) {
        WriteFrameErrorLog(__LINE__, "股票池应答的长度超出收到的字节，已丢弃");
        return;
    }
    const char* at = reinterpret_cast<const char*>(pPacket + kBlockNameAt);
    CString name(at, static_cast<int>(strnlen(at, kBlockNameSize)));
    name.Trim(' ');
    CString path = GetBlockFilePath(name);
    if (path.IsEmpty()) {
        WriteFrameErrorLog(__LINE__, "股票池应答的板块名不是单个文件名，已丢弃");
        return;
    }
    path = path.Left(path.GetLength() - 4) + ".BLK";
    if (WriteFileAside(path, pPacket + kBlockDataAt, static_cast<size_t>(n)))
        OpenBlockByName(name);
}

void CZqChildFrame::SaveExternalFile(const uint8_t* pPacket, int nLength)
{
    if (!FitsIn(nLength, kExternalLengthAt, 4))
        return;
    const int32_t n = ValueAt<int32_t>(pPacket, kExternalLengthAt);
    // The answer's first 285 bytes are copied too, so they must have arrived.
    if (n < 0 || !FitsIn(nLength, kExternalDataAt, static_cast<size_t>(n)) ||
        !FitsIn(nLength, 0, kAnswerCopySize)) {
        WriteFrameErrorLog(__LINE__, "外部文件应答的长度超出收到的字节，已丢弃");
        return;
    }
    const CString path = AnswerFileInFolder(GetFolderPath(kFolderExternDll),
                                            reinterpret_cast<const char*>(pPacket + kExternalNameAt), kExternalNameSize);
    if (path.IsEmpty()) {
        WriteFrameErrorLog(__LINE__, "外部文件应答的文件名不是单个文件名，已丢弃");
        return;
    }
    const uint8_t* data = pPacket + kExternalDataAt;
    const int dot = path.ReverseFind('.');
    if (dot >= 0 && path.Mid(dot).CompareNoCase(".fun") == 0) {
        if (!WriteFileAside(path, data, static_cast<size_t>(n)))
            return;
        OpenExpressRequest request(kImportFormulaFile);
        request.text = path;
        request.first = static_cast<int32_t>(kFormulaImportFlags);
        GetExpressLibrary().OpenExpress(0, &request);
        ::DeleteFileA(path);
        return;
    }
    const uint32_t half = static_cast<uint32_t>(n) / 2;
    const uint32_t rest = static_cast<uint32_t>(n) - half;
    uint8_t head[kAnswerCopySize];
    std::memcpy(head, pPacket, kAnswerCopySize);
    if (n > 256) {
        std::memset(head + 32, 0, kAnswerCopySize - 32);
        const size_t text = strnlen(reinterpret_cast<const char*>(data), 253);
        std::memcpy(head + 32, data, text);
    }
    FileWriteAside file(path);
    file.Write(&half, 4);
    file.Write(data, half);
    file.Write(head, kAnswerCopySize);
    file.Write(&rest, 4);
    file.Write(data + half, rest);
    file.Write(pPacket, kAnswerCopySize);
    file.Commit();
}

void CZqChildFrame::OnServerNotice(const uint8_t* pPacket, CommNotify* pNotify)
{
    if (pPacket == nullptr || pNotify == nullptr)
        return;
    const int length = pNotify->done;
    if (!FitsIn(length, 0, 2))
        return;
    switch (ValueAt<uint16_t>(pPacket, 0)) {
    case 0x0104: {
        if (!FitsIn(length, 16, 4))
            return;
        const int32_t size = ValueAt<int32_t>(pPacket, 16);
        if (size <= 0)
            return;
        if (!FitsIn(length, 20, static_cast<size_t>(size))) {
            LogDroppedAnswer(__LINE__, "服务器文本超出收到的字节，已丢弃", *pNotify);
            return;
        }
        ShowOpenPrompt(CString(reinterpret_cast<const char*>(pPacket + 20), size));
        return;
    }
    case 0x010E: {
        if (!FitsIn(length, 0, kConnectionRecordSize)) {
            LogDroppedAnswer(__LINE__, "连接记录短于52字节，已丢弃", *pNotify);
            return;
        }
        auto block = std::make_unique<uint8_t[]>(kConnectionRecordSize);
        std::memcpy(block.get(), pPacket, kConnectionRecordSize);
        PutValue<uint32_t>(block.get(), kConnectionSessionAt, pNotify->session);
        // The receiver frees the block; a post that fails leaves it here.
        if (AfxPostInProcess(m_hWnd, GetServiceMessage(), GetServiceMessage() + kReconnectRecordSubCommand,
                             reinterpret_cast<LPARAM>(block.get())))
            block.release();
        return;
    }
    case 0x0103: OnAccountNotice(pPacket, pNotify); return;
    default: return;
    }
}

void CZqChildFrame::OnAccountNotice(const uint8_t* pPacket, CommNotify* pNotify)
{
    const int length = pNotify->done;
    uint16_t channel = 0;
    if (FitsIn(length, kDaysAt, 4) && GetCommDataManager().FindChannelByHandle(pNotify->session, &channel) != nullptr &&
        IsMainServer(0, static_cast<int16_t>(channel))) {
        const int32_t days = ValueAt<int32_t>(pPacket, kDaysAt);
        const char* at = reinterpret_cast<const char*>(pPacket + kHolderNameAt);
        const size_t nameSize = strnlen(at, kDaysAt - kHolderNameAt);
        CWinApp* app = AfxGetApp();
        if (days >= 1 && days <= 30 && app != nullptr) {
            // Seconds since 1970 as 64-bit text: a 32-bit profile integer would end in 2038.
            const CString stored = app->GetProfileString("LastUpdated", kReminderKey, "0");
            const long long last = std::strtoll(stored, nullptr, 10);
            const long long now = static_cast<long long>(std::time(nullptr));
            if (last == 0 || now - last >= kOneDay) {
                char text[32];
                std::snprintf(text, sizeof(text), "%lld", now);
                app->WriteProfileString("LastUpdated", kReminderKey, text);
                CString message;
                message.Format("%s您好,您的帐户还有 %i 天将要到期，请关注，谢谢！",
                               CString(at, static_cast<int>(nameSize)).GetString(), days);
                GetDialogueWindows().ShowAccountReminder(message);
            }
        }
    }
    AfxPostInProcess(m_hWnd, GetServiceMessage(), GetServiceMessage() + kRefreshPagesSubCommand, 0);
}

namespace {
DialogueWindows g_noWindows;
DialogueWindows* g_windows = &g_noWindows;
}  // namespace

DialogueWindows& GetDialogueWindows()
{
    return *g_windows;
}

ZQ_SEAM(DialogueWindows);
DialogueWindows* SetDialogueWindows(DialogueWindows* pWindows)
{
    ZQ_SEAM_SET(DialogueWindows, pWindows);
    DialogueWindows* previous = g_windows == &g_noWindows ? nullptr : g_windows;
    g_windows = pWindows != nullptr ? pWindows : &g_noWindows;
    return previous;
}
