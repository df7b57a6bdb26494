// The communication settings windows against a Communication.ini of the test's own: the proxy
// list with its proxy dialog, the proxy dialog's checks, and the advanced page in the sheet
// that VelSetCommOptions opens.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "commlib/CommManager.h"
#include "commlib/DlgProxySet.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/ORNDlgProxyList.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// Runs once the next dialog shows in its modal run (a thread timer of this thread): the loop
// shows it when it first goes idle, and on a loaded machine the timer is due before that.
std::function<void()> g_next;
// The object is kept rather than its handle, because the window does not exist yet when RunSoon is
// called. The dialog has to outlive the wait.
const CWnd* g_shown = nullptr;
int g_ticks = 0;

// Call this just before DoModal: the modal loop delivers the timer, and the step then runs inside
// the dialog. There is one slot for the step, so a second call before the first has run would
// replace it.
void RunSoon(const CWnd& dialog, std::function<void()> step)
{
    g_next = std::move(step);
    g_shown = &dialog;
    g_ticks = 0;
    ::SetTimer(NULL, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        // Stays NULL until DoModal has created the window, which counts as not shown yet.
        const HWND shown = g_shown != nullptr ? g_shown->m_hWnd : NULL;
        // At 100 ms a tick, the 300th gives up waiting and runs the step anyway. Ticks count only
        // while the dialog is not visible.
        if ((shown == NULL || !::IsWindowVisible(shown)) && ++g_ticks < 300)  // 30 s: one that never shows
            return;
        ::KillTimer(NULL, id);
        // The timer is already dead and the slot is emptied before the step runs, so a step may
        // itself call RunSoon without losing its new step or being run twice.
        auto step = std::move(g_next);
        g_next = nullptr;
        if (step)
            step();
    });
}

// Sent, not posted: a button that opens a modal dialog keeps this call waiting until that dialog
// has closed, so the result can be checked on the next line.
void Click(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void SetTick(HWND dialog, int id, bool on)
{
    ::CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
    // Setting the mark does not notify the dialog, so the click is sent as well.
    Click(dialog, id);
}

bool Enabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

// Reads the control's own style bit, so the answer does not depend on whether the dialog around it
// is on screen, as IsWindowVisible would.
bool Visible(HWND dialog, int id)
{
    return (::GetWindowLongA(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

// The record's fields have a fixed width, so reading stops at that width even when no closing zero
// is found.
std::string Text(const char* field, size_t width)
{
    return std::string(field, strnlen(field, width));
}

std::string Hex(const std::string& bytes, bool upper)
{
    std::string out;
    // The unsigned type matters: a negative char would print as eight digits and overrun the
    // three-byte buffer.
    for (unsigned char c : bytes) {
        char pair[3];
        wsprintfA(pair, upper ? "%02X" : "%02x", c);
        out += pair;
    }
    return out;
}

struct ProxyInput
{
    std::string name, host, port, user, password;
    int typeButton;  // 0: none clicked
};

// The proxy list with its proxy dialog typed into by the test and deletions confirmed.
class TestProxyList : public ORNDlgProxyList
{
public:
    using ORNDlgProxyList::ORNDlgProxyList;
    // Used up from the front, one for each proxy dialog the list opens.
    std::vector<ProxyInput> inputs;
    std::vector<std::string> shownNames;

protected:
    // Takes the place of a user typing: queues a step that fills the dialog in and presses OK,
    // then runs it modally. With no input left it answers as if the dialog had been cancelled, so
    // an unexpected opening cannot hang the test.
    INT_PTR RunProxyDialog(CDlgProxySet& dialog) override
    {
        if (inputs.empty())
            return IDCANCEL;
        // Copied before the erase, and copied again into the step, which runs after the vector has
        // changed.
        ProxyInput in = inputs.front();
        inputs.erase(inputs.begin());
        RunSoon(dialog, [&dialog, in, this] {
            HWND h = dialog.m_hWnd;
            char shown[128] = {};
            ::GetDlgItemTextA(h, 1070, shown, sizeof shown);
            // Read before anything is typed, so this is the name the dialog opened with.
            shownNames.emplace_back(shown);
            ::SetDlgItemTextA(h, 1070, in.name.c_str());
            ::SetDlgItemTextA(h, 1068, in.host.c_str());
            ::SetDlgItemTextA(h, 1069, in.port.c_str());
            ::SetDlgItemTextA(h, 1036, in.user.c_str());
            ::SetDlgItemTextA(h, 1016, in.password.c_str());
            // Zero leaves the type as the dialog was opened with.
            if (in.typeButton)
                SetTick(h, in.typeButton, true);
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        });
        return dialog.DoModal();
    }
    // Answers yes at once; a real question would wait for a user.
    int ConfirmDelete() override { return IDYES; }
};

class ProxyListTest : public ::testing::Test
{
protected:
    // The list is created modeless, so the tests can click and look at it directly, and each
    // closes it with DestroyWindow.
    void Open(TestProxyList& list) { ASSERT_TRUE(list.Create(IDD_PROXY_LIST)); }
    // Gives the first column of each row, with "*" added when the row has image 0, the mark of the
    // default proxy.
    std::vector<std::string> Rows(TestProxyList& list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.m_list.GetItemCount(); ++i)
            rows.emplace_back(std::string(list.m_list.GetItemText(i, 0)) + (list.m_list.GetItemImage(i) == 0 ? "*" : ""));
        return rows;
    }
    void Select(TestProxyList& list, int row)
    {
        // The state change notifies the dialog, which updates its buttons. The selection mark is
        // set separately because changing the state does not move it.
        list.m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.m_list.SetSelectionMark(row);
    }
    // Reads the file through a settings object of its own, so it shows what was really written and
    // not what the dialog holds in memory.
    SiteCommonInfo Stored()
    {
        SiteCommonInfo info = {};
        CommSiteSettings settings;
        settings.ReadSiteCommonInfo(&info, ini.c_str());
        return info;
    }
    MarketTempFolder folder;
    // Needs folder to be constructed already, so it must stay declared after it.
    std::string ini = folder.File("Communication.ini");
    SiteCommonInfo record = MovedRecord();
    static SiteCommonInfo MovedRecord()
    {
        SiteCommonInfo info = {};
        info.proxyMoved = 1;  // as every record read from the file is
        return info;
    }
};

TEST_F(ProxyListTest, AddModifyDeleteKeepTheDefaultAndItsCopy)
{
    {
        // The dialog works on the fixture's record itself: its changes are checked there, and the
        // second list below is opened with what this one left.
        TestProxyList list(nullptr, record, ini.c_str());
        Open(list);
        EXPECT_TRUE(Rows(list).empty());
        list.inputs.push_back({"one", "127.0.0.1", "1080", "u1", "pa55w0rd", 11002});
        Click(list.m_hWnd, 1071);
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"代理1-one*"})) << "the first proxy becomes the default";
        EXPECT_EQ(Text(record.defaultProxy.host, 128), "127.0.0.1");
        EXPECT_EQ(+record.defaultProxy.port, 1080);
        // Button 11002 stands for type 2, and 1092 below for type 1. The unary plus hands the
        // macro a plain number instead of a reference to the field.
        EXPECT_EQ(+record.defaultProxy.type, 2);
        EXPECT_EQ(Text(Stored().defaultProxy.host, 128), "127.0.0.1") << "the record is written at once";
        EXPECT_EQ(std::string(list.m_list.GetItemText(0, 3)), "u1");

        list.inputs.push_back({"two", "127.0.0.2", "8080", "u2", "pa55w0rd", 1092});
        Click(list.m_hWnd, 1071);
        // Each added proxy takes over as the default, not just the first.
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"代理1-one", "代理1-two*"}));
        EXPECT_FALSE(Enabled(list.m_hWnd, 11043)) << "the default cannot be made default";
        EXPECT_TRUE(Enabled(list.m_hWnd, 1074));

        // Renaming the default moves its copy to the new values.
        list.inputs.push_back({"three", "127.0.0.3", "3128", "u3", "pa55w0rd", 0});
        // Nothing is selected first: the dialog acts on the row just added.
        Click(list.m_hWnd, 1074);
        ASSERT_EQ(list.shownNames.back(), "two") << "the name without its prefix";
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"代理1-one", "代理1-three*"}));
        EXPECT_EQ(Text(Stored().defaultProxy.host, 128), "127.0.0.3");
        EXPECT_EQ(+Stored().defaultProxy.port, 3128);
        // No type button was clicked, so the 1 from the earlier input carries over.
        EXPECT_EQ(+Stored().defaultProxy.type, 1);
        // A rename has to remove the section under the old name, or the old proxy would come back
        // on the next opening.
        std::vector<CString> sections = ListProfileSections(ini.c_str());
        std::vector<std::string> names(sections.begin(), sections.end());
        EXPECT_EQ(std::count(names.begin(), names.end(), "代理1-two"), 0);

        const std::string file = MarketTempFolder::ReadBytes(ini);
        for (const std::string& plain : {std::string("pa55w0rd"), Hex("pa55w0rd", true), Hex("pa55w0rd", false)})
            EXPECT_EQ(file.find(plain), std::string::npos) << "the password in the clear: " << plain;

        // Row 0 is "one", which is not the default, so deleting it leaves the mark on "three". The
        // next delete takes the default, which is also the last row.
        Select(list, 0);
        Click(list.m_hWnd, 1002);
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"代理1-three*"}));
        Select(list, 0);
        Click(list.m_hWnd, 1002);
        EXPECT_TRUE(Rows(list).empty());
        EXPECT_EQ(Text(Stored().defaultProxy.host, 128), "127.0.0.3") << "the last delete keeps the copy";
        list.DestroyWindow();
    }
    // Reopened without proxies: the copy comes back as a proxy and the default.
    TestProxyList list(nullptr, record, ini.c_str());
    Open(list);
    // The record keeps no name for its copy, so the restored proxy is named after its host.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"代理1-127.0.0.3*"}));
    ProxyEntry back = {};
    CommSiteSettings settings;
    ASSERT_GT(settings.ReadProxyEntry("代理1-127.0.0.3", &back, ini.c_str()), 0);
    EXPECT_EQ(+back.port, 3128);
    // The stored password is not readable in the file but has to come back unchanged, even through
    // the copy.
    EXPECT_EQ(Text(back.password, 64), "pa55w0rd");
    list.DestroyWindow();
}

TEST_F(ProxyListTest, FixedProxiesCanOnlyBeMadeDefault)
{
    CommSiteSettings settings;
    ProxyEntry fixed = {}, own = {};
    lstrcpyA(fixed.host, "127.0.0.9");
    fixed.port = 9;
    lstrcpyA(own.host, "127.0.0.8");
    own.port = 8;
    ASSERT_TRUE(settings.WriteProxyEntry("代理0-x", &fixed, ini.c_str()));
    ASSERT_TRUE(settings.WriteProxyEntry("代理1-y", &own, ini.c_str()));
    // The record gets the proxy's values but not its name, so the mark on "代理1-y" shows that the
    // default is found by comparing values.
    record.defaultProxy = own;
    TestProxyList list(nullptr, record, ini.c_str());
    Open(list);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"代理0-x", "代理1-y*"}));
    // The "代理0" prefix makes a proxy fixed: modify and delete are off, while make-default stays
    // available.
    Select(list, 0);
    EXPECT_TRUE(Enabled(list.m_hWnd, 11043));
    EXPECT_FALSE(Enabled(list.m_hWnd, 1074));
    EXPECT_FALSE(Enabled(list.m_hWnd, 1002));
    Click(list.m_hWnd, 11043);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"代理0-x*", "代理1-y"}));
    EXPECT_EQ(Text(Stored().defaultProxy.host, 128), "127.0.0.9");
    // The row is now the default, so there is nothing left for the button to do.
    EXPECT_FALSE(Enabled(list.m_hWnd, 11043));
    list.DestroyWindow();
}

TEST_F(ProxyListTest, RandomFilesOpenAndEveryRowReadsBack)
{
    // A fixed seed gives the same files on every run, so a failure can be repeated.
    std::mt19937 random(20261229);
    // Picked byte by byte, so a Chinese character may be cut in half. The sizeof below leaves out
    // the closing zero.
    const char letters[] = "abcXYZ019-_.代理";
    for (int round = 0; round < 25; ++round) {
        std::string content;
        for (int s = 0; s < 6; ++s) {
            // Two names in three get the ordinary prefix, one in six the fixed one and one in six
            // none at all. Names may repeat within a file.
            std::string name = (random() % 3 ? "代理1-" : (random() % 2 ? "代理0" : "site"));
            for (int n = random() % 8; n > 0; --n)
                name += letters[random() % (sizeof letters - 1)];
            std::string value;
            // Up to 599 characters, odd lengths and empty values included.
            const int pairs = static_cast<int>(random() % 600);
            // Positions 0, 7, 14 and so on draw from 18 characters instead of 16, so now and then
            // an "x" or "z" breaks the hex.
            for (int i = 0; i < pairs; ++i)
                value += "0123456789ABCDEFxz"[random() % (i % 7 ? 16 : 18)];
            content += "[" + name + "]\r\n" + name + "=" + value + "\r\n";
        }
        MarketTempFolder::WriteBytes(ini, content);
        // Unlike the fixture's record, proxyMoved is zero here.
        SiteCommonInfo scratch = {};
        TestProxyList list(nullptr, scratch, ini.c_str());
        Open(list);
        CommSiteSettings settings;
        // How many rows survive is left open; what is required is that a row shown in the list can
        // also be read.
        for (int i = 0; i < list.m_list.GetItemCount(); ++i) {
            ProxyEntry entry = {};
            EXPECT_GT(settings.ReadProxyEntry(list.m_list.GetItemText(i, 0), &entry, ini.c_str()), 0) << content;
        }
        list.DestroyWindow();
    }
}

// The proxy dialog with its message boxes recorded.
class TestProxySet : public CDlgProxySet
{
public:
    using CDlgProxySet::CDlgProxySet;
    std::vector<std::string> messages;

protected:
    // Records the caption and text instead of opening a box, which would wait for a user.
    void ShowMessage(const char* text, const char* caption, UINT) override
    {
        messages.push_back(std::string(caption) + ": " + text);
    }
};

TEST_F(ProxyListTest, ProxyDialogChecksInOrder)
{
    CommSiteSettings settings;
    ProxyEntry existing = {};
    lstrcpyA(existing.host, "127.0.0.1");
    existing.port = 1;
    ASSERT_TRUE(settings.WriteProxyEntry("代理1-Exist", &existing, ini.c_str()));
    const std::string title = AfxGetAppName() ? AfxGetAppName() : "Linkwire";
    struct Row {
        const char* openName;
        const char* name;
        const char* host;
        const char* port;
        const char* message;  // null: accepted
        const char* section;
        // What m_nPort holds after the run, on refused rows too: "abc" gives 0, and "70000" is
        // kept as 70000 although it is out of range.
        int port_;
    };
    // A named string, because the table keeps only a pointer into it.
    const std::string dup = title + ": 该名称已经存在!";
    // The third last to last rows show how names are treated. "exist" clashes with the stored
    // "Exist" whatever the case, but is accepted when the dialog was opened for that same name.
    // Brackets are dropped, so "a]b" becomes "ab" and "[]" with a return counts as empty. Port
    // "1080x" is read up to its first non-digit.
    const Row rows[] = {
        {"", "n", "", "1080", "设置代理服务器: 请输入代理服务器的IP地址!", nullptr, 1080},
        {"", "n", "h\r\nx", "1080", "设置代理服务器: 请输入代理服务器的IP地址!", nullptr, 1080},
        {"", "n", "h", "abc", "设置代理服务器: 请输入代理服务器的端口号!", nullptr, 0},
        {"", "n", "h", "70000", "设置代理服务器: 请输入代理服务器的端口号!", nullptr, 70000},
        {"", "", "h", "1080", "设置代理服务器: 请输入代理服务器的代理名称!", nullptr, 1080},
        {"", "[]\r", "h", "1080", "设置代理服务器: 请输入代理服务器的代理名称!", nullptr, 1080},
        {"", "exist", "h", "1080", dup.c_str(), nullptr, 1080},
        {"EXIST", "exist", "h", "1080x", nullptr, "代理1-exist", 1080},
        {"", "a]b", "h", "65535", nullptr, "代理1-ab", 65535},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + "/" + row.host + "/" + row.port);
        TestProxySet dialog(nullptr, record, ini.c_str(), nullptr);
        dialog.m_strName = row.openName;
        bool stillOpen = false;
        // Capturing by reference works because DoModal returns before this pass of the loop ends.
        RunSoon(dialog, [&] {
            HWND h = dialog.m_hWnd;
            ::SetDlgItemTextA(h, 1070, row.name);
            ::SetDlgItemTextA(h, 1068, row.host);
            ::SetDlgItemTextA(h, 1069, row.port);
            ::SendMessageA(h, WM_COMMAND, IDOK, 0);
            // OK was sent, so the checks have finished by now. An accepted dialog can still exist
            // inside its own modal loop, hence the test for visibility too.
            stillOpen = ::IsWindow(h) && ::IsWindowVisible(h);
            if (stillOpen)
                ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
        });
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(dialog.m_nPort, row.port_);
        if (row.message) {
            // A refused dialog stays open until the step cancels it, so the message and the open
            // window are what tell a refusal.
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(dialog.messages, std::vector<std::string>{row.message});
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(dialog.messages.empty());
            EXPECT_EQ(std::string(dialog.m_strSection), row.section);
        }
    }
}

TEST_F(ProxyListTest, TradingLinkHidesHttpGet)
{
    const std::string programIni = folder.File("Peltomark.ini");
    ::WritePrivateProfileStringA("通讯设置-市场分类开关", "交易", "1", programIni.c_str());
    for (uint32_t window : {0u, 1u}) {
        SCOPED_TRACE(window);
        record.tradingWindow = window;
        TestProxySet dialog(nullptr, record, ini.c_str(), programIni.c_str());
        // Type 3 belongs to button 1094, the one that is hidden when tradingWindow is 1.
        dialog.m_nType = 3;
        dialog.m_strName = "p";
        dialog.m_strHost = "127.0.0.1";
        dialog.m_nPort = 80;
        bool getShown = false, getTicked = false, connectTicked = false;
        RunSoon(dialog, [&] {
            HWND h = dialog.m_hWnd;
            // All three are read before OK is posted, while the controls still exist.
            getShown = Visible(h, 1094);
            getTicked = ::IsDlgButtonChecked(h, 1094) == BST_CHECKED;
            connectTicked = ::IsDlgButtonChecked(h, 1092) == BST_CHECKED;
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(getShown, window == 0);
        EXPECT_EQ(getTicked, window == 0);
        // With 1094 hidden, 1092 is ticked in its place, but that is display only: type 3 survives
        // OK.
        EXPECT_EQ(connectTicked, window != 0);
        EXPECT_EQ(dialog.m_nType, 3) << "no button clicked: the type stays";
    }
}

} // namespace
