// The information-column dialog as a real window: its three layouts, the help box, the trees
// its answers build, what a selection shows, the checks of the contact form and the message
// boxes of the answers, each posted once with its own words.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/TextTableCodec.h"
#include "tickdesk/infoservice/ContactChecks.h"
#include "tickdesk/infoservice/DlgWQZiXunInfo.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

std::string Sep(std::string text)
{
    for (char& c : text)
        if (c == '|')
            c = 0x01;
    return text;
}

std::vector<std::string>& Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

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
    char text[2048] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

class InfoColumnDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("infoservice");  // one for the whole test program
        char base[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, base);
        profile = std::string(base) + "infocolumn_" + std::to_string(::GetCurrentProcessId()) + ".ini";
        ::DeleteFileA(profile.c_str());
        app = AfxGetApp();
        savedProfile = app->m_pszProfileName;
        app->m_pszProfileName = profile.c_str();
        Boxes().clear();
        previousBox = SetToolMessageBox([](HWND, LPCSTR text, LPCSTR, UINT) {
            Boxes().push_back(text);
            return IDOK;
        });
        GetInfoGradeRights().SetUserName("演示用户");
        GetInfoGradeRights().SetDepartmentNumber(10000);
        InitCommonControls();
    }
    void TearDown() override
    {
        if (dialog != nullptr) {
            dialog->DestroyWindow();
            delete dialog;
        }
        SetToolMessageBox(previousBox);
        app->m_pszProfileName = savedProfile;
        ::DeleteFileA(profile.c_str());
        GetInfoGradeRights().Clear();
    }
    void Open(int mode, int32_t preselect = -1)
    {
        dialog = new CDlgWQZiXunInfo(nullptr);
        dialog->m_nMode = mode;
        dialog->m_preselectNumber = preselect;
        ASSERT_TRUE(dialog->Create(IDD_WQ_ZIXUN_INFO, nullptr));
        dialog->ShowWindow(SW_SHOWNA);
        Pump();
    }
    HWND Item(UINT id) const { return ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)); }
    // The control holding the dialog's focus. A window of another program taking the activation
    // takes the focus from this thread; the dialog keeps its control and gives it back when it
    // is active again, as a person switching back sees it.
    HWND DialogFocus()
    {
        for (int attempt = 0; attempt < 20 && ::GetFocus() == NULL; ++attempt) {
            ::SetActiveWindow(dialog->GetSafeHwnd());
            Pump();
            if (::GetFocus() == NULL)
                ::Sleep(50);
        }
        return ::GetFocus();
    }
    // An answer of the server as the frame's road hands it on.
    LRESULT Answer(uint16_t function, const std::string& text, int32_t flag, uint32_t owner = 0)
    {
        std::vector<uint8_t> block = BuildTextTableAnswerBlock(function, text, flag);
        std::vector<uint8_t> packet(28, 0);
        PutValue<uint16_t>(packet.data(), 0, 0x0C0A);
        PutValue<uint32_t>(packet.data(), 4, owner != 0 ? owner : dialog->GetRequesterId());
        PutValue<uint32_t>(packet.data(), 16, static_cast<uint32_t>(block.size() + 8));
        std::memcpy(packet.data() + 20, "2003", 4);
        PutValue<uint32_t>(packet.data(), 24, static_cast<uint32_t>(block.size()));
        packet.insert(packet.end(), block.begin(), block.end());
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.data = packet.data();
        notify.total = notify.done = static_cast<int32_t>(packet.size());
        const LRESULT result = AfxSendInProcess(dialog->GetSafeHwnd(), AfxRegisterWindowMessage("VEL Comm Data"), 0,
                                                reinterpret_cast<LPARAM>(&notify));
        Pump();
        return result;
    }
    std::vector<std::string> TreeTexts(HTREEITEM parent = TVI_ROOT)
    {
        std::vector<std::string> texts;
        CTreeCtrl& tree = dialog->Tree();
        for (HTREEITEM i = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); i != NULL;
             i = tree.GetNextSiblingItem(i)) {
            std::string text = tree.GetItemText(i).GetString();
            const std::vector<std::string> children = TreeTexts(i);
            if (!children.empty()) {
                text += "{";
                for (size_t k = 0; k < children.size(); ++k)
                    text += (k ? "," : "") + children[k];
                text += "}";
            }
            texts.push_back(text);
        }
        return texts;
    }

    CWinApp* app = nullptr;
    LPCSTR savedProfile = nullptr;
    std::string profile;
    ToolMessageBoxFn previousBox = nullptr;
    CDlgWQZiXunInfo* dialog = nullptr;
};

const char kReservations[] = "3|3|l_reservation_no|vc_reservation_name|vc_comments|"
                             "7|一对一咨询|专人电话回访|8|投资讲座|每周六下午|9|VIP服务||";

TEST_F(InfoColumnDialogTest, ReservationModeOfflineThenItsTree)
{
    Open(CDlgWQZiXunInfo::kReservation);
    EXPECT_EQ(Text(dialog->GetSafeHwnd()), "预约功能申请");
    EXPECT_EQ(Text(Item(IDOK)), "我要预约");
    EXPECT_TRUE(::IsWindowVisible(Item(IDOK)));
    EXPECT_EQ(Text(Item(IDC_ZX_NAME)), "演示用户");
    EXPECT_NE(::GetWindowLongA(Item(IDC_ZX_NAME), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(Text(Item(IDC_ZX_GROUP)), "请留下您的联系方式");
    EXPECT_EQ(::GetWindowLongA(Item(IDC_ZX_TREE), GWL_STYLE) & TVS_CHECKBOXES, 0);
    // No connection on channel 1: the red notice, the refresh button stays.
    EXPECT_EQ(Text(Item(IDC_ZX_DESCRIPTION)), "无法连接到服务器...");
    EXPECT_EQ(dialog->Description().GetCtrlColor(), RGB(255, 0, 0));
    EXPECT_TRUE(::IsWindowVisible(Item(IDC_ZX_REFRESH)));

    EXPECT_EQ(0, Answer(20105, Sep(kReservations), 0, dialog->GetRequesterId() + 1)) << "another owner's answer";
    EXPECT_EQ(dialog->Tree().GetCount(), 0u);
    EXPECT_EQ(1, Answer(20105, Sep(kReservations), 0));
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"一对一咨询", "投资讲座", "VIP服务"}));
    EXPECT_FALSE(::IsWindowVisible(Item(IDC_ZX_REFRESH)));
    EXPECT_EQ(Text(Item(IDC_ZX_DESCRIPTION)), "名称: 一对一咨询 \r\n说明: 专人电话回访");
    // A click on the third item selects it and shows its (missing) description.
    CTreeCtrl& tree = dialog->Tree();
    HTREEITEM third = tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetRootItem()));
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = third;
    ASSERT_TRUE(tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(tree.GetSafeHwnd(), &at);
    // The click's place is where the cursor was at the last message; then the tree's notice.
    ASSERT_TRUE(::SetCursorPos(at.x, at.y));
    ::PostMessageA(dialog->GetSafeHwnd(), WM_NULL, 0, 0);
    MSG msg;
    ASSERT_TRUE(::GetMessageA(&msg, NULL, 0, 0));
    ::DispatchMessageA(&msg);
    NMHDR click{tree.GetSafeHwnd(), IDC_ZX_TREE, static_cast<UINT>(NM_CLICK)};
    dialog->SendMessage(WM_NOTIFY, IDC_ZX_TREE, reinterpret_cast<LPARAM>(&click));
    Pump();
    EXPECT_EQ(tree.GetSelectedItem(), third);
    EXPECT_EQ(Text(Item(IDC_ZX_DESCRIPTION)), "名称: VIP服务 \r\n说明: 没有说明");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(InfoColumnDialogTest, PreselectionFindsTheNumberOrNothing)
{
    Open(CDlgWQZiXunInfo::kReservation, 8);
    Answer(20105, Sep(kReservations), 0);
    EXPECT_EQ(dialog->Tree().GetItemText(dialog->Tree().GetSelectedItem()), CString("投资讲座"));
    dialog->DestroyWindow();
    delete dialog;
    Open(CDlgWQZiXunInfo::kReservation, 99);
    Answer(20105, Sep(kReservations), 0);
    EXPECT_EQ(dialog->Tree().GetSelectedItem(), nullptr) << "a number no item carries selects nothing";
}

TEST_F(InfoColumnDialogTest, SubmitChecksShowTheirMessageAndFocus)
{
    Open(CDlgWQZiXunInfo::kReservation);
    Answer(20105, Sep(kReservations), 0);
    const struct {
        const char* phone;
        const char* email;
        const char* message;  // empty: every check passed
        UINT focus;
    } cases[] = {
        {"", "ab@cd.e", "请填写必要的联系电话,以便我们的工作人员及时与你联系", IDC_ZX_PHONE},
        {"010-12a4567", "ab@cd.e", "请填写必要的联系电话,以便我们的工作人员及时与你联系", IDC_ZX_PHONE},
        {"+8610123456", "ab@cd.e", "请填写必要的联系电话,以便我们的工作人员及时与你联系", IDC_ZX_PHONE},
        {"010-1234567", "a@cd.e", "请填写正确的邮箱地址,以便我们的工作人员及时与你联系", IDC_ZX_EMAIL},
        {"010-1234567", "ab@c", "请填写正确的邮箱地址,以便我们的工作人员及时与你联系", IDC_ZX_EMAIL},
        {"010-1234567", "ab@cd@e.f", "请填写正确的邮箱地址,以便我们的工作人员及时与你联系", IDC_ZX_EMAIL},
        {"010-1234567", "ab@cdef", "请填写正确的邮箱地址,以便我们的工作人员及时与你联系", IDC_ZX_EMAIL},
        {"010-1234567", "ab@cd.e", "", 0},
    };
    for (const auto& c : cases) {
        Boxes().clear();
        ::SetWindowTextA(Item(IDC_ZX_PHONE), c.phone);
        ::SetWindowTextA(Item(IDC_ZX_EMAIL), c.email);
        ::SetFocus(Item(IDC_ZX_TREE));
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        Pump();
        if (*c.message == 0) {
            EXPECT_TRUE(Boxes().empty()) << c.phone << " " << c.email;
            continue;
        }
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.message}) << c.phone << " " << c.email;
        EXPECT_EQ(DialogFocus(), Item(c.focus)) << c.phone << " " << c.email;
    }
}

TEST(ContactChecks, PhoneAndEmail)
{
    EXPECT_EQ(IsValidPhoneNumber("010-1234567", 7, true), 1);
    EXPECT_EQ(IsValidPhoneNumber("13912345678", 11, false), 1);
    EXPECT_EQ(IsValidPhoneNumber("16912345678", 11, false), 0);
    EXPECT_EQ(IsValidPhoneNumber("139 1234 5678", 11, false), 1);
    EXPECT_EQ(IsValidPhoneNumber("1391234567a", 11, false), 0);
    EXPECT_EQ(IsValidPhoneNumber("+13912345678", 11, true), 0);
    EXPECT_EQ(IsValidPhoneNumber("123456", 7, true), 0);
    EXPECT_EQ(IsValidEmail("ab@cd.e", 0), 1);
    EXPECT_EQ(IsValidEmail("ab@cd.e", 7), 0) << "at the limit";
    for (const char* bad : {"a@cd.e", "ab@c", "ab@cd@e.f", "ab@cdef", ""})
        EXPECT_EQ(IsValidEmail(bad, 0), 0) << bad;
}

TEST_F(InfoColumnDialogTest, AnswersShowTheirMessagesOnceEach)
{
    Open(CDlgWQZiXunInfo::kReservation);
    const struct {
        uint16_t function;
        std::string text;
        int32_t flag;
        const char* shown;
    } cases[] = {
        {20100, Sep("2|1|error_no|error_info|3|whatever|"), 0, "预约成功,我们的工作人员将尽快与您联系"},
        {20100, Sep("2|1|error_no|error_info|5|已预约|"), 5, "已预约"},
        {20100, Sep("2|1|error_no|error_info|0|已满|"), 5, "我的预约...已满"},
        {20100, "服务器忙", -1, "服务器忙"},
        {20098, Sep("2|1|error_no|error_info|0|ok|"), 0, "谢谢您的宝贵意见和建议"},
        {20098, Sep("2|1|error_no|error_info|0|不收|"), 2, "反馈意见...不收"},
        {20105, Sep("2|1|a|b|1|2|"), 0, "获取预约表...返回表结构,和内部存储表格不匹配"},
    };
    for (const auto& c : cases) {
        Boxes().clear();
        Answer(c.function, c.text, c.flag);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.shown}) << c.shown;
    }
    // Two answers before the first box is shown: each box keeps its own words.
    Boxes().clear();
    const std::string first = Sep("2|1|error_no|error_info|5|一|"), second = Sep("2|1|error_no|error_info|6|二|");
    // The answers are sent without pumping in between.
    for (const std::string* text : {&first, &second}) {
        std::vector<uint8_t> block = BuildTextTableAnswerBlock(20100, *text, 5);
        std::vector<uint8_t> packet(20, 0);
        PutValue<uint16_t>(packet.data(), 0, 0x0C0A);
        PutValue<uint32_t>(packet.data(), 4, dialog->GetRequesterId());
        PutValue<uint32_t>(packet.data(), 16, static_cast<uint32_t>(block.size()));
        packet.insert(packet.end(), block.begin(), block.end());
        CommNotify notify{};
        notify.subKind = kCommComplete;
        notify.data = packet.data();
        notify.total = notify.done = static_cast<int32_t>(packet.size());
        AfxSendInProcess(dialog->GetSafeHwnd(), AfxRegisterWindowMessage("VEL Comm Data"), 0,
                         reinterpret_cast<LPARAM>(&notify));
    }
    EXPECT_TRUE(Boxes().empty()) << "posted, never shown inside the answer";
    Pump();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"一", "二"}));
    // A notice from outside the process's senders is not read.
    CommNotify fake{};
    EXPECT_EQ(0, ::SendMessageA(dialog->GetSafeHwnd(), AfxRegisterWindowMessage("VEL Comm Data"), 0,
                                reinterpret_cast<LPARAM>(&fake)));
}

TEST_F(InfoColumnDialogTest, FeedbackTreeLeavesOutRootsNotTitled)
{
    Open(CDlgWQZiXunInfo::kFeedback);
    EXPECT_EQ(Text(dialog->GetSafeHwnd()), "栏目意见反馈");
    EXPECT_EQ(Text(Item(IDOK)), "反馈意见");
    EXPECT_EQ(Text(Item(IDC_ZX_PHONE_LABEL)), "手机号码");
    EXPECT_EQ(Text(Item(IDC_ZX_NAME_LABEL)), "固定电话");
    EXPECT_EQ(::GetWindowLongA(Item(IDC_ZX_NAME), GWL_STYLE) & ES_READONLY, 0);
    std::string text = "8|6|l_service_no|vc_service_site|vc_service_name|vc_service_type|vc_service_content|l_color|"
                       "l_crc_zx|l_title|";
    const struct {
        const char* site;
        int title;
    } rows[] = {{"1", 1}, {"2", 1}, {"11", 1}, {"12", 0}, {"121", 1}, {"3", 0}};
    int n = 0;
    for (const auto& r : rows)
        text += std::to_string(++n) + "|" + r.site + "|c" + r.site + "|t|d" + r.site + "|0|0|" +
                std::to_string(r.title) + "|";
    EXPECT_EQ(1, Answer(20054, Sep(text), 0));
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"c1{c11,c12{c121}}", "c2"})) << "root 3 has l_title 0";
}

TEST_F(InfoColumnDialogTest, HelpBoxSettings)
{
    app->WriteProfileInt("WQ_ZXINFO_HELP", "YYKH_OPEN", 1);
    app->WriteProfileString("WQ_ZXINFO_HELP", "YYKH_INFO", "a\\r\\nb");
    app->WriteProfileString("WQ_ZXINFO_HELP", "YYKH_COLOR", "0X0000FF");
    Open(CDlgWQZiXunInfo::kReservation);
    EXPECT_TRUE(::IsWindowVisible(Item(IDC_ZX_HELP)));
    EXPECT_EQ(Text(Item(IDC_ZX_HELP)), "a\r\nb");
    EXPECT_EQ(dialog->HelpBox().GetCtrlColor(), static_cast<COLORREF>(0x0000FF));
    EXPECT_EQ(dialog->HelpBox().GetBackColor(), RGB(247, 247, 255));
    RECT help{}, tree{};
    ::GetWindowRect(Item(IDC_ZX_HELP), &help);
    ::GetWindowRect(Item(IDC_ZX_TREE), &tree);
    EXPECT_LT(tree.bottom, help.top);
    dialog->DestroyWindow();
    delete dialog;
    dialog = nullptr;
    app->WriteProfileInt("WQ_ZXINFO_HELP", "YYKH_OPEN", 0);
    Open(CDlgWQZiXunInfo::kReservation);
    EXPECT_FALSE(::IsWindowVisible(Item(IDC_ZX_HELP)));
    ::GetWindowRect(Item(IDC_ZX_HELP), &help);
    ::GetWindowRect(Item(IDC_ZX_TREE), &tree);
    EXPECT_EQ(tree.bottom, help.bottom) << "the tree reaches the help box's bottom";
}

}  // namespace
