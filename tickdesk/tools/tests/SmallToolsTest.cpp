// The small tools as real windows: the Gann parameter dialogs, the countdown prompt, the
// feedback dialog and its request bytes, the date dialog and the icon changer.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramIcon.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/Advance.h"
#include "tickdesk/tools/DlgChangeIcon.h"
#include "tickdesk/tools/DlgClosePrompt.h"
#include "tickdesk/tools/DlgGannHexagon.h"
#include "tickdesk/tools/DlgGannSquareParam.h"
#include "tickdesk/tools/DlgHisBuySellSetDate.h"
#include "tickdesk/tools/FeedbackRequest.h"
#include "tickdesk/tools/GannNumberText.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/tools/tests/ModalDriver.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

std::string Text(HWND window, int id)
{
    char text[1024] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

void Click(HWND window, int id) { ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(window, id)); }

class RecordingFrame : public ToolFrameStandIn {
public:
    void SendRequestToServer(const void* packet, int length, uint32_t flags, int serverKind) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        requests.emplace_back(bytes, bytes + length);
        kinds.push_back(serverKind);
        this->flags.push_back(flags);
    }
    std::vector<std::vector<uint8_t>> requests;
    std::vector<int> kinds;
    std::vector<uint32_t> flags;
};

class SmallTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        previousBox = SetToolMessageBox(RecordBox);
    }
    void TearDown() override { SetToolMessageBox(previousBox); }

    // Runs the dialog with one step on its window; the step returns what it saw.
    template <class Dialog, class Step>
    INT_PTR Run(Dialog& dialog, Step step)
    {
        dialog.m_nShowMode = 2;
        INT_PTR result = -2;
        bool ran = false;
        ModalDriver::During(
            [&](HWND window) {
                if (!ran) {
                    ran = true;
                    step(window);
                }
                return true;
            },
            [&] { result = dialog.DoModal(); });
        EXPECT_TRUE(ran);
        return result;
    }
    ToolMessageBoxFn previousBox = nullptr;
};

}  // namespace

// ---- Gann ----

TEST(GannNumberTextTest, CharactersAndValues)
{
    const struct {
        const char* text;
        bool whole, passes;
        double value;
    } cases[] = {
        {"  12.5 ", false, true, 12.5}, {"", false, true, 0},     {"+-1", false, true, 0},
        {"+-5", true, true, 0},         {"9.5", true, false, 0},  {"1e3", false, false, 0},
        {"-3", true, true, -3},         {"1 2", false, false, 0}, {"abc", false, false, 0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(GannNumberText(c.text, c.whole, &value), c.passes) << c.text;
        if (c.passes)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST_F(SmallTools, GannSquareOpensOnTheBlockAndReadsItBack)
{
    GannSquareParams params{10.5, 0.1, 25, 1, 0, 1};
    std::vector<std::string> shown;
    CDlgGannSquareParam dialog(&params, nullptr);
    const INT_PTR result = Run(dialog, [&](HWND w) {
        shown = {Text(w, kGannSquareStart), Text(w, kGannSquareStep), Text(w, kGannSquareGrid),
                 Text(w, kGannSquareOrder), Text(w, kGannSquareSupport),
                 ::IsDlgButtonChecked(w, kGannSquareNumbers) == BST_CHECKED ? "checked" : "clear"};
        ::SetDlgItemTextA(w, kGannSquareStep, "");
        ::SendDlgItemMessageA(w, kGannSquareGrid, CB_SETCURSEL, 0, 0);  // "7 *"
        ::SendDlgItemMessageA(w, kGannSquareSupport, CB_SETCURSEL, 1, 0);
        ::SendDlgItemMessageA(w, kGannSquareOrder, CB_SETCURSEL, 0, 0);
        ::SetDlgItemTextA(w, kGannSquareStart, "+-1");
        ::CheckDlgButton(w, kGannSquareNumbers, BST_UNCHECKED);
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"10.500", "0.100", "25 *", "普通排列", "阻力位", "checked"}));
    EXPECT_DOUBLE_EQ(params.coefficient, 0);  // an empty step
    EXPECT_EQ(params.cells, 7);
    EXPECT_EQ(params.support, 1);
    EXPECT_EQ(params.order, 0);
    EXPECT_DOUBLE_EQ(params.startPrice, 0);  // "+-1"
    EXPECT_EQ(params.showNumbers, 0);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(SmallTools, GannSquareRefusesInOrderAndKeepsWhatWasRead)
{
    GannSquareParams params{10, 1, 9, 0, 0, 0};
    std::vector<std::string> boxes;
    CDlgGannSquareParam dialog(&params, nullptr);
    const INT_PTR result = Run(dialog, [&](HWND w) {
        ::SetDlgItemTextA(w, kGannSquareStep, "10");
        for (const char* grid : {"9.5", "0", "100", "x"}) {
            ::SetDlgItemTextA(w, kGannSquareGrid, grid);
            ::SendMessageA(w, WM_COMMAND, IDOK, 0);
        }
        ::SetDlgItemTextA(w, kGannSquareGrid, "25 *");
        ::SetDlgItemTextA(w, kGannSquareStart, "1.2.x");
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
        ::SetDlgItemTextA(w, kGannSquareStep, "a");
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
        boxes = g_boxes;
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示|格数输入不合法!", "提示|格数输入不合法!", "提示|格数输入不合法!",
                                               "提示|格数输入不合法!", "提示|起始价格输入不合法!", "提示|步长输入不合法!"}));
    // Read before the start price failed: the step and the grid.
    EXPECT_DOUBLE_EQ(params.coefficient, 10);
    EXPECT_EQ(params.cells, 25);
    EXPECT_DOUBLE_EQ(params.startPrice, 10);
}

TEST_F(SmallTools, GannHexagonDateAndChecks)
{
    GannHexagonParams params{8.25, 0.01, 20240315};
    std::vector<std::string> shown;
    CDlgGannHexagon dialog(&params, nullptr);
    const INT_PTR result = Run(dialog, [&](HWND w) {
        SYSTEMTIME day{};
        ::SendDlgItemMessageA(w, kGannHexagonDate, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day));
        shown = {Text(w, kGannHexagonStart), Text(w, kGannHexagonCoefficient),
                 std::to_string(day.wYear * 10000 + day.wMonth * 100 + day.wDay)};
        ::SetDlgItemTextA(w, kGannHexagonCoefficient, "1,5");
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
        ::SetDlgItemTextA(w, kGannHexagonCoefficient, "100");
        ::SetDlgItemTextA(w, kGannHexagonStart, "12.5");
        day = SYSTEMTIME{};
        day.wYear = 2025;
        day.wMonth = 1;
        day.wDay = 6;
        ::SendDlgItemMessageA(w, kGannHexagonDate, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"8.250", "0.010", "20240315"}));
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|变换系数输入不合法!"});
    EXPECT_DOUBLE_EQ(params.startPrice, 12.5);
    EXPECT_DOUBLE_EQ(params.coefficient, 100);
    EXPECT_EQ(params.startDate, 20250106);
}

// ---- countdown ----

TEST_F(SmallTools, CountdownShowsItsSecondsAndEndsWithOkAfterTheLastTick)
{
    std::string first, later;
    int checkedAfterTwoClicks = -1;
    CDlgClosePrompt dialog("有新的服务通知。", 1000000, nullptr);
    const INT_PTR result = Run(dialog, [&](HWND w) {
        first = Text(w, kClosePromptText);
        Click(w, kClosePromptDontShow);
        Click(w, kClosePromptDontShow);
        checkedAfterTwoClicks = dialog.m_dontShow;
        Click(w, kClosePromptDontShow);
        // The test is the clock: a thousand ticks of timer 1, each seen before the next.
        for (int i = 0; i < 999 && dialog.RemainingSeconds() > 1; ++i)
            ::SendMessageA(w, WM_TIMER, kClosePromptTimer, 0);
        later = Text(w, kClosePromptText);
        ::SendMessageA(w, WM_TIMER, kClosePromptTimer, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(first, "有新的服务通知。等待时间: 1000 秒");
    EXPECT_EQ(later, "有新的服务通知。等待时间: 1 秒");
    EXPECT_EQ(checkedAfterTwoClicks, 0);
    EXPECT_EQ(dialog.m_dontShow, 1);
    EXPECT_EQ(dialog.RemainingSeconds(), 0);
}

TEST_F(SmallTools, CountdownCancelAndTheRunnerHandBackTheBox)
{
    int dontShow = 0;
    INT_PTR result = -2;
    bool ran = false;
    ModalDriver::During(
        [&](HWND w) {
            if (::GetDlgItem(w, kClosePromptDontShow) == NULL || ran)
                return false;
            ran = true;
            Click(w, kClosePromptDontShow);
            ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { result = RunClosePrompt("提示文字", 3000, &dontShow); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dontShow, 1);
}

// ---- feedback ----

TEST(FeedbackRequestTest, BytesOfTheRequest)
{
    const std::vector<uint8_t> packet = BuildFeedbackRequest("12345678");
    ASSERT_EQ(packet.size(), 36u);
    std::vector<uint8_t> expected(36, 0);
    expected[0] = 0x14;
    expected[1] = 0x0C;
    expected[4] = 9;   // the text and its zero
    expected[16] = 2;  // blocks of 8 bytes
    std::memcpy(expected.data() + 20, "12345678", 8);
    EXPECT_EQ(packet, expected);
    EXPECT_EQ(BuildFeedbackRequest("1234567").size(), 28u);
    EXPECT_TRUE(BuildFeedbackRequest("").empty());
    EXPECT_TRUE(BuildFeedbackRequest(std::string(0x7FFF * 8, 'a')).empty()) << "the block count would not fit";

    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 29;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    EXPECT_EQ(BuildFeedbackText("版本 1.0", 2, when, "文字"),
              "版本 1.0\r\n报告BUG\r\n2026/12/29-09:05:07\r\n文字\r\n\r\n\r\n\r\n");
    EXPECT_EQ(BuildFeedbackText("", -1, when, "x"), "\r\n2026/12/29-09:05:07\r\nx\r\n\r\n\r\n\r\n");
}

TEST_F(SmallTools, FeedbackSendsOnlyOnSubmitWithAFrame)
{
    RecordingFrame frame;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "STATIC", "frame", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    frame.frame = owner.GetSafeHwnd();
    std::vector<std::string> edits;
    size_t sentBeforeFrameGone = 0;
    CAdvance dialog(nullptr);
    dialog.m_header = "版本行";
    Run(dialog, [&](HWND w) {
        edits.push_back(::IsDlgButtonChecked(w, kFeedbackFirstKind) == BST_CHECKED ? "first" : "none");
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);  // empty: nothing
        ::SetDlgItemTextA(w, kFeedbackEdit, "连接很慢");
        Click(w, kFeedbackRetype);
        edits.push_back(Text(w, kFeedbackEdit));
        ::CheckRadioButton(w, kFeedbackFirstKind, kFeedbackFirstKind + 3, kFeedbackFirstKind + 3);
        ::SetDlgItemTextA(w, kFeedbackEdit, "连接很慢");
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
        edits.push_back(Text(w, kFeedbackEdit));
        sentBeforeFrameGone = frame.requests.size();
        frame.frame = NULL;
        ::SetDlgItemTextA(w, kFeedbackEdit, "again");
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
        edits.push_back(::IsWindowVisible(w) ? "open" : "closed");
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    owner.DestroyWindow();
    EXPECT_EQ(edits, (std::vector<std::string>{"first", "", "", "open"}));
    ASSERT_EQ(sentBeforeFrameGone, 1u);
    ASSERT_EQ(frame.requests.size(), 1u) << "nothing goes without an active frame";
    EXPECT_EQ(frame.kinds[0], 1);
    EXPECT_EQ(frame.flags[0], 0u);
    const std::vector<uint8_t>& packet = frame.requests[0];
    ASSERT_GE(packet.size(), 20u);
    const std::string text(reinterpret_cast<const char*>(packet.data() + 20));
    EXPECT_EQ(text.rfind("版本行\r\n报告不能连接服务器\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n连接很慢\r\n\r\n\r\n\r\n"), std::string::npos);
    uint32_t n = 0;
    std::memcpy(&n, packet.data() + 4, 4);
    EXPECT_EQ(n, text.size() + 1);
    EXPECT_EQ(packet.size(), ((n - 1) / 8 + 1) * 8 + 20);
}

// ---- date ----

TEST_F(SmallTools, DateDialogShowsTheDayAndHandsBackThePick)
{
    std::tm day{};
    day.tm_year = 2024 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 15;
    day.tm_isdst = -1;
    CDlgHisBuySellSetDate dialog(nullptr);
    dialog.m_date = std::mktime(&day);
    SYSTEMTIME shown{}, range[2] = {};
    DWORD limits = 0;
    const INT_PTR result = Run(dialog, [&](HWND w) {
        ::SendDlgItemMessageA(w, kHisSetDatePicker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
        limits = static_cast<DWORD>(::SendDlgItemMessageA(w, kHisSetDatePicker, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
        SYSTEMTIME pick{};
        pick.wYear = 2025;
        pick.wMonth = 7;
        pick.wDay = 4;
        ::SendDlgItemMessageA(w, kHisSetDatePicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&pick));
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown.wYear * 10000 + shown.wMonth * 100 + shown.wDay, 20240315);
    EXPECT_EQ(limits, static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(range[0].wYear, 1978);
    EXPECT_EQ(range[1].wYear, 2038);
    std::tm picked{};
    localtime_s(&picked, &dialog.m_date);
    EXPECT_EQ((picked.tm_year + 1900) * 10000 + (picked.tm_mon + 1) * 100 + picked.tm_mday, 20250704);
}

// ---- icon changer ----

namespace {

std::string OwnProgram()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

uint32_t U32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The group 10111 of a program file and its images, read back through the resource API.
bool ReadProgramGroup(const std::string& program, std::string& group, std::vector<std::string>& images)
{
    HMODULE module = ::LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return false;
    bool ok = false;
    if (HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(kProgramIconGroupId), RT_GROUP_ICON)) {
        const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
        group.assign(bytes, ::SizeofResource(module, found));
        ok = group.size() >= 6;
        const size_t count = ok ? static_cast<uint8_t>(group[4]) : 0;
        for (size_t i = 0; ok && i < count; ++i) {
            const size_t at = 6 + 14 * i;
            uint16_t id = 0;
            std::memcpy(&id, group.data() + at + 12, 2);
            HRSRC icon = ::FindResourceA(module, MAKEINTRESOURCEA(id), RT_ICON);
            ok = icon != nullptr;
            if (ok) {
                const char* image = static_cast<const char*>(::LockResource(::LoadResource(module, icon)));
                images.emplace_back(image, U32(group, at + 8));
            }
        }
    }
    ::FreeLibrary(module);
    return ok;
}

}  // namespace

TEST(ChangeIconTextTest, EveryResultHasItsMessage)
{
    const struct {
        int result;
        const char* text;
    } cases[] = {
        {1, "更改成功，更改后的文件是：C.exe!"},
        {0, "更改失败：参数不合法！"},
        {-1, "更改失败：C.exe文件不存在或不能打开!"},
        {-2, "更改失败：I.ico文件不存在或不能打开!"},
        {-3, "更改失败：C.exe文件不合法(无资源段)!"},
        {-4, "更改失败：C.exe文件不合法(无组图标)!"},
        {-5, "更改失败：内存不足!"},
        {-6, "更改失败：C.exe文件不合法(无图标)!"},
        {-7, "更改失败：C.exe文件不合法(无主图标)!"},
        {-8, "更改失败：I.ico文件不合法(与要求的组图标分类数不一对)!"},
        {-9, "更改失败：I.ico文件不合法(图标数据长度不一至)!"},
        {-10, "未知的返回"},
        {2, "未知的返回"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(ChangeIconResultText(c.result, "C.exe", "I.ico")), c.text) << c.result;
}

TEST_F(SmallTools, ChangeIconMakesTheCopyWithTheFilesImages)
{
    MarketTempFolder folder;
    const std::string icon = folder.File("drawn.ico");
    ASSERT_EQ(ExtractProgramIconFrom(OwnProgram().c_str(), icon.c_str()), 1);
    // Other pixels, the same sizes and formats.
    std::string bytes = MarketTempFolder::ReadBytes(icon);
    const size_t count = static_cast<uint8_t>(bytes[4]);
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = U32(bytes, 6 + 16 * i + 12), size = U32(bytes, 6 + 16 * i + 8);
        for (size_t at = offset + 40 + 64 * 4; at < offset + size; at += 7)
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    }
    MarketTempFolder::WriteBytes(icon, bytes);
    const std::string original = MarketTempFolder::ReadBytes(OwnProgram());

    CDlgChangeIcon dialog(nullptr);
    dialog.m_copyFolder = folder.Path().c_str();
    dialog.m_iconFile = icon.c_str();
    std::string shownPath;
    Run(dialog, [&](HWND w) {
        shownPath = Text(w, kChangeIconPath);
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    const std::string copy = folder.File("NewPelto.exe");
    EXPECT_EQ(shownPath, icon);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"更改提示|更改成功，更改后的文件是：" + copy + "!"});
    std::string group;
    std::vector<std::string> images;
    ASSERT_TRUE(ReadProgramGroup(copy, group, images));
    ASSERT_EQ(images.size(), count);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(images[i], bytes.substr(U32(bytes, 6 + 16 * i + 12), U32(bytes, 6 + 16 * i + 8))) << i;
    // The copy's group icon loads as an icon.
    HMODULE module = ::LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HICON loaded = static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCEA(kProgramIconGroupId), IMAGE_ICON, 32, 32, 0));
    EXPECT_NE(loaded, nullptr);
    if (loaded != nullptr)
        ::DestroyIcon(loaded);
    ::FreeLibrary(module);
    EXPECT_EQ(MarketTempFolder::ReadBytes(OwnProgram()), original) << "the program itself is never rewritten";
}

TEST_F(SmallTools, ChangeIconNeverOverwritesAnExistingCopy)
{
    MarketTempFolder folder;
    const std::string copy = folder.File("NewPelto.exe");
    MarketTempFolder::WriteBytes(copy, "the user's own file");
    CDlgChangeIcon dialog(nullptr);
    dialog.m_copyFolder = folder.Path().c_str();
    dialog.m_iconFile = folder.File("none.ico").c_str();
    Run(dialog, [&](HWND w) {
        ::SendMessageA(w, WM_COMMAND, IDOK, 0);
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(g_boxes, std::vector<std::string>{"失败|不能将文件" + OwnProgram() + "复制到" + copy});
    EXPECT_EQ(MarketTempFolder::ReadBytes(copy), "the user's own file");
}

TEST_F(SmallTools, ChangeIconExportWritesTheFixedFile)
{
    const std::string target = kChangeIconExportFile;
    ::DeleteFileA(target.c_str());
    CDlgChangeIcon dialog(nullptr);
    Run(dialog, [&](HWND w) {
        Click(w, kChangeIconExport);
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(g_boxes, std::vector<std::string>{"导出成功|成功导出图标到文件：C:\\hqicon.ico!"});
    MarketTempFolder folder;
    ASSERT_EQ(ExtractProgramIconFrom(OwnProgram().c_str(), folder.File("own.ico").c_str()), 1);
    EXPECT_EQ(MarketTempFolder::ReadBytes(target), MarketTempFolder::ReadBytes(folder.File("own.ico")));
    ::DeleteFileA(target.c_str());

    g_boxes.clear();
    CDlgChangeIcon broken(nullptr);
    broken.m_programFile = folder.File("missing.exe").c_str();
    Run(broken, [&](HWND w) {
        Click(w, kChangeIconExport);
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(g_boxes, std::vector<std::string>{"失败|导出失败"});
    EXPECT_FALSE(MarketTempFolder::Exists(target));
}
