// The attachment download dialog: report links over HTTP against a server of the test on
// 127.0.0.1 (what is fetched, saved and opened, and when), and the item attachment's answer
// handling (owner, the 自动打开文件 box, the opening rule).
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/CommNotify.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/SaveAndOpenAttachment.h"
#include "tickdesk/infoservice/DlgDownloadAttachFile.h"
#include "tickdesk/infoservice/tests/LoopbackReportServer.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

using report_test::CannedAnswer;
using report_test::LoopbackReportServer;
using report_test::Ok;

struct Opened {
    std::string path;
    std::string bytes;  // the file as it was when it was opened
};

class DownloadAttachFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("infoservice");
        InitCommonControls();
        opened.clear();
        questions.clear();
        answerYes = true;
        AttachmentShell shell;
        shell.open = [this](const CString& path) {
            opened.push_back({path.GetString(), MarketTempFolder::ReadBytes(path.GetString())});
        };
        shell.ask = [this](const CString& question) {
            questions.push_back(question.GetString());
            return answerYes;
        };
        shell.tell = [this](const CString& text) { told.push_back(text.GetString()); };
        previousShell = SetAttachmentShell(shell);
        previousBox = SetToolMessageBox([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
        // The item dialog's own channels need a communication library: the stand-in.
        char self[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string stub = self;
        stub = stub.substr(0, stub.find_last_of('\\') + 1) + "StubLinkwire.dll";
        ASSERT_TRUE(::CopyFileA(stub.c_str(), library.File("Linkwire.dll").c_str(), FALSE)) << stub;
        CommLibrary::SetLibraryFolder(library.Path().c_str());
        GetInfoGradeRights().SetReportServer(server.Base().c_str());
    }
    void TearDown() override
    {
        server.Release();
        for (CDlgDownloadAttachFile** slot : {&LinkDownloadDialogSlot(), &ItemDownloadDialogSlot()}) {
            if (*slot != nullptr) {
                (*slot)->RequestStop();
                PumpUntil([&] { return *slot == nullptr || !(*slot)->IsWorkerRunning(); });
                if (*slot != nullptr)
                    (*slot)->OnExit();
                PumpUntil([&] { return *slot == nullptr; });
            }
        }
        SetAttachmentShell(previousShell);
        SetToolMessageBox(previousBox);
        GetInfoGradeRights().SetReportServer("");
    }
    static void PumpUntil(const std::function<bool()>& done, DWORD ms = 15000)
    {
        const DWORD start = ::GetTickCount();
        while (!done() && ::GetTickCount() - start < ms) {
            // One message at a time: the condition is looked at between any two.
            MSG msg;
            while (!done() && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::Sleep(2);
        }
    }
    // Starts a link's download and waits until the dialog has gone.
    CString RunLink(const std::string& address)
    {
        if (!OpenLinkDownload(address.c_str()))
            return CString("not taken");
        CDlgDownloadAttachFile* dialog = LinkDownloadDialogSlot();
        EXPECT_NE(dialog, nullptr);
        // The local file's name is kept for the check after the dialog has gone.
        CString local;
        PumpUntil([&] {
            if (LinkDownloadDialogSlot() == nullptr)
                return true;
            if (local.IsEmpty())
                local = LinkDownloadDialogSlot()->GetLocalFile();
            return false;
        });
        EXPECT_EQ(LinkDownloadDialogSlot(), nullptr);
        return local;
    }

    LoopbackReportServer server;
    MarketTempFolder library;
    std::vector<Opened> opened;
    std::vector<std::string> questions, told;
    bool answerYes = true;
    AttachmentShell previousShell;
    ToolMessageBoxFn previousBox = nullptr;
};

TEST_F(DownloadAttachFileTest, LinkDownloadsThePartBeforeTheWordAndOpensItWhole)
{
    const std::string body(3000, 'r');
    server.Answer("/YCPJ/YCPJYW.aspx", Ok(body));
    for (const std::string prefix : {"", "URL: "}) {
        opened.clear();
        questions.clear();
        const CString local =
            RunLink(prefix + server.Base() + "/YCPJ/YCPJYW.aspx?wjs=r1.pdf&ZQINFOZQURL&r1.pdf&2");
        EXPECT_EQ(local.Right(4), ".PDF") << prefix;
        ASSERT_EQ(opened.size(), 1u) << prefix;
        EXPECT_EQ(opened[0].path, local.GetString());
        EXPECT_EQ(opened[0].bytes, body);
        EXPECT_EQ(server.Requests().back(), "POST /YCPJ/YCPJYW.aspx?wjs=r1.pdf HTTP/1.1");
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions.back(), "是否打开附件\"r1.pdf\"？");
        // The empty file Windows made for the name is gone.
        EXPECT_FALSE(MarketTempFolder::Exists(local.Left(local.GetLength() - 4).GetString()));
        ::DeleteFileA(local);
    }
    // The user says No: nothing opens.
    answerYes = false;
    opened.clear();
    const CString local = RunLink(server.Base() + "/YCPJ/YCPJYW.aspx?wjs=r1&ZQINFOZQURL&r1&0");
    EXPECT_EQ(local.Right(4), ".TXT");
    EXPECT_TRUE(opened.empty());
    ::DeleteFileA(local);
}

TEST_F(DownloadAttachFileTest, LinksThatStartNothing)
{
    server.Answer("/", Ok("x"));
    const std::string base = server.Base() + "/YCPJ/f?wjs=a";
    // Type 5 and an empty name start nothing; the dialog stays for the user to leave.
    for (const std::string tail : {"&ZQINFOZQURL&a&5", "&ZQINFOZQURL&&2", "&ZQINFOZQURL&a"}) {
        ASSERT_TRUE(OpenLinkDownload((base + tail).c_str())) << tail;
        PumpUntil([] { return false; }, 200);
        EXPECT_TRUE(LinkDownloadDialogSlot()->GetLocalFile().IsEmpty()) << tail;
        EXPECT_FALSE(LinkDownloadDialogSlot()->IsWorkerRunning()) << tail;
    }
    EXPECT_TRUE(server.Requests().empty());
    // Another host than the report server's is not taken at all.
    EXPECT_FALSE(OpenLinkDownload("http://127.0.0.2:1/f&ZQINFOZQURL&a&2"));
    EXPECT_FALSE(OpenLinkDownload("http://localhost/f&ZQINFOZQURL&a&2"));
    EXPECT_FALSE(OpenLinkDownload("file:///C:/x&ZQINFOZQURL&a&2"));
    EXPECT_FALSE(CDlgDownloadAttachFile::IsReportServerAddress("ftp://127.0.0.1/x"));
    EXPECT_TRUE(CDlgDownloadAttachFile::IsReportServerAddress("URL: https://127.0.0.1/x"));
}

TEST_F(DownloadAttachFileTest, IncompleteBodiesOpenNothingAndLeaveNoFile)
{
    CannedAnswer cut = Ok(std::string(4000, 'c'));
    cut.holdAfter = 1500;
    cut.closeAfterHold = true;
    server.Release();  // the cut answer goes at once
    const CannedAnswer answers[] = {
        {"HTTP/1.1 200 OK\r\nConnection: close", "no length"},
        cut,
        {"HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\nConnection: close", ""},
    };
    for (const CannedAnswer& answer : answers) {
        server.Answer("/YCPJ/", answer);
        const CString local = RunLink(server.Base() + "/YCPJ/f?wjs=a&ZQINFOZQURL&a.pdf&2");
        EXPECT_FALSE(local.IsEmpty()) << answer.head;
        EXPECT_FALSE(MarketTempFolder::Exists(local.GetString())) << answer.head;
        EXPECT_TRUE(opened.empty()) << answer.head;
    }
}

TEST_F(DownloadAttachFileTest, ExitDuringTheTransferOpensNothing)
{
    CannedAnswer held = Ok(std::string(6000, 'h'));
    held.holdAfter = 500;
    server.Answer("/YCPJ/", held);
    ASSERT_TRUE(OpenLinkDownload((server.Base() + "/YCPJ/f?wjs=a&ZQINFOZQURL&a.pdf&2").c_str()));
    CDlgDownloadAttachFile* dialog = LinkDownloadDialogSlot();
    // The first notice tells the total; the read waits for the held bytes.
    PumpUntil([&] { return server.IsHolding() && dialog->GetProgressTotal() > 0; });
    EXPECT_EQ(dialog->GetProgressTotal(), 6000);
    const CString local = dialog->GetLocalFile();
    // 退出: the worker ends at its next look at the stop event (the dialog goes with it, or
    // once the read that waits for the held bytes returns).
    ::SendMessageA(dialog->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    server.Release();
    PumpUntil([] { return LinkDownloadDialogSlot() == nullptr; });
    EXPECT_EQ(LinkDownloadDialogSlot(), nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(MarketTempFolder::Exists(local.GetString()));
}

// The item attachment (10289): answers are built as the server sends them.
std::vector<uint8_t> AttachmentAnswer(uint16_t type, uint32_t owner, const std::string& bytes)
{
    std::vector<uint8_t> packet(420 + bytes.size(), 0);
    std::memcpy(packet.data(), &type, 2);
    std::memcpy(packet.data() + 4, &owner, 4);
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    std::memcpy(packet.data() + 416, &size, 4);
    std::memcpy(packet.data() + 420, bytes.data(), bytes.size());
    return packet;
}

CommNotify Complete(const std::vector<uint8_t>& packet)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = notify.done = static_cast<int32_t>(packet.size());
    notify.data = packet.data();
    return notify;
}

TEST_F(DownloadAttachFileTest, ItemAttachmentAnswers)
{
    ASSERT_TRUE(OpenItemDownload("下载附件", "附件名称", "报告.txt", std::vector<uint8_t>(420, 0)));
    CDlgDownloadAttachFile* dialog = ItemDownloadDialogSlot();
    ASSERT_NE(dialog, nullptr);
    char text[64] = "";
    ::GetWindowTextA(dialog->GetSafeHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "下载附件");
    // Another dialog's answer is not this one's business.
    std::vector<uint8_t> other = AttachmentAnswer(0x0507, dialog->GetRequesterId() + 1, "x");
    CommNotify notify = Complete(other);
    dialog->HandleAnswer(&notify);
    EXPECT_EQ(ItemDownloadDialogSlot(), dialog);
    EXPECT_TRUE(questions.empty());
    // 自动打开文件 cleared: the bytes wait for 打开.
    ::CheckDlgButton(dialog->GetSafeHwnd(), kDownloadAutoOpen, BST_UNCHECKED);
    std::vector<uint8_t> mine = AttachmentAnswer(0x0507, dialog->GetRequesterId(), "正文");
    notify = Complete(mine);
    dialog->HandleAnswer(&notify);
    EXPECT_EQ(ItemDownloadDialogSlot(), dialog);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog->GetSafeHwnd(), kDownloadOpenButton)));
    ::SendMessageA(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kDownloadOpenButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), kDownloadOpenButton)));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].bytes, "正文");
    EXPECT_EQ(opened[0].path.substr(opened[0].path.size() - 4), ".txt");
    EXPECT_EQ(ItemDownloadDialogSlot(), nullptr);
    ::DeleteFileA(opened[0].path.c_str());

    // Ticked: the question comes first, and No opens nothing; a program is never opened.
    struct Case {
        const char* name;
        bool yes;
        size_t opens;
        size_t asks;
    } cases[] = {{"b.doc", false, 0, 1}, {"b.doc", true, 1, 1}, {"a.exe", true, 0, 0}};
    for (const Case& c : cases) {
        opened.clear();
        questions.clear();
        told.clear();
        answerYes = c.yes;
        ASSERT_TRUE(OpenItemDownload("下载附件", "附件名称", c.name, {}));
        dialog = ItemDownloadDialogSlot();
        ::CheckDlgButton(dialog->GetSafeHwnd(), kDownloadAutoOpen, BST_CHECKED);
        std::vector<uint8_t> answer = AttachmentAnswer(0x0507, dialog->GetRequesterId(), "MZ");
        notify = Complete(answer);
        dialog->HandleAnswer(&notify);
        EXPECT_EQ(opened.size(), c.opens) << c.name;
        EXPECT_EQ(questions.size(), c.asks) << c.name;
        EXPECT_EQ(told.size(), c.asks == 0 ? 1u : 0u) << c.name;
        EXPECT_EQ(ItemDownloadDialogSlot(), nullptr) << c.name;
    }
}

// A column's title list: the single dialog of 30873 on its own connection, captioned for the
// list and named after the column; a new list replaces it, an empty request shows nothing.
TEST_F(DownloadAttachFileTest, TitleListDownloadOpensTheListDialog)
{
    EXPECT_FALSE(OpenTitleListDownload("R123", {}));
    EXPECT_EQ(LinkDownloadDialogSlot(), nullptr);
    std::vector<uint8_t> request(420, 0);
    request[0] = 0x02;
    request[1] = 0x05;
    ASSERT_TRUE(OpenTitleListDownload("R123", request));
    CDlgDownloadAttachFile* first = LinkDownloadDialogSlot();
    ASSERT_NE(first, nullptr);
    const HWND window = first->GetSafeHwnd();
    char text[64] = "";
    ::GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "下载资讯标题");
    ::GetDlgItemTextA(window, kDownloadNameLabel, text, sizeof text);
    EXPECT_STREQ(text, "栏目名称");
    ::GetDlgItemTextA(window, kDownloadNameLine, text, sizeof text);
    EXPECT_STREQ(text, "R123");
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_NE(first->GetRequesterId(), 0u);  // its answers come over its own connection
    ASSERT_TRUE(OpenTitleListDownload("R124", request));
    PumpUntil([&] { return !::IsWindow(window); }, 3000);
    EXPECT_FALSE(::IsWindow(window));
    ASSERT_NE(LinkDownloadDialogSlot(), nullptr);
    ::GetDlgItemTextA(LinkDownloadDialogSlot()->GetSafeHwnd(), kDownloadNameLine, text, sizeof text);
    EXPECT_STREQ(text, "R124");
}

// Seeded random answers on one dialog: the length word never reads past what came, and an
// answer of another kind closes the dialog.
TEST_F(DownloadAttachFileTest, RandomItemAnswersStayInBounds)
{
    std::mt19937 random(194);
    answerYes = false;
    ASSERT_TRUE(OpenItemDownload("下载附件", "附件名称", "r.txt", {}));
    CDlgDownloadAttachFile* dialog = ItemDownloadDialogSlot();
    ::CheckDlgButton(dialog->GetSafeHwnd(), kDownloadAutoOpen, BST_UNCHECKED);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet(random() % 900);
        for (uint8_t& b : packet)
            b = static_cast<uint8_t>(random());
        const bool mine = round % 7 != 0;
        if (packet.size() >= 8) {
            const uint16_t type = 0x0507;
            std::memcpy(packet.data(), &type, 2);
            const uint32_t owner = mine ? dialog->GetRequesterId() : dialog->GetRequesterId() + 1;
            std::memcpy(packet.data() + 4, &owner, 4);
        }
        const size_t before = dialog->GetKeptAttachment().size();
        CommNotify notify = Complete(packet);
        dialog->HandleAnswer(&notify);
        ASSERT_EQ(ItemDownloadDialogSlot(), dialog);
        if (mine && packet.size() >= 420)
            EXPECT_LE(dialog->GetKeptAttachment().size(), packet.size() - 420);
        else
            EXPECT_EQ(dialog->GetKeptAttachment().size(), before);
    }
    EXPECT_TRUE(opened.empty());
    std::vector<uint8_t> other = AttachmentAnswer(0x0503, dialog->GetRequesterId(), "");
    CommNotify notify = Complete(other);
    dialog->HandleAnswer(&notify);
    EXPECT_EQ(ItemDownloadDialogSlot(), nullptr);
}

}  // namespace
