// End to end: 资讯 → 研报检索... (command 30278) in Peltomark.exe sends the page frame its
// report-search service ("VEL_GET_VELMAIN" + 111) with the report's selected stock; the
// "研报检索" window asks the loopback report web service (its address written into the demo
// user's settings, as the quote site is) for that stock's reports, the information page shows
// the page it built, and clicking a report there downloads it in the "下载..." dialog, which asks
// before opening it.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <windows.h>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "tools/quoteserver/ReportWebServer.h"

namespace {

struct Found {
    DWORD process;
    std::string text;
    HWND window;
};

BOOL CALLBACK FindByText(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<Found*>(data);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof text);
    if (process == search.process && ::IsWindowVisible(window) && search.text == text) {
        search.window = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopLevel(DWORD process, const std::string& text)
{
    Found search{process, text, nullptr};
    ::EnumWindows(FindByText, reinterpret_cast<LPARAM>(&search));
    return search.window;
}

// A visible message box of the process whose static text begins with the prefix.
HWND FindMessageBox(DWORD process, const std::string& prefix, std::string* text)
{
    struct Box {
        DWORD process;
        const std::string* prefix;
        std::string* text;
        HWND found;
    } box{process, &prefix, text, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& b = *reinterpret_cast<Box*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            char name[16] = "";
            ::GetClassNameA(window, name, sizeof name);
            if (owner != b.process || !::IsWindowVisible(window) || std::string(name) != "#32770")
                return TRUE;
            char body[512] = "";
            ::GetDlgItemTextA(window, 0xFFFF, body, sizeof body);
            if (std::string(body).rfind(*b.prefix, 0) != 0)
                return TRUE;
            *b.text = body;
            b.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box.found;
}

// The texts of the process's visible top-level windows, for a failure's message.
std::string TopLevelTexts(DWORD process)
{
    struct All {
        DWORD process;
        std::string texts;
    } all{process, ""};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& a = *reinterpret_cast<All*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            char text[256] = "", body[256] = "";
            ::GetWindowTextA(window, text, sizeof text);
            ::GetDlgItemTextA(window, 0xFFFF, body, sizeof body);
            if (owner == a.process && ::IsWindowVisible(window))
                a.texts += std::string("[") + text + "|" + body + "] ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all.texts;
}

// The process's page views, shown or not.
std::set<HWND> HtmlViews(DWORD process)
{
    struct All {
        DWORD process;
        std::set<HWND> views;
    } all{process, {}};
    ::EnumWindows(
        [](HWND top, LPARAM data) -> BOOL {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(top, &owner);
            if (owner == reinterpret_cast<All*>(data)->process)
                ::EnumChildWindows(
                    top,
                    [](HWND window, LPARAM data) -> BOOL {
                        char name[64] = "";
                        ::GetClassNameA(window, name, sizeof name);
                        if (std::string(name) == "Internet Explorer_Server")
                            reinterpret_cast<All*>(data)->views.insert(window);
                        return TRUE;
                    },
                    data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all.views;
}

// The process's page views with their size, visibility and parent, for a failure's message.
std::string HtmlViewTexts(DWORD process)
{
    std::string texts;
    for (HWND view : HtmlViews(process)) {
        char parent[64] = "", text[128] = "";
        const HWND up = ::GetParent(view);
        ::GetClassNameA(up, parent, sizeof parent);
        ::GetWindowTextA(up, text, sizeof text);
        RECT r{};
        ::GetWindowRect(view, &r);
        char line[400];
        std::snprintf(line, sizeof line, "[%p %ldx%ld at %ld,%ld %s in %s '%s'] ", static_cast<void*>(view), r.right - r.left,
                      r.bottom - r.top, r.left, r.top, ::IsWindowVisible(view) ? "shown" : "hidden", parent, text);
        texts += line;
    }
    return texts;
}

// The largest shown page view that was not there before: the main window's top strip is a
// page view too, and the information page's one may come after it.
HWND FindNewHtmlView(DWORD process, const std::set<HWND>& before)
{
    HWND best = nullptr;
    LONG bestArea = 0;
    for (HWND view : HtmlViews(process)) {
        RECT r{};
        if (before.count(view) != 0 || !::IsWindowVisible(view) || !::GetWindowRect(view, &r))
            continue;
        const LONG area = (r.right - r.left) * (r.bottom - r.top);
        if (area > bestArea) {
            best = view;
            bestArea = area;
        }
    }
    return best;
}

class RecordingWebServer {
public:
    RecordingWebServer()
    {
        web_.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> guard(lock_);
            lines_.push_back(line);
        };
        std::string error;
        started_ = web_.Start(0, error);
        EXPECT_TRUE(started_) << error;
    }
    bool Started() const { return started_; }
    uint16_t Port() const { return web_.Port(); }
    // The first logged request line holding the text, or empty.
    std::string Line(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const std::string& line : lines_)
            if (line.find(text) != std::string::npos)
                return line;
        return std::string();
    }

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
    bool started_ = false;
    ReportWebServer web_;
};

TEST(PeltomarkEndToEnd, TheReportSearchCommandListsAndOpensTheServersReports)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    RecordingWebServer web;
    ASSERT_TRUE(web.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(PointClientAtReportServer(folder.Path(), web.Port(), error)) << error;
    const std::string page = folder.Path() + "Setting\\SearChHtml.html";
    char bin[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, bin, MAX_PATH);
    std::string styles = bin;
    styles = styles.substr(0, styles.find_last_of("\\/") + 1) + "Setting\\Style_HTML.dat";
    ASSERT_TRUE(::CopyFileA(styles.c_str(), (folder.Path() + "Setting\\Style_HTML.dat").c_str(), FALSE)) << styles;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND grid = program.WaitForReport();
    ASSERT_NE(grid, nullptr);
    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (main = program.MainWindow()) != nullptr; }, 15000));
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
                for (uint16_t type : s.requestTypes)
                    if (s.loggedIn && (type == 0x0201 || type == 0x0203))
                        return true;
            return false;
        },
        30000));
    // The report's first row (below the header) is the selected stock.
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    ::SendMessageA(grid, WM_LBUTTONUP, 0, firstRow);

    const std::set<HWND> viewsBefore = HtmlViews(program.ProcessId());
    ::PostMessageA(main, WM_COMMAND, 30278, 0);  // 资讯(&I) → 研报检索...
    HWND search = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (search = FindTopLevel(program.ProcessId(), "个股研究报告")) != nullptr ||
                                       (search = FindTopLevel(program.ProcessId(), "研报检索")) != nullptr; },
                          20000))
        << "no report search window: " << TopLevelTexts(program.ProcessId());
    std::string list;
    ASSERT_TRUE(WaitUntil([&] { return !(list = web.Line("/YCPJ/YJBGByCodes.aspx?codes=")).empty(); }, 20000))
        << "the report list was not asked for: " << [&] {
               char status[128] = "";
               ::GetDlgItemTextA(search, 10114, status, sizeof status);
               return std::string(status);
           }();
    const size_t at = list.find("codes=") + 6;
    const std::string code = list.substr(at, 6);
    EXPECT_EQ(list.substr(at + 6, 1), "&") << "one stock, the selected one: " << list;
    ASSERT_TRUE(WaitUntil(
        [&] { return MarketTempFolder::ReadBytes(page).find(code + "深度报告：稳健增长") != std::string::npos; }, 20000))
        << "the page does not list the server's reports for " << code << ": " << MarketTempFolder::ReadBytes(page);
    const std::string html = MarketTempFolder::ReadBytes(page);
    EXPECT_NE(html.find("<title>研报检索</title>"), std::string::npos) << "the search of a selection names its page";
    EXPECT_NE(html.find(code + "_yb1.txt&amp;ZQINFOZQURL&amp;"), std::string::npos) << html;

    // The information page shows it: its HTML view, then a click on one of its links.
    HWND view = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (view = FindNewHtmlView(program.ProcessId(), viewsBefore)) != nullptr; }, 20000))
        << "no page view: " << HtmlViewTexts(program.ProcessId());
    PeltomarkProgram::KeepOnTop(view);
    RECT client{};
    // Found, the view may not have its size yet on a loaded machine.
    ASSERT_TRUE(WaitUntil([&] { return ::GetClientRect(view, &client) && client.bottom > 20 && client.right > 20; }, 20000))
        << "the page view has no size: " << HtmlViewTexts(program.ProcessId());
    // Clicks over the page until one lands on a report link: the download dialog opens, and the
    // report arrives whole before anything is opened, so the question naming it comes last.
    HWND download = nullptr, box = nullptr;
    std::string question;
    // A loaded machine may lay the page out only while the first sweep runs: sweep again.
    for (int sweep = 0; sweep < 3 && download == nullptr && box == nullptr; ++sweep) {
        if (sweep > 0) {
            ::Sleep(2000);
            ::GetClientRect(view, &client);
        }
        for (int y = 4; y < client.bottom && download == nullptr && box == nullptr; y += 6) {
            for (int x = 4; x < client.right && x < 200 && download == nullptr && box == nullptr; x += 12) {
                // Posted, as the user's clicks come: the view hears its control's notices only
                // outside a message sent from another thread.
                ::PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                ::PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                ::Sleep(30);
                download = FindTopLevel(program.ProcessId(), "下载...");
                box = FindMessageBox(program.ProcessId(), "是否打开附件", &question);
            }
        }
    }
    // Under load the program may still be working through the posted clicks.
    WaitUntil(
        [&] {
            download = FindTopLevel(program.ProcessId(), "下载...");
            box = FindMessageBox(program.ProcessId(), "是否打开附件", &question);
            return download != nullptr || box != nullptr;
        },
        20000);
    ASSERT_TRUE(download != nullptr || box != nullptr) << "no link of the page opened the download dialog; the views: "
        << HtmlViewTexts(program.ProcessId()) << " the clicked one " << view << " " << client.right << "x" << client.bottom
        << "; the log: " << MarketTempFolder::ReadBytes(folder.Path() + "Setting\\runlog.dat");
    ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(program.ProcessId(), "是否打开附件", &question)) != nullptr; },
                          30000))
        << "the download did not end with the question: " << TopLevelTexts(program.ProcessId());
    EXPECT_NE(question.find(code + "_yb"), std::string::npos) << question;
    EXPECT_TRUE(!web.Line("/YCPJ/YCPJYW.aspx?wjs=" + code + "_yb").empty() ||
                !web.Line("/YCPJ/GetContentWithHeader.aspx?wj=" + code + "_yb").empty())
        << "the report was not fetched";
    ::PostMessageA(box, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(WaitUntil([&] { return FindMessageBox(program.ProcessId(), "是否打开附件", &question) == nullptr; }, 10000));
}

}  // namespace
