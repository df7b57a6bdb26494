// The export dialog: the tabs of the kinds asked for, the default ZQ file of the selected tab in
// the program folder, and the names OK takes, completes or refuses.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include "platform/classlib/Wnd.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/settings/DataOutput.h"

namespace {

std::string Folder() { return static_cast<LPCSTR>(GetModuleFolder()); }

HWND VisibleThreadWindow(const char* caption)
{
    struct Search {
        const char* caption;
        HWND found;
    } search{caption, NULL};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char text[64] = "";
            ::GetWindowTextA(window, text, sizeof text);
            if (!::IsWindowVisible(window) || std::strcmp(text, s->caption) != 0)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WindowText(HWND window)
{
    char text[MAX_PATH * 2] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

TEST(DataOutputTest, NamesAreCompletedOrRefusedWhateverTabIsSelected)
{
    CDataOutput all(nullptr, kOutputText | kOutputExcel | kOutputPicture);
    ASSERT_EQ(all.Extensions().size(), 3u);
    EXPECT_EQ(std::string(all.DefaultFileName(2)), Folder() + "ZQ.bmp");
    const struct {
        const char* typed;
        std::string taken;  // empty: refused
        const char* refusal;
    } cases[] = {
        {"report", Folder() + "ZQ.txt", ""},  // no extension: the tab's default file
        {"report.TXT", Folder() + "report.TXT", ""},
        {"C:\\out\\chart.bmp", "C:\\out\\chart.bmp", ""},  // a drive: as typed, the text tab notwithstanding
        {"sub\\day.xls", Folder() + "sub\\day.xls", ""},
        {":x.txt", Folder() + ":x.txt", ""},  // a colon first is no drive
        {"report.doc", "", "请输入合法文件名"},
        {"C:\\my.dir\\report", Folder() + "ZQ.txt", ""},  // the folder's dot is no extension
        {"", "", "请输入文件名"},
    };
    for (const auto& c : cases) {
        CString refusal = "unchanged";
        EXPECT_EQ(std::string(all.CheckedFileName(c.typed, &refusal)), c.taken) << c.typed;
        EXPECT_STREQ(refusal, c.refusal) << c.typed;
    }
}

namespace {

int g_step = 0;
std::string g_proposed;
int g_tabs = 0;

// The dialog with one Excel tab: reads what it proposes, types a name it must refuse, answers
// the refusal, then types a name without extension and takes it.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = VisibleThreadWindow("导出文件");
    if (g_step == 0 && dialog != NULL) {
        g_tabs = static_cast<int>(::SendMessageA(::GetDlgItem(dialog, kDataOutputTabs), TCM_GETITEMCOUNT, 0, 0));
        g_proposed = WindowText(::GetDlgItem(dialog, kDataOutputName));
        ::SetDlgItemTextA(dialog, kDataOutputName, "chart.doc");
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        ++g_step;
    } else if (g_step == 1) {
        if (HWND notice = VisibleThreadWindow("提示")) {
            ::PostMessageA(notice, WM_COMMAND, IDOK, 0);
            ++g_step;
        }
    } else if (g_step == 2 && dialog != NULL && ::IsWindowEnabled(dialog)) {
        ::SetDlgItemTextA(dialog, kDataOutputName, "chart");
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        ++g_step;
    }
}

}  // namespace

TEST(DataOutputTest, TheExcelDialogProposesItsFileRefusesADocAndTakesItsDefault)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    g_step = 0;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &DriveDialog);
    CDataOutput dialog(&owner, kOutputExcel);
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(NULL, timer);
    owner.DestroyWindow();
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(g_tabs, 1);
    EXPECT_EQ(g_proposed, Folder() + "ZQ.xls");
    EXPECT_EQ(g_step, 3) << "the doc name was refused with a message first";
    EXPECT_EQ(std::string(dialog.m_strFileName), Folder() + "ZQ.xls");
    EXPECT_EQ(dialog.m_nSelected, 0) << "the index among the tabs shown";
}
