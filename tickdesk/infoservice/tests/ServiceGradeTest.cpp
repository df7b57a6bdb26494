// The grade wizard as a real window: the checks of a graded answer and the prompts they post,
// the tables and lists built from fixture answers and their coupling, and the whole road
// against the loopback server's graded tables (in process), from the download step to the
// application and its success.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/TextTableCodec.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/infoservice/GradedTextRecord.h"
#include "tickdesk/infoservice/ZiXunUserGrade.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tools/quoteserver/GradedTables.h"

namespace {

// "|" stands for the separator 0x01.
std::string Sep(std::string text)
{
    // The argument is a copy, so the loop edits it in place. A fixture therefore cannot hold a
    // literal bar: "1|1|a|" leaves here with three separators and no bar.
    for (char& c : text)
        if (c == '|')
            c = 0x01;
    return text;
}

// One message box the wizard asked for, as the hook in SetUp recorded it; type keeps the raw MB_
// flags so a test can look at the default button.
struct Box {
    std::string text;
    UINT type;
};
// The hooks set in SetUp capture nothing, so what they record lives in function statics like this
// one. Statics outlast a test, which is why SetUp empties them.
std::vector<Box>& Boxes()
{
    static std::vector<Box> boxes;
    return boxes;
}
// The button the box hook reports. Handed out by reference so that a test can assign it, as in
// BoxAnswer() = IDNO.
int& BoxAnswer()
{
    static int answer = IDYES;
    return answer;
}
// The packets the road took, oldest first. A packet refused while Reachable() is false is not
// entered, so an empty list means nothing got out.
std::vector<std::vector<uint8_t>>& Sent()
{
    static std::vector<std::vector<uint8_t>> sent;
    return sent;
}
// Texts shown to the agreement runner. The hook records the text before it returns Agree(), so a
// declined agreement is listed as well.
std::vector<std::string>& Agreements()
{
    static std::vector<std::string> texts;
    return texts;
}
bool& Agree()
{
    static bool agree = true;
    return agree;
}
// Whether the road takes packets (false: no server to take them).
bool& Reachable()
{
    static bool reachable = true;
    return reachable;
}

// Runs the messages waiting for this thread and returns as soon as the queue is empty. It does not
// wait for a timer that is not yet due, so the tests send WM_TIMER themselves.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

std::string Text(HWND hWnd)
{
    // Zeroed first, so a missing window reads as an empty string. Text beyond 4095 bytes would be
    // cut, and the size checks on the text box depend on reading it whole.
    char text[4096] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// A sent packet is a 24-byte head followed by the request record; the function number is the
// 16-bit word at record offset 4, which is packet byte 28.
uint16_t FunctionOf(const std::vector<uint8_t>& packet) { return ValueAt<uint16_t>(packet.data(), 24 + 4); }
std::string RequestText(const std::vector<uint8_t>& packet)
{
    // Within the record the text length stands at offset 11 and the text itself starts at 19, so
    // the first text byte is packet byte 43.
    const uint32_t length = ValueAt<uint32_t>(packet.data(), 24 + 11);
    return std::string(reinterpret_cast<const char*>(packet.data()) + 24 + 19, length);
}
std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    // A separator closes a field, so two in a row give an empty field and anything after the last
    // one is dropped. With bars for separators, "1|1|a|7|" gives the four fields 1, 1, a and 7.
    // The condition sets end before the body uses it.
    for (size_t start = 0, end; (end = text.find('\x01', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    return fields;
}

// The body of an answer: optional "2003" prefix (announcing delta bytes too many), the frame
// head, the record.
std::vector<uint8_t> Body(uint16_t function, const std::string& text, int32_t flag, bool prefix = true, int delta = 0)
{
    // The block is a 16-byte frame head with the record behind it. Without the prefix the record
    // therefore starts at body byte 16, which the mutated cases below count on; with the prefix it
    // starts at 24.
    std::vector<uint8_t> block = BuildTextTableAnswerBlock(function, text, flag);
    if (!prefix)
        return block;
    std::vector<uint8_t> body(8, 0);
    std::memcpy(body.data(), "2003", 4);
    // delta changes just the announced number, not the bytes appended afterwards: with delta 4 the
    // prefix claims four bytes more than follow it.
    PutValue<uint32_t>(body.data(), 4, static_cast<uint32_t>(block.size()) + delta);
    body.insert(body.end(), block.begin(), block.end());
    return body;
}

// The layout is column count, row count, the column names, then the rows cell by cell: 15 names
// and 3 rows of 15 cells. The ranks are 1, 2 and 4 and the index types 1, 2 and 3, so a mix-up of
// row number, rank and type shows. The byte 0x03 in the first agreement is expected back as a line
// break.
constexpr char kGrades[] =
    "15|3|l_depart_no|l_rank_no|c_index_type|l_rank_type|vc_rank_name|en_index_max|en_index_min|en_rank_fee|"
    "en_rank_fee1|en_rank_fee2|en_rank_fee3|l_rank_ts|vc_agreement|en_commision|l_level|"
    "1|1|1|3|甲|10|0|100|60|30|0|0|甲协议\x03第二行|0|1|"
    "1|2|2|3|乙|50|10|200|110|60|0|0|乙协议|0|2|"
    "1|4|3|3|丙|90|50|300|160|90|0|0|丙协议|0|3|";
// Ten columns and five rows. Services 7 and 8 have l_title 0 for one grade and 1 for another,
// which gives different marks in the matrix. Service 9 has the two-character site "11" and is the
// one row of 乙 with l_title 1, so dropping it must also leave 乙 without a column text.
constexpr char kServices[] =
    "10|5|l_depart_no|l_rank_no|vc_rank_name|l_service_no|l_title|vc_service_name|vc_kind_link|vc_service_site|"
    "vc_service_type|vc_service_content|"
    "1|1|甲|7|0|早评||1|研究|开盘前|"
    "1|4|丙|7|1|早评||1|研究|开盘前|"
    "1|2|乙|8|0|点评||2|研究|盘中|"
    "1|4|丙|8|1|点评||2|研究|盘中|"
    "1|2|乙|9|1|策略||11|研究|两字站点|";

// Runs the wizard with its message boxes, agreement and packet road replaced by hooks. Requests
// pile up in Sent() and get no reply until the test calls Answer(), which lets a test look at the
// states in between.
class ServiceGradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One application object serves the tests of this process: it is made when AfxGetApp()
        // finds none, and TearDown leaves it in place for the next test.
        if (AfxGetApp() == nullptr)
            new CWinApp("infoservice");
        InitCommonControls();
        Boxes().clear();
        Sent().clear();
        Agreements().clear();
        BoxAnswer() = IDYES;
        Agree() = true;
        Reachable() = true;
        // The setter returns the hook it replaces; TearDown puts that one back.
        previousBox = SetToolMessageBox([](HWND, LPCSTR text, LPCSTR, UINT type) {
            Boxes().push_back({text, type});
            return BoxAnswer();
        });
        // The bytes are copied because the tests read them long after the call has returned. The
        // result tells the wizard whether the road took the packet, and a false one leads to its
        // no-connection message.
        previousSender = SetGradedPacketSender([](const void* packet, int length, uint32_t, int) {
            if (!Reachable())
                return false;
            const auto* bytes = static_cast<const uint8_t*>(packet);
            Sent().emplace_back(bytes, bytes + length);
            return true;
        });
        previousAgreement = SetAgreementRunner([](CWnd*, const char*, const char* text) {
            Agreements().push_back(text);
            return Agree();
        });
        // The folder is created before the profile is touched, since a profile write does not
        // create directories. Writing a null key removes the whole section, so a test starts with
        // the prompt setting absent.
        profile = std::string(GetFolderPath(kFolderSetting).GetString()) + "Peltomark.ini";
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        ::WritePrivateProfileStringA("GradeAutoUpdatePrompt", nullptr, nullptr, profile.c_str());
        // The department and user set here come back as "10000" and "demo01" in the asset request
        // and the application. With both switches at 1 the mode combo is expected to offer two
        // ways of applying.
        CInfoGradeRights& rights = GetInfoGradeRights();
        rights.SetDepartmentNumber(10000);
        rights.SetUserNumber(0, "demo01");
        rights.SetDailyAssetSwitch(1);
        rights.SetMemberSwitch(1);
        std::string why;
        // A fatal failure in SetUp skips the test body but still runs TearDown, which then finds
        // dialog null.
        ASSERT_TRUE(server.Open(folder.Path(), why)) << why;
    }
    void TearDown() override
    {
        // The window goes first, while the hooks are still in place, so a box or packet caused by
        // its closing is recorded instead of reaching the real ones. dialog is null when a test
        // has already deleted it.
        if (dialog != nullptr) {
            dialog->DestroyWindow();
            delete dialog;
        }
        SetToolMessageBox(previousBox);
        SetGradedPacketSender(previousSender);
        SetAgreementRunner(previousAgreement);
        ::WritePrivateProfileStringA("GradeAutoUpdatePrompt", nullptr, nullptr, profile.c_str());
        // The rights object is shared by the process, and the wizard writes the highest grade into
        // it during the download. Without this reset the next test would begin with values from
        // this one.
        GetInfoGradeRights().Clear();
        GetInfoGradeRights().SetDailyAssetSwitch(-1);
        GetInfoGradeRights().SetMemberSwitch(-1);
        GetInfoGradeRights().SetHighestGrade("");
    }
    void Open()
    {
        dialog = new CZiXunUserGrade(nullptr);
        ASSERT_TRUE(dialog->Create(IDD_ZIXUN_USER_GRADE, nullptr));
        // The dialog must really be on screen, because IsWindowVisible, used by Shown(), is false
        // for a child of a hidden parent. SW_SHOWNA shows it without taking the activation.
        dialog->ShowWindow(SW_SHOWNA);
        // Runs what the creation posted, so the first requests are already in Sent() when Open()
        // returns.
        Pump();
    }
    HWND Item(UINT id) const { return ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)); }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    bool Shown(UINT id) const { return ::IsWindowVisible(Item(id)) != FALSE; }
    // A packet as the page frame hands it on.
    LRESULT Deliver(const std::vector<uint8_t>& packet)
    {
        // The notice lives on the stack and points into the caller's packet, which is enough
        // because the send below returns only after the wizard has handled it. done equal to total
        // says that the packet is complete.
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.data = const_cast<uint8_t*>(packet.data());
        notify.total = notify.done = static_cast<int32_t>(packet.size());
        const LRESULT result = AfxSendInProcess(dialog->GetSafeHwnd(), AfxRegisterWindowMessage("VEL Comm Data"), 0,
                                                reinterpret_cast<LPARAM>(&notify));
        // Handling an answer can post prompts and further requests; they run here, before the
        // caller looks at the state.
        Pump();
        return result;
    }
    // The server answers what was sent since the last call, except the functions held back;
    // answers of held functions wait in held.
    void Answer(std::vector<uint16_t> hold = {})
    {
        Pump();
        // The size is read again on each pass because a delivered answer can add a request: the
        // grade table's answer makes the wizard ask for 20037, which this same loop then answers.
        // answered keeps its place between calls, so a request is not answered twice.
        while (answered < Sent().size()) {
            // A copy, not a reference: Deliver() may make Sent() grow and move its elements.
            const std::vector<uint8_t> request = Sent()[answered++];
            uint16_t function = 0;
            const std::vector<uint8_t> answer = server.Answer(request.data(), request.size(), function);
            if (std::find(hold.begin(), hold.end(), function) != hold.end()) {
                // A held request counts as answered, so later calls pass over it; the test hands
                // the kept answer to Deliver() itself.
                held.push_back(answer);
                continue;
            }
            if (!answer.empty())
                Deliver(answer);
        }
    }
    std::vector<uint16_t> SentFunctions() const
    {
        std::vector<uint16_t> functions;
        for (const auto& packet : Sent())
            functions.push_back(FunctionOf(packet));
        return functions;
    }
    std::string ComboText(UINT id, int index)
    {
        char text[256] = {};
        ::SendMessageA(Item(id), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
        return text;
    }
    int ComboSelection(UINT id) { return static_cast<int>(::SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
    void Select(UINT id, int index)
    {
        ::SendMessageA(Item(id), CB_SETCURSEL, index, 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // without it the wizard would not see the new choice.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
    }
    void Click(UINT id)
    {
        // The notification goes straight to the dialog. It neither looks at whether the button is
        // enabled nor toggles a check box, so tests check Enabled() separately and set the check
        // state before the click.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
        Pump();
    }
    std::string Cell(UINT id, int row, int column)
    {
        char text[256] = {};
        ListView_GetItemText(Item(id), row, column, text, sizeof text);
        return text;
    }
    int Rows(UINT id) { return ListView_GetItemCount(Item(id)); }
    // The last 20030 request's fields.
    std::vector<std::string> Application()
    {
        // Searched from the end, so a repeated application yields the newest one. An empty result
        // means that no application went out, which the declined agreement relies on.
        for (auto at = Sent().rbegin(); at != Sent().rend(); ++at)
            if (FunctionOf(*at) == 20030)
                return Fields(RequestText(*at));
        return {};
    }
    // Through step 0 to the way of applying.
    void Download()
    {
        Open();
        // Answers the grade table, the asset request and the service request that the first of
        // them brings about, so the wizard can leave the download step.
        Answer();
        ASSERT_EQ(dialog->GetStep(), 0);
    }

    ToolMessageBoxFn previousBox = nullptr;
    GradedPacketSender previousSender = nullptr;
    AgreementRunner previousAgreement = nullptr;
    std::string profile;
    // Declared before server and so destroyed after it, since the server opens its tables under
    // this path.
    MarketTempFolder folder;
    GradedTables server;
    // Index in Sent() of the first request Answer() has not yet handled.
    size_t answered = 0;
    std::vector<std::vector<uint8_t>> held;
    // Owned by the fixture: Open() makes it and TearDown destroys the window and deletes the
    // object. A test that does this itself must set it to null.
    CZiXunUserGrade* dialog = nullptr;
};

TEST_F(ServiceGradeTest, AnswerChecksAndTheirPrompts)
{
    const std::string good = Sep("2|1|error_no|error_info|0|成功|");
    // The single column wrong_name is not in the lists of the tables used below, so one text makes
    // five different functions fail and shows the leading word of each.
    const std::string missing = Sep("1|1|wrong_name|0|");
    auto mutate = [](std::vector<uint8_t> body, size_t at, uint8_t value) {
        body[at] = value;
        return body;
    };
    // Builds a body with a chosen length word. The check word at 12 is computed from the words at
    // 4 and 8, so it is renewed here; otherwise the body would fail on the check word and the
    // length test would not be reached.
    auto lengthWord = [&](uint32_t word) {
        std::vector<uint8_t> body = Body(20030, good, 0, false);
        // Turns the word into network order: 18 is 0x00000012 and becomes 0x12000000.
        const uint32_t swapped = (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
        PutValue<uint32_t>(body.data(), 4, swapped);
        PutValue<uint32_t>(body.data(), 12, TextTableCheckWord(swapped, ValueAt<uint32_t>(body.data(), 8)));
        return body;
    };
    // The server's message is expected at body byte 563. The frame head (16) and the record head
    // (19) take 35 bytes, so 528 filler characters put the text exactly there. The function number
    // -30000 is carried as the 16-bit value 35536.
    std::vector<uint8_t> serverStop = Body(static_cast<uint16_t>(-30000), std::string(563 - 35, 'x') + "停止服务", -1, false);
    std::vector<uint8_t> noText = Body(20030, good, 0, false);
    // Sets the record's length field to 0 while the text bytes stay in place, so the refusal must
    // come from the field and not from a short body.
    PutValue<uint32_t>(noText.data(), 16 + 11, 0);
    // result is what ProcessAnswer returns: a message from the server counts as handled (1)
    // although it brings no table, while a table that does not parse gives 0 with a prompt. A
    // wrong announced length is reported but does not stop the answer, hence two prompts for that
    // case.
    const struct {
        const char* name;
        std::vector<uint8_t> body;
        int result;
        std::vector<std::pair<int, std::string>> prompts;
    } cases[] = {
        {"no prefix", Body(20030, good, 0, false), 1, {{3, "恭喜您已成功升级等级，下次登陆时自动生效。"}}},
        {"2003 right", Body(20030, good, 0), 1, {{3, "恭喜您已成功升级等级，下次登陆时自动生效。"}}},
        {"2003 wrong", Body(20030, good, 0, true, 4), 1,
         {{1, "Worning!!!!"}, {3, "恭喜您已成功升级等级，下次登陆时自动生效。"}}},
        {"bad check word", mutate(Body(20030, good, 0, false), 12, 0x5A), 0, {}},
        {"length word 18", lengthWord(18), 0, {}},
        {"record flag 0", mutate(Body(20030, good, 0, false), 16, 0), 0, {}},
        {"text length 0", noText, 0, {}},
        {"-30000 flag 0", Body(static_cast<uint16_t>(-30000), good, 0, false), 1, {}},
        {"-30000 flag -1", serverStop, 1, {{1, "停止服务"}}},
        {"negative flag", Body(20012, "服务器忙", -2, false), 1, {{1, "服务器忙"}}},
        {"user fails", Body(20056, missing, 0, false), 0, {{1, "验证用户..."}}},
        {"grades fail", Body(20012, missing, 0, false), 0, {{1, "验证等级..."}}},
        {"services fail", Body(20037, missing, 0, false), 0, {{1, "获取资讯对应服务..."}}},
        {"application fails", Body(20030, missing, 0, false), 0, {{1, "申请等级..."}}},
        {"asset fails", Body(20111, missing, 0, false), 0, {{1, "计算日均资产:"}}},
        {"application refused", Body(20030, Sep("2|1|error_no|error_info|3|费用不符|"), 3, false), 0, {{1, "费用不符"}}},
        {"unknown function", Body(20099, good, 0, false), 0, {}},
    };
    for (const auto& c : cases) {
        // A new object per case keeps the prompts of one case out of the next.
        CZiXunUserGrade grade(nullptr);  // no window: the prompts stay pending
        EXPECT_EQ(grade.ProcessAnswer(c.body.data(), static_cast<int>(c.body.size())), c.result) << c.name;
        const auto prompts = grade.PendingPrompts();
        // Fatal on a mismatch, because the loop below indexes both lists by the same number.
        ASSERT_EQ(prompts.size(), c.prompts.size()) << c.name;
        for (size_t i = 0; i < prompts.size(); ++i) {
            EXPECT_EQ(prompts[i].first, c.prompts[i].first) << c.name;
            const std::string text = prompts[i].second.text.GetString();
            // A failing table's text begins with the answer's word.
            if (c.prompts[i].first == 1 && c.result == 0)
                EXPECT_EQ(text.rfind(c.prompts[i].second, 0), 0u) << c.name << ": " << text;
            else
                EXPECT_EQ(text, c.prompts[i].second) << c.name;
            EXPECT_EQ(std::string(prompts[i].second.caption.GetString()), kGradeAgreementCaption);
        }
    }
    CZiXunUserGrade grade(nullptr);
    // No data gives 0 whatever the length says, and adds no prompt: the count of 1 checked below
    // belongs to the refused application alone.
    EXPECT_EQ(grade.ProcessAnswer(nullptr, 10), 0);
    const std::vector<uint8_t> refused = Body(20030, Sep("2|1|error_no|error_info|3|费用不符|"), 3, false);
    grade.ProcessAnswer(refused.data(), static_cast<int>(refused.size()));
    ASSERT_EQ(grade.PendingPrompts().size(), 1u);
    EXPECT_EQ(std::string(grade.PendingPrompts()[0].second.text.GetString()).find("申请等级..."), std::string::npos)
        << "a server's error code shows its own text alone";
}

// Feeds the fixture answers to ProcessAnswer directly, with no reply from the server, so the lists
// hold exactly the rows of kGrades and kServices.
TEST_F(ServiceGradeTest, TablesListsAndTheirCoupling)
{
    Open();
    const std::vector<uint8_t> grades = Body(20012, Sep(kGrades), 0);
    ASSERT_EQ(dialog->ProcessAnswer(grades.data(), static_cast<int>(grades.size())), 1);
    ASSERT_EQ(::SendMessageA(Item(IDC_UG_GRADE), CB_GETCOUNT, 0, 0), 3);
    // The combo runs opposite to the lists: rows 0, 1 and 2 are combo items 2, 1 and 0. The click
    // and selection checks further down rest on this.
    EXPECT_EQ(ComboText(IDC_UG_GRADE, 0), "丙");
    EXPECT_EQ(ComboText(IDC_UG_GRADE, 1), "乙");
    EXPECT_EQ(ComboText(IDC_UG_GRADE, 2), "甲");
    EXPECT_EQ(::SendMessageA(Item(IDC_UG_GRADE), CB_GETITEMDATA, 0, 0), 4) << "item data the rank";
    ASSERT_EQ(Rows(IDC_UG_COMMISSION), 3);
    EXPECT_EQ(Cell(IDC_UG_COMMISSION, 0, 0), "甲");
    EXPECT_EQ(Cell(IDC_UG_COMMISSION, 0, 1), "日均资产");
    EXPECT_EQ(Cell(IDC_UG_COMMISSION, 1, 1), "日均交易量");
    EXPECT_EQ(Cell(IDC_UG_COMMISSION, 2, 1), "") << "index type 3";
    // The lower bound is shown first although the table sends the maximum first: 乙 has 50 then 10
    // and shows 10, 50.
    EXPECT_EQ(Cell(IDC_UG_COMMISSION, 1, 2), "10");
    EXPECT_EQ(Cell(IDC_UG_COMMISSION, 1, 3), "50");
    ASSERT_EQ(Rows(IDC_UG_FEES), 3);
    // The three fees are shown from the last to the first: en_rank_fee2 (30), en_rank_fee1 (60),
    // en_rank_fee (100). Column 3 is thus the year, as the click below confirms.
    EXPECT_EQ(Cell(IDC_UG_FEES, 0, 1), "30");
    EXPECT_EQ(Cell(IDC_UG_FEES, 0, 2), "60");
    EXPECT_EQ(Cell(IDC_UG_FEES, 0, 3), "100");
    GradeEntry entry;
    ASSERT_TRUE(dialog->GetGradeMap().Lookup(1, entry));
    EXPECT_EQ(std::string(entry.text.GetString()), "甲协议\r\n第二行");
    ASSERT_EQ(SentFunctions().back(), 20037) << "the grade services are asked for next";

    // A click on the fee list's row 0, column 3: the last combo item and the year.
    NMITEMACTIVATE click = {};
    // A list view reports clicks through WM_NOTIFY, so the structure it would send is filled by
    // hand. Row 0 must select combo item 2, and column 3 the year.
    click.hdr.hwndFrom = Item(IDC_UG_FEES);
    click.hdr.idFrom = IDC_UG_FEES;
    click.hdr.code = NM_CLICK;
    click.iItem = 0;
    click.iSubItem = 3;
    dialog->SendMessage(WM_NOTIFY, IDC_UG_FEES, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(ComboSelection(IDC_UG_GRADE), 2);
    EXPECT_EQ(ComboText(IDC_UG_PERIOD, ComboSelection(IDC_UG_PERIOD)), "一年");
    Select(IDC_UG_GRADE, 0);
    EXPECT_EQ(ListView_GetNextItem(Item(IDC_UG_COMMISSION), -1, LVNI_SELECTED), 2) << "the combo's first is the last row";

    const std::vector<uint8_t> services = Body(20037, Sep(kServices), 0);
    ASSERT_EQ(dialog->ProcessAnswer(services.data(), static_cast<int>(services.size())), 1);
    ServiceEntry service;
    ASSERT_TRUE(dialog->GetServiceMap().Lookup(7, service));
    // No other choice among the fixture's ranks 1, 2 and 4 gives 5, so the one number shows which
    // grades have the service.
    EXPECT_EQ(service.value, 5) << "ranks 1 and 4";
    EXPECT_FALSE(dialog->GetServiceMap().Lookup(9, service)) << "a two-character site";
    EXPECT_EQ(dialog->GetServiceMap().GetCount(), 2);
    CString columns;
    EXPECT_TRUE(dialog->GetColumnsByGrade().Lookup("丙", columns));
    // Just the rows with l_title 1 contribute, here both services of 丙, joined by a line break
    // with none at the end.
    EXPECT_EQ(std::string(columns.GetString()), "早评:开盘前\r\n点评:盘中");
    EXPECT_FALSE(dialog->GetColumnsByGrade().Lookup("乙", columns)) << "no full-content row";
    ASSERT_EQ(Rows(IDC_UG_MATRIX), 3);
    EXPECT_EQ(Cell(IDC_UG_MATRIX, 0, 0), "甲");
    EXPECT_EQ(Cell(IDC_UG_MATRIX, 0, 1), "△");
    // 甲 has no row for service 8, hence the mark for not provided; its l_title 0 for service 7
    // gives the title-only mark in the cell before.
    EXPECT_EQ(Cell(IDC_UG_MATRIX, 0, 2), "※");
    EXPECT_EQ(Cell(IDC_UG_MATRIX, 1, 2), "△");
    EXPECT_EQ(Cell(IDC_UG_MATRIX, 2, 1), "●");
    EXPECT_EQ(Cell(IDC_UG_MATRIX, 2, 2), "●");
    EXPECT_EQ(dialog->GetServicesState(), 2);
}

TEST_F(ServiceGradeTest, DownloadWaitsForServicesAndAssetThenShowsTheMatrix)
{
    Open();
    EXPECT_EQ(dialog->GetStep(), -1);
    EXPECT_EQ(Text(Item(IDC_UG_TITLE)), "正在下载...等级对应服务明细表");
    EXPECT_EQ(Text(Item(IDC_UG_TEXT)), "正在下载相应数据.请耐心等待.....");
    EXPECT_FALSE(Enabled(IDC_UG_NEXT));
    EXPECT_FALSE(Enabled(IDC_UG_PREVIOUS));
    EXPECT_TRUE(Enabled(IDCANCEL));
    EXPECT_FALSE(Shown(IDOK));
    ASSERT_EQ(::SendMessageA(Item(IDC_UG_MODE), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ComboText(IDC_UG_MODE, 0), "日均资产（万元）");
    EXPECT_EQ(ComboText(IDC_UG_MODE, 1), "会员模式（元）");
    EXPECT_EQ(ComboSelection(IDC_UG_MODE), 1);
    EXPECT_EQ(::SendMessageA(Item(IDC_UG_AUTO_PROMPT), BM_GETCHECK, 0, 0), BST_CHECKED) << "a missing key counts as 0";
    Pump();
    EXPECT_EQ(dialog->GetAssetState(), 1);
    EXPECT_EQ(SentFunctions(), (std::vector<uint16_t>{20012, 20111}));
    // A request with three columns splits into 2 + 3 + 3 = 8 fields: the two counts, the names at
    // 2 to 4 and the values at 5 to 7.
    const std::vector<std::string> asset = Fields(RequestText(Sent()[1]));
    ASSERT_EQ(asset.size(), 8u);
    EXPECT_EQ(asset[5], "10000");
    EXPECT_EQ(asset[6], "demo01");
    EXPECT_EQ(asset[7], "-1.000000");

    // The loop delivers 20012, which adds 20037 to the queue, then keeps back 20111 and delivers
    // 20037. Both tables are in, and the asset answer is the one thing the wizard still waits for.
    Answer({20111});
    EXPECT_EQ(dialog->GetServicesState(), 2);
    EXPECT_EQ(dialog->GetStep(), -1) << "the asset answer is still out";
    EXPECT_FALSE(Enabled(IDC_UG_NEXT));
    ASSERT_EQ(held.size(), 1u);
    Deliver(held[0]);
    EXPECT_EQ(dialog->GetStep(), 0);
    EXPECT_EQ(Text(Item(IDC_UG_TITLE)), "等级对应服务明细表");
    EXPECT_TRUE(Enabled(IDC_UG_NEXT));
    EXPECT_FALSE(Enabled(IDC_UG_PREVIOUS));
    EXPECT_EQ(Text(Item(IDC_UG_HIGHEST)), "您可申请最高等级：高级");
    // The stored text is the grade's name, a line break and its rank; the label shows the name
    // alone.
    EXPECT_EQ(std::string(GetInfoGradeRights().GetHighestGrade().GetString()), "高级\r\n3");
    EXPECT_EQ(ComboText(IDC_UG_GRADE, ComboSelection(IDC_UG_GRADE)), "高级");
    const std::string text = Text(Item(IDC_UG_TEXT));
    EXPECT_EQ(text.find("晨曦资讯服务由岳川证券面向全体投资者推出的证券投资资讯分级服务"), 0u);
    EXPECT_NE(text.find("※:表示不提供此项服务  △:表示只能浏览资讯标题  ●:表示可以查看资讯内容\r\n\r\n"
                        "晨会纪要:\r\n\t每个交易日开盘前的晨会要点\r\n\r\n个股点评:\r\n\t重点个股的盘中点评\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(Rows(IDC_UG_MATRIX), 3);
    EXPECT_EQ(Cell(IDC_UG_MATRIX, 1, 1), "●");
}

TEST_F(ServiceGradeTest, NoAnswersKeepTheDownloadStepUntilTheWaitEnds)
{
    Open();
    Pump();
    EXPECT_EQ(dialog->GetStep(), -1);
    EXPECT_EQ(Text(Item(IDC_UG_TEXT)), "正在下载相应数据.请耐心等待.....");
    EXPECT_FALSE(Enabled(IDC_UG_NEXT));
    EXPECT_FALSE(Enabled(IDC_UG_PREVIOUS));
    EXPECT_TRUE(Enabled(IDCANCEL));
    EXPECT_EQ(Rows(IDC_UG_MATRIX), 0);
    // The answer wait's end (its timer, sent at once): the wizard says so and offers the reload.
    dialog->SendMessage(WM_TIMER, kGradeAnswerTimer, 0);
    EXPECT_EQ(Text(Item(IDC_UG_TEXT)), kGradeNoAnswer);
    EXPECT_EQ(Text(Item(IDC_UG_TITLE)), "等级对应服务明细表");
    EXPECT_TRUE(Shown(IDC_UG_RELOAD));
    EXPECT_TRUE(Enabled(IDC_UG_RELOAD));
    EXPECT_TRUE(Enabled(IDCANCEL));
    const size_t sent = Sent().size();
    Click(IDC_UG_RELOAD);
    EXPECT_EQ(Text(Item(IDC_UG_TEXT)), "正在下载相应数据.请耐心等待.....");
    // The reload asks for the grade table and the asset anew; the services are not asked for until
    // the grade table has come.
    EXPECT_EQ(Sent().size(), sent + 2) << "the grade table and the asset asked again";
    // The first two requests were not answered either, so this call serves both rounds. The matrix
    // must still have 3 rows, which shows that a repeated answer replaces the lists instead of
    // adding to them.
    Answer();
    EXPECT_EQ(dialog->GetStep(), 0);
    EXPECT_EQ(Rows(IDC_UG_MATRIX), 3);
    // All answered: a late timer message changes nothing.
    const std::string text = Text(Item(IDC_UG_TEXT));
    dialog->SendMessage(WM_TIMER, kGradeAnswerTimer, 0);
    EXPECT_EQ(Text(Item(IDC_UG_TEXT)), text);
}

TEST_F(ServiceGradeTest, WithoutAServerTheWizardSaysItCannotConnectAndStaysUsable)
{
    // Set before Open(), because the first requests already go out while the window is being
    // opened.
    Reachable() = false;
    Open();
    Pump();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Text(Item(IDC_UG_TEXT)), kGradeNoConnection);
    EXPECT_EQ(Text(Item(IDC_UG_TITLE)), "等级对应服务明细表");
    EXPECT_TRUE(Shown(IDC_UG_RELOAD));
    EXPECT_TRUE(Enabled(IDC_UG_RELOAD));
    EXPECT_TRUE(Enabled(IDCANCEL));
    EXPECT_FALSE(Enabled(IDC_UG_NEXT));
    // Still unreachable: the same message, not a wait.
    Click(IDC_UG_RELOAD);
    EXPECT_EQ(Text(Item(IDC_UG_TEXT)), kGradeNoConnection);
    Reachable() = true;
    Click(IDC_UG_RELOAD);
    Answer();
    EXPECT_EQ(dialog->GetStep(), 0);
    EXPECT_EQ(Rows(IDC_UG_MATRIX), 3);

    // An application the road cannot take: back on the way of applying, its buttons usable.
    Click(IDC_UG_NEXT);
    // Fatal, since the same button means something else on another step and the next click would
    // test nothing.
    ASSERT_EQ(dialog->GetStep(), 1);
    Reachable() = false;
    Click(IDC_UG_NEXT);
    EXPECT_EQ(dialog->GetStep(), 1);
    EXPECT_TRUE(Enabled(IDC_UG_NEXT));
    EXPECT_TRUE(Enabled(IDC_UG_PREVIOUS));
    const std::string box = Text(Item(IDC_UG_TEXT));
    // The message is added at the end of the text box, so its tail is compared and the summary
    // before it is left out.
    EXPECT_EQ(box.substr(box.size() - std::strlen(kGradeNoConnection)), kGradeNoConnection);
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
}

TEST_F(ServiceGradeTest, MemberModeAppliesWithTheYearFeeAfterTheAgreement)
{
    Download();
    Click(IDC_UG_NEXT);
    EXPECT_EQ(dialog->GetStep(), 1);
    EXPECT_EQ(Text(Item(IDC_UG_TITLE)), "等级对应费用明细表");
    EXPECT_TRUE(Shown(IDC_UG_FEES));
    EXPECT_TRUE(Shown(IDC_UG_PERIOD));
    EXPECT_FALSE(Shown(IDC_UG_COMMISSION));
    EXPECT_EQ(Text(Item(IDC_UG_NEXT)), "申请");
    // Item 2 is the year, the period whose fee of 1200 the texts and the application below must
    // carry.
    Select(IDC_UG_PERIOD, 2);

    // Declined: back on step 1 with the lists, nothing sent; the summary stays in the box.
    Agree() = false;
    Click(IDC_UG_NEXT);
    EXPECT_EQ(dialog->GetStep(), 1);
    EXPECT_TRUE(Shown(IDC_UG_FEES));
    EXPECT_TRUE(Enabled(IDC_UG_NEXT));
    EXPECT_TRUE(Application().empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "您选择的申请方式是：会员模式（元）\r\n您选择的申请等级是：高级，缴费时间是一年，缴费金额为：1200");
    // The second button is the default, so a stray Enter does not confirm the application.
    EXPECT_EQ(Boxes()[0].type & MB_DEFBUTTON2, static_cast<UINT>(MB_DEFBUTTON2));
    ASSERT_EQ(Agreements().size(), 1u);
    EXPECT_EQ(Agreements()[0],
              "高级等级协议\r\n按期缴费后浏览全文\r\n\r\n您可浏览的栏目列表为：\r\n晨会纪要:每个交易日开盘前的晨会要点");

    Agree() = true;
    Click(IDC_UG_NEXT);
    const std::string summary = "您选择的申请等级是：高级，缴费时间是一年，缴费金额为：1200";
    const std::string box = Text(Item(IDC_UG_TEXT));
    // The declined try left one summary and this one adds another. The tail is therefore two
    // summaries and the two bytes of the line break between them.
    EXPECT_EQ(box.substr(box.size() - (2 * summary.size() + 2)), summary + "\r\n" + summary) << "a new line each time";
    const std::vector<std::string> fields = Application();
    // Ten columns make 2 + 10 + 10 = 22 fields, so the values begin at index 12 in the order of
    // the column names.
    ASSERT_EQ(fields.size(), 22u);
    EXPECT_EQ(fields[12], "10000");
    EXPECT_EQ(fields[13], "demo01");
    EXPECT_EQ(fields[14], "4") << "c_fee_type of the year";
    EXPECT_EQ(fields[15], "1200") << "the server's own fee";
    EXPECT_EQ(fields[16], "3");
    EXPECT_EQ(fields[18], "3") << "the grade's rank";
    EXPECT_EQ(fields[19], "2");
    EXPECT_EQ(fields[20], "2") << "member";
    EXPECT_EQ(fields[21], "1");
    // Drops the confirmation boxes, so the one box counted after the answer is the success
    // message.
    Boxes().clear();
    Answer();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "恭喜您已成功升级高级等级，下次登陆时自动生效。");
    EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd())) << "the success closes the wizard";
}

TEST_F(ServiceGradeTest, AssetModeAppliesWithoutFeeAndTheServerAccepts)
{
    Download();
    // Choosing the other way of applying moves the wizard from step 0 to step 1 by itself, without
    // a click on the next button.
    Select(IDC_UG_MODE, 0);
    EXPECT_EQ(dialog->GetStep(), 1);
    EXPECT_EQ(Text(Item(IDC_UG_TITLE)), "等级对应佣金明细表");
    EXPECT_TRUE(Shown(IDC_UG_COMMISSION));
    EXPECT_FALSE(Shown(IDC_UG_FEES));
    Click(IDC_UG_NEXT);
    const std::vector<std::string> fields = Application();
    ASSERT_EQ(fields.size(), 22u);
    EXPECT_EQ(fields[14], "1");
    // The fee field stays in the request but is empty; the 22 fields checked above show that its
    // place is kept.
    EXPECT_EQ(fields[15], "");
    EXPECT_EQ(fields[20], "1");
    Boxes().clear();
    Answer();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "恭喜您已成功升级高级等级，下次登陆时自动生效。");
}

TEST_F(ServiceGradeTest, LeaveAsksAndThePromptSettingIsWritten)
{
    Open();
    BoxAnswer() = IDNO;
    Click(IDCANCEL);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "您确定退出申请？");
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
    ::SendMessageA(Item(IDC_UG_AUTO_PROMPT), BM_SETCHECK, BST_UNCHECKED, 0);
    Click(IDC_UG_AUTO_PROMPT);
    // Neither 0 nor 1, so a read that left the variable alone would show.
    int value = -5;
    ReadProfileIntValue("GradeAutoUpdatePrompt", "AutoUpdatePrompt", value, profile.c_str());
    // The stored value is the reverse of the box: unchecked writes 1 and checked writes 0. That
    // fits the missing key, which counts as 0 and shows the box checked.
    EXPECT_EQ(value, 1);
    ::SendMessageA(Item(IDC_UG_AUTO_PROMPT), BM_SETCHECK, BST_CHECKED, 0);
    Click(IDC_UG_AUTO_PROMPT);
    ReadProfileIntValue("GradeAutoUpdatePrompt", "AutoUpdatePrompt", value, profile.c_str());
    EXPECT_EQ(value, 0);
    BoxAnswer() = IDYES;
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd()));
}

TEST_F(ServiceGradeTest, RegistersAsReceiverAndTakesOnlyItsOwnPackets)
{
    const GradeAnswerReceiver before = GetGradeAnswerReceiver();
    Open();
    EXPECT_EQ(GetGradeAnswerReceiver().window, dialog->GetSafeHwnd());
    const std::vector<uint8_t> body = Body(20012, Sep(kGrades), 0);
    // A received packet has a 20-byte head, unlike the 24 bytes of a sent one: a marker word at 0,
    // the owner at 4 and the body length at 16.
    std::vector<uint8_t> packet(20, 0);
    PutValue<uint16_t>(packet.data(), 0, 0x0C0A);
    PutValue<uint32_t>(packet.data(), 4, dialog->GetRequesterId() + 1);
    PutValue<uint32_t>(packet.data(), 16, static_cast<uint32_t>(body.size()));
    packet.insert(packet.end(), body.begin(), body.end());
    EXPECT_EQ(Deliver(packet), 0) << "another owner";
    PutValue<uint32_t>(packet.data(), 4, 3082);
    EXPECT_EQ(Deliver(packet), 1) << "the frame's own owner counts as handled";
    // Handled but not read: the result was 1, yet no grade has been entered.
    EXPECT_EQ(dialog->GetGradeMap().GetCount(), 0);
    PutValue<uint32_t>(packet.data(), 4, dialog->GetRequesterId());
    PutValue<uint32_t>(packet.data(), 16, static_cast<uint32_t>(body.size() + 1));
    EXPECT_EQ(Deliver(packet), 0) << "a length past the bytes received";
    PutValue<uint32_t>(packet.data(), 16, static_cast<uint32_t>(body.size()));
    EXPECT_EQ(Deliver(packet), 1);
    EXPECT_EQ(dialog->GetGradeMap().GetCount(), 3);
    // A block from the container that is too short is not read.
    const UINT velmszq = ::RegisterWindowMessageA("VELMSZQ");
    uint8_t block[16] = {54};
    EXPECT_EQ(AfxSendInProcess(dialog->GetSafeHwnd(), velmszq, 8, reinterpret_cast<LPARAM>(block)), 0);
    // Closed inside the test because the receiver is put back when the wizard goes; the null
    // pointer keeps TearDown from deleting it again.
    dialog->DestroyWindow();
    delete dialog;
    dialog = nullptr;
    EXPECT_EQ(GetGradeAnswerReceiver().window, before.window) << "the previous receiver comes back";
}

// The container's asset block: sent plainly, so believed only from this thread and while the
// program's main window stands; 16 bytes at least.
TEST_F(ServiceGradeTest, TheContainersAssetBlockIsTakenOnlyFromThisThreadWithAMainWindow)
{
    Open();
    const UINT velmszq = ::RegisterWindowMessageA("VELMSZQ");
    uint8_t block[16] = {54};
    const double assets = 12.5;
    // The double fills bytes 8 to 15, so 16 is the smallest size that holds it and 15 is refused
    // below.
    std::memcpy(block + 8, &assets, sizeof assets);
    const HWND hwnd = dialog->GetSafeHwnd();
    const LPARAM address = reinterpret_cast<LPARAM>(block);
    const size_t sentAtStart = Sent().size();
    EXPECT_EQ(::SendMessageA(hwnd, velmszq, 16, address), 0) << "no main window yet";
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    CWnd* const previous = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = &main;
    LRESULT fromThread = -1;
    std::thread other([&] { fromThread = ::SendMessageA(hwnd, velmszq, 16, address); });
    // A send from another thread is carried out only when this thread fetches messages. Joining
    // without pumping would leave both threads waiting for each other. The value -1 stands for no
    // result yet.
    while (fromThread == -1) {
        Pump();
        ::Sleep(1);
    }
    other.join();
    EXPECT_EQ(fromThread, 0) << "a send from another thread";
    EXPECT_EQ(::SendMessageA(hwnd, velmszq, 15, address), 0) << "short of its double";
    EXPECT_EQ(Sent().size(), sentAtStart) << "no refused block asked for anything";
    const size_t before = Sent().size();
    EXPECT_EQ(::SendMessageA(hwnd, velmszq, 16, address), 1);
    EXPECT_EQ(dialog->GetAssetState(), 1);
    EXPECT_GT(Sent().size(), before) << "the asset request goes";
    // The application object outlives this test while main is a local, so the pointer is restored
    // before the window goes.
    AfxGetApp()->m_pMainWnd = previous;
    main.DestroyWindow();
}

TEST_F(ServiceGradeTest, RandomAnswersNeverTrap)
{
    Open();
    // A fixed seed, so a failing round comes up again in the next run.
    std::mt19937 random(1931);
    const std::vector<std::vector<uint8_t>> seeds = {Body(20012, Sep(kGrades), 0), Body(20037, Sep(kServices), 0),
                                                     Body(20111, Sep("2|1|vc_answer|vc_applicate_rank|0|3|3|高级\x02x|"), 0),
                                                     Body(20056, Sep("1|1|vc_user_no|u|"), 0)};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> body = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            // The body cannot be empty here, because an edit that empties it is followed by a
            // push_back; the modulus therefore has no zero divisor.
            const size_t at = random() % body.size();
            switch (random() % 3) {
            case 0: body[at] = static_cast<uint8_t>(random()); break;
            // Cuts the body to its first at bytes, possibly to none.
            case 1: body.resize(at); break;
            default: body.insert(body.begin() + static_cast<long>(at), static_cast<uint8_t>(random())); break;
            }
            if (body.empty())
                body.push_back(0);
        }
        // An exact copy: the checked build traps a read past it.
        std::vector<uint8_t> exact(body);
        // The same dialog takes all 3000 bodies, so an answer also meets what earlier ones left in
        // the maps and lists.
        const int result = dialog->ProcessAnswer(exact.data(), static_cast<int>(exact.size()));
        ASSERT_TRUE(result == 0 || result == 1);
        const TextRows& matrix = dialog->GetServiceMatrix();
        // An empty matrix skips the loop, so matrix[0] is read only when it exists.
        for (const auto& row : matrix)
            ASSERT_EQ(row.size(), matrix[0].size()) << "every matrix row as wide as the head";
        ASSERT_LE(::SendMessageA(Item(IDC_UG_GRADE), CB_GETCOUNT, 0, 0), dialog->GetGradeMap().GetCount());
    }
}

}  // namespace
