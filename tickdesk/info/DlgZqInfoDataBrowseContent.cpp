// The information browser's content road: a row's record asks for its content, the answer
// is shown (graded items from a numbered page of the html folder), the item is marked read,
// and the content's links fetch attachments or open the graded service's dialogs.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/SplitString.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/SaveAndOpenAttachment.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/globals/UpgradeTipPage.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoRecordTexts.h"
#include "tickdesk/info/InfoServiceDialogs.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/InfoContentBody.h"
#include "tickdesk/infoservice/TextTableRequests.h"

namespace {

// The request goes out under this number and the answer's header carries it back as its type.
// OnContentAnswer uses that to tell a page's text from an attachment's bytes.
constexpr uint16_t kContentRequest = 0x0503;
constexpr uint16_t kAttachmentRequest = 0x0507;
constexpr UINT kDownloadTemplate = 10289;
constexpr uint16_t kReadingReportFunction = 20096;
constexpr int kTitleBytes = 64;
constexpr int kAttachmentFileNameMax = 79;

int Today()
{
    // The local date is packed as yyyymmdd, so dates compare as plain integers: 7 March 2024 gives
    // 20240000 + 300 + 7 = 20240307.
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// The records' fixed character fields may be filled to the last byte with no terminator, so the
// length is bounded by the field's size.
CString BoundedText(const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); }

// The number after the word's "&": -1 when the address has no second piece.
int WordNumber(const CString& upper, LPCSTR word)
{
    CStringArray pieces;
    // Everything before the word is dropped first, so an "&" earlier in the address does not shift
    // the pieces: "ZQINFOATTATCH&3" gives 3. The callers have already found the word. A second
    // piece that is not a number reads as 0, not as -1.
    SplitString(upper.Mid(upper.Find(word)), "&", pieces);
    if (pieces.GetSize() < 2)
        return -1;
    return std::atoi(pieces[1]);
}

// The packet stays the caller's to free. With no active child frame the request is dropped
// silently.
void SendOnActiveFrame(uint8_t* packet, int16_t length)
{
    if (packet != nullptr && length > 0)
        if (CZqChildFrame* frame = GetActiveChildFrame())
            frame->SendRequest(packet, length, kSendAlsoLocal, 0);
}

}  // namespace

// One counter serves all browser windows of the process, so two of them do not write the same page
// file. It is raised before use, so the first page gets kFirstContentFileNumber + 1.
int& CDlgZqInfoDataBrowse::ContentFileCounter()
{
    static int counter = kFirstContentFileNumber;
    return counter;
}

void CDlgZqInfoDataBrowse::ResetContent()
{
    if (m_pContentView != nullptr && m_pContentView->GetSafeHwnd() != NULL)
        m_pContentView->ShowContent(CString(), 0, CString());
    RecalcLayout();
}

// Only zero or non-zero matters in the count: a graded record without attachments is not held. The
// pointer is borrowed from the list row, so whoever frees that record must clear it here as well.
// The old descriptors go too; the next content answer fills them again.
void CDlgZqInfoDataBrowse::SetGradedRecord(int count, InfoIndexRecord* record)
{
    m_pGradedRecord = count != 0 ? record : nullptr;
    m_attachments.clear();
    RecalcLayout();
}

int CDlgZqInfoDataBrowse::FindRowOf(const void* record) const
{
    // Rows are matched by the address kept in their item data, not by content, so the pointer is
    // only compared and never read.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (reinterpret_cast<const void*>(m_list.GetItemData(i)) == record)
            return i;
    return -1;
}

// The favorite flag may be true only for a held favourite copy, because the cast reads fields that
// lie behind a plain record. The key is left untouched where the row has no stock, so callers must
// test hasKey before using it.
void CDlgZqInfoDataBrowse::RequestTextsOf(const void* record, bool favorite, CString texts[4], StockKey& key,
                                          bool& hasKey) const
{
    hasKey = false;
    if (favorite) {
        const auto* entry = static_cast<const FavoriteRecord*>(record);
        ReadInfoPath(BoundedText(entry->requests, sizeof entry->requests), texts[0], texts[1], texts[2], texts[3]);
        key = entry->stock;
        hasKey = !key.GetCode().IsEmpty();
        return;
    }
    texts[0] = m_strListName;
    texts[1] = m_strText2;
    texts[2] = m_strText3;
    texts[3] = m_strText4;
    if (m_pStock != nullptr) {
        key = m_pStock->key;
        hasKey = true;
    }
}

void CDlgZqInfoDataBrowse::SendBrowseReport(const InfoIndexRecord& record)
{
    char date[16];
    std::snprintf(date, sizeof date, "%d", static_cast<int>(record.date));
    const CString title = BoundedText(record.title, sizeof record.title);
    // The codec makes the separators: a comma of the title never starts a field.
    const std::string text = BuildReadingReportRequest(record.indexNumber, date, record.service, title);
    std::vector<uint8_t> buffer;
    if (BuildGradedTextRecord(text, kReadingReportFunction, m_requesterId, buffer) > 0)
        SendGradedRequest(buffer, m_requesterId);
}

void CDlgZqInfoDataBrowse::MarkRead(InfoIndexRecord& record)
{
    if (m_nImageListId == 0)
        return;  // read marks are off
    // The formatted title is the key of the read marks, so two records that format alike share one
    // mark.
    const CString text = FormatInfoTitle(record);
    const std::string key(text.GetString());
    if (m_readMarks.count(key) != 0)
        return;
    if (AddReadMark(text, record.service, "") != 1)
        return;
    // Remembered only after AddReadMark has answered 1; after another answer the mark is tried
    // again the next time the record is shown.
    m_readMarks[key] = record.service;
    const int row = FindRowOf(&record);
    if (row >= 0) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        // A record dated before today gets image 5, one of today or later image 3: with today
        // 20240307, the date 20240306 gives 5.
        item.iImage = record.date < Today() ? 5 : 3;
        m_list.SetItem(&item);
    }
}

// Prepares everything the later answer depends on, then sends the request. OnContentAnswer reads
// m_pGradedRecord as it was left here to choose between a page file and direct display, so the
// graded state has to be settled before the packet goes out.
void CDlgZqInfoDataBrowse::OnShowRecord(WPARAM, const void* record)
{
    ResetContent();
    if (record == nullptr) {
        SetGradedRecord(0, nullptr);
        return;
    }
    const int mark = m_list.GetSelectionMark();
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = mark;
    if (mark < 0 || !m_list.GetItem(&item)) {
        SetGradedRecord(0, nullptr);
        return;
    }
    auto* held = static_cast<InfoIndexRecord*>(const_cast<void*>(record));
    // Both tests are needed: the image says how the row is shown, and IsFavoriteCopy says that the
    // memory is large enough to be read as a FavoriteRecord.
    const bool favorite = item.iImage == 1 && IsFavoriteCopy(record);
    CString texts[4];
    StockKey key{};
    bool hasKey = false;
    RequestTextsOf(record, favorite, texts, key, hasKey);
    // Dropped before the grade check, so that a refused record leaves no earlier one behind for
    // DownloadAttachment to work on.
    SetGradedRecord(0, nullptr);
    if (!favorite && IsGradedRecord(*held) && !m_bSkipGradePrompt && IsGradeTooLow(*held)) {
        // Not fetched, read nor reported: the tip page, whose link opens the service-grade dialog.
        ShowUpgradeTip();
        return;
    }
    if (!favorite && IsGradedRecord(*held)) {
        SetGradedRecord(CountRecordAttachments(*held), held);
        void* index = nullptr;
        // The reading is reported only while the switch is 1, for a record found in m_recordIndex,
        // and not when the row was selected by code.
        if (GetInfoGradeRights().GetBrowseReportSwitch() == 1 && m_recordIndex.Lookup(held, index) &&
            !m_bSelectingByCode)
            SendBrowseReport(*held);
        // The flag holds back one report only: the next graded record the user picks is reported
        // again.
        m_bSelectingByCode = 0;
    }
    // Favourites are included here, unlike in the graded branch above: the marker byte alone
    // decides.
    if (held->head[0] == kGradedRecordMarker)
        MarkRead(*held);
    CString title = "  ";
    title += BoundedText(held->title, kTitleBytes);
    if (m_title.GetSafeHwnd() != NULL) {
        m_title.SetWindowText(title);
        m_title.Invalidate();
    }
    int16_t length = 0;
    // The builder allocates the packet and sets its length. It is freed here after sending, and
    // delete[] accepts the null of a failed build.
    uint8_t* packet = BuildInfoRequest(hasKey ? &key : nullptr, AdvanceRequestSequence(0), &length, kContentRequest,
                                       texts[0], m_requesterId, held, texts[1], texts[2], texts[3]);
    SendOnActiveFrame(packet, length);
    delete[] packet;
}

// Takes both kinds of answer. Attachment bytes are saved and opened under the descriptor chosen by
// the last DownloadAttachment; content is parsed, then shown from a numbered file for a graded
// record or handed straight to the view for others.
LRESULT CDlgZqInfoDataBrowse::OnContentAnswer(const uint8_t* packet, int length)
{
    if (packet == nullptr || length < static_cast<int>(sizeof(PacketHeader)))
        return 0;
    PacketHeader head;
    std::memcpy(&head, packet, sizeof head);
    if (head.type != kContentRequest && head.type != kAttachmentRequest)
        return 1;
    // The data's length must fit what was received.
    if (length < kInfoAnswerDataAt)
        return 1;
    int32_t size = 0;
    std::memcpy(&size, packet + kInfoAnswerLengthAt, sizeof size);
    // The limit is subtracted from the received length instead of being added to the size, so a
    // huge size cannot overflow the sum. A negative size is refused because it would turn into an
    // enormous size_t further down.
    if (size < 0 || size > length - kInfoAnswerDataAt)
        return 1;
    const uint8_t* data = packet + kInfoAnswerDataAt;
    if (head.type == kAttachmentRequest) {
        // The descriptor list may have been emptied since the request was sent, and the index is
        // -1 after a refused download, so the range is checked again.
        const int index = m_nAttachmentIndex;
        if (index >= 0 && index < static_cast<int>(m_attachments.size()))
            SaveAndOpenAttachment(data, static_cast<size_t>(size), m_attachments[index]->Extension().c_str(),
                                  m_attachments[index]->Name().c_str());
        return 1;
    }
    if (m_pContentView == nullptr || m_pContentView->GetSafeHwnd() == NULL)
        return 1;
    // This has to run before the m_bContentShown test: the parse fills m_attachments, and
    // DownloadAttachment refuses an index that has no descriptor.
    const CString text = ContentText(data, size);
    if (!m_bContentShown) {
        DownloadAttachment(0, 0);
        return 0;
    }
    // An answer that arrives when no row is both selected and focused is dropped.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
    if (row < 0)
        return 0;
    if (m_pGradedRecord != nullptr) {
        const int number = ++ContentFileCounter();
        CString file;
        // Folder and number are joined directly, so the folder's path must end with its separator.
        // A counter that stood at 12 gives "13.mht" or "13.htm".
        file.Format("%s%d.%s", static_cast<LPCSTR>(GetFolderPath(kFolderHtml)), number,
                    IsGradedMhtRecord(*m_pGradedRecord) ? "mht" : "htm");
        ::CreateDirectoryA(GetFolderPath(kFolderHtml), nullptr);
        if (!WriteFileAside(file, text.GetString(), static_cast<size_t>(text.GetLength())))
            return 1;  // nothing is shown of a page that could not be written
        m_pContentView->OpenUrl(file, 0);
        return 1;
    }
    m_pContentView->ShowContent(text, -1, CString());
    return 1;
}

CString CDlgZqInfoDataBrowse::ContentText(const uint8_t* data, int size)
{
    std::string text;
    // Besides the text, the parse fills m_attachments with the descriptors that the link numbers
    // and OnContentAnswer later index.
    const int parsed = ParseInfoContent(m_pGradedRecord, data, size, text, &m_attachments, nullptr, nullptr);
    // A graded item's text always ends with a line break: the parse adds it only where it
    // split off an attachment directory.
    if (parsed != 0 && m_pGradedRecord != nullptr && m_attachments.empty())
        text += "\r\n";
    return CString(text.data(), static_cast<int>(text.size()));
}

// Asks for one attachment by sending a copy of the held record whose path field names the
// attachment; the record in the list stays unchanged. Numbers count from 1 when the record has an
// index number and from 0 otherwise. Returns 1 only when the download dialog reports success.
int CDlgZqInfoDataBrowse::DownloadAttachment(int, int number)
{
    if (m_pGradedRecord == nullptr)
        return 0;
    m_nAttachmentNumber = number;
    // Cleared first, so a refusal below leaves no index under which an answer could be saved.
    m_nAttachmentIndex = -1;
    InfoIndexRecord copy = *m_pGradedRecord;
    const CString path = BoundedText(copy.path, sizeof copy.path);
    // Either kind of slash may end the folder, and the later one wins: "a/b\c.htm" gives the
    // folder "a/b\".
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    const CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
    const int descriptors = static_cast<int>(m_attachments.size());
    char name[128] = "";
    int index = 0;
    if (copy.indexNumber != 0) {
        // The numbers 0 and 1 both mean the first attachment.
        index = number > 0 ? number - 1 : 0;
        if (index >= descriptors)
            return 0;
        // The position is padded to three places and the blanks then become zeros: index number
        // 1234 with index 1 gives "1234  2" and finally "1234002".
        std::snprintf(name, sizeof name, "%d%3d", static_cast<int>(copy.indexNumber), index + 1);
        for (char* c = name; *c != '\0'; ++c)
            if (*c == ' ')
                *c = '0';
        name[kAttachmentFileNameMax] = '\0';
    } else {
        index = number;
        // The record's own count and the parsed descriptors must both cover the index. An index of
        // 5 or more is refused whatever they say, because the slot is read straight from the
        // record's bytes.
        if (index < 0 || index >= CountRecordAttachments(copy) || index >= descriptors || index >= 5)
            return 0;
        // Server bytes: they only go into the request's path field.
        int32_t slot = 0;
        // Index 2 reads the four bytes that start 8 bytes into the attachments field.
        std::memcpy(&slot, reinterpret_cast<const uint8_t*>(&copy) + offsetof(InfoIndexRecord, attachments) +
                               static_cast<size_t>(index) * sizeof slot,
                    sizeof slot);
        // A record path of "news\a.htm" and a slot of 17 ask for "news\17".
        std::snprintf(name, sizeof name, "%s%i", static_cast<LPCSTR>(folder), static_cast<int>(slot));
    }
    m_nAttachmentIndex = index;
    // Zeroing the whole field removes the rest of a longer old path, and copying at most size - 1
    // bytes keeps the terminator.
    std::memset(copy.path, 0, sizeof copy.path);
    std::strncpy(copy.path, name, sizeof copy.path - 1);
    CString texts[4];
    StockKey key{};
    bool hasKey = false;
    RequestTextsOf(m_pGradedRecord, false, texts, key, hasKey);
    int16_t length = 0;
    uint8_t* packet = BuildInfoRequest(hasKey ? &key : nullptr, AdvanceRequestSequence(0), &length,
                                       kAttachmentRequest, texts[0], m_requesterId, &copy, texts[1], texts[2], texts[3]);
    if (packet == nullptr || length <= 0) {
        delete[] packet;
        return 0;
    }
    // The dialog takes over this copy, so the packet can be freed before the dialog runs.
    std::vector<uint8_t> request(packet, packet + length);
    delete[] packet;
    return GetInfoServiceDialogs().ShowAttachmentDownload("下载附件", "附件名称", m_attachments[index]->Name().c_str(),
                                                          std::move(request))
               ? 1
               : 0;
}

int CDlgZqInfoDataBrowse::ShowUpgradeTip()
{
    if (m_pContentView == nullptr || m_pContentView->GetSafeHwnd() == NULL)
        return 0;
    const CString page = WriteUpgradeTipPage();
    if (page.IsEmpty())
        return 0;  // no page could be written: nothing changes
    m_pContentView->OpenUrl(page, 0);
    return 1;
}

bool CDlgZqInfoDataBrowse::IsGradeTooLow(const InfoIndexRecord& record)
{
    // Before the service has delivered the rights nothing is refused here: the server decides.
    const CInfoGradeRights& rights = GetInfoGradeRights();
    return rights.HasRights() != 0 && rights.IsColumnDenied(record.service) != 0;
}

void CDlgZqInfoDataBrowse::OnUpgradeGrade() { GetInfoServiceDialogs().RunUserGrade(); }

LRESULT CDlgZqInfoDataBrowse::OnClickUrl(LPCSTR lpszAddress)
{
    if (lpszAddress == nullptr)
        return 1;
    CString upper = lpszAddress;
    // The words are searched for in an upper-case copy, so links match in any case. The first word
    // found decides, and an address with none of them does nothing and answers 1.
    upper.MakeUpper();
    if (upper.Find("ZQINFOATTATCH") >= 0) {
        const int number = WordNumber(upper, "ZQINFOATTATCH");
        if (number < 0)
            return 0;
        DownloadAttachment(0, number);
        return 1;
    }
    if (upper.Find("ZQINFOQUICKUPDATE") >= 0) {
        OnUpgradeGrade();
        return 1;
    }
    if (upper.Find("ZQINFORESERVATION") >= 0) {
        const int number = WordNumber(upper, "ZQINFORESERVATION");
        if (number < 0)
            return 0;
        GetInfoServiceDialogs().RunReservation(this, number);
        return 1;
    }
    return 1;
}

LRESULT CDlgZqInfoDataBrowse::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT clickUrl = GetRegisteredMessageId(kMsgHtmlClickUrl);
    // The id is only known at run time, so it cannot be a case label. An id of 0 is ruled out
    // because it would match WM_NULL.
    if (message == clickUrl && clickUrl != 0) {
        // The address is heard only from a sender of this process; a finished page carries none.
        if (!AcceptRegisteredMessage(GetSafeHwnd(), message, wParam, lParam))
            return 0;
        if (wParam == clickUrl || lParam == 0)
            return 1;
        return OnClickUrl(reinterpret_cast<LPCSTR>(lParam));
    }
    // A zero lParam means a menu or accelerator command; a control's notification carries its
    // window handle there.
    if (message == WM_COMMAND && LOWORD(wParam) == kInfoUpgradeGrade && lParam == 0) {
        OnUpgradeGrade();
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
