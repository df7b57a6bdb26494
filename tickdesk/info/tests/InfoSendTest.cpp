// The publishing window under the display with the real editor: attachments and their limits,
// the column and department answers, the index answer's filter and states, the publish
// request's bytes and the item loaded again, voiding, the publish answer of two windows, the
// attachments filed under the row asked for, the title history, and random answers.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/html/HtmlDomDocument.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/HtmlEditor.h"
#include "tickdesk/info/InfoSend.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/InfoSignRecord.h"

namespace {

using namespace InfoSendId;

// Stands in as the current page frame, so what the window asks of its page ends up in a list the
// tests can read. The other sending route, the graded packet sender, fills g_infoPackets instead;
// which of the two lists grows shows the route a request took.
class RecordingFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_CREATE goes past CZqChildFrame to the default handling, so the base class's own
        // creation work does not run for this bare page. Every other message takes the normal
        // path.
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    int SendRequest(const void* pPacket, int nLength, uint32_t, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(pPacket);
        // The bytes are copied, because the packet is the sender's memory and the tests look at it
        // after the call has returned.
        sent.emplace_back(bytes, bytes + nLength);
        // Non-zero tells the caller that the request went out.
        return 1;
    }
    // Requests in the order sent. The tests clear it just before the step they measure, so index 0
    // is the first request of that step.
    std::vector<std::vector<uint8_t>> sent;
};

// Filled by RecordInfoPacket, a free function with no object behind it, hence at file scope. SetUp
// empties it and Open empties it again after checking the two list requests.
std::vector<std::vector<uint8_t>> g_infoPackets;
bool RecordInfoPacket(const void* packet, int length, uint32_t, int)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    g_infoPackets.emplace_back(bytes, bytes + length);
    return true;
}
// Texts the window would have shown in message boxes. The sink answers IDOK at once, so no test
// waits for a user.
std::vector<CString> g_messages;
// Paths the file picker hands out, front first. With none left the picker returns an empty string.
std::vector<CString> g_files;
bool Connected() { return true; }

// The type is stored low byte first: the bytes 0A 0C give 0x0C0A. The packet must hold at least
// two bytes.
uint16_t TypeOf(const std::vector<uint8_t>& packet) { return static_cast<uint16_t>(packet[0] | packet[1] << 8); }

// Plays the network: wraps the packet in a notice of a finished receive and broadcasts it to the
// windows. The owner number inside the packet decides whose answer it is. The tests read the
// window's state right after this returns.
void Deliver(const std::vector<uint8_t>& packet)
{
    CommNotify notify{};
    notify.size = kCommNotifyDataSize;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = static_cast<int32_t>(packet.size());
    // Done equal to total marks the packet as whole, with no further part to come.
    notify.done = notify.total;
    // The notice points into the caller's vector, which therefore has to live until the broadcast
    // is over.
    notify.data = packet.data();
    BroadcastCommData(0, &notify);
}

// Builds a text answer: a 20-byte head with the type at 0, the owner at 4 and the text length at
// 16, then the text itself. No closing zero is added, so a reader has to go by the length.
std::vector<uint8_t> TextAnswer(uint32_t owner, const std::string& text)
{
    std::vector<uint8_t> packet(20 + text.size(), 0);
    PutValue<uint16_t>(packet.data(), 0, kInfoTextAnswerType);
    PutValue<uint32_t>(packet.data(), 4, owner);
    PutValue<uint32_t>(packet.data(), 16, static_cast<uint32_t>(text.size()));
    std::memcpy(packet.data() + 20, text.data(), text.size());
    return packet;
}

// Builds an answer whose data starts at kInfoAnswerDataAt and whose byte count stands at
// kInfoAnswerLengthAt. The window's requester id goes in as the owner; any other number makes it
// somebody else's answer.
std::vector<uint8_t> InfoAnswer(uint16_t type, uint32_t owner, const std::string& data)
{
    std::vector<uint8_t> packet(kInfoAnswerDataAt + data.size(), 0);
    PutValue<uint16_t>(packet.data(), 0, type);
    // The sequence byte is worked out from 0, not from the request that this packet answers.
    packet[2] = AdvanceRequestSequence(0);
    PutValue<uint32_t>(packet.data(), 4, owner);
    PutValue<int32_t>(packet.data(), kInfoAnswerLengthAt, static_cast<int32_t>(data.size()));
    std::memcpy(packet.data() + kInfoAnswerDataAt, data.data(), data.size());
    return packet;
}

// Builds one index record with the fields the window filters and colours by. The defaults belong
// to column 5, which Open's column answer names 研究, so a record with user 77 and department 12
// passes the filter.
InfoIndexRecord Record(const char* title, int32_t user, int32_t department, int32_t state, uint8_t kind = 0,
                       std::vector<int32_t> ids = {})
{
    InfoIndexRecord record{};
    record.head[0] = kGradedRecordMarker;
    record.date = 20261230;
    record.number = 93000;
    // One byte less than the field is copied; the record was zeroed above, so the title stays
    // terminated even when it is cut.
    std::strncpy(record.title, title, sizeof record.title - 1);
    std::strcpy(record.path, "5\\3");
    SetInfoRecordInt(record, InfoIndexField::kColumn, 5);
    SetInfoRecordInt(record, InfoIndexField::kState, state);
    // The same rank bit that SetUp gives the user in the class word.
    SetInfoRecordInt(record, InfoIndexField::kRankBits, 0x2000000);
    // The ids lie four bytes apart, so id 1 goes to kAttachmentIds + 4. Nothing bounds the count
    // here; a long list would run into the fields behind.
    for (size_t i = 0; i < ids.size(); ++i)
        SetInfoRecordInt(record, InfoIndexField::kAttachmentIds + 4 * static_cast<int>(i), ids[i]);
    SetInfoRecordInt(record, InfoIndexField::kDepartment, department);
    SetInfoRecordInt(record, InfoIndexField::kUserNumber, user);
    // The kind byte is written by its raw offset. In the index test kind 1 drops a record from the
    // list, while 0 and 2 keep it.
    reinterpret_cast<uint8_t*>(&record)[255] = kind;
    return record;
}

// Index data is 16 zero bytes followed by the records back to back, so record i starts at 16 + i *
// sizeof(InfoIndexRecord).
std::string IndexData(const std::vector<InfoIndexRecord>& records)
{
    std::string data(16, '\0');
    for (const InfoIndexRecord& record : records)
        data.append(reinterpret_cast<const char*>(&record), sizeof record);
    return data;
}

// Gives each test a temporary program folder, a user with known rights, a main window with a
// recording page, and hooks in place of message boxes, file picker and network. Tests get their
// window through Open, which also answers its first requests, and feed it further answers with
// Deliver.
class InfoSendTest : public ::testing::Test {
protected:
    // Static, since the hook that fills it is a lambda without captures and cannot reach the
    // fixture object.
    static inline std::vector<std::string> removedTags;
    void SetUp() override
    {
        // The editor's removed-tags box over a loaded item, read back instead of shown.
        removedTags.clear();
        SetHtmlMessageBoxHook([](HWND, LPCSTR text, LPCSTR, UINT) { removedTags.emplace_back(text); });
        // The program's folders now lie below the temporary one, so the ini files the window
        // writes and the tests read back are this test's own.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("infosend");
        // The profile name is heap memory held by the application object: the old one is freed and
        // the new one made with _strdup, so it can be released the same way.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        CInfoGradeRights& rights = GetInfoGradeRights();
        // The two parts do different work: without 0x50000000 the window does not open at all, and
        // 0x2000000 is the rank that the star box selects and the publish request carries.
        rights.SetClassWord(0x50000000u | 0x2000000u);
        // User 77 and department 12 are the numbers an index record must carry to be listed as
        // this user's own.
        rights.SetUserNumber(77, "77");
        rights.SetDepartmentNumber(12);
        rights.SetStarSwitch(1);
        rights.SetDisplayName("演示");
        // The sender in place before is kept and put back in TearDown, as the setting outlives the
        // fixture.
        previousSender = SetGradedPacketSender(&RecordInfoPacket);
        g_infoPackets.clear();
        g_messages.clear();
        g_files.clear();
        CInfoSend::SetMessageSink([](const CString& text, UINT) {
            g_messages.push_back(text);
            return IDOK;
        });
        CInfoSend::SetFilePicker([]() {
            if (g_files.empty())
                return CString();
            const CString next = g_files.front();
            g_files.erase(g_files.begin());
            return next;
        });
        // Reports a connection at all times, so the window goes on to send and the packets land in
        // the recorders.
        CInfoSend::SetConnectionCheck(&Connected);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        frame = new RecordingFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), main));
        // Makes the recorder the page that requests go through; it has to exist as a window first,
        // and main has to exist before it as its parent.
        SetCurrentPageFrame(frame);
    }
    // Undoes SetUp while everything is still there: the publishing windows go first, then the main
    // window, then the application object. The hooks and the class word are global and would
    // otherwise reach into the next test.
    void TearDown() override
    {
        SetHtmlMessageBoxHook(nullptr);
        // A test may have closed its window already, so each pointer is checked before it is used.
        for (CInfoSend* dialog : dialogs)
            if (IsLive(dialog))
                dialog->DestroyWindow();
        // The current page is cleared before main goes, because destroying main destroys its child
        // frame too.
        SetCurrentPageFrame(nullptr);
        main->DestroyWindow();
        CInfoSend::SetMessageSink(nullptr);
        CInfoSend::SetFilePicker(nullptr);
        CInfoSend::SetConnectionCheck(nullptr);
        SetGradedPacketSender(previousSender);
        GetInfoGradeRights().SetClassWord(0);
        delete app;
        SetModuleFolder("");
    }
    // Looks the pointer up by value and asks Windows about the handle saved beside it, so a dialog
    // object that is already gone is not touched. It relies on dialogs and handles being filled in
    // step.
    bool IsLive(CInfoSend* dialog) const
    {
        for (size_t i = 0; i < handles.size(); ++i)
            if (dialogs[i] == dialog)
                return ::IsWindow(handles[i]) != FALSE;
        return false;
    }
    // Opens the window and brings it to its working state, with two columns and two departments.
    // Returns null when the window is refused. Afterwards g_infoPackets is empty, so a test counts
    // its own packets from zero, also with a second window.
    CInfoSend* Open()
    {
        CInfoSend* dialog = OpenInfoSendDialog(main);
        if (dialog != nullptr) {
            dialogs.push_back(dialog);
            handles.push_back(dialog->GetSafeHwnd());
            // The columns and departments the server answers.
            Deliver(TextAnswer(dialog->GetRequesterId(), "Action=getservicedetail\r\nerrorno=1\r\nx=y\r\n"
                                                         "getservicedetail=1|研究|5|研究|\x02" "1|快讯|6|快讯|\x02"));
            // Byte 02 ends each row and the bar separates its fields. The literal is split before
            // the 13 because a hex escape takes every hex digit that follows: \x0213 would be read
            // as one character.
            Deliver(TextAnswer(dialog->GetRequesterId(), "Action=getdepartment\r\nerrorno=1\r\nx=y\r\n"
                                                         "getdepartment=12|营业一部\x02" "13|营业二部\x02"));
            // It asked for both lists itself.
            EXPECT_EQ(g_infoPackets.size(), 2u);
            for (const auto& packet : g_infoPackets)
                EXPECT_EQ(TypeOf(packet), 0x0C0A);
            g_infoPackets.clear();
        }
        return dialog;
    }
    // Makes a file of exactly the given size. The stream closes on return, so the bytes are on
    // disk before the caller hands the path to the window.
    CString File(const std::string& name, size_t size)
    {
        const std::string path = folder.File(name);
        std::ofstream out(path, std::ios::binary);
        out << std::string(size, 'x');
        return path.c_str();
    }
    // Reads a control's text as the window holds it, cut at 511 bytes. A control that does not
    // exist gives an empty string.
    static CString Text(CInfoSend* dialog, UINT id)
    {
        char text[512] = "";
        ::GetDlgItemTextA(dialog->GetSafeHwnd(), static_cast<int>(id), text, sizeof text);
        return text;
    }
    // Picks one row as a click would. All rows are cleared first, and the mark is set before the
    // state, so it already names the new row when the list sends its change notice, on which the
    // window asks for the item's body.
    static void Select(CVelListCtrlBase& list, int row)
    {
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        list.SetSelectionMark(row);
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    void AddFile(CInfoSend* dialog, const CString& path)
    {
        // Assigning replaces the whole queue, so a path left over from a refused add is not taken
        // by the next one.
        g_files.assign(1, path);  // a refused add never asks for its file
        dialog->OnAddAttachment();
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    RecordingFrame* frame = nullptr;
    GradedPacketSender previousSender = nullptr;
    std::vector<CInfoSend*> dialogs;
    std::vector<HWND> handles;
};

// Covers the right needed to open, then the caption, the layout, the combos filled from Open's
// answers, the refresh request and closing.
TEST_F(InfoSendTest, OpensOnlyWithTheMaintenanceRightWithEditorBarAndLists)
{
    GetInfoGradeRights().SetClassWord(0x2000000u);
    EXPECT_EQ(OpenInfoSendDialog(main), nullptr);
    GetInfoGradeRights().SetClassWord(0x50000000u | 0x2000000u);
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CString caption;
    dialog->GetWindowText(caption);
    // Position 0 means the caption begins with this text; the next check accepts the name at any
    // position.
    EXPECT_EQ(caption.Find("资讯录入    账号:["), 0) << caption.GetString();
    EXPECT_GE(caption.Find("名称[演示]"), 0);
    ASSERT_NE(dialog->GetEditor(), nullptr);
    ASSERT_NE(dialog->GetToolBar(), nullptr);
    EXPECT_EQ(dialog->GetToolBarRect().Height(), 28);
    // The editor starts exactly where the tool bar ends, with no gap and no overlap.
    EXPECT_EQ(dialog->GetToolBarRect().bottom, dialog->GetEditorRect().top);
    EXPECT_EQ(dialog->GetTitleList().GetListType(), 21);
    EXPECT_EQ(dialog->GetAttachmentList().GetListType(), 22);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog->GetSafeHwnd(), kExport)));
    EXPECT_EQ(::SendDlgItemMessageA(dialog->GetSafeHwnd(), kAutoRefresh, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The columns' combo and ServiceTree.ini come from the answer.
    EXPECT_EQ(::SendDlgItemMessageA(dialog->GetSafeHwnd(), kColumn, CB_GETCOUNT, 0, 0), 2);
    CString value;
    // The key 5 is the number from the answered row 1|研究|5|研究|.
    ReadProfileString("资讯类别", "5", value, GetFolderPath(kFolderSetting) + "ServiceTree.ini");
    EXPECT_STREQ(value, "5\\5;5\\%s");
    EXPECT_EQ(::SendDlgItemMessageA(dialog->GetSafeHwnd(), kDepartment, CB_GETCURSEL, 0, 0), 0) << "the user's 12";
    // The star box selects the user's highest rank.
    EXPECT_EQ(::SendDlgItemMessageA(dialog->GetSafeHwnd(), kStar, CB_GETCURSEL, 0, 0), 2);
    // A refresh asks for every column in one composite.
    frame->sent.clear();
    dialog->OnRefresh();
    ASSERT_EQ(frame->sent.size(), 1u);
    EXPECT_EQ(TypeOf(frame->sent[0]), 0x8FFE);
    // The word at 16 is 2, one for each of the two columns that Open answered.
    EXPECT_EQ(ValueAt<uint16_t>(frame->sent[0].data(), 16), 2);
    // Closing leaves the program running: the window goes, the test goes on.
    const HWND hwnd = dialog->GetSafeHwnd();
    // Sent as the menu or button would send it. The handle was saved beforehand, since the dialog
    // object may no longer be used once the window has closed.
    dialog->SendMessage(WM_COMMAND, kClose, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(::IsWindow(main->GetSafeHwnd()));
}

// Once the editor has loaded its empty document and told the tool bar so, the window keeps its
// caption as the system holds it, which another process reads.
TEST_F(InfoSendTest, TheCaptionStaysAfterTheEditorsFirstDocument)
{
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CHtmlEditor* editor = dialog->GetEditor();
    ASSERT_NE(editor, nullptr);
    // The tool bar's margins mark the document's ready notice, which posts the title notice.
    const DWORD until = ::GetTickCount() + 15000;
    // The body is missing until the document is loaded, so it is checked before its attribute is
    // read.
    auto styled = [&] {
        CHtmlElementRef body = editor->GetDocument().GetBody(FALSE);
        return body.IsValid() && std::string(body.GetAttribute("topMargin")) == "2";
    };
    // The time left is the signed difference of two tick counts, which stays right when the
    // counter wraps: until 0x10 and now 0xFFFFFFF0 give 0x20, so 32 ms are left.
    while (!styled() && static_cast<LONG>(until - ::GetTickCount()) > 0) {
        MSG msg;
        // The peek leaves the message in the queue for PumpMessage to fetch, so it goes through
        // the program's own loop. PumpMessage would block on an empty queue, hence the wait of at
        // most 50 ms in the other branch.
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            app->PumpMessage();
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    ASSERT_TRUE(styled());
    MSG msg;
    // Empties the queue once more, so that a title notice posted by the ready notice has been
    // handled before the caption is read.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && static_cast<LONG>(until - ::GetTickCount()) > 0)
        app->PumpMessage();
    WCHAR wide[128] = {};
    // InternalGetWindowText reads the stored caption without sending WM_GETTEXT, so the window
    // procedure has no say in the result.
    ASSERT_GT(::InternalGetWindowText(dialog->GetSafeHwnd(), wide, 128), 0) << "the system's copy of the caption";
    char text[256] = {};
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    // rfind with start 0 can match at position 0 alone, which makes it a test for how the text
    // begins.
    EXPECT_EQ(std::string(text).rfind("资讯录入    账号:[", 0), 0u) << text;
}

// The editor's keys reach it through the program's own loop while the publishing dialog is up.
TEST_F(InfoSendTest, TheEditorsKeysComeThroughTheProgramsLoop)
{
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CHtmlEditor* editor = dialog->GetEditor();
    ASSERT_NE(editor, nullptr);
    // Runs the program's loop until the condition holds, testing it before each message; returns
    // false after 15 seconds, so a lost key fails the test and does not hang it.
    auto pumpUntil = [&](const std::function<bool()>& done) {
        const DWORD until = ::GetTickCount() + 15000;
        while (!done()) {
            if (static_cast<LONG>(until - ::GetTickCount()) <= 0)
                return false;
            MSG msg;
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
                app->PumpMessage();
            else
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return true;
    };
    ASSERT_TRUE(pumpUntil([&] { return editor->IsReady() != FALSE; }));
    CHtmlDocumentRef& doc = editor->GetDocument();
    ASSERT_TRUE(doc.GetBody(TRUE).SetInnerHTML("<P>ab</P>"));
    CHtmlDomDocument* dom = editor->GetHtmlDocument();
    std::vector<CHtmlDomNode*> paragraphs;
    dom->CollectElements(L"P", paragraphs);
    ASSERT_FALSE(paragraphs.empty());
    // Offset 1 in the text node puts the caret between a and b.
    dom->SetCaret(paragraphs[0]->Child(0), 1);
    // Counts table cells with a fresh list each time. The inserted table is recognised by its four
    // cells.
    auto tables = [&] {
        std::vector<CHtmlDomNode*> cells;
        dom->CollectElements(L"TD", cells);
        return cells.size();
    };
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // A posted key message does not change the thread's key state, so Ctrl is marked as held by
    // hand; the high bit means down.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    const HWND server = editor->GetServerWnd().GetSafeHwnd();
    ::PostMessageA(server, WM_KEYDOWN, 'T', 1);
    // The result is kept and checked later, after Ctrl has been let go again, so the key does not
    // stay down for the typing that follows.
    const bool inserted = pumpUntil([&] { return tables() == 4; });
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(inserted);
    // A space typed: one non-breaking space, no plain one after it.
    dom->CollectElements(L"P", paragraphs);
    ::PostMessageA(server, WM_KEYDOWN, VK_SPACE, 1);
    ::PostMessageA(server, WM_CHAR, 'z', 1);
    // The z was posted after the space and the queue keeps that order, so once z shows in the
    // document the space has been handled too.
    EXPECT_TRUE(pumpUntil([&] { return doc.GetDocumentHTML().Find("z") >= 0; }));
    EXPECT_GE(doc.GetDocumentHTML().Find("&nbsp;z"), 0) << doc.GetDocumentHTML().GetString();
    // Pairs with GetHtmlDocument above; dom and the nodes taken from it are not used after this.
    dom->Release();
}

// 内容操作 → 不换行 keeps the selected words on one line; with only a caret it says why not.
TEST_F(InfoSendTest, TheNoBreakMenuItemWrapsTheSelection)
{
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CHtmlEditor* editor = dialog->GetEditor();
    ASSERT_NE(editor, nullptr);
    const DWORD until = ::GetTickCount() + 15000;
    while (!editor->IsReady() && static_cast<LONG>(until - ::GetTickCount()) > 0) {
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            app->PumpMessage();
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    ASSERT_TRUE(editor->IsReady());
    // The item is found by its text in the window's own menu, as the user finds it.
    HMENU content = ::GetSubMenu(::GetMenu(dialog->GetSafeHwnd()), 0);
    ASSERT_NE(content, nullptr);
    // 0 stands for not found and is ruled out before the command is sent.
    UINT item = 0;
    for (int i = 0; i < ::GetMenuItemCount(content); ++i) {
        char text[64] = {};
        ::GetMenuStringA(content, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::strcmp(text, "不换行") == 0)
            item = ::GetMenuItemID(content, i);
    }
    ASSERT_NE(item, 0u) << "no 不换行 in 内容操作";
    CHtmlDocumentRef& doc = editor->GetDocument();
    ASSERT_TRUE(doc.GetBody(TRUE).SetInnerHTML("<P>ab</P>"));
    CHtmlDomDocument* dom = editor->GetHtmlDocument();
    std::vector<CHtmlDomNode*> paragraphs;
    dom->CollectElements(L"P", paragraphs);
    ASSERT_FALSE(paragraphs.empty());
    CHtmlDomNode* text = paragraphs[0]->Child(0);
    dom->SetCaret(text, 1);
    // Static so that the hook, a lambda without captures, can fill it; cleared because a static
    // keeps its content when the test is run again.
    static std::vector<std::string> errors;
    errors.clear();
    SetHtmlErrorBoxHook([](HWND, LPCSTR message) { errors.emplace_back(message); });
    // With a caret and no selection the command changes nothing and reports one error.
    dialog->SendMessage(WM_COMMAND, item, 0);
    EXPECT_EQ(doc.GetDocumentHTML().Find("<NOBR>"), -1);
    EXPECT_EQ(errors, std::vector<std::string>{"The selection or cursor position is invalid for this function!"});
    // From 0 to 2 in the same text node selects both letters of ab.
    dom->SetTextSelection(text, 0, text, 2);
    dialog->SendMessage(WM_COMMAND, item, 0);
    SetHtmlErrorBoxHook(nullptr);
    EXPECT_GE(doc.GetDocumentHTML().Find("<NOBR>ab</NOBR>"), 0) << doc.GetDocumentHTML().GetString();
    // Still the one error of the first try: the wrapped selection reported none.
    EXPECT_EQ(errors.size(), 1u);
    dom->Release();
}

// Walks through the refusals in turn: duplicate name, program, empty file, fifth file, too large a
// file. The first three are silent, which the empty g_messages before the fifth file shows; the
// last two tell the user.
TEST_F(InfoSendTest, AttachmentLimitsNamesAndSpace)
{
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    AddFile(dialog, File("a.txt", 10));
    AddFile(dialog, File("A.TXT", 12));
    EXPECT_EQ(dialog->GetAttachments().size(), 1u) << "a name differing only in case adds nothing";
    AddFile(dialog, File("b.exe", 5));
    // The mixed-case extension shows that the check for programs ignores case.
    AddFile(dialog, File("b.Bat", 5));
    AddFile(dialog, File("empty.doc", 0));
    EXPECT_EQ(dialog->GetAttachments().size(), 1u) << "programs and empty files are refused";
    AddFile(dialog, File("b.doc", 3));
    AddFile(dialog, File("c.doc", 3));
    AddFile(dialog, File("d.doc", 3));
    ASSERT_EQ(dialog->GetAttachments().size(), 4u);
    // 3 bytes are 3 / 1024 = 0.0029 KB, shown with three decimals as 0.003.
    EXPECT_STREQ(dialog->GetAttachmentRowText(1), "b.doc    [0.003 KB]");
    EXPECT_TRUE(g_messages.empty());
    AddFile(dialog, File("e.doc", 3));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_STREQ(g_messages[0], "不能超过4个附件！！");
    EXPECT_EQ(dialog->GetAttachments().size(), 4u);

    // Empties the list, so the next checks meet the limit on space and not the one on count.
    dialog->ClearAttachments();
    g_messages.clear();
    // One byte more than 4 * 1024 * 1024 = 4194304, the space all attachments share.
    AddFile(dialog, File("big.bin", 4194305));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_STREQ(g_messages[0], "上传附件（big.bin）4194305字节大于剩余附件空间4194304字节！");
    EXPECT_TRUE(dialog->GetAttachments().empty());
    // Exactly the whole space is still accepted, so the limit is inclusive.
    AddFile(dialog, File("full.bin", 4194304));
    ASSERT_EQ(dialog->GetAttachments().size(), 1u);
    EXPECT_EQ(dialog->GetUsedSpace(), 4194304u);
    // One attachment is far from the limit of four, but 4194304 - 4194304 leaves 0 bytes, and even
    // a single byte is refused.
    AddFile(dialog, File("one.bin", 1));
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_STREQ(g_messages[1], "上传附件（one.bin）1字节大于剩余附件空间0字节！");
}

// Follows one index answer through the filter, the label for returned items, the row colours and
// voiding, where the state decides what is allowed.
TEST_F(InfoSendTest, IndexAnswerListsOwnItemsAndVoidsOnlyNewOnes)
{
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->OnRefresh();
    // Of the six records three stay: 新, 审过 and 退回. The others fall out for user 78, for department
    // 13 and for kind 1. The state does not filter; state 8 is what the label counts as returned.
    Deliver(InfoAnswer(0x0502, dialog->GetRequesterId(),
                       IndexData({Record("[研究] 新", 77, 12, 0), Record("[研究] 别人", 78, 12, 0),
                                  Record("[研究] 别部", 77, 13, 0), Record("[研究] 类一", 77, 12, 0, 1),
                                  Record("[研究] 审过", 77, 12, 1), Record("[研究] 退回", 77, 12, 8, 2)})));
    ASSERT_EQ(dialog->GetIndexList().size(), 3u);
    for (const InfoIndexItem& item : dialog->GetIndexList())
        EXPECT_EQ(InfoRecordUserNumber(item.record), 77);
    EXPECT_STREQ(Text(dialog, kReturnedLabel), "存在退回资讯  [个数:1]");
    // An answer of another owner is not taken.
    Deliver(InfoAnswer(0x0502, dialog->GetRequesterId() + 1, IndexData({Record("[研究] 外", 77, 12, 0)})));
    EXPECT_EQ(dialog->GetIndexList().size(), 3u);

    CVelListCtrlBase& list = dialog->GetTitleList();
    // The rows are found by their text, so the test does not depend on the order in which the list
    // shows them.
    int audited = -1, fresh = -1;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.GetItemText(i, 0).Find("审过") >= 0)
            audited = i;
        if (list.GetItemText(i, 0).Find("新") >= 0)
            fresh = i;
    }
    ASSERT_GE(audited, 0);
    ASSERT_GE(fresh, 0);
    // The list's custom draw: each row's text colour follows its item's state.
    auto rowColour = [&](int row) {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdr.hwndFrom = list.GetSafeHwnd();
        draw.nmcd.hdr.idFrom = kTitleList;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        ::SendMessageA(dialog->GetSafeHwnd(), WM_NOTIFY, kTitleList, reinterpret_cast<LPARAM>(&draw));
        return draw.clrText;
    };
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const CString text = list.GetItemText(i, 0);
        // A COLORREF holds blue, green, red from high to low, so 0x0000FF is plain red for a
        // returned item and 0xFF7F3F is mostly blue for a new one.
        const COLORREF expected = text.Find("审过") >= 0 ? 0x64FF00 : text.Find("退回") >= 0 ? 0x0000FF : 0xFF7F3F;
        EXPECT_EQ(rowColour(i), expected) << text.GetString();
    }
    g_infoPackets.clear();
    // Only the mark is moved, which is enough for OnVoidInfo to find its row; Select would also
    // ask for the item's body.
    list.SetSelectionMark(audited);
    dialog->OnVoidInfo();
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_STREQ(g_messages[0], "不能修改该资讯!!");
    EXPECT_TRUE(g_infoPackets.empty());
    list.SetSelectionMark(fresh);
    dialog->OnVoidInfo();
    ASSERT_EQ(g_infoPackets.size(), 1u);
    EXPECT_EQ(TypeOf(g_infoPackets[0]), 0x0C08);
    EXPECT_EQ(ValueAt<uint32_t>(g_infoPackets[0].data(), 4), 264u);
    // The state of the record inside the packet: 20 bytes of packet head, 8 bytes before the
    // record, and the state at 203 within it. Voiding sets bit 4 in a state that was 0.
    EXPECT_EQ(ValueAt<int32_t>(g_infoPackets[0].data(), 20 + 8 + 203) & 4, 4);
    // The row changes as soon as the request is sent; no answer has been delivered at this point.
    EXPECT_STREQ(list.GetItemText(fresh, 3), "已作废");
    EXPECT_EQ(rowColour(fresh), 0x00C8C8u) << "a voided row";
}

// Publishes one item with an attachment and checks the packet byte by byte, then plays the server
// and returns the same record and a body, so the loading side is checked against what was sent.
TEST_F(InfoSendTest, PublishRequestBytesAndTheItemLoadedAgain)
{
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const HWND hwnd = dialog->GetSafeHwnd();
    ::SetDlgItemTextA(hwnd, kTitle, "报告");
    ::SendDlgItemMessageA(hwnd, kColumn, CB_SETCURSEL, 0, 0);
    ::SendDlgItemMessageA(hwnd, kAuthorRole, CB_SETCURSEL, 0, 0);
    ::SetDlgItemTextA(hwnd, kAuthorName, "张三");
    AddFile(dialog, File("n.doc", 3));
    ASSERT_EQ(dialog->GetAttachments().size(), 1u);
    // Taken before submitting, to compare with the date and time stamped into the record.
    const std::time_t before = std::time(nullptr);
    dialog->OnSubmit();
    ASSERT_EQ(g_infoPackets.size(), 1u);
    const std::vector<uint8_t>& packet = g_infoPackets[0];
    EXPECT_EQ(TypeOf(packet), 0x0C06);
    const uint8_t* body = packet.data() + 20;
    const uint32_t length = ValueAt<uint32_t>(packet.data(), 4);
    // The field at 260 covers the content, 2 bytes after it and one 82-byte directory entry, so
    // the content length c is found by taking those off again.
    const uint32_t part = ValueAt<uint32_t>(body, 260);
    const uint32_t c = part - 2 - 82;
    // The 287 are the 284 bytes before the content, the 2 after it and 1 more; then come content,
    // directory entry and file data. With c = 100 the field at 260 is 184 and the length 287 + 100
    // + 82 + 3 = 472.
    EXPECT_EQ(length, 287 + c + 82 + 3);
    EXPECT_EQ(ValueAt<uint32_t>(body, 264), 3u);
    EXPECT_EQ(ValueAt<uint32_t>(body, 268), 0u);
    // The content ends with the 70-byte author record; the data follows the directory.
    ASSERT_TRUE(IsSignRecord(body + 284 + c - 70));
    // The directory entry starts with the bare file name, without its folder; the 3 bytes of the
    // file come 82 bytes later.
    EXPECT_EQ(std::memcmp(body + 284 + c + 2, "n.doc", 5), 0);
    EXPECT_EQ(std::memcmp(body + 284 + c + 2 + 82, "xxx", 3), 0);
    InfoIndexRecord record;
    std::memcpy(&record, body + 4, sizeof record);
    // The title goes out with the column's name in brackets before it; the title box held only 报告.
    EXPECT_STREQ(record.title, "[研究] 报告");
    EXPECT_EQ(InfoRecordUserNumber(record), 77);
    EXPECT_EQ(InfoRecordRankBits(record), 0x2000000);
    EXPECT_NE(InfoRecordAttachmentId(record, 0), 0);
    std::tm local{};
    localtime_s(&local, &before);
    const int32_t date = record.date;  // a copy: the packed field is not bound to a reference
    // tm_year counts from 1900 and tm_mon from 0, so 30 December 2026 becomes 20261230.
    EXPECT_EQ(date, (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
    const int minutes = local.tm_hour * 60 + local.tm_min;
    // The number reads as hours, minutes, seconds: 93000 gives 9 * 60 + 30 = 570 minutes.
    const int sent = record.number / 10000 * 60 + record.number / 100 % 100;
    // One minute of difference is allowed, because the clock may pass a full minute between the
    // two readings.
    EXPECT_LE(std::abs(sent - minutes), 1) << "the local clock, not the UTC fields";

    // The item again from the server: the title box shows the text after the column.
    InfoIndexRecord stored = record;
    stored.head[0] = kGradedRecordMarker;
    std::strcpy(stored.path, "5\\0");
    // Department and column are set so that the record passes the filter as an item of this user.
    SetInfoRecordInt(stored, InfoIndexField::kDepartment, 12);
    SetInfoRecordInt(stored, InfoIndexField::kColumn, 5);
    dialog->OnRefresh();
    Deliver(InfoAnswer(0x0502, dialog->GetRequesterId(), IndexData({stored})));
    ASSERT_EQ(dialog->GetIndexList().size(), 1u);
    // Cleared here so that the first packet after Select is the body request that the selection
    // causes.
    frame->sent.clear();
    Select(dialog->GetTitleList(), 0);
    EXPECT_STREQ(Text(dialog, kTitle), "报告");
    ASSERT_FALSE(frame->sent.empty());
    EXPECT_EQ(TypeOf(frame->sent[0]), 0x0503);
    // Its body with a script: the editor never holds it.
    std::string content = "<P>正文<B>粗</B><SCRIPT>alert(1)</SCRIPT><A href=\"javascript:x()\" onclick=\"y()\">链</A></P>";
    InfoSignRecord author;
    FillSignRecord(author, kSignAuthor, "编辑", "李四");
    // After the HTML come the author record, a line end and the directory entry: 5 characters of
    // name and 75 zeros make 80, with the line end 82, the same size as in the publish request.
    content += FormatSignRecord(author) + "\r\n" + std::string("n.doc") + std::string(75, '\0') + "\r\n";
    Deliver(InfoAnswer(0x0503, dialog->GetRequesterId(), content));
    const CString html = dialog->GetEditor()->GetDocument().GetDocumentHTML();
    // Harmless formatting survives; the script element, the javascript link and the onclick
    // attribute are each looked for separately, as they are three different ways to carry script.
    EXPECT_GE(html.Find("粗"), 0) << html.GetString();
    EXPECT_LT(html.Find("alert"), 0) << html.GetString();
    EXPECT_LT(html.Find("javascript"), 0) << html.GetString();
    EXPECT_LT(html.Find("onclick"), 0) << html.GetString();
    ASSERT_EQ(removedTags.size(), 1u);  // the user is told once what went
    EXPECT_NE(removedTags[0].find(" <SCRIPT>"), std::string::npos) << removedTags[0];
    EXPECT_LT(html.Find("KOVAR"), 0) << "the signature is no HTML";
    EXPECT_STREQ(Text(dialog, kAuthorName), "李四");
    ASSERT_EQ(dialog->GetAttachments().size(), 1u);
    // A stub has its name from the directory, but its bytes have not arrived yet.
    EXPECT_TRUE(dialog->GetAttachments()[0]->IsStub());
    // Loading the item has started the download by itself; nobody pressed a button for it.
    EXPECT_TRUE(dialog->IsDownloadingAll());
    // Submitting before the attachment arrived asks for it again.
    g_messages.clear();
    frame->sent.clear();
    dialog->OnSubmit();
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_STREQ(g_messages[0], "请先下载所有的附件!!!!!");
    ASSERT_FALSE(frame->sent.empty());
    EXPECT_EQ(TypeOf(frame->sent.back()), 0x0507);
}

// The answer to a publish request goes to the window that has waited longest, and here only the
// second window waits, although the first was opened earlier.
TEST_F(InfoSendTest, PublishAnswerClearsOnlyTheOldestWaitingWindow)
{
    CInfoSend* first = Open();
    CInfoSend* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (CInfoSend* dialog : {first, second}) {
        ::SetDlgItemTextA(dialog->GetSafeHwnd(), kTitle, "标题");
        ::SendDlgItemMessageA(dialog->GetSafeHwnd(), kColumn, CB_SETCURSEL, 0, 0);
    }
    second->OnSubmit();
    EXPECT_EQ(CInfoSend::GetWaitingSubmissions(), 1u);
    // The owner field stays 0, so the answer names no window and the list of waiting submissions
    // has to decide. The 1 at offset 20 reports success.
    std::vector<uint8_t> answer(24, 0);
    PutValue<uint16_t>(answer.data(), 0, 0x0C06);
    PutValue<uint32_t>(answer.data(), 20, 1);
    Deliver(answer);
    EXPECT_STREQ(Text(second, kTitle), "");
    EXPECT_STREQ(Text(first, kTitle), "标题");
    EXPECT_EQ(CInfoSend::GetWaitingSubmissions(), 0u);
    // The same answer again finds the waiting list empty.
    Deliver(answer);
    EXPECT_STREQ(Text(first, kTitle), "标题") << "an answer nobody waits for clears nothing";
    // A window closed while it waits is skipped.
    second->OnSubmit();
    second->DestroyWindow();
    EXPECT_EQ(CInfoSend::GetWaitingSubmissions(), 0u);
}

// Attachments come one after another and their answers do not name a row, so the window has to
// remember which one it asked for, whatever the user selects meanwhile.
TEST_F(InfoSendTest, DownloadAllFilesEachAttachmentUnderTheRowAskedFor)
{
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->OnRefresh();
    Deliver(InfoAnswer(0x0502, dialog->GetRequesterId(), IndexData({Record("[研究] 两件", 77, 12, 0, 0, {101, 102})})));
    ASSERT_EQ(dialog->GetIndexList().size(), 1u);
    Select(dialog->GetTitleList(), 0);
    std::string directory;
    for (const char* name : {"one.doc", "two.doc"}) {
        // Each name is padded with zeros to 80 bytes; with the line end an entry takes 82.
        std::string entry(80, '\0');
        std::memcpy(&entry[0], name, std::strlen(name));
        directory += entry + "\r\n";
    }
    frame->sent.clear();
    // This body has no author record: the directory follows the HTML directly after its line end.
    Deliver(InfoAnswer(0x0503, dialog->GetRequesterId(), "<P>x</P>\r\n" + directory));
    ASSERT_EQ(dialog->GetAttachments().size(), 2u);
    // Two attachments but one request: the second is asked for after the first has arrived.
    ASSERT_EQ(frame->sent.size(), 1u);
    EXPECT_EQ(TypeOf(frame->sent[0]), 0x0507);
    // The user clicks the second row while the first is on its way.
    dialog->GetAttachmentList().SetSelectionMark(1);
    Deliver(InfoAnswer(0x0507, dialog->GetRequesterId(), "AAAA"));
    // The 4 bytes went to row 0, the row asked for, though row 1 carries the mark: 4 / 1024 rounds
    // to 0.004.
    EXPECT_STREQ(dialog->GetAttachmentRowText(0), "one.doc    [0.004 KB]");
    EXPECT_STREQ(dialog->GetAttachmentRowText(1), "two.doc    [0.000 KB]");
    Deliver(InfoAnswer(0x0507, dialog->GetRequesterId(), "BB"));
    EXPECT_STREQ(dialog->GetAttachmentRowText(1), "two.doc    [0.002 KB]");
    // The last attachment has arrived, so the download of all ends on its own.
    EXPECT_FALSE(dialog->IsDownloadingAll());
    EXPECT_EQ(std::memcmp(dialog->GetAttachments()[0]->Data(), "AAAA", 4), 0);
}

TEST_F(InfoSendTest, TitleHistoryKeepsTwentyAndStarSwitchOffStillSends)
{
    // Switched off before the window opens, since the star box is expected hidden from the start.
    GetInfoGradeRights().SetStarSwitch(0);
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog->GetSafeHwnd(), kStar)));
    for (int i = 1; i <= 21; ++i) {
        ::SetDlgItemTextA(dialog->GetSafeHwnd(), kTitle, ("题" + std::to_string(i)).c_str());
        // Leaving the title box is what files its text in the history.
        dialog->OnTitleKillFocus();
    }
    ASSERT_EQ(dialog->GetTitleHistory().size(), 20u);
    CString value;
    ReadProfileString("SendInfoSaveTitle", "SaveTitle", value, GetFolderPath(kFolderSetting) + "Peltomark.ini");
    // The newest title comes first, behind four leading characters; each title stands in quotes
    // and is followed by the separator.
    EXPECT_EQ(value.Find("\"题21\";,?."), 4) << value.GetString();
    // The closing quote matters: without it the search would also hit 题10 to 题19.
    EXPECT_LT(value.Find("\"题1\""), 0) << "the oldest is pushed out";
    // The hidden box's selection is sent; item data 0 is never offered, so the rank is the box's.
    ::SendDlgItemMessageA(dialog->GetSafeHwnd(), kStar, CB_SETCURSEL, 4, 0);
    ::SendDlgItemMessageA(dialog->GetSafeHwnd(), kColumn, CB_SETCURSEL, 1, 0);
    dialog->OnSubmit();
    ASSERT_EQ(g_infoPackets.size(), 1u);
    InfoIndexRecord record;
    // The record lies 24 bytes in: 20 bytes of packet head and 4 of the body.
    std::memcpy(&record, g_infoPackets[0].data() + 24, sizeof record);
    // Row 2 belongs to 0x2000000 in the opening test; row 4, two rows further, gives 0x8000000,
    // four times as much.
    EXPECT_EQ(InfoRecordRankBits(record), 0x8000000);
    EXPECT_STREQ(record.title, "[快讯] 题21");
}

// Feeds 2000 generated and damaged answers to one window. Their content is not checked; passing
// means that each was handled without a crash.
TEST_F(InfoSendTest, RandomAnswersStayInsideTheirBytes)
{
    CInfoSend* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->OnRefresh();
    // A fixed seed makes every run deliver the same packets, so a failing round can be repeated.
    std::mt19937 rng(205);
    const uint16_t types[] = {0x0501, 0x0502, 0x0503, 0x0507, 0x0C0A};
    for (int round = 0; round < 2000; ++round) {
        if (round % 40 == 0)
            dialog->OnRefresh();  // a refresh empties the lists the index answers fill
        const uint16_t type = types[rng() % 5];
        std::vector<uint8_t> packet;
        if (type == 0x0C0A) {
            std::string text = "Action=getservicedetail\r\nerrorno=1\r\n\r\ngetservicedetail=";
            // Up to 29 characters from the set that structures the rows. The literal has five
            // characters and index 5 is its closing zero, so zero bytes are mixed in as well.
            for (int i = static_cast<int>(rng() % 30); i > 0; --i)
                text += "1|\x02,5"[rng() % 6];
            packet = TextAnswer(dialog->GetRequesterId(), text);
        } else {
            std::string data;
            // Both types up to 0x0502 get well-formed index data with a random state from 0 to 15;
            // the others get one random byte repeated up to 299 times, or nothing.
            if (type <= 0x0502)
                data = IndexData({Record("[研究] r", 77, 12, static_cast<int32_t>(rng() % 16), 0,
                                         {static_cast<int32_t>(rng() % 3)})});
            else
                data = std::string(rng() % 300, static_cast<char>(rng()));
            packet = InfoAnswer(type, dialog->GetRequesterId(), data);
        }
        // Mutations: lengths larger than the bytes, cut packets, flipped bytes.
        if (rng() % 3 == 0 && packet.size() > 20)
            PutValue<int32_t>(packet.data(), type == 0x0C0A ? 16 : kInfoAnswerLengthAt, static_cast<int32_t>(rng()));
        // The first 20 bytes remain in any case. The new size may also be larger than the old: 100
        // bytes become 20 to 119, and the added ones are zero.
        if (rng() % 4 == 0)
            packet.resize(20 + rng() % packet.size());
        // Bytes are changed from offset 24 on, which leaves type and owner intact, so the packet
        // still reaches this window. The size check also keeps the remainder from dividing by
        // zero.
        for (int flips = static_cast<int>(rng() % 4); flips > 0 && packet.size() > 24; --flips)
            packet[24 + rng() % (packet.size() - 24)] ^= static_cast<uint8_t>(rng());
        // Shrinking a vector keeps its old capacity; the copy is allocated for its own size, so a
        // read past the end leaves the block.
        std::vector<uint8_t> exact(packet);  // no slack behind the bytes
        Deliver(exact);
    }
    SUCCEED();
}

}  // namespace
