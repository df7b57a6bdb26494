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
        {"report", Folder() + "report.txt", ""},  // no extension: the selected tab's, the name kept
        {"report.TXT", Folder() + "report.TXT", ""},
        {"C:\\out\\chart.bmp", "C:\\out\\chart.bmp", ""},  // a drive: as typed, the text tab notwithstanding
        {"sub\\day.xls", Folder() + "sub\\day.xls", ""},
        {":x.txt", Folder() + ":x.txt", ""},  // a colon first is no drive
        {"report.doc", "", "请输入合法文件名"},
        {"C:\\my.dir\\report", "C:\\my.dir\\report.txt", ""},  // the folder's dot is no extension
        {"\\\\h\\s\\a.txt", "\\\\h\\s\\a.txt", ""},            // a network path as typed
        {"\\x\\a.txt", "\\x\\a.txt", ""},                      // a rooted path as typed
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
// the refusal, then types a name without extension and takes it with the tab's extension.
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

TEST(DataOutputTest, TheExcelDialogProposesItsFileRefusesADocAndCompletesAName)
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
    EXPECT_EQ(std::string(dialog.m_strFileName), Folder() + "chart.xls");
    EXPECT_EQ(dialog.m_nSelected, 0) << "the index among the tabs shown";
}

namespace {

std::string g_pictureProposed;
int g_pictureTabs = 0;
std::string g_pictureTab;

void CALLBACK DrivePictureDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = VisibleThreadWindow("导出文件");
    if (dialog == NULL || !g_pictureProposed.empty())
        return;
    HWND tabs = ::GetDlgItem(dialog, kDataOutputTabs);
    g_pictureTabs = static_cast<int>(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    char text[32] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(tabs, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    g_pictureTab = text;
    g_pictureProposed = WindowText(::GetDlgItem(dialog, kDataOutputName));
    ::SetDlgItemTextA(dialog, kDataOutputName, "finance");
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

}  // namespace

// The finance view's picture export asks with the picture tab alone.
TEST(DataOutputTest, TheFinancePictureChoiceOffersThePictureKindOnly)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    g_pictureProposed.clear();
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, &DrivePictureDialog);
    CString file;
    const bool chosen = ChooseExportPicture(&owner, &file);
    ::KillTimer(NULL, timer);
    owner.DestroyWindow();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(g_pictureTabs, 1);
    EXPECT_EQ(g_pictureTab, "图形文件");
    EXPECT_EQ(g_pictureProposed, Folder() + "ZQ.bmp");
    EXPECT_EQ(std::string(file), Folder() + "finance.bmp");
}
