// The information browser's content road under the display: a row's record asks a recording
// page frame for its content, the answers are shown (graded items from numbered pages of the
// html folder), read marks and the browse report follow, and the content's link words fetch
// attachments or open the graded service's dialogs; the attachment file operation with a
// recording shell; random answers stay within their bytes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/SaveAndOpenAttachment.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoRecordTexts.h"
#include "tickdesk/info/InfoServiceDialogs.h"
#include "tickdesk/info/InfoShellServices.h"
#include "tickdesk/info/InfoTextCtrl.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/info/ZqIEView.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/AttachmentEntry.h"

namespace {

// Stands in for the page frame that the dialog sends through: requests are kept for inspection and
// nothing goes out.
class RecordingFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Creation skips the page frame's own handling and gets only the default one, so the test
        // has a bare window. Other messages still take the class's normal road.
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    int SendRequest(const void* pPacket, int nLength, uint32_t flags, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(pPacket);
        // The bytes are copied because the packet belongs to the caller and need not outlive the
        // call.
        sent.emplace_back(bytes, bytes + nLength);
        // The parameter hides the member of the same name, hence "this->".
        this->flags.push_back(flags);
        return 1;
    }
    // Filled in step with the flags below: the entry at one index in both belongs to the same
    // request.
    std::vector<std::vector<uint8_t>> sent;
    std::vector<uint32_t> flags;
};

// Replaces the dialogs that would wait for a user. Each call is only noted, and a download is
// answered as successful at once, so a test can go on without any window.
class RecordingDialogs : public InfoServiceDialogs {
public:
    bool ShowAttachmentDownload(const CString& caption, const CString& label, const CString& fileName,
                                std::vector<uint8_t> packet) override
    {
        // The three texts are joined with "|" so that one comparison checks them together with
        // their order.
        downloads.push_back(std::string(caption) + "|" + std::string(label) + "|" + std::string(fileName));
        packets.push_back(std::move(packet));
        return true;
    }
    void RunUserGrade() override { ++grades; }
    void RunReservation(CWnd*, int32_t number) override { reservations.push_back(number); }
    std::vector<std::string> downloads;
    std::vector<std::vector<uint8_t>> packets;
    int grades = 0;
    std::vector<int32_t> reservations;
};

// Kept outside the fixture because the report sender is a plain function and carries no object.
// SetUp empties it, so reports of one test do not reach the next.
std::vector<std::vector<uint8_t>> g_reports;
bool RecordReport(const void* packet, int length, uint32_t, int)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    g_reports.emplace_back(bytes, bytes + length);
    return true;
}

// The least the browser needs from the program around it: no toolbar is made, and no window passes
// for the main frame.
class NoBarShell : public InfoShellServices {
public:
    CToolBar* MakeBrowserToolBar(CWnd*) override { return nullptr; }
    bool IsMainFrame(CWnd*) override { return false; }
};

// The local date as one decimal number, year first: 5 March 2024 gives 20240000 + 300 + 5 =
// 20240305. Records dated this way count as today's, which the read mark depends on.
int Today()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// Builds a record that the dialog takes for a graded item. The index number and slots vary by
// test; service 9 is the column used by the rights test and by the browse report.
InfoIndexRecord Graded(const char* title, int index, std::vector<int32_t> slots, uint8_t state = 0)
{
    InfoIndexRecord record{};
    // The record starts zeroed and the last byte is left out of the copy, so a long title is cut
    // and still terminated.
    std::strncpy(record.title, title, sizeof record.title - 1);
    std::strcpy(record.path, "grade\\items\\a.txt");
    record.head[0] = kGradedRecordMarker;
    record.date = Today();
    record.number = 93000;
    record.service = 9;
    record.gradeLevel = -1;
    record.indexNumber = index;
    // The record has five slots; further values are dropped instead of written past the array.
    for (size_t i = 0; i < slots.size() && i < 5; ++i)
        record.attachments[i] = slots[i];
    // The state is written by its raw offset, so this line depends on the layout of the record.
    // With state 2 the content page becomes an .mht file, with 0 an .htm file.
    reinterpret_cast<uint8_t*>(&record)[255] = state;
    return record;
}

// A body's directory: an 80-byte name and "\r\n" per attachment.
std::string Blocks(std::vector<std::string> names)
{
    std::string bytes;
    for (const std::string& name : names) {
        // Names are padded with zeros and longer ones are cut, so each block has exactly 82 bytes;
        // two names make a directory of 164.
        std::string block(AttachmentEntry::kNameSize, '\0');
        std::memcpy(&block[0], name.data(), std::min<size_t>(name.size(), AttachmentEntry::kNameSize));
        block += "\r\n";
        bytes += block;
    }
    return bytes;
}

// Lays out an answer as the dialog reads it: type at 0, sequence at 2, requester at 4, then the
// data length and the data at their named offsets. The length is the true one; the random test
// overwrites it afterwards.
std::vector<uint8_t> Answer(uint16_t type, uint32_t owner, uint8_t sequence, const std::string& data)
{
    std::vector<uint8_t> answer(kInfoAnswerDataAt + data.size(), 0);
    std::memcpy(answer.data(), &type, 2);
    answer[2] = sequence;
    std::memcpy(answer.data() + 4, &owner, 4);
    const int32_t size = static_cast<int32_t>(data.size());
    std::memcpy(answer.data() + kInfoAnswerLengthAt, &size, 4);
    std::memcpy(answer.data() + kInfoAnswerDataAt, data.data(), data.size());
    return answer;
}

// Hands a packet to the dialog as a completed receipt and returns its verdict: 1 for content it
// has shown, 0 for an answer it does not accept as its own.
LRESULT Deliver(CDlgZqInfoDataBrowse* dialog, const std::vector<uint8_t>& packet, int total = -1)
{
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    // A total of zero or more replaces the real size, which lets a test announce fewer bytes than
    // the buffer holds. The default of -1 announces them all.
    notice.total = notice.done = total >= 0 ? total : static_cast<int32_t>(packet.size());
    notice.data = packet.data();
    // The notice is a local and the packet belongs to the caller, so both must be used before this
    // call returns. The in-process send also matters: a plain message with a pointer is not
    // followed.
    return AfxSendInProcess(dialog->GetSafeHwnd(), GetCommDataMessage(), 0, reinterpret_cast<LPARAM>(&notice));
}

// The length is searched only within the field, so a text that fills it without a terminator is
// read correctly and the next field is left alone.
std::string FieldText(const std::vector<uint8_t>& packet, size_t at, size_t size)
{
    const char* text = reinterpret_cast<const char*>(packet.data() + at);
    return std::string(text, strnlen(text, size));
}

// The low byte comes first: the bytes 03 05 give 0x0503. The packet must hold at least two bytes.
uint16_t TypeOf(const std::vector<uint8_t>& packet) { return static_cast<uint16_t>(packet[0] | packet[1] << 8); }

// Each test runs against a temporary program folder and replaced process-wide services. SetUp
// keeps the earlier services and TearDown puts them back, so a service replaced here needs its
// counterpart there.
class InfoContentRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the folder paths asked for below are derived from the module folder;
        // from here on they lie in the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("contentroad");
        // The application object holds its profile name as a heap string. The old one is released
        // with free and the new one comes from _strdup, so both belong to the same heap.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        previousShell = SetInfoShellServices(&shell);
        previousDialogs = SetInfoServiceDialogs(&dialogs);
        previousSender = SetGradedPacketSender(&RecordReport);
        g_reports.clear();
        // The following values are process-wide and may have been changed by an earlier test.
        // Resetting them here keeps the tests independent of their order.
        InfoPreselectIndex = -1;
        GetInfoGradeRights().SetRightsFlag(0);
        GetInfoGradeRights().SetUserText("tester");
        GetInfoGradeRights().SetBrowseReportSwitch(0);
        // A page is named with the counter's value after it is raised, so the first page of a test
        // is the start number plus one, 21040.
        CDlgZqInfoDataBrowse::ContentFileCounter() = kFirstContentFileNumber;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        frame = new RecordingFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), main));
        // The dialog finds its sender through the current page frame, so this must be set before a
        // test opens the dialog.
        SetCurrentPageFrame(frame);
    }
    void TearDown() override
    {
        // The popup goes first, while the page frame, the main window and the replaced services it
        // may still use are all in place.
        if (CDlgZqInfoDataBrowse* popup = GetInfoBrowsePopup())
            popup->DestroyWindow();
        // Cleared before the windows go, so the global does not keep pointing to a destroyed
        // frame. The page frame is a child window and is destroyed together with the main one.
        SetCurrentPageFrame(nullptr);
        main->DestroyWindow();
        SetGradedPacketSender(previousSender);
        SetInfoServiceDialogs(previousDialogs);
        SetInfoShellServices(previousShell);
        delete app;
        SetModuleFolder("");
    }
    // Opens the browser on the given records. The array is handed over by address, so it and its
    // records are kept alive by the test while the dialog is in use.
    CDlgZqInfoDataBrowse* Show(CPtrArray& graded)
    {
        return static_cast<CDlgZqInfoDataBrowse*>(ShowInfoDataBrowse(nullptr, "", nullptr, nullptr, nullptr, &graded,
                                                                     "研报", "研报", "k", "", {}, 45, 0));
    }
    // Selects the row as a user does: the list's own notice reaches the dialog.
    static void Pick(CDlgZqInfoDataBrowse* dialog, int row)
    {
        CListCtrl& list = dialog->GetList();
        // Index -1 addresses all rows. Clearing them first makes the later selection a real
        // change, even for a row that was already selected; without a change the list sends no
        // notice.
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        list.SetSelectionMark(row);
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Finds a row by the record behind it, since the list's order need not be that of the array.
    // The result is -1 when there is none, which Pick would take as all rows, so the title must
    // exist.
    static int RowOf(CDlgZqInfoDataBrowse* dialog, const char* title)
    {
        for (int i = 0; i < dialog->GetList().GetItemCount(); ++i)
            if (std::strcmp(reinterpret_cast<const InfoIndexRecord*>(dialog->GetList().GetItemData(i))->title, title) == 0)
                return i;
        return -1;
    }
    std::vector<uint8_t> LastContentRequest() const
    {
        // Searches from the newest request backwards and skips other types, because opening the
        // dialog can already have asked for a row of its own. No match gives an empty packet,
        // which fails the size check of the caller.
        for (auto it = frame->sent.rbegin(); it != frame->sent.rend(); ++it)
            if (TypeOf(*it) == 0x0503)
                return *it;
        return {};
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    RecordingFrame* frame = nullptr;
    // The shell and the dialogs are members that global pointers refer to during a test. TearDown
    // has to restore those pointers before the fixture and its members are gone.
    NoBarShell shell;
    InfoShellServices* previousShell = nullptr;
    RecordingDialogs dialogs;
    InfoServiceDialogs* previousDialogs = nullptr;
    GradedPacketSender previousSender = nullptr;
};

// A row asks for its content (current sequence, the dialog as requester, also to the local
// store); graded answers open 21040.htm then 21041.mht, a plain item shows as text; an answer
// of another sequence or requester changes nothing; a graded item of today is marked read
// once (icon 3).
TEST_F(InfoContentRoadTest, RowsAskForTheirContentAndAnswersAreShownByKind)
{
    InfoIndexRecord htm = Graded("甲篇", 7, {2});
    InfoIndexRecord mht = Graded("乙篇", 8, {1}, 2);
    // Without the graded marker and with a .txt path this record takes the plain road: its content
    // goes to the text view instead of a numbered page.
    InfoIndexRecord plain{};
    std::strcpy(plain.title, "丙篇");
    std::strcpy(plain.path, "plain.txt");
    plain.date = Today();
    CPtrArray graded;
    graded.Add(&htm);
    graded.Add(&mht);
    graded.Add(&plain);
    CDlgZqInfoDataBrowse* dialog = Show(graded);
    ASSERT_NE(dialog, nullptr);
    auto* content = static_cast<CViewInfo*>(dialog->GetContentView());
    ASSERT_NE(content, nullptr);

    const int htmRow = RowOf(dialog, "甲篇");
    ASSERT_GE(htmRow, 0);
    Pick(dialog, htmRow);
    std::vector<uint8_t> request = LastContentRequest();
    ASSERT_EQ(request.size(), static_cast<size_t>(kInfoRequestSize));
    EXPECT_EQ(request[2], AdvanceRequestSequence(0));
    uint32_t owner = 0;
    std::memcpy(&owner, request.data() + 4, 4);
    EXPECT_EQ(owner, dialog->GetRequesterId());
    EXPECT_EQ(frame->flags.back() & 1u, 1u) << "the local store answers stored items too";
    // No answer has been delivered yet at this point, so the read mark belongs to the asking and
    // not to the arrival of the content.
    EXPECT_EQ(dialog->GetList().GetItemImage(htmRow), 3) << "today's graded item is read at once";
    const CString markFile = GetReadMarkFile(9, "");
    const std::string marks = MarketTempFolder::ReadBytes(std::string(markFile));
    EXPECT_NE(marks.find(std::string(FormatInfoTitle(htm))), std::string::npos);

    const uint8_t sequence = AdvanceRequestSequence(0);
    // The two names match the 2 in the record's first slot. The record, not the body, tells the
    // dialog how many blocks to take off the end.
    const std::string body = "正文一" + Blocks({"a.doc", "b.xls"});
    // The cast keeps the wrong sequence within one byte: after 255 it becomes 0, which still
    // differs from the expected value.
    EXPECT_EQ(Deliver(dialog, Answer(0x0503, owner, static_cast<uint8_t>(sequence + 1), body)), 0);
    EXPECT_EQ(Deliver(dialog, Answer(0x0503, owner + 1, sequence, body)), 0);
    EXPECT_EQ(CDlgZqInfoDataBrowse::ContentFileCounter(), kFirstContentFileNumber) << "foreign answers change nothing";
    EXPECT_EQ(Deliver(dialog, Answer(0x0503, owner, sequence, body)), 1);
    const std::string html = std::string(GetFolderPath(kFolderHtml));
    // The page holds the text alone: both directory blocks are gone and one line break is added.
    EXPECT_EQ(MarketTempFolder::ReadBytes(html + "21040.htm"), "正文一\r\n");
    ASSERT_EQ(dialog->GetAttachments().size(), 2u);
    EXPECT_EQ(dialog->GetAttachments()[1]->Name(), "b.xls");
    EXPECT_EQ(dialog->GetAttachments()[1]->Flags(), 0x82) << "a stub of the second place";

    Pick(dialog, RowOf(dialog, "乙篇"));
    // The answers are built alike for every row, so the selected record decides between .htm, .mht
    // and text. The sequence read earlier is still accepted after the new pick.
    EXPECT_EQ(Deliver(dialog, Answer(0x0503, owner, sequence, "乙" + Blocks({"c.pdf"}))), 1);
    EXPECT_EQ(MarketTempFolder::ReadBytes(html + "21041.mht"), "乙\r\n");

    Pick(dialog, RowOf(dialog, "丙篇"));
    EXPECT_EQ(Deliver(dialog, Answer(0x0503, owner, sequence, "丙的正文")), 1);
    ASSERT_NE(content->GetTextView(), nullptr);
    EXPECT_STREQ(content->GetTextView()->GetText(), "丙的正文");
    // Three contents were shown but only two numbers were used; the text item takes none.
    EXPECT_EQ(CDlgZqInfoDataBrowse::ContentFileCounter(), kFirstContentFileNumber + 2);

    // Selecting the read item again writes nothing more.
    Pick(dialog, htmRow);
    EXPECT_EQ(MarketTempFolder::ReadBytes(std::string(markFile)), marks);
}

// The browse report goes as a 20096 text table with the record's four values when the
// switch is on, and not for the row the dialog selected itself.
TEST_F(InfoContentRoadTest, TheBrowseReportGoesForRowsTheUserSelects)
{
    // Switched on before the dialog opens, so a report for the dialog's own first selection would
    // be noticed.
    GetInfoGradeRights().SetBrowseReportSwitch(1);
    InfoIndexRecord first = Graded("首篇", 7, {11});
    InfoIndexRecord second = Graded("次篇,含逗号", 8, {12});
    CPtrArray graded;
    graded.Add(&first);
    graded.Add(&second);
    CDlgZqInfoDataBrowse* dialog = Show(graded);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(g_reports.empty()) << "the dialog's own selection is not reported";
    Pick(dialog, RowOf(dialog, "次篇,含逗号"));
    ASSERT_EQ(g_reports.size(), 1u);
    // Built from the whole byte range, so that zero bytes in the packet do not end the search
    // early.
    const std::string packet(g_reports[0].begin(), g_reports[0].end());
    EXPECT_NE(packet.find("l_index_no\x01l_send_date\x01l_service_no\x01vc_zx_title\x01"), std::string::npos);
    // The separator and the "9" are separate literals on purpose: a hex escape takes all hex
    // digits that follow, so "\x019" would be a single character. The comma of the title is
    // expected as a space.
    const std::string values = "8\x01" + std::to_string(Today()) + "\x01" + "9\x01" + "次篇 含逗号\x01";
    EXPECT_NE(packet.find(values), std::string::npos) << "the title's comma stays inside its field";
    // The dialog stays open while the switch changes, so the switch is looked at for each
    // selection and not only at the start.
    GetInfoGradeRights().SetBrowseReportSwitch(0);
    Pick(dialog, RowOf(dialog, "首篇"));
    EXPECT_EQ(g_reports.size(), 1u);
}

// The link words: an attachment by number (index number 7, the second of two: "7002"), the
// word alone does nothing, the grade dialog in any letter case, the reservation form's number;
// with the content pane hidden a content answer fetches the first attachment.
TEST_F(InfoContentRoadTest, LinkWordsFetchAttachmentsAndOpenTheServiceDialogs)
{
    InfoIndexRecord record = Graded("甲篇", 7, {2});
    CPtrArray graded;
    graded.Add(&record);
    CDlgZqInfoDataBrowse* dialog = Show(graded);
    ASSERT_NE(dialog, nullptr);
    const uint32_t owner = dialog->GetRequesterId();
    const uint8_t sequence = AdvanceRequestSequence(0);
    // The attachment words depend on this step: the list they pick from is filled by the content
    // answer.
    ASSERT_EQ(Deliver(dialog, Answer(0x0503, owner, sequence, "x" + Blocks({"a.doc", "报告.pdf"}))), 1);
    ASSERT_EQ(dialog->GetAttachments().size(), 2u);

    const UINT click = GetRegisteredMessageId(kMsgHtmlClickUrl);
    // Sends the address the way the content view reports a click, with the text's pointer in the
    // last parameter.
    auto clickUrl = [&](const char* address) {
        return AfxSendInProcess(dialog->GetSafeHwnd(), click, 0, reinterpret_cast<LPARAM>(address));
    };
    // The word without a number is not taken as a command and returns 0. What stands before the
    // word in the address plays no part.
    EXPECT_EQ(clickUrl("file:///c:/x/zqinfoattatch"), 0);
    EXPECT_TRUE(dialogs.packets.empty());
    EXPECT_EQ(clickUrl("file:///c:/x/ZQINFOATTATCH&2"), 1);
    ASSERT_EQ(dialogs.packets.size(), 1u);
    EXPECT_EQ(dialogs.downloads[0], "下载附件|附件名称|报告.pdf");
    const std::vector<uint8_t>& packet = dialogs.packets[0];
    ASSERT_EQ(packet.size(), static_cast<size_t>(kInfoRequestSize));
    EXPECT_EQ(TypeOf(packet), 0x0507);
    const std::string path = FieldText(packet, kInfoRequestPathOffset, kInfoRequestPathSize);
    // Checked before the substring is taken, since a shorter path would make the start position
    // wrap around.
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path.substr(path.size() - 4), "7002");
    // The result 1 means that the command was understood, not that something was fetched: place 3
    // of 2 is recognised and dropped.
    EXPECT_EQ(clickUrl("a?ZQINFOATTATCH&3"), 1) << "a third attachment does not exist";
    EXPECT_EQ(dialogs.packets.size(), 1u);

    EXPECT_EQ(clickUrl("x?zqinfoquickupdate"), 1);
    EXPECT_EQ(dialogs.grades, 1);
    EXPECT_EQ(clickUrl("x?ZQINFORESERVATION"), 0);
    EXPECT_EQ(clickUrl("x?ZQINFORESERVATION&12"), 1);
    ASSERT_EQ(dialogs.reservations.size(), 1u);
    EXPECT_EQ(dialogs.reservations[0], 12);
    // With the message number in both parameters the last one is a marker and not a pointer, so it
    // has to be recognised before any text is read from it.
    EXPECT_EQ(AfxSendInProcess(dialog->GetSafeHwnd(), click, click, click), 1) << "a finished page is no command";
    EXPECT_EQ(::SendMessageA(dialog->GetSafeHwnd(), click, 0, reinterpret_cast<LPARAM>("x?zqinfoquickupdate")), 0);
    EXPECT_EQ(dialogs.grades, 1) << "an address from an unknown sender is not followed";

    // The list-only browser: the content answer fetches the first attachment at once.
    dialog->m_bContentShown = 0;
    // Nothing is shown, so the answer returns 0, although it still fills the attachment list and
    // starts a download.
    EXPECT_EQ(Deliver(dialog, Answer(0x0503, owner, sequence, "x" + Blocks({"a.doc", "b.doc"}))), 0);
    ASSERT_EQ(dialogs.packets.size(), 2u);
    const std::string first = FieldText(dialogs.packets[1], kInfoRequestPathOffset, kInfoRequestPathSize);
    EXPECT_EQ(first.substr(first.size() - 4), "7001");
}

// A graded item whose column the delivered rights refuse is neither fetched, marked read nor
// reported: the content pane shows the grade-upgrade tip, whose link opens the service-grade
// dialog. An open column, and the refused one with the grade question switched off, are fetched.
TEST_F(InfoContentRoadTest, ARefusedColumnShowsTheUpgradeTipWhoseLinkRaisesTheGrade)
{
    CInfoGradeRights& rights = GetInfoGradeRights();
    rights.SetRightsFlag(1);
    rights.SetBrowseReportSwitch(1);
    // The graded helper gives every record service 9, so this opens the column of the first item.
    // The second item is moved to column 10, which is refused.
    rights.SetColumnRight(9, 1);
    rights.SetColumnRight(10, 0);
    InfoIndexRecord open = Graded("开篇", 7, {});
    InfoIndexRecord refused = Graded("禁篇", 8, {});
    refused.service = 10;
    CPtrArray graded;
    graded.Add(&open);
    graded.Add(&refused);
    CDlgZqInfoDataBrowse* dialog = Show(graded);
    ASSERT_NE(dialog, nullptr);
    auto* content = static_cast<CViewInfo*>(dialog->GetContentView());
    ASSERT_NE(content, nullptr);
    // Counts the content requests sent up to the moment of the call. Other request types are left
    // out, so they cannot disturb the comparisons below.
    auto requests = [&] {
        return std::count_if(frame->sent.begin(), frame->sent.end(),
                             [](const std::vector<uint8_t>& p) { return TypeOf(p) == 0x0503; });
    };

    Pick(dialog, RowOf(dialog, "开篇"));
    const auto afterOpen = requests();
    // At least one and not exactly one, because the dialog may have asked for the row itself when
    // it opened. The later checks compare with this count.
    EXPECT_GE(afterOpen, 1);
    const size_t reports = g_reports.size();

    const int refusedRow = RowOf(dialog, "禁篇");
    Pick(dialog, refusedRow);
    EXPECT_EQ(requests(), afterOpen) << "a refused item is not asked for";
    EXPECT_EQ(g_reports.size(), reports) << "nor reported as read";
    EXPECT_NE(dialog->GetList().GetItemImage(refusedRow), 3) << "nor marked read";
    // The earlier item is no longer the current graded record, so nothing further can act on it by
    // mistake while the tip is shown.
    EXPECT_EQ(dialog->GetGradedRecord(), nullptr);
    const std::string page =
        MarketTempFolder::ReadBytes(std::string(GetFolderPath(kFolderHtml)) + "UpdateGradeTip.htm");
    EXPECT_NE(page.find("<a href=\"&ZQINFOQUICKUPDATE&,-1\"><font color=\"red\">马上升级</font></a>"),
              std::string::npos)
        << page;
    ASSERT_NE(content->GetBrowserIfMade(), nullptr);
    CZqIEView* tab = content->GetBrowserIfMade()->GetCurrentTab();
    ASSERT_NE(tab, nullptr);
    // The address may come with forward slashes; they are turned round so that the folder and file
    // name can be compared in one form.
    CString shown = tab->GetLocationURL();
    shown.Replace('/', '\\');
    EXPECT_NE(std::string(shown.GetString()).find("html\\UpdateGradeTip.htm"), std::string::npos) << shown.GetString();

    // The page's link, as the content view hands it on.
    const UINT click = GetRegisteredMessageId(kMsgHtmlClickUrl);
    // Here the word stands between "&" signs and is followed by ",-1", unlike the addresses with
    // "?", and it is still recognised.
    EXPECT_EQ(AfxSendInProcess(dialog->GetSafeHwnd(), click, 0, reinterpret_cast<LPARAM>("&ZQINFOQUICKUPDATE&,-1")), 1);
    EXPECT_EQ(dialogs.grades, 1);

    dialog->m_bSkipGradePrompt = 1;
    // The open row is picked first so that returning to the refused one is a new selection. Each
    // pick asks once, which gives the two extra requests.
    Pick(dialog, RowOf(dialog, "开篇"));
    Pick(dialog, refusedRow);
    EXPECT_EQ(requests(), afterOpen + 2) << "without the grade question the item is asked for";

    rights.SetRightsFlag(0);
    rights.SetBrowseReportSwitch(0);
}

// Random and mutated content and attachment answers: nothing crashes or reads past the
// packet, and no file is written but the html folder's pages.
TEST_F(InfoContentRoadTest, RandomAnswersStayWithinTheirBytes)
{
    InfoIndexRecord record = Graded("甲篇", 0, {5, 6, 7});
    CPtrArray graded;
    graded.Add(&record);
    CDlgZqInfoDataBrowse* dialog = Show(graded);
    ASSERT_NE(dialog, nullptr);
    AttachmentShell quiet;
    int asked = 0;
    // Random bytes must not reach a program: opening does nothing, the question counts itself and
    // answers No, and messages are swallowed.
    quiet.open = [](const CString&) {};
    quiet.ask = [&](const CString&) {
        ++asked;
        return false;
    };
    quiet.tell = [](const CString&) {};
    const AttachmentShell previous = SetAttachmentShell(quiet);
    const uint32_t owner = dialog->GetRequesterId();
    const uint8_t sequence = AdvanceRequestSequence(0);
    // The fixed seed gives the same packets in every run, so a failing round can be repeated.
    std::mt19937 random(184);
    for (int round = 0; round < 2000; ++round) {
        // From 0 to 8192 bytes, so an answer without any data occurs too.
        const size_t size = random() % 8193;
        std::string data(size, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        std::vector<uint8_t> answer = Answer(round % 3 == 0 ? 0x0507 : 0x0503, owner, sequence, data);
        int32_t length = static_cast<int32_t>(data.size());
        // Spoils the stated length: a random value that may be negative, one byte more than there
        // is, or -1. Remainders 0 and 4 keep the true length, so well-formed answers are mixed in.
        switch (round % 5) {
        case 1: length = static_cast<int32_t>(random()); break;
        case 2: length = static_cast<int32_t>(data.size()) + 1; break;
        case 3: length = -1; break;
        default: break;
        }
        std::memcpy(answer.data() + kInfoAnswerLengthAt, &length, 4);
        // Some deliveries say fewer bytes than the buffer holds.
        const int total = round % 7 == 0 ? static_cast<int>(random() % answer.size()) : -1;
        Deliver(dialog, answer, total);
        if (!dialog->GetAttachments().empty())
            dialog->DownloadAttachment(0, static_cast<int>(random() % 4));
    }
    // The counting question refers to a local variable, so the earlier shell must be back before
    // this test ends.
    SetAttachmentShell(previous);
    // Files only in the html folder and the read marks' folder (Temp\), beside the settings.
    std::vector<std::string> files;
    // Folders still to be searched, as paths relative to the temporary folder; the walk starts at
    // the folder itself and works through this list instead of recursing.
    std::vector<std::string> pending = {""};
    while (!pending.empty()) {
        const std::string relative = pending.back();
        pending.pop_back();
        WIN32_FIND_DATAA found{};
        HANDLE find = ::FindFirstFileA((folder.Path() + relative + "*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            const std::string name = found.cFileName;
            // Following these two entries would lead back to the same or the parent folder, and
            // the walk would not end.
            if (name == "." || name == "..")
                continue;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                pending.push_back(relative + name + "\\");
            else
                files.push_back(relative + name);
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    // A search from the end that may start only at position 0 is a test for a prefix.
    for (const std::string& name : files)
        EXPECT_TRUE(name.rfind("html\\", 0) == 0 || name.rfind("Temp\\", 0) == 0 || name.rfind("Setting\\", 0) == 0 ||
                    name == "Peltomark.ini")
            << name;
    // Guards the test itself: if all the answers were turned away early, the checks above would
    // pass without having tried the attachment road.
    EXPECT_GT(asked, 0) << "attachment answers reached the question";
}

// Lists the files in the user's temporary folder whose names begin with the prefix, with their
// full paths. The list is empty when there is no match.
std::vector<std::string> TempFilesOf(const char* prefix)
{
    char temp[MAX_PATH + 1] = "";
    ::GetTempPathA(sizeof temp, temp);
    std::vector<std::string> files;
    WIN32_FIND_DATAA found{};
    HANDLE find = ::FindFirstFileA((std::string(temp) + prefix + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do
        files.push_back(std::string(temp) + found.cFileName);
    while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return files;
}

// The attachment file: the bytes as they came, opened only after Yes; program files saved
// and never opened; a server's odd extension becomes ".bin"; no ".tmp" stays behind.
TEST(SaveAndOpenAttachment, WritesTheBytesAndOpensOnlyWhatTheUserAllows)
{
    std::vector<std::string> opened, asked, told;
    // Captured by reference, so changing this variable later changes what the question returns for
    // the following calls.
    bool answer = true;
    AttachmentShell shell;
    shell.open = [&](const CString& path) { opened.push_back(std::string(path)); };
    shell.ask = [&](const CString& question) {
        asked.push_back(std::string(question));
        return answer;
    };
    shell.tell = [&](const CString& text) { told.push_back(std::string(text)); };
    const AttachmentShell previous = SetAttachmentShell(shell);
    // The explicit length of 10 keeps the zero byte and what follows: 3 letters, the zero, 5
    // letters and 0xFF. It shows that the content is written by size and not as text.
    const std::string bytes("doc\0bytes\xff", 10);
    const CString doc = SaveAndOpenAttachment(bytes.data(), bytes.size(), ".doc", "报告.doc");
    ASSERT_FALSE(doc.IsEmpty());
    const std::string path(doc);
    EXPECT_EQ(path.substr(path.size() - 4), ".doc");
    EXPECT_NE(path.find("attach"), std::string::npos);
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), bytes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "是否打开附件\"报告.doc\"？");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], path);

    answer = false;
    const CString no = SaveAndOpenAttachment("x", 1, ".doc", "b.doc");
    EXPECT_EQ(opened.size(), 1u) << "No opens nothing";
    // The path is returned after a No as well, so the caller can still find the saved file.
    EXPECT_EQ(MarketTempFolder::ReadBytes(std::string(no)), "x") << "the file stays";

    answer = true;
    // The extension in capitals checks that programs are recognised in any letter case, while the
    // file keeps the extension as it was given.
    const CString exe = SaveAndOpenAttachment("MZ", 2, ".EXE", "setup.exe");
    EXPECT_EQ(std::string(exe).substr(exe.GetLength() - 4), ".EXE");
    EXPECT_EQ(opened.size(), 1u) << "a program is never opened";
    // Still two: for a program the question is not asked at all, and the user is told about the
    // saved file instead.
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_EQ(told.size(), 1u);
    char temp[MAX_PATH + 1] = "";
    ::GetTempPathA(sizeof temp, temp);
    EXPECT_NE(told[0].find(temp), std::string::npos) << "the message names the folder";

    // Each entry breaks one demand on an extension: a leading dot, something after it, a short
    // length, no path characters, no blanks, and not being empty.
    for (const char* odd : {"a\\b", ".", ".toolongext", "..\\x", ".d c", ""})
        EXPECT_STREQ(PlainAttachmentExtension(odd), ".bin") << odd;
    EXPECT_STREQ(PlainAttachmentExtension(".pdf"), ".pdf");
    const CString bin = SaveAndOpenAttachment("z", 1, "a\\b", "z");
    EXPECT_EQ(std::string(bin).substr(bin.GetLength() - 4), ".bin");

    // The prefix is shorter than the "attach" of the finished names, so leftovers under a shorter
    // name are found too.
    for (const std::string& file : TempFilesOf("att"))
        EXPECT_NE(file.substr(file.size() - 4), ".tmp") << file;
    // Saving leaves the files in place whatever the answer was, so the test removes the four it
    // made.
    for (const CString& made : {doc, no, exe, bin})
        ::DeleteFileA(made);
    SetAttachmentShell(previous);
}

// A global counter, because the dialog runner is a plain function without an object to keep the
// count in.
int g_gradeWizards = 0;
void CountGradeWizard() { ++g_gradeWizards; }

// The grade word and command 34485 open the service-grade wizard through the page frame's
// prompt, the road of 连接到资讯...; without a page frame nothing opens.
TEST_F(InfoContentRoadTest, TheGradeWordOpensTheWizardThroughThePageFrame)
{
    // Takes away the fixture's recorder, so the grade word follows the built-in road instead of
    // being noted. TearDown restores the earlier dialogs in any case.
    SetInfoServiceDialogs(nullptr);
    const ServiceGradeDialogRunner previousRunner = SetServiceGradeDialogRunner(&CountGradeWizard);
    g_gradeWizards = 0;
    InfoIndexRecord record = Graded("甲篇", 7, {2});
    CPtrArray graded;
    graded.Add(&record);
    CDlgZqInfoDataBrowse* dialog = Show(graded);
    ASSERT_NE(dialog, nullptr);
    const UINT click = GetRegisteredMessageId(kMsgHtmlClickUrl);
    EXPECT_EQ(AfxSendInProcess(dialog->GetSafeHwnd(), click, 0, reinterpret_cast<LPARAM>("x?ZQINFOQUICKUPDATE")), 1);
    EXPECT_EQ(g_gradeWizards, 1);
    ::SendMessageA(dialog->GetSafeHwnd(), WM_COMMAND, kInfoUpgradeGrade, 0);
    EXPECT_EQ(g_gradeWizards, 2);
    // Only the page frame is removed; the dialog and the runner stay as they were, so the
    // unchanged count is due to the missing frame.
    SetCurrentPageFrame(nullptr);
    ::SendMessageA(dialog->GetSafeHwnd(), WM_COMMAND, kInfoUpgradeGrade, 0);
    EXPECT_EQ(g_gradeWizards, 2);
    SetServiceGradeDialogRunner(previousRunner);
}

// The record bounds the attachments listed: an indexed record's count field is taken as at
// most five and a negative one as none; a body shorter than its directory lists nothing and
// is shown whole. The page ends with a line break either way.
TEST_F(InfoContentRoadTest, TheRecordBoundsTheAttachmentsListed)
{
    // A block has 82 bytes. With six blocks and five listed the body is 1 + 492 = 493 bytes; 5 *
    // 82 = 410 come off the end, 83 remain, and the line break makes 85. With a count of 3 and one
    // block, 83 bytes are fewer than the 246 needed, so the body stays whole.
    struct Case {
        int32_t count;
        int directory;
        size_t listed;
        size_t textLength;  // of the page, its line break included
    } cases[] = {
        {2, 2, 2, 1 + 2}, {1000000, 6, 5, 1 + 82 + 2}, {-5, 1, 0, 1 + 82 + 2}, {3, 1, 0, 1 + 82 + 2},
    };
    CPtrArray graded;
    std::vector<InfoIndexRecord> records;
    // The array below keeps pointers into this vector. They are taken only after the last record
    // is added, because growing the vector could move the records.
    records.reserve(std::size(cases));
    const char* titles[] = {"t0", "t1", "t2", "t3"};
    for (size_t i = 0; i < std::size(cases); ++i)
        records.push_back(Graded(titles[i], 3, {cases[i].count}));
    for (InfoIndexRecord& record : records)
        graded.Add(&record);
    CDlgZqInfoDataBrowse* dialog = Show(graded);
    ASSERT_NE(dialog, nullptr);
    const uint32_t owner = dialog->GetRequesterId();
    const uint8_t sequence = AdvanceRequestSequence(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Pick(dialog, RowOf(dialog, titles[i]));
        std::vector<std::string> names;
        for (int k = 0; k < c.directory; ++k)
            names.push_back("f" + std::to_string(k) + ".doc");
        // The page's name is the counter after its raise, so the value is read before the delivery
        // and 1 is added when the file is opened.
        const int before = CDlgZqInfoDataBrowse::ContentFileCounter();
        ASSERT_EQ(Deliver(dialog, Answer(0x0503, owner, sequence, "x" + Blocks(names))), 1) << c.count;
        // Stops the test on a wrong number, so the first attachment is not read from an empty
        // list.
        ASSERT_EQ(dialog->GetAttachments().size(), c.listed) << c.count;
        if (c.listed > 0)
            EXPECT_EQ(dialog->GetAttachments()[0]->Extension(), ".doc");
        const std::string page = MarketTempFolder::ReadBytes(std::string(GetFolderPath(kFolderHtml)) +
                                                             std::to_string(before + 1) + ".htm");
        // Has to hold before the ending is cut out, as a page shorter than expected would put the
        // substring's start outside the text.
        ASSERT_EQ(page.size(), c.textLength) << c.count;
        EXPECT_EQ(page.substr(c.textLength - 2), "\r\n") << c.count;
    }
}

}  // namespace
