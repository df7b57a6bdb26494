/*
 * Hosts an order container window made by a separate library and carries market data between it
 * and the program. Commands from the container arrive in OnContainerCommand; its two list commands
 * go to Subscribe, which turns keys into stock entries, sends their images to the container and
 * dispatches the requests under one sequence number. OnCommData takes the answers that match this
 * bar's requester id and sequence, as well as pushes, and passes their records on through
 * SendBlock. A stock dragged onto the bar reaches the container in the same way. OnCreate must run
 * first, since it obtains the requester id and the container.
 */
#include "tickdesk/info/DlgToolBarInfoXiaDan.h"
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/MainDataObject.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/DealcaseLibrary.h"
#include "tickdesk/globals/OrderContainerBinder.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockEntryImage.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ContainerBlocks.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "chartlib/objects/LiveRequesters.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The three answer types also serve as request types: the builders write them into the packet, and
// OnCommData expects them back. The two push types come without a request.
constexpr uint16_t kQuoteAnswer = 0x0201;
constexpr uint16_t kSnapshotAnswer = 0x0207;
constexpr uint16_t kDetailAnswer = 0x0209;
constexpr uint16_t kQuotePush = 0x0A01;
constexpr uint16_t kDetailPush = 0x0A0A;
// The header length in bytes; the keys of a request and the records of an answer start at this
// offset.
constexpr size_t kPacketHead = 20;
constexpr int kMinuteChartCommand = 30223;
constexpr UINT kServiceGradeOffset = 108;

// Copies because a packet offset need not be aligned for T. The caller must know that the bytes
// exist: OnCommData insists on 20 bytes, and its furthest read is 4 bytes at offset 16.
template <typename T>
T ValueAt(const uint8_t* bytes, size_t at)
{
    T value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

UINT DragMessage() { return GetRegisteredMessageId(kMsgCompileDragData); }

// Both masks together compare the low 16 bits with 0x4501: 0x4501 passes and 0x4502 does not. The
// entry must not be null.
bool IsMarket4501(const StockEntry* stock) { return (stock->key.type & 0xFFF0) == 0x4500 && (stock->key.type & 0xF) == 1; }

// The 52-byte images of the entries, one after another.
std::vector<uint8_t> EntryImages(const std::vector<StockEntry*>& list)
{
    // One block for the whole list, so 3 entries take 156 bytes and can be sent as a single array.
    std::vector<uint8_t> images(list.size() * sizeof(StockEntryImage));
    for (size_t i = 0; i < list.size(); ++i)
        WriteStockEntryImage(*list[i], images.data() + i * sizeof(StockEntryImage), sizeof(StockEntryImage));
    return images;
}

// A request of the type holding every key of the list: 20 + 8 n bytes, the one key also at 8.
uint8_t* BuildKeyListRequest(uint16_t type, const std::vector<StockEntry*>& list, uint8_t sequence,
                             uint32_t requester, int* length)
{
    *length = 0;
    // The limit is twice the container's maximum because BuildType0209Request may join both lists.
    // An empty or longer list gives null with length 0.
    if (list.empty() || list.size() > kContainerMaxKeys * 2)
        return nullptr;
    const size_t size = kPacketHead + 8 * list.size();
    // The parentheses zero the packet, so header bytes not written below are 0. Three keys make 20
    // + 24 = 44 bytes. The caller owns the array.
    uint8_t* packet = new uint8_t[size]();
    std::memcpy(packet, &type, 2);
    packet[2] = sequence;
    std::memcpy(packet + 4, &requester, 4);
    const uint16_t count = static_cast<uint16_t>(list.size());
    std::memcpy(packet + 16, &count, 2);
    for (size_t i = 0; i < list.size(); ++i)
        std::memcpy(packet + kPacketHead + 8 * i, &list[i]->key, 8);
    if (list.size() == 1)
        std::memcpy(packet + 8, &list[0]->key, 8);
    *length = static_cast<int>(static_cast<uint16_t>(size));
    return packet;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgToolBarInfoXiaDan, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE_NAME("VELMSZQ", OnContainerCommand)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_REGISTERED_MESSAGE_NAME("Compile Drag Data", OnDragData)
END_MESSAGE_MAP()

CDlgToolBarInfoXiaDan::CDlgToolBarInfoXiaDan() = default;

// The id outlives the window, since OnDestroy does not withdraw it. It is 0 when OnCreate never
// got as far as asking for one.
CDlgToolBarInfoXiaDan::~CDlgToolBarInfoXiaDan()
{
    if (m_requesterId != 0)
        RemoveLiveRequester(m_requesterId);
}

BOOL CDlgToolBarInfoXiaDan::CreateBar(CWnd* pParent, const RECT& rect, UINT nId)
{
    // WS_CLIPCHILDREN keeps the bar's own background painting off the container.
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nId);
}

// The container is made with this window as its parent and kept in the library object, where
// Container() finds it again. RecalcLayout follows, because before that there is nothing to size.
int CDlgToolBarInfoXiaDan::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_requesterId = AddLiveRequester(this);
    DealcaseLibrary& library = UseOrderContainerBinder();
    // If the library does not load, the bar is still created, just without making a container.
    if (library.Load() == 1)
        library.SetContainerWindow(library.CreateContainer(m_hWnd));
    AddNotifyWindow(this);
    m_ListA.clear();
    m_ListB.clear();
    RecalcLayout();
    return 0;
}

void CDlgToolBarInfoXiaDan::OnDestroy()
{
    RemoveNotifyWindow(this);
    // The container is our child and goes with us: nobody may send to its handle after.
    DealcaseLibrary& library = GetDealcaseLibrary();
    // The handle is cleared only if the container is this bar's child; one that lives under
    // another window stays in use.
    if (library.GetContainerWindow() != NULL && ::GetParent(library.GetContainerWindow()) == m_hWnd)
        library.SetContainerWindow(NULL);
    m_ListA.clear();
    m_ListB.clear();
    CWnd::OnDestroy();
}

// Does nothing, so the object outlives its window and its owner has to delete it.
void CDlgToolBarInfoXiaDan::PostNcDestroy() {}

void CDlgToolBarInfoXiaDan::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CDlgToolBarInfoXiaDan::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, RGB(0xC0, 0xC0, 0xC0));
    pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    return TRUE;
}

// The handle is tested at each use, because the window is the library's and may be gone while the
// stored handle remains.
HWND CDlgToolBarInfoXiaDan::Container() const
{
    HWND container = GetDealcaseLibrary().GetContainerWindow();
    return container != NULL && ::IsWindow(container) ? container : NULL;
}

// Does nothing unless the container is a direct child, because the bar's client coordinates would
// be wrong under another parent.
void CDlgToolBarInfoXiaDan::RecalcLayout()
{
    HWND container = Container();
    if (container == NULL || m_hWnd == NULL || ::GetParent(container) != m_hWnd)
        return;
    CRect rect;
    GetClientRect(&rect);
    ::MoveWindow(container, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

void CDlgToolBarInfoXiaDan::SendBlock(uint32_t kind, const void* records, size_t count) const
{
    SendContainerBlock(Container(), kind, records, count);
}

uint8_t* CDlgToolBarInfoXiaDan::BuildQuoteListRequest(const std::vector<StockEntry*>& list, uint8_t sequence,
                                                      int* length)
{
    *length = 0;
    if (list.empty())
        return nullptr;
    // The shared builder wants pointers to const entries, and one vector type does not convert to
    // the other, so the pointers are copied.
    const std::vector<const StockEntry*> stocks(list.begin(), list.end());
    return BuildStockListRequest(stocks, sequence, length, m_requesterId, nullptr);
}

uint8_t* CDlgToolBarInfoXiaDan::BuildType0207Request(const std::vector<StockEntry*>& list, uint8_t sequence,
                                                     int* length)
{
    return BuildKeyListRequest(kSnapshotAnswer, list, sequence, m_requesterId, length);
}

// An empty list is filled in place with list A followed by list B, so the caller's vector changes.
uint8_t* CDlgToolBarInfoXiaDan::BuildType0209Request(std::vector<StockEntry*>& list, uint8_t sequence, int* length)
{
    *length = 0;
    if (list.empty()) {
        list = m_ListA;
        list.insert(list.end(), m_ListB.begin(), m_ListB.end());
    }
    // One entry of this market is enough: the request then holds every key of the list, including
    // those of other markets. Without one there is no request.
    bool any4501 = false;
    for (const StockEntry* stock : list)
        any4501 = any4501 || IsMarket4501(stock);
    if (!any4501)
        return nullptr;
    return BuildKeyListRequest(kDetailAnswer, list, sequence, m_requesterId, length);
}

// A null stock stands for the first entry of list A; if that list is empty too, the result is null
// with length 0.
uint8_t* CDlgToolBarInfoXiaDan::BuildSingleQuoteRequest(const StockEntry* stock, uint8_t sequence, int* length)
{
    *length = 0;
    if (stock == nullptr)
        stock = m_ListA.empty() ? nullptr : m_ListA.front();
    if (stock == nullptr)
        return nullptr;
    // The header of 20 bytes and one key of 8. The key stands at offset 8 and at 20, the same form
    // BuildKeyListRequest gives a list of one.
    constexpr size_t kSize = 28;
    uint8_t* packet = new uint8_t[kSize]();
    std::memcpy(packet, &kQuoteAnswer, 2);
    packet[2] = sequence;
    std::memcpy(packet + 4, &m_requesterId, 4);
    std::memcpy(packet + 8, &stock->key, 8);
    const uint16_t one = 1;
    std::memcpy(packet + 16, &one, 2);
    std::memcpy(packet + kPacketHead, &stock->key, 8);
    *length = static_cast<int>(kSize);
    return packet;
}

// wParam is the size of the block and lParam its address. ReadContainerCommand must accept both
// before a field is used, and a refused block leaves m_nLastCommand as it was.
LRESULT CDlgToolBarInfoXiaDan::OnContainerCommand(WPARAM wParam, LPARAM lParam)
{
    // The block is an address: only the container of this thread is believed.
    if (!IsContainerSendFromThisThread() || lParam == 0 || AfxGetMainWnd() == nullptr)
        return 0;
    ContainerCommand command;
    if (!ReadContainerCommand(reinterpret_cast<const void*>(lParam), static_cast<size_t>(wParam), command))
        return 0;
    m_nLastCommand = command.command;
    switch (command.command) {
    case kContainerWizard:
        OpenWizard(command);
        return 0;
    case kContainerListA:
        return Subscribe(command, m_ListA);
    case kContainerListB:
        return Subscribe(command, m_ListB);
    case kContainerMinuteChart:
        // A result of 1 tells the container that there is no child frame to work in; Subscribe
        // answers in the same way.
        if (GetActiveChildFrame() == nullptr)
            return 1;
        OpenMinuteChart(command);
        return 0;
    case kContainerServiceGrade:
        if (CZqChildFrame* frame = GetActiveChildFrame())
            ::PostMessageA(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgGetVelMain),
                           GetRegisteredMessageId(kMsgGetVelMain) + kServiceGradeOffset, kContainerServiceGrade);
        return 0;
    default:
        return 0;
    }
}

// Places the wizard on a line of zero height that runs from the container's point to the right
// edge of the bar, and starts it with the market group and code of the command's key.
void CDlgToolBarInfoXiaDan::OpenWizard(const ContainerCommand& command)
{
    KeyboardWizardPlacement placement{};
    CRect bar;
    GetWindowRect(&bar);
    placement.rect[0] = command.x;
    placement.rect[1] = command.y;
    placement.rect[2] = bar.right;
    placement.rect[3] = command.y;
    placement.placementBits = 9;
    static const uint16_t kGroups[5] = {0x1000, 0x2000, 0x8000, 0x5000, 0x4000};
    const uint16_t group = command.key.type & 0xF000;
    // Only the slot whose group matches is filled: type 0x4501 gives group 0x4000 and so {0, 0, 0,
    // 0, 0x4000}. A group outside the table leaves all five at 0.
    for (int i = 0; i < 5; ++i)
        placement.marketGroups[i] = kGroups[i] == group ? group : 0;
    const CString code = command.key.GetCode();
    // At most six characters are taken; after a shorter code the zeros from the initialisation
    // remain.
    std::memcpy(placement.pendingText, code.GetString(), std::min<size_t>(6, static_cast<size_t>(code.GetLength())));
    OpenKeyboardWizardAt(this, placement);
}

void CDlgToolBarInfoXiaDan::OpenMinuteChart(const ContainerCommand& command)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    StockEntry* stock = FindStock(&command.key, false);
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    if (stock == nullptr || page == nullptr)
        return;
    // The command is sent, not posted, so the page has dealt with it before ShowStock hands over
    // the stock.
    page->SendMessage(WM_COMMAND, kMinuteChartCommand, 0);
    page->ShowStock(stock, 1, 0, nullptr);
}

// Replaces one of the two lists and asks for its data. The sequence number and the block kind are
// shared by both lists, so a new subscription of either one makes OnCommData drop answers still
// due for the earlier one.
LRESULT CDlgToolBarInfoXiaDan::Subscribe(const ContainerCommand& command, std::vector<StockEntry*>& list)
{
    if (GetActiveChildFrame() == nullptr)
        return 1;
    list.clear();
    // Kept as a signed byte, the form OnCommData compares: 200 is stored as -56, and the packet's
    // byte 200 also reads as -56. The cast to uint8_t further down gives 200 again for the
    // packets.
    m_nRequestSeq = static_cast<int8_t>(AdvanceRequestSequence(1));
    m_nSubscribedKind = command.command == kContainerListB ? kContainerQuotesB : kContainerQuotes;
    // The container names full keys: a code of another market is another security.
    for (const StockKey& key : command.keys)
        if (StockEntry* stock = FindStock(&key, false))
            list.push_back(stock);
    // The sequence has already moved on, so answers to the former list are refused even though
    // nothing new is requested.
    if (list.empty())
        return 0;
    const std::vector<uint8_t> images = EntryImages(list);
    // Sent before the requests go out, so the container has the entries when their quotes arrive.
    SendBlock(kContainerEntries, images.data(), list.size());

    const uint8_t sequence = static_cast<uint8_t>(m_nRequestSeq);
    DispatchArgs args(m_nRequestSeq, kDispatchUnsorted);
    int length = 0;
    // A null packet means there is nothing to ask of this type, and the other requests still go
    // out.
    if (uint8_t* packet = BuildQuoteListRequest(list, sequence, &length))
        args.AddPacket(packet, length);
    if (uint8_t* packet = BuildType0207Request(list, sequence, &length))
        args.AddPacket(packet, length);
    if (MainDataObject* data = GetMainDataObject()) {
        std::vector<uint8_t*> packets;
        std::vector<int16_t> lengths;
        data->AddPaneRequests(packets, lengths, sequence);
        for (size_t i = 0; i < packets.size(); ++i) {
            // Packets and lengths run in parallel. A packet without a positive length is not
            // handed to args, so it has to be freed here.
            if (i < lengths.size() && lengths[i] > 0)
                args.AddPacket(packets[i], lengths[i]);
            else
                delete[] packets[i];
        }
    }
    // A copy, because the builder takes its list by reference and may write to it, and list is one
    // of the members.
    std::vector<StockEntry*> local = list;
    if (uint8_t* packet = BuildType0209Request(local, sequence, &length))
        args.AddPacket(packet, length);
    if (!args.packets.empty())
        DispatchDataRequests(args);
    return 0;
}

// Filters in steps: the sender, the completeness of the notice, then pushes, and last the answers
// to this bar's own requests. It returns 0 whether or not something was passed on.
LRESULT CDlgToolBarInfoXiaDan::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (!AcceptRegisteredMessage(m_hWnd, GetCommDataMessage(), wParam, lParam) || lParam == 0)
        return 0;
    const CommNotify* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (notify->size < kCommNotifyDataSize || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->total < static_cast<int32_t>(kPacketHead))
        return 0;
    const uint8_t* packet = static_cast<const uint8_t*>(notify->data);
    const uint64_t length = static_cast<uint64_t>(notify->total);
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    // The records of a count, when they lie inside the received bytes.
    auto forward = [&](uint32_t kind, uint64_t count, uint64_t size) {
        // Computed in 64 bits, so a large count cannot wrap round: 2 records of 304 need 628
        // bytes. If the records do not fit, the whole block is dropped and not cut short.
        if (count > 0 && kPacketHead + count * size <= length)
            SendBlock(kind, packet + kPacketHead, static_cast<size_t>(count));
    };
    // Pushes answer no request, so they are handled before the requester and sequence are
    // compared. Their count has 32 bits, whereas an answer's has 16.
    if (type == kQuotePush) {
        forward(kContainerQuotes, ValueAt<uint32_t>(packet, 16), 304);
        return 0;
    }
    if (type == kDetailPush) {
        forward(kContainerDetails, ValueAt<uint32_t>(packet, 16), 88);
        return 0;
    }
    // Other windows' answers and those to an earlier subscription end here.
    if (ValueAt<uint32_t>(packet, 4) != m_requesterId || static_cast<int8_t>(packet[2]) != m_nRequestSeq)
        return 0;
    const int16_t count = ValueAt<int16_t>(packet, 16);
    if (count <= 0)
        return 0;
    switch (type) {
    case kQuoteAnswer:
        // The kind comes from the last Subscribe and tells the container whether the quotes belong
        // to list A or list B.
        forward(m_nSubscribedKind, static_cast<uint64_t>(count), 304);
        break;
    case kSnapshotAnswer:
        forward(kContainerSnapshots, static_cast<uint64_t>(count), 16);
        break;
    case kDetailAnswer:
        forward(kContainerDetails, static_cast<uint64_t>(count), 88);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CDlgToolBarInfoXiaDan::OnDragData(WPARAM wParam, LPARAM lParam)
{
    // Both forms carry addresses: only a sender of this process is believed.
    if (!AcceptRegisteredMessage(m_hWnd, DragMessage(), wParam, lParam) || lParam == 0)
        return 0;
    // In this form lParam is an order record, passed to the container as it is; otherwise it is a
    // DragStockInfo.
    if (wParam == kContainerOrderDrag) {
        SendBlock(kContainerOrder, reinterpret_cast<const void*>(lParam), 1);
        return 1;
    }
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr)
        return 1;
    const DragStockInfo* info = reinterpret_cast<const DragStockInfo*>(lParam);
    StockEntry* stock = FindStockOrDefault(&info->key, false);
    if (stock == nullptr)
        return 1;
    // The frame gets the same message with the same address. It is sent, so the block is still
    // valid while the frame reads it.
    SendInProcess(frame->GetSafeHwnd(), DragMessage(), wParam, lParam);
    // The dragged stock replaces the whole of list A. BuildSingleQuoteRequest takes it from there
    // when called without a stock.
    m_ListA.assign(1, stock);
    const std::vector<uint8_t> image = EntryImages(m_ListA);
    SendBlock(kContainerStock, image.data(), 1);
    if (HWND container = Container()) {
        ::SetFocus(container);
        // The focus is asked for again because the container may have passed it on to one of its
        // own controls; the Enter character goes to whichever window now holds it.
        if (HWND focus = ::GetFocus())
            ::SendMessageA(focus, WM_CHAR, VK_RETURN, 0);
    }
    return 1;
}
