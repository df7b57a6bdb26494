// Opening stored and system pages by name with the program's own page templates.
#include "PageTestApp.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "shared/market/RunLog.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pages/ZqDoc.h"
#include "tickdesk/pages/ZqMultiDocTemplate.h"
#include "tickdesk/pageviews/PageSettings.h"

namespace {

std::vector<std::string> g_messages;
int RecordMessage(LPCSTR text, UINT)
{
    g_messages.emplace_back(text);
    return IDOK;
}

class PagesByNameTest : public PageTestApp {
protected:
    void SetUp() override
    {
        PageTestApp::SetUp();
        g_messages.clear();
        SetPageMessageBox(&RecordMessage);
        settings = SelfDir() + "页面设置.cfg";
    }
    void TearDown() override
    {
        SetPageMessageBox(nullptr);
        PageTestApp::TearDown();
    }

    void WriteSection(const char* name, int pageId, const char* openTypes = "")
    {
        ::WritePrivateProfileStringA(name, "页面ID", std::to_string(pageId).c_str(), settings.c_str());
        if (openTypes[0] != '\0')
            ::WritePrivateProfileStringA(name, "打开类型", openTypes, settings.c_str());
    }
    bool HasSection(const char* name) const
    {
        char probe[8] = "";
        return ::GetPrivateProfileStringA(name, NULL, "", probe, sizeof(probe), settings.c_str()) != 0;
    }
    // A stored split page with its page file, closed again.
    void StorePage(const char* name, int pageId = 26043)
    {
        WriteSection(name, pageId);
        PageDefinition user;
        user.name = name;
        user.pageId = pageId;
        auto* split = static_cast<CZqMultiDocTemplate*>(FindPageTemplate(pageId));
        CDocument* doc = split->OpenPageFile(nullptr, TRUE, &user);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(static_cast<CZqDoc*>(doc)->SavePage(&user, 2));
        CZqChildFrame* frame = FindPageFrameByName(name);
        ASSERT_NE(frame, nullptr);
        SetProgramClosing(true);  // the last named page closes too
        frame->DestroyWindow();
        SetProgramClosing(false);
        ASSERT_EQ(FindPageFrameByName(name), nullptr);
    }
    std::string RunLog() const { return ReadBytes(std::string(GetRunLogPath())); }

    std::string settings;
};

}  // namespace

TEST_F(PagesByNameTest, AStoredPageOpensRegisteredAndLogged)
{
    StorePage("存页");
    CZqChildFrame* frame = OpenPageFile("存页", TRUE);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FindPageFrameByName("存页"), frame);
    EXPECT_EQ(frame->GetPageDefinition().pageId, 26043);
    EXPECT_NE(RunLog().find("模块：Tickdesk  文件：ZqChildFrame 行：8385 \r\n\t\t\t描述：打开页面:存页\r\n"),
              std::string::npos);
    EXPECT_EQ(OpenPageFile("存页", FALSE), frame) << "a shown page is activated, not opened twice";
}

TEST_F(PagesByNameTest, MissingTemplateOrFileGivesNothing)
{
    WriteSection("无模板", 12345);
    EXPECT_EQ(OpenPageFile("无模板", TRUE), nullptr);
    EXPECT_TRUE(HasSection("无模板")) << "without a template the definition stays";
    EXPECT_EQ(OpenPageFile("没有此页", TRUE), nullptr);

    // Without its page file a user page is not valid: nothing opens, and a read deletes nothing.
    WriteSection("无文件页", 26043);
    EXPECT_EQ(OpenPageFile("无文件页", TRUE), nullptr);
    EXPECT_TRUE(HasSection("无文件页"));

    WriteSection("坏页", 26043);  // a page file the template cannot read
    WriteBytes(SelfDir() + "坏页.qte", "not a page");
    const int frames = GetPageFrameCount();
    EXPECT_EQ(OpenPageFile("坏页", TRUE), nullptr);
    EXPECT_EQ(GetPageFrameCount(), frames);
    EXPECT_FALSE(HasSection("坏页")) << "a damaged page is deleted";
    EXPECT_NE(RunLog().find("描述：删除页面:坏页\r\n"), std::string::npos);
}

TEST_F(PagesByNameTest, OpenByNameReturnsTheCallerForItsOwnPage)
{
    CZqChildFrame* report = FindPageFrame(26201, TRUE);
    ASSERT_NE(report, nullptr);
    const int frames = GetPageFrameCount();
    EXPECT_EQ(OpenPageByName(report, "", nullptr), report);
    EXPECT_EQ(OpenPageByName(report, "动态显示牌", nullptr), report);
    EXPECT_EQ(GetPageFrameCount(), frames);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(PagesByNameTest, MissingOrUnsafeStoredPagesAreReported)
{
    CZqChildFrame* report = FindPageFrame(26201, TRUE);
    ASSERT_NE(report, nullptr);
    const int frames = GetPageFrameCount();
    EXPECT_EQ(OpenPageByName(report, "不存在的页", nullptr), nullptr);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], " 抱歉！ \"不存在的页\" 页面不存在或已经损坏,请重新建立。");

    // A section that names a page file outside the pages folder is no page at all.
    WriteSection("..\\x", 26043);
    WriteBytes(folder + "x.qte", "");
    EXPECT_EQ(OpenPageByName(report, "..\\x", nullptr), nullptr);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[1], " 抱歉！ \"..\\x\" 页面不存在或已经损坏,请重新建立。");
    EXPECT_EQ(OpenPageFile("..\\x", TRUE), nullptr);
    EXPECT_EQ(GetPageFrameCount(), frames);
}

TEST_F(PagesByNameTest, OpenByNameShowsAStoredPage)
{
    StorePage("乙存页");
    CZqChildFrame* report = FindPageFrame(26201, TRUE);
    ASSERT_NE(report, nullptr);
    CZqChildFrame* page = OpenPageByName(report, "乙存页", nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page, report);
    EXPECT_EQ(FindPageFrameByName("乙存页"), page);
    EXPECT_EQ(OpenPageByName(page, "乙存页", nullptr), page);
}

namespace {

// The main frame's side with a page-tab window: its busy mark, tabs and page group.
class TabShell : public PageFrameShell {
public:
    WORD GetLayoutFlags() override { return kLayoutNativeFrame; }
    CWnd* MakeFrameBar(CZqChildFrame*, UINT) override { return nullptr; }
    BOOL SetMainMenu(UINT) override { return FALSE; }
    void UpdateMainTitle() override {}
    bool HasPageTabs() override { return true; }
    void SetPageTabsBusy(bool busy) override
    {
        this->busy = busy;
        wasBusy = wasBusy || busy;
    }
    void RestartPageTabTimer() override {}
    void AddPageTab(LPCSTR name, LPCSTR, CWnd* frame, int value) override
    {
        tabs.emplace_back(name, frame);
        values.push_back(value);
    }
    std::vector<int> values;
    void AddToPageGroupList(LPCSTR name) override { group.emplace_back(name); }
    void WriteClientCaption(LPCSTR) override {}

    bool busy = false;
    bool wasBusy = false;
    std::vector<std::pair<std::string, CWnd*>> tabs;
    std::vector<std::string> group;
};

// The new-page dialog's stand-in: what it was asked, what it answers.
struct DialogStandIn {
    int answer = IDCANCEL;
    PageDefinition chosen;
    std::vector<std::pair<int, std::string>> runs;  // mode, title
    std::string defaultName;
    bool busyWhileShown = false;
};
DialogStandIn g_dialog;
TabShell* g_shell = nullptr;
int g_questionAnswer = IDNO;
std::vector<UINT> g_questionTypes;

int RunStandIn(int mode, LPCSTR title, LPCSTR defaultName, PageDefinition* chosen)
{
    g_dialog.runs.emplace_back(mode, title);
    g_dialog.defaultName = defaultName;
    g_dialog.busyWhileShown = g_shell != nullptr && g_shell->busy;
    if (g_dialog.answer == IDOK)
        *chosen = g_dialog.chosen;
    return g_dialog.answer;
}

int AnswerQuestion(LPCSTR text, UINT type)
{
    g_messages.emplace_back(text);
    g_questionTypes.push_back(type);
    return g_questionAnswer;
}

class PageDialogTest : public PagesByNameTest {
protected:
    void SetUp() override
    {
        PagesByNameTest::SetUp();
        g_dialog = DialogStandIn();
        g_questionAnswer = IDNO;
        g_questionTypes.clear();
        g_shell = &shell;
        previous = SetPageFrameShell(&shell);
        SetNewPageDialog(&RunStandIn);
        SetPageMessageBox(&AnswerQuestion);
    }
    void TearDown() override
    {
        SetNewPageDialog(nullptr);
        SetPageFrameShell(previous);
        g_shell = nullptr;
        PagesByNameTest::TearDown();
    }
    void Choose(const char* name, int pageId)
    {
        g_dialog.answer = IDOK;
        g_dialog.chosen = PageDefinition();
        g_dialog.chosen.name = name;
        g_dialog.chosen.pageId = pageId;
    }
    // Nothing was made and the busy mark went again.
    void ExpectNothingLeft(const char* name, int frames)
    {
        EXPECT_EQ(GetPageFrameCount(), frames);
        EXPECT_EQ(FindPageFrameByName(name), nullptr);
        EXPECT_TRUE(shell.tabs.empty());
        EXPECT_TRUE(shell.group.empty());
        EXPECT_TRUE(shell.wasBusy);
        EXPECT_FALSE(shell.busy);
    }

    TabShell shell;
    PageFrameShell* previous = nullptr;
};

}  // namespace

TEST_F(PageDialogTest, SavingOverAnExistingOrSystemPageAsksAndNoLeavesNothing)
{
    StorePage("已有页");
    const int frames = GetPageFrameCount();
    for (const char* name : {"已有页", "动态显示牌"}) {
        g_messages.clear();
        Choose(name, 26043);
        CString out = "untouched";
        EXPECT_EQ(SavePageFile("默认名", &out), nullptr) << name;
        ASSERT_EQ(g_messages.size(), 1u) << name;
        EXPECT_EQ(g_messages[0], std::string("页面\" ") + name + " \"已经存在，是否覆盖？");
        EXPECT_EQ(g_questionTypes.back(), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION));
        EXPECT_STREQ(out, "untouched");
        EXPECT_EQ(g_dialog.runs.back().first, kNewPageDefine);
        EXPECT_EQ(g_dialog.defaultName, "默认名");
        EXPECT_TRUE(g_dialog.busyWhileShown);
        ExpectNothingLeft("已有页", frames);
    }
}

TEST_F(PageDialogTest, CancellingEitherDialogLeavesNothing)
{
    const int frames = GetPageFrameCount();
    EXPECT_EQ(SavePageFile("甲", nullptr), nullptr);
    EXPECT_EQ(OpenPageWithDialog("", TRUE), nullptr);
    ASSERT_EQ(g_dialog.runs.size(), 2u);
    EXPECT_EQ(g_dialog.runs[1], (std::pair<int, std::string>(kNewPageChoose, "打开页面")));
    EXPECT_TRUE(g_messages.empty());
    ExpectNothingLeft("甲", frames);

    // A name that is no plain file name is no page: no question, no file.
    Choose("..\\外面", 26043);
    EXPECT_EQ(SavePageFile("", nullptr), nullptr);
    EXPECT_TRUE(g_messages.empty());
    ExpectNothingLeft("..\\外面", frames);
}

TEST_F(PageDialogTest, ANewPageOpensRegisteredWithItsTabAndGroup)
{
    Choose("新定义页", 26043);
    CString out;
    CZqChildFrame* frame = SavePageFile("新定义页", &out);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(g_messages.empty()) << "a new name is not asked about";
    EXPECT_EQ(FindPageFrameByName("新定义页"), frame);
    EXPECT_STREQ(out, "新定义页");
    ASSERT_EQ(shell.tabs.size(), 1u);
    EXPECT_EQ(shell.tabs[0], (std::pair<std::string, CWnd*>("新定义页", frame)));
    EXPECT_EQ(shell.values, std::vector<int>{0}) << "a new page's tab stays with the group";
    EXPECT_EQ(shell.group, std::vector<std::string>{"新定义页"});
    EXPECT_FALSE(shell.busy);
    SetProgramClosing(true);
    frame->DestroyWindow();
    SetProgramClosing(false);
}

TEST_F(PageDialogTest, OpeningWithTheDialogKeepsAPageThatDoesNotOpen)
{
    StorePage("选中页");
    Choose("选中页", 26043);
    CZqChildFrame* frame = OpenPageWithDialog("", TRUE);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FindPageFrameByName("选中页"), frame);
    ASSERT_EQ(shell.tabs.size(), 1u);
    EXPECT_EQ(shell.tabs[0].second, frame);
    EXPECT_EQ(shell.values, std::vector<int>{1}) << "a page opened on its own has a transient tab";
    EXPECT_FALSE(shell.busy);

    WriteSection("无文件页", 26043);
    shell.tabs.clear();
    EXPECT_EQ(OpenPageWithDialog("无文件页", TRUE), nullptr);
    EXPECT_TRUE(HasSection("无文件页")) << "the dialog's open deletes no page";
    EXPECT_TRUE(shell.tabs.empty());
    EXPECT_FALSE(shell.busy);
}

namespace {

// The WM_COMMANDs sent to windows of this thread while it lives.
class SentCommands {
public:
    SentCommands() : m_hook(::SetWindowsHookExA(WH_CALLWNDPROC, &Record, NULL, ::GetCurrentThreadId()))
    {
        s_commands.clear();
    }
    ~SentCommands() { ::UnhookWindowsHookEx(m_hook); }
    static std::vector<std::pair<HWND, WPARAM>> s_commands;

private:
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_COMMAND)
            s_commands.emplace_back(message->hwnd, message->wParam);
        return ::CallNextHookEx(NULL, code, wParam, lParam);
    }
    HHOOK m_hook;
};
std::vector<std::pair<HWND, WPARAM>> SentCommands::s_commands;

std::vector<WPARAM> CommandsTo(CWnd* window)
{
    std::vector<WPARAM> commands;
    for (const auto& [hWnd, command] : SentCommands::s_commands)
        if (hWnd == window->GetSafeHwnd())
            commands.push_back(command);
    return commands;
}

StockKey ShanghaiA()
{
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    return key;
}

}  // namespace

TEST_F(PagesByNameTest, MarketPagesGetTheCategoryCommandOfTheStock)
{
    RegisterFixtureMarkets();
    NumberMarketCategories(0x1000);
    const StockKey stock = ShanghaiA();
    const int category = GetCategoryCommandId(0x1100, 1);
    ASSERT_GT(category, 0);
    {
        SentCommands sent;
        CZqChildFrame* report = OpenPageByName(nullptr, "动态显示牌", &stock);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->m_nPageType, 26201);
        EXPECT_EQ(CommandsTo(report), std::vector<WPARAM>{static_cast<WPARAM>(category)});
    }
    // A stored page of open type 2 gets the category's market report command.
    StorePage("类型二页");
    ::WritePrivateProfileStringA("类型二页", "打开类型", "2", settings.c_str());
    {
        SentCommands sent;
        CZqChildFrame* page = OpenPageByName(nullptr, "类型二页", &stock);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(CommandsTo(page), std::vector<WPARAM>{static_cast<WPARAM>(category + 10000)});
    }
    // A stored page whose view is a page view is told to show the stock.
    StorePage("报价存页", 26201);
    CZqChildFrame* shown = OpenPageByName(nullptr, "报价存页", &stock);
    ASSERT_NE(shown, nullptr);
    CWnd* first = CWnd::FromHandlePermanent(::GetWindow(shown->GetSafeHwnd(), GW_CHILD));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(CViewCutPage)));
    const StockKey* last = static_cast<CViewCutPage*>(first)->GetLastShownStock();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->type, stock.type);
    EXPECT_EQ(std::memcmp(last->code, stock.code, sizeof stock.code), 0);
    FreeAllMarkets();
}

// The page frame's "另存为" onto the name of another open page: that page is saved and closed
// first, then the current page is saved under the new name, closed and opened again by it.
TEST_F(PageDialogTest, SaveAsOntoAnOpenPageSavesAndClosesItThenReopensByTheNewName)
{
    for (const char* name : {"甲页", "乙页", "丙页"})
        StorePage(name);
    CZqChildFrame* kept = OpenPageWithDialog("丙页", TRUE);  // the last page never closes
    CZqChildFrame* other = OpenPageWithDialog("乙页", TRUE);
    CZqChildFrame* current = OpenPageWithDialog("甲页", TRUE);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(current, nullptr);
    // Open but no longer stored: nothing to ask about.
    ::WritePrivateProfileStringA("乙页", nullptr, nullptr, settings.c_str());
    ::DeleteFileA((SelfDir() + "乙页.qte").c_str());
    static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIActivate(current);
    const HWND otherWindow = other->m_hWnd, currentWindow = current->m_hWnd;
    Choose("乙页", 26043);
    g_dialog.runs.clear();
    current->SendMessage(WM_COMMAND, 40505, 0);
    EXPECT_EQ(g_dialog.runs, (std::vector<std::pair<int, std::string>>{{1, "页面另保存为..."}}));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_FALSE(::IsWindow(otherWindow));
    EXPECT_FALSE(::IsWindow(currentWindow));
    CZqChildFrame* reopened = FindPageFrameByName("乙页");
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened->m_hWnd, currentWindow);
    EXPECT_EQ(FindPageFrameByName("甲页"), nullptr);
    EXPECT_EQ(GetPageNameMapCount(), 2) << "乙页 once, and 丙页";
    EXPECT_TRUE(HasSection("乙页"));
    ASSERT_TRUE(FileExists(SelfDir() + "乙页.qte"));
    // The current page's views, the pane host marked saved-as (view flag 0x2).
    const std::string savedAs = ReadBytes(SelfDir() + "乙页.qte"), original = ReadBytes(SelfDir() + "甲页.qte");
    ASSERT_EQ(savedAs.size(), original.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < savedAs.size(); ++i)
        if (savedAs[i] != original[i])
            differ.push_back(i);
    ASSERT_EQ(differ.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(savedAs[differ[0]]), static_cast<unsigned char>(original[differ[0]] | 0x02));

    // Closing with two pages open closes the active one.
    static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIActivate(reopened);
    const HWND reopenedWindow = reopened->m_hWnd;
    reopened->SendMessage(WM_COMMAND, 40507, 0);
    EXPECT_FALSE(::IsWindow(reopenedWindow));
    ASSERT_TRUE(::IsWindow(kept->m_hWnd));
    static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIActivate(kept);
    kept->SendMessage(WM_COMMAND, 40507, 0);
    EXPECT_TRUE(::IsWindow(kept->m_hWnd)) << "the last page stays";
    SetProgramClosing(true);
    kept->DestroyWindow();
    SetProgramClosing(false);
}
