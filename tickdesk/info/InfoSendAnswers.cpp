// The publishing window's answers, item loading, attachments, submission and voiding.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include "chartlib/objects/LiveRequesters.h"
#include "chartlib/settings/InfoGradeRights.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/IniBuffer.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/skin/SaveAndOpenAttachment.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/HtmlEditor.h"
#include "tickdesk/info/HyperToolBar.h"
#include "tickdesk/info/InfoSend.h"
#include "tickdesk/info/InfoSendQueue.h"
#include "tickdesk/infoservice/InfoContentBody.h"
#include "tickdesk/infoservice/InfoPublishRequests.h"
#include "tickdesk/infoservice/KeyValueAnswers.h"
#include "tickdesk/infoservice/ZiXunUserGrade.h"

using namespace InfoSendId;

namespace {

// Ties the column list to the index requests. WriteServiceTree rebuilds this section in the
// setting folder's kServiceTree file once the service answer has filled the column combo, and
// SendInfoRequest and RequestIndexLists pass the same section and file names, with a column number
// as key, to BuildInfoRequest. Writer and requests must keep using the same two names.
const char kSection[] = "资讯类别";
const char kServiceTree[] = "ServiceTree.ini";
// OnAttachmentData shows an attachment of this name as the return note, and SubmitForAudit leaves
// it out of a new submission. Both compare without regard to case.
const char kReturnNoteName[] = "资讯退回信息.txt";
constexpr uint16_t kIndexListA = 0x0501;
constexpr uint16_t kIndexListB = 0x0502;
constexpr uint16_t kContent = 0x0503;
constexpr uint16_t kAttachment = 0x0507;
// An index answer's data is this head followed by whole records of kRecordSize bytes, so 528 bytes
// of data hold (528 - 16) / 256 = 2 records.
constexpr int kIndexHead = 16;
constexpr int kRecordSize = 256;
constexpr int kTextAnswerLengthAt = 16;
constexpr int kTextAnswerAt = 20;

// The bytes of text cut to at most max bytes without splitting a double-byte character.
std::string CutAtCharacter(const std::string& text, size_t max)
{
    if (text.size() <= max)
        return text;
    // Walks from the start, because whether a byte is a lead byte can be told only by stepping
    // over the characters before it. With max 5 and three double-byte characters, at goes 0, 2, 4;
    // the next step would reach 6, so 4 bytes are kept.
    size_t at = 0;
    while (at < max) {
        const size_t step = ::IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
        if (at + step > max)
            break;
        at += step;
    }
    return text.substr(0, at);
}

// The answer's data length, bounded by the bytes received; -1 when it does not fit.
int32_t AnswerDataLength(const uint8_t* packet, int length)
{
    if (length < kInfoAnswerDataAt)
        return -1;
    // The length field is read only after the packet is known to reach kInfoAnswerDataAt. A result
    // of 0 is a valid empty answer, so callers decide for themselves whether they accept it.
    const int32_t size = ValueAt<int32_t>(packet, kInfoAnswerLengthAt);
    if (size < 0 || size > length - kInfoAnswerDataAt)
        return -1;
    return size;
}

// Judges by the text after the last dot, ignoring case for the three extensions named here. A name
// without a dot is not taken for a program.
bool IsProgramFile(const CString& name)
{
    const int dot = name.ReverseFind('.');
    if (dot < 0)
        return false;
    const CString extension = name.Mid(dot);
    CString upper = extension.Mid(1);
    upper.MakeUpper();
    return upper == "EXE" || upper == "BAT" || upper == "COM" || IsProgramExtension(extension);
}

// Empty lines are dropped, so positions in the result count non-empty lines. "a\r\n\r\nb" gives
// two lines, "a" and "b"; a last line without a line end is kept too.
TextLines SplitLines(const CString& text)
{
    TextLines lines;
    int start = 0;
    while (start < text.GetLength()) {
        int at = text.Find("\r\n", start);
        if (at < 0)
            at = text.GetLength();
        if (at > start)
            lines.push_back(text.Mid(start, at - start));
        start = at + 2;
    }
    return lines;
}

}  // namespace

// ---- Requests.

void CInfoSend::SendInfoRequest(uint16_t type, uint8_t sequence, const InfoIndexRecord* record, int32_t column)
{
    char key[16];
    // The column number in decimal is the key under which WriteServiceTree stores that column's
    // line.
    std::snprintf(key, sizeof key, "%u", static_cast<unsigned>(column));
    int16_t length = 0;
    // m_requesterId travels with the request, and OnCommData compares it with the answer's tag to
    // tell this window's answers from those of other requesters.
    uint8_t* packet = BuildInfoRequest(nullptr, sequence, &length, type, "", m_requesterId, record, kSection, key,
                                       kServiceTree);
    if (packet != nullptr && length > 0)
        if (CZqChildFrame* frame = GetActiveChildFrame())
            frame->SendRequest(packet, length, kSendAlsoLocal, 1);
    // The built packet belongs to the caller, so it is freed whether or not a frame was there to
    // send it; delete[] on null does nothing.
    delete[] packet;
}

// Sends two separate packets, each with an 8-byte head (requester id, then text length) before the
// action text. OnTextAnswer tells the answers apart by their first line, so they may arrive in
// either order.
void CInfoSend::RequestServiceTables()
{
    // The column and department lists come as text answers to requests of this window.
    for (const char* action : {"Action=getservicedetail\r\n", "Action=getdepartment\r\n"}) {
        const size_t text = std::strlen(action);
        std::vector<uint8_t> body(8 + text, 0);
        PutValue<uint32_t>(body.data(), 0, m_requesterId);
        PutValue<uint32_t>(body.data(), 4, static_cast<uint32_t>(text));
        std::memcpy(body.data() + 8, action, text);
        SendInfoPacket(kInfoTextAnswerType, body.data(), static_cast<int>(body.size()));
    }
}

void CInfoSend::OnRefresh() { RequestIndexLists(); }

// Asks for the item lists of all columns in the combo with one composite packet and returns 0 when
// there is nothing to ask or no connection. The combo is filled by OnTextAnswer, so before the
// service answer has arrived there may be no column to ask for.
int CInfoSend::RequestIndexLists(bool bQuiet)
{
    if (!HasConnection()) {
        if (!bQuiet)
            Message("没有连接网络！");
        return 0;
    }
    HWND combo = Item(kColumn);
    if (combo == NULL) {
        if (!bQuiet)
            Message("找不到栏目列表!");
        return 0;
    }
    // Rows and m_indexList are emptied together, since a row number is used as an index into the
    // vector. This happens after the connection check, so a failed refresh leaves the old list
    // standing.
    m_titleList.DeleteAllItems();
    m_indexList.clear();
    // One new sequence number serves all the columns. Their answers all match the current number
    // in OnCommData, while late answers to earlier numbered requests no longer do and cannot add
    // old records to the cleared list.
    const uint8_t sequence = AdvanceRequestSequence(1);
    std::vector<std::vector<uint8_t>> requests;
    const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        DWORD_PTR column = 0;
        if (!GetComboItemData(combo, column, i))
            continue;
        char key[16];
        std::snprintf(key, sizeof key, "%u", static_cast<unsigned>(column));
        int16_t length = 0;
        uint8_t* packet = BuildInfoRequest(nullptr, sequence, &length, kIndexListB, "", m_requesterId, nullptr,
                                           kSection, key, kServiceTree);
        if (packet != nullptr && length > 0)
            requests.emplace_back(packet, packet + length);
        delete[] packet;
    }
    if (requests.empty())
        return 0;
    // The envelope: type, byte 3 zero, the count at 16, one 16-bit length each from 18.
    std::vector<uint8_t> composite(18 + 2 * requests.size(), 0);
    PutValue<uint16_t>(composite.data(), 0, kCompositeRequestType);
    PutValue<uint16_t>(composite.data(), 16, static_cast<uint16_t>(requests.size()));
    for (size_t i = 0; i < requests.size(); ++i) {
        // The length table was sized in advance, so appending the packets behind it leaves these
        // offsets valid. With two requests of 300 and 310 bytes, the lengths stand at 18 and 20
        // and the first packet starts at 22. data() is fetched anew each time because the insert
        // may move the buffer.
        PutValue<uint16_t>(composite.data(), 18 + 2 * i, static_cast<uint16_t>(requests[i].size()));
        composite.insert(composite.end(), requests[i].begin(), requests[i].end());
    }
    if (CZqChildFrame* frame = GetActiveChildFrame())
        frame->SendRequest(composite.data(), static_cast<int>(composite.size()), kSendAlsoLocal, 1);
    return 1;
}

// ---- Answers.

LRESULT CInfoSend::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The notice and its packet are addresses: only a sender of this process is believed.
    if (!AcceptRegisteredMessage(m_hWnd, GetCommDataMessage(), wParam, lParam))
        return 0;
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // Only a completed transfer with enough bytes for a header goes on, so the copy into head
    // below stays within the packet.
    if (notify->size < kCommNotifyDataSize || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->total < static_cast<int32_t>(sizeof(PacketHeader)))
        return 0;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    const int length = notify->total;
    PacketHeader head;
    std::memcpy(&head, packet, sizeof head);
    // Handled before the sequence and tag tests, because a publish answer is matched to its window
    // through the queue of waiting submissions instead.
    if (head.type == kPublishRequestType) {
        OnPublishAnswer(packet, length);
        return 0;
    }
    // Text answers are let through without a sequence match, as RequestServiceTables sends its
    // requests without a sequence number. For them the tag test below is what ties the answer to
    // this window.
    if (head.type != kInfoTextAnswerType && head.sequence != AdvanceRequestSequence(0))
        return 0;
    if (head.tag != m_requesterId)
        return 0;
    switch (head.type) {
    case kIndexListA:
    case kIndexListB: OnIndexAnswer(packet, length); break;
    case kContent: OnContentAnswer(packet, length); break;
    case kAttachment: OnAttachmentData(packet, length); break;
    case kInfoTextAnswerType: OnTextAnswer(packet, length); break;
    default: break;
    }
    return 0;
}

void CInfoSend::OnPublishAnswer(const uint8_t* packet, int length)
{
    // The answer names no window: it is the oldest waiting submission's, taken once.
    const uint32_t requester = TakePublishAnswer(GetBroadcastNumber());
    if (requester == 0)
        return;
    // The submission's window may have been closed since, so it is looked up by id among the live
    // requesters and not through a kept pointer.
    auto* owner = dynamic_cast<CInfoSend*>(FindLiveRequester(requester));
    if (owner == nullptr || owner->GetSafeHwnd() == NULL)
        return;
    // A refusal (a result word 0 after the head) keeps what the author wrote.
    if (length >= static_cast<int>(sizeof(PacketHeader)) + 4 && ValueAt<uint32_t>(packet, 20) == 0) {
        owner->Message("资讯递交失败!");
        return;
    }
    owner->AfterPublish();
}

void CInfoSend::AfterPublish()
{
    ::SetWindowTextA(Item(kTitle), "");
    OnClearContent();
    ClearAttachments();
}

// Adds the answer's matching records to m_indexList without clearing it, so that answers for
// several columns add up; RequestIndexLists does the clearing.
void CInfoSend::OnIndexAnswer(const uint8_t* packet, int length)
{
    const int32_t size = AnswerDataLength(packet, length);
    // Also covers the -1 of a length that does not fit. Data that does not end on a whole record
    // is refused as a whole.
    if (size < kIndexHead || (size - kIndexHead) % kRecordSize != 0)
        return;
    const int count = (size - kIndexHead) / kRecordSize;
    for (int i = 0; i < count; ++i) {
        InfoIndexRecord record;
        std::memcpy(&record, packet + kInfoAnswerDataAt + kIndexHead + i * kRecordSize, sizeof record);
        const uint8_t kind = InfoRecordKind(record);
        if (record.head[0] != kGradedRecordMarker || (kind != 0 && kind != 2))
            continue;
        // The list shows the user's own items: both the user number and the department must match.
        if (InfoRecordUserNumber(record) != m_nUserNumber || InfoRecordDepartment(record) != m_nDepartment)
            continue;
        InfoIndexItem item;
        item.column = InfoRecordColumn(record);
        item.record = record;
        // The place in the answer as received, counted before the filter and before sorting.
        // OnVoidInfo sends it back with the record, so it must not be replaced by the row number.
        item.position = i;
        m_indexList.push_back(item);
    }
    SortTitleList(0, 1);
}

void CInfoSend::SetAuthorControls()
{
    // In a sign record, name holds the role and text holds the person's name. The fields may be
    // filled to the last byte without a terminator, hence strnlen.
    CString role(m_authorRecord.name, static_cast<int>(strnlen(m_authorRecord.name, sizeof m_authorRecord.name)));
    CString name(m_authorRecord.text, static_cast<int>(strnlen(m_authorRecord.text, sizeof m_authorRecord.text)));
    role.Remove(' ');
    name.Remove(' ');
    HWND combo = Item(kAuthorRole);
    // An empty role, or one the combo does not list, clears the selection, so a role from an
    // earlier item cannot stay behind. A search start of -1 means from the first entry.
    const LRESULT at = role.IsEmpty() ? CB_ERR
                                      : ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(role.GetString()));
    ::SendMessageA(combo, CB_SETCURSEL, at >= 0 ? static_cast<WPARAM>(at) : static_cast<WPARAM>(-1), 0);
    ::SetWindowTextA(Item(kAuthorName), name);
}

// Empties the window, then fills title and star from the index record at once; body, author and
// attachments follow with the content answer. A negative index just forgets the loaded item, and
// any other must be a valid place in m_indexList.
void CInfoSend::LoadItem(int index)
{
    m_loadedItem = InfoIndexItem();
    if (index < 0) {
        m_pCurrentRecord.reset();
        return;
    }
    // Taken as a copy, so the values stay usable through the clearing below.
    const InfoIndexItem item = m_indexList[static_cast<size_t>(index)];
    ::SetWindowTextA(Item(kReturnNote), "");
    m_bDownloadAll = 1;
    ::SetWindowTextA(Item(kTitle), "");
    OnClearContent();
    ClearAttachments();
    std::memset(&m_authorRecord, 0, sizeof m_authorRecord);
    std::memset(&m_returnRecord, 0, sizeof m_returnRecord);
    SetAuthorControls();
    m_loadedItem = item;
    // Kept only for an item with attachments. OnContentAnswer and OpenAttachment read a null
    // pointer here as "nothing to download".
    if (CountRecordAttachments(item.record) > 0)
        m_pCurrentRecord = std::make_unique<InfoIndexRecord>(item.record);
    else
        m_pCurrentRecord.reset();
    // The new sequence number makes a content or attachment answer still on its way for the
    // previously loaded item fail the test in OnCommData.
    SendInfoRequest(kContent, AdvanceRequestSequence(1), &m_loadedItem.record, item.column);
    const CString title(item.record.title, static_cast<int>(strnlen(item.record.title, sizeof item.record.title)));
    // Removes the "[column] " prefix that SubmitForAudit puts before a title, so that submitting
    // again does not double it. "[News] Rates rise" is shown as "Rates rise"; a title without a
    // bracket is shown unchanged.
    const int bracket = title.Find(']');
    CString shown = bracket >= 0 ? title.Mid(bracket + 1) : title;
    if (bracket >= 0 && !shown.IsEmpty() && shown[0] == ' ')
        shown = shown.Mid(1);
    ::SetWindowTextA(Item(kTitle), shown);
    // The rank sits in bits 23 to 27, and the star combo's item data holds the value in that same
    // place, so the two are compared without shifting. If no entry matches, the selection stays as
    // it was.
    const int32_t rank = InfoRecordRankBits(item.record) & 0x0F800000;
    HWND star = Item(kStar);
    const int stars = static_cast<int>(::SendMessageA(star, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < stars; ++i)
        if (static_cast<int32_t>(::SendMessageA(star, CB_GETITEMDATA, i, 0)) == rank)
            ::SendMessageA(star, CB_SETCURSEL, i, 0);
}

void CInfoSend::SetEditorHtml(const std::string& html)
{
    if (m_pEditor == nullptr)
        return;
    m_pEditor->GetDocument().LoadHTML(CString(html.data(), static_cast<int>(html.size())));
    // Server text: the allow-list runs before anything of it is shown.
    m_pEditor->FilterUnsupportedTags();
}

std::string CInfoSend::GetEditorHtml()
{
    if (m_pEditor == nullptr)
        return std::string();
    const CString html = m_pEditor->GetDocument().GetDocumentHTML();
    return std::string(html.GetString(), static_cast<size_t>(html.GetLength()));
}

// Second half of loading an item: replaces signatures, attachments and editor text by what the
// answer holds. An empty or badly sized answer changes nothing.
void CInfoSend::OnContentAnswer(const uint8_t* packet, int length)
{
    const int32_t size = AnswerDataLength(packet, length);
    if (size <= 0)
        return;
    std::memset(&m_authorRecord, 0, sizeof m_authorRecord);
    std::memset(&m_returnRecord, 0, sizeof m_returnRecord);
    ClearAttachments();
    std::string text;
    ParseInfoContent(m_pCurrentRecord.get(), packet + kInfoAnswerDataAt, size, text, &m_attachments, &m_authorRecord,
                     &m_returnRecord);
    if (m_pCurrentRecord != nullptr) {
        // Rows are inserted in the vector's order, because later code uses a row number as the
        // index into m_attachments.
        for (size_t i = 0; i < m_attachments.size(); ++i)
            m_attachmentList.InsertItem(static_cast<int>(i), AttachmentRowText(*m_attachments[i]));
        RenumberAttachmentRows();
        DownloadAllAttachments();
    } else {
        m_attachments.clear();
    }
    SetAuthorControls();
    SetEditorHtml(text);
}

CString CInfoSend::AttachmentRowText(const AttachmentEntry& entry) const
{
    CString text;
    // The size is in units of 1024 bytes with three decimals: 1536 bytes are shown as 1.500 KB.
    text.Format("%s    [%.3f KB]", entry.Name().c_str(), entry.Length() / 1024.0);
    return text;
}

// Each row's item data is its own row number, so it has to be set again after rows are added,
// replaced or removed.
void CInfoSend::RenumberAttachmentRows()
{
    for (int i = 0; i < m_attachmentList.GetItemCount(); ++i)
        m_attachmentList.SetItemData(i, static_cast<DWORD_PTR>(i));
}

void CInfoSend::DownloadAllAttachments()
{
    if (m_attachmentList.GetItemCount() == 0)
        return;
    // Must be set before OpenAttachment runs: with 0 there, an entry whose data is already present
    // would be saved and opened instead of requested. The result then replaces the flag, so a
    // request that cannot be made ends the run.
    m_bDownloadAll = 1;
    m_nDownloadIndex = 0;
    m_attachmentList.SetFocus();
    m_attachmentList.SetSelectionMark(0);
    m_bDownloadAll = OpenAttachment(0);
}

// Does two jobs. Outside a download run, an entry that already has its data is saved and opened;
// otherwise the data is requested from the server. Returns 1 only when it got as far as making the
// request, which DownloadAllAttachments and OnAttachmentData use to keep the run going.
int CInfoSend::OpenAttachment(int row)
{
    if (row < 0 || row >= m_attachmentList.GetItemCount() || static_cast<size_t>(row) >= m_attachments.size() ||
        m_attachments[static_cast<size_t>(row)] == nullptr)
        return 0;
    const AttachmentEntry& entry = *m_attachments[static_cast<size_t>(row)];
    if (m_bDownloadAll == 0 && !entry.IsStub() && entry.Length() > 0) {
        SaveAndOpenAttachment(entry.Data(), entry.Length(), entry.Extension().c_str(), entry.Name().c_str());
        return 0;
    }
    if (m_pCurrentRecord == nullptr || m_loadedItem.IsEmpty())
        return 0;
    // The low seven flag bits hold the attachment's number counted from 1, so 2 gives position 1.
    // An entry added by the user has flags 0 and gives -1, as the server has nothing to send for
    // it.
    const int position = (entry.Flags() & 0x7F) - 1;
    if (position < 0 || position >= CountRecordAttachments(*m_pCurrentRecord))
        return 0;
    // The request is an index record whose path names the attachment: the folder is kept and the
    // file name replaced by the id. "a\b\c.htm" with id 123 becomes "a\b\123". Working on a copy
    // leaves the loaded record's own path intact for the next attachment.
    InfoIndexRecord copy = *m_pCurrentRecord;
    const std::string path(copy.path, strnlen(copy.path, sizeof copy.path));
    const size_t slash = path.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    char id[16];
    std::snprintf(id, sizeof id, "%i", static_cast<int>(entry.Id()));
    // One byte is left free so that the path keeps its terminating zero after the memset.
    const std::string requestPath = CutAtCharacter(folder + id, sizeof copy.path - 1);
    std::memset(copy.path, 0, sizeof copy.path);
    std::memcpy(copy.path, requestPath.data(), requestPath.size());
    copy.textOffset = 0;
    copy.textLength = 0;
    // Set before sending, because the answer is filed by this row number.
    m_nRequestedRow = row;
    // Reads the current sequence number without advancing it, so the answers of one download run
    // share the number under which the content was loaded.
    SendInfoRequest(kAttachment, AdvanceRequestSequence(0), &copy, m_loadedItem.column);
    return 1;
}

// Replaces the stub by an entry with the received data, then asks for the next row if a run is on.
// One request is out at a time; each answer starts the next, so the single m_nRequestedRow is
// enough.
void CInfoSend::OnAttachmentData(const uint8_t* packet, int length)
{
    const int32_t size = AnswerDataLength(packet, length);
    // Filed under the row that was asked for, whatever the selection is now.
    const int row = m_nRequestedRow;
    if (size < 0 || row < 0 || static_cast<size_t>(row) >= m_attachments.size() || m_attachments[row] == nullptr)
        return;
    // Given up before anything else, so that a repeated answer is not filed twice. OpenAttachment
    // sets it again for the next row.
    m_nRequestedRow = -1;
    const AttachmentEntry& old = *m_attachments[static_cast<size_t>(row)];
    const std::vector<uint8_t>& block = old.Block();
    // Id, number and name are carried over from the old entry; only the stub flag is cleared and
    // the data added. The old entry has to live until the new one is built, so the move into
    // m_attachments comes last.
    auto fresh = std::make_unique<AttachmentEntry>(old.Id(), static_cast<uint8_t>(old.Flags() & ~AttachmentEntry::kStubFlag),
                                                   reinterpret_cast<const char*>(block.data() + AttachmentEntry::kNameAt),
                                                   AttachmentEntry::kNameSize, packet + kInfoAnswerDataAt,
                                                   static_cast<uint32_t>(size));
    if (CString(fresh->Name().c_str()).CompareNoCase(kReturnNoteName) == 0) {
        ::SetWindowTextA(Item(kReturnNote), CString(reinterpret_cast<const char*>(fresh->Data()), size));
        m_returnNote.SetCtrlColorAndRedraw(RGB(255, 0, 0));
    }
    m_attachmentList.SetItemText(row, 0, AttachmentRowText(*fresh));
    m_attachments[static_cast<size_t>(row)] = std::move(fresh);
    RenumberAttachmentRows();
    if (m_bDownloadAll == 0)
        return;
    ++m_nDownloadIndex;
    // The run ends at the record's attachment count or at the last row, whichever comes first.
    // Both flag and index then return to 0, and opening a row shows its file again.
    if (m_pCurrentRecord != nullptr && m_nDownloadIndex < CountRecordAttachments(*m_pCurrentRecord) &&
        m_nDownloadIndex < m_attachmentList.GetItemCount()) {
        m_attachmentList.SetSelectionMark(m_nDownloadIndex);
        m_bDownloadAll = OpenAttachment(m_nDownloadIndex);
    } else {
        m_bDownloadAll = 0;
        m_nDownloadIndex = 0;
    }
}

// Takes the column and department lists. The first line names the action that was asked for,
// errorno must be greater than 0, and the list itself is on the fourth non-empty line or, with
// just three lines, on the last.
void CInfoSend::OnTextAnswer(const uint8_t* packet, int length)
{
    if (length < kTextAnswerAt)
        return;
    const uint32_t size = ValueAt<uint32_t>(packet, kTextAnswerLengthAt);
    // Compared as unsigned after the minimum length test, so neither side can be negative and an
    // oversized length field is refused.
    if (size > static_cast<uint32_t>(length - kTextAnswerAt))
        return;
    const CString text(reinterpret_cast<const char*>(packet + kTextAnswerAt), static_cast<int>(size));
    const TextLines lines = SplitLines(text);
    std::vector<char> buffer;
    if (lines.size() < 3 || FindKeyValueInt("errorno", buffer, lines) <= 0)
        return;
    CString action;
    TextLines keys, values;
    ParseActionList(lines[3 < lines.size() ? 3 : lines.size() - 1], action, keys, values);
    const CString named = lines[0] + "\r\n";
    if (named == "Action=getservicedetail\r\n") {
        if (ParseServiceDetail(m_serviceGroups, m_services, m_groups, keys, values) == 1) {
            FillGradeCombo(m_services, Item(kColumn), 0, false);
            // Written as soon as the columns are known, since the index and content requests name
            // this file and a column key in it.
            WriteServiceTree();
        }
    } else if (named == "Action=getdepartment\r\n") {
        if (FillDepartments(m_departments, keys, values, Item(kDepartment), false) == 1) {
            GradeEntry entry;
            // Selects the user's own department by its position in the filled combo; an unknown
            // department leaves the selection alone.
            if (m_departments.Lookup(m_nDepartment, entry))
                ::SendMessageA(Item(kDepartment), CB_SETCURSEL, static_cast<WPARAM>(entry.position), 0);
        }
    }
}

// Rewrites the file with its other sections copied over and this one rebuilt from m_services. If
// there is no file yet, text stays empty and the result holds just the rebuilt section.
void CInfoSend::WriteServiceTree()
{
    const CString path = GetFolderPath(kFolderSetting) + kServiceTree;
    std::string text;
    if (FILE* file = std::fopen(path, "rb")) {
        char chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, n);
        std::fclose(file);
    }
    std::string out;
    for (const IniBufferSection& section : ReadIniSections(text.data(), static_cast<int>(text.size()))) {
        if (section.name.CompareNoCase(kSection) == 0)
            continue;
        out += "[" + std::string(section.name.GetString()) + "]\r\n";
        for (const auto& [key, value] : section.keys)
            out += std::string(key.GetString()) + "=" + value.GetString() + "\r\n";
    }
    // Keys and values are made of the server's numbers only.
    out += "[" + std::string(kSection) + "]\r\n";
    // Goes by position and not by key, so the lines follow the order of the column list; a
    // position without a key is passed over.
    for (int position = 0; position < static_cast<int>(m_services.GetCount()); ++position) {
        int32_t column = 0;
        if (!FindKeyByPosition(m_services, position, column))
            continue;
        char line[96];
        std::snprintf(line, sizeof line, "%d=%d\\%d;%d\\%%s\r\n", column, column, column, column);
        out += line;
    }
    WriteFileAside(path, out.data(), out.size());
}

// ---- The user's attachments.

void CInfoSend::OnAddAttachment()
{
    // Counts all entries, loaded ones as well as those the user added.
    if (static_cast<int>(m_attachments.size()) >= kAttachmentsMax) {
        CString text;
        text.Format("不能超过%d个附件！！", kAttachmentsMax);
        Message(text);
        return;
    }
    const CString path = PickAttachmentFile();
    if (path.IsEmpty())
        return;
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    const CString name = path.Mid(slash + 1);
    if (IsProgramFile(name))
        return;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file, &size);
    // Cut to the size of the name field before the comparison, so two long names that differ only
    // beyond the cut count as the same name.
    const std::string cutName = CutAtCharacter(std::string(name.GetString()), AttachmentEntry::kNameSize);
    bool same = false;
    for (const auto& entry : m_attachments)
        same = same || CString(entry->Name().c_str()).CompareNoCase(cutName.c_str()) == 0;
    // The min keeps the unsigned subtraction from wrapping. With 4000000 bytes used, 194304 of the
    // 4194304 remain.
    const uint32_t room = kAttachmentSpace - std::min(m_usedSpace, kAttachmentSpace);
    // An empty file and a name already in the list are turned down without a message. If the size
    // could not be read, it is still 0 from the initialiser and ends here too.
    if (size.QuadPart <= 0 || same) {
        ::CloseHandle(file);
        return;
    }
    // The size is checked before a byte is read.
    if (size.QuadPart > static_cast<LONGLONG>(room)) {
        ::CloseHandle(file);
        CString text;
        text.Format("上传附件（%s）%d字节大于剩余附件空间%d字节！", name.GetString(),
                    static_cast<int>(std::min<LONGLONG>(size.QuadPart, 0x7FFFFFFF)), static_cast<int>(room));
        Message(text, MB_OK | MB_ICONWARNING);
        return;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr);
    ::CloseHandle(file);
    // A short read is dropped whole, so no partly read file gets into the list.
    if (!ok || read != data.size())
        return;
    // Flags 0 mark an entry that is no stub and has no number on the server, so OpenAttachment
    // never requests it.
    auto entry = std::make_unique<AttachmentEntry>(static_cast<uint32_t>(std::time(nullptr)), 0, cutName.data(),
                                                   cutName.size(), data.data(), static_cast<uint32_t>(data.size()));
    m_attachmentList.InsertItem(m_attachmentList.GetItemCount(), AttachmentRowText(*entry));
    m_attachments.push_back(std::move(entry));
    RenumberAttachmentRows();
    m_usedSpace += static_cast<uint32_t>(data.size());
}

void CInfoSend::OnDeleteAttachments()
{
    // Goes from the last row up, so deleting one does not shift the rows still to be visited.
    for (int row = m_attachmentList.GetItemCount(); row-- > 0;) {
        if ((m_attachmentList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0)
            continue;
        if (static_cast<size_t>(row) < m_attachments.size()) {
            // The min stops the unsigned total from wrapping below zero when the entry is longer
            // than the space counted.
            m_usedSpace -= std::min(m_usedSpace, m_attachments[static_cast<size_t>(row)]->Length());
            m_attachments.erase(m_attachments.begin() + row);
        }
        m_attachmentList.DeleteItem(row);
    }
    RenumberAttachmentRows();
    // Rows have moved, so an attachment answer still on its way could land on the wrong entry;
    // with -1 OnAttachmentData drops it.
    m_nRequestedRow = -1;
}

// Vector, rows, used space and the awaited row are reset together, as each depends on the others.
void CInfoSend::ClearAttachments()
{
    m_attachments.clear();
    m_attachmentList.DeleteAllItems();
    m_usedSpace = 0;
    m_nRequestedRow = -1;
}

// ---- Submitting and voiding.

void CInfoSend::OnSubmit()
{
    const uint32_t rights = GetInfoGradeRights().GetRightsWord();
    // Either of the two bits is enough: a rights word of 0x10000000 or 0x40000000 passes this
    // test.
    if ((rights & 0x50000000u) == 0) {
        Message("抱歉！！你没有权限发布信息！！请与管理员联系！！");
        return;
    }
    SubmitForAudit();
}

// Collects editor text, signatures, attachments and index record into one publish request. It may
// stop at several points before sending; until then nothing has been put in the queue of waiting
// submissions, and the author's text stays in place.
void CInfoSend::SubmitForAudit()
{
    if (!HasConnection()) {
        Message("没有连接网络！");
        return;
    }
    CString title;
    if (!GetDlgItemTextTrimmed(m_hWnd, kTitle, title))
        return;
    std::string content = GetEditorHtml();
    // The return signature that came with a loaded item goes back with the revised text, ahead of
    // the author's own.
    if (IsSignRecord(&m_returnRecord))
        content += FormatSignRecord(m_returnRecord);
    CString role, name;
    const int roleAt = static_cast<int>(::SendMessageA(Item(kAuthorRole), CB_GETCURSEL, 0, 0));
    if (roleAt >= 0) {
        char text[64] = "";
        ::SendMessageA(Item(kAuthorRole), CB_GETLBTEXT, roleAt, reinterpret_cast<LPARAM>(text));
        role = text;
        role.Trim();
    }
    GetDlgItemTextTrimmed(m_hWnd, kAuthorName, name);
    // An author record needs both parts; with either one missing the item goes out without it.
    if (!role.IsEmpty() && !name.IsEmpty()) {
        InfoSignRecord author;
        FillSignRecord(author, kSignAuthor, role, name);
        content += FormatSignRecord(author);
    }
    CString column;
    GetDlgItemTextTrimmed(m_hWnd, kColumn, column);
    DWORD_PTR rank = 0;
    GetComboItemData(Item(kStar), rank);
    // With no star chosen, the rank comes from the same five bits (23 to 27) of the user's rights
    // word.
    if (rank == 0)
        rank = GetInfoGradeRights().GetRightsWord() & 0x0F800000u;

    AttachmentList sent;
    std::vector<int32_t> ids;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const time_t base = std::time(nullptr);
    // Looks at five entries at most, and the return note, skipped below, counts as one of them.
    for (size_t i = 0; i < m_attachments.size() && i < 5; ++i) {
        const AttachmentEntry& entry = *m_attachments[i];
        if (CString(entry.Name().c_str()).CompareNoCase("资讯退回信息.TXT") == 0)
            continue;
        // A submission carries the full data of each attachment, so a stub cannot be sent on. The
        // missing files are fetched and this attempt ends; the user has to submit again once they
        // have arrived.
        if (entry.IsStub() || entry.Length() == 0) {
            Message("请先下载所有的附件!!!!!");
            DownloadAllAttachments();
            return;
        }
        const std::vector<uint8_t>& block = entry.Block();
        sent.push_back(std::make_unique<AttachmentEntry>(
            entry.Id(), entry.Flags(), reinterpret_cast<const char*>(block.data() + AttachmentEntry::kNameAt),
            AttachmentEntry::kNameSize, entry.Data(), entry.Length()));
        // Ids count up by one from one starting second, so they differ even though the loop is
        // fast. With base 1000 and three attachments they are 1000, 1001 and 1002, and the
        // record's own stamp below becomes 1003.
        ids.push_back(static_cast<int32_t>(base + static_cast<time_t>(ids.size())));
        ::Sleep(1);
    }
    InfoIndexRecord record{};
    const time_t stamp = base + static_cast<time_t>(ids.size());
    struct tm local {};
    localtime_s(&local, &stamp);
    // Date and time are stored as decimal digits: 5 March 2024, 09:05:07 becomes 20240305 and
    // 90507.
    SetInfoRecordInt(record, InfoIndexField::kDate,
                     (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
    SetInfoRecordInt(record, InfoIndexField::kTime, local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
    m_currentTitle = "[" + column + "] " + title;
    // The title may fill the field to its last byte without a terminator, so readers must bound it
    // as LoadItem does with strnlen.
    const std::string cut = CutAtCharacter(std::string(m_currentTitle.GetString()), sizeof record.title);
    std::memcpy(record.title, cut.data(), cut.size());
    SetInfoRecordInt(record, InfoIndexField::kColumn, 1);
    SetInfoRecordInt(record, InfoIndexField::kState, 0);
    SetInfoRecordInt(record, InfoIndexField::kRankBits, static_cast<int32_t>(rank));
    for (size_t i = 0; i < ids.size(); ++i)
        SetInfoRecordInt(record, InfoIndexField::kAttachmentIds + 4 * static_cast<int>(i), ids[i]);
    SetInfoRecordInt(record, InfoIndexField::kDepartment, 1);
    SetInfoRecordInt(record, InfoIndexField::kUserNumber, m_nUserNumber);
    std::vector<uint8_t> body;
    if (!BuildPublishRequest(record, content, sent, body))
        return;
    m_lastRecord = record;
    // Recorded before sending, so the answer finds the submission waiting however soon it comes.
    // Answers are paired with submissions by order alone, so a request that could not be built
    // must not be recorded.
    RecordPublish(m_requesterId);
    SendInfoPacket(kPublishRequestType, body.data(), static_cast<int>(body.size()));
}

void CInfoSend::OnVoidInfo()
{
    // The row is used directly as an index into m_indexList, so list and vector must be in the
    // same order.
    const int row = m_titleList.GetSelectionMark();
    if (row < 0 || static_cast<size_t>(row) >= m_indexList.size())
        return;
    InfoIndexItem& item = m_indexList[static_cast<size_t>(row)];
    const int32_t state = InfoRecordState(item.record);
    // Any one of the three states blocks voiding. The other state bits are kept when the void bit
    // is added below.
    if ((state & (kInfoStateAudited | kInfoStateLocked | kInfoStateVoid)) != 0) {
        Message("不能修改该资讯!!");
        return;
    }
    SetInfoRecordInt(item.record, InfoIndexField::kState, state | kInfoStateVoid);
    SendVoidRequest(item.record, item.position, 0);
    // The row changes at once without waiting for an answer; the next refresh rebuilds the list
    // from the server's records.
    m_titleList.SetItemText(row, 3, "已作废");
}
