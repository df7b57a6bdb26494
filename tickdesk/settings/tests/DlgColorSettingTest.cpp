// The colour and font pages in the real sheet under the virtual display, over a temporary
// Setting folder: the schemes listed and chosen, Cancel, the palette of a colour row, Save as
// with its bytes and its refusals, Delete, saves that fail part-way, and column groups.
#include <gtest/gtest.h>
#include <cstring>
#include <windows.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PageStyles.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/ListBox.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/DropColorPalette.h"
#include "tickdesk/frame/PublicInputDialog.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/settings/DlgColorSetting.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/settings/SystemSetProSheet.h"
#include "tickdesk/settings/TemplateListSave.h"
#include "SettingsTestSupport.h"

namespace {

// The palette this thread dropped: other test programs on the shared display drop theirs.
HWND OwnPalette()
{
    // EnumThreadWindows takes a plain callback, so the lambda cannot capture and the result
    // travels through LPARAM. Returning TRUE goes on to the next window, FALSE stops at the first
    // match. Visibility is not looked at, so a caller that needs the palette to be on screen must
    // ask that itself.
    HWND found = NULL;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            char caption[64] = "";
            ::GetWindowTextA(window, caption, sizeof caption);
            if (std::strcmp(caption, "CFODropColorPaletteWnd") != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Chooses the row with the pointer on its swatch, as a click there does. The pointer is the
// display's, which other test programs move too: when it was moved away before the list read
// it (no palette dropped), the pointer is put back and the row chosen again.
HWND DropPaletteAt(CSettingListBox& list, int row, POINT* pAt = nullptr)
{
    CRect rect;
    // GetItemRect answers in the list's client coordinates while SetCursorPos takes screen ones,
    // hence the conversion. The point is ten pixels in from the left edge at half height: a row
    // from 40 to 60 gives y = 50.
    list.GetItemRect(row, &rect);
    POINT at = {rect.left + 10, (rect.top + rect.bottom) / 2};
    ::ClientToScreen(list.m_hWnd, &at);
    if (pAt != nullptr)
        *pAt = at;
    for (int attempt = 0; attempt < 5; ++attempt) {
        ::SetCursorPos(at.x, at.y);
        // SetCurSel from code sends no selection notice, so the handler is called by hand. It has
        // to follow SetCursorPos, because the list reads the pointer's place while it handles the
        // choice.
        list.SetCurSel(row);
        list.OnSelChange();
        if (HWND palette = OwnPalette())
            return palette;
    }
    return NULL;
}


// The fields of a colour line are 1, the item id, the pen style, the pen width and the colour as a
// decimal COLORREF, which keeps blue in the high byte: 8388608 is 0x800000, RGB(0, 0, 128). 夜色 has
// no line for item 9, which lets a test see that a later save added one.
const std::string kSchemes = "[经典]\r\n背景-4=1;4;-1;0;0\r\n上涨-9=1;9;-1;0;255\r\n"
                             "[Blue]\r\n背景-4=1;4;-1;0;8388608\r\n上涨-9=1;9;-1;0;65280\r\n"
                             "[夜色]\r\n背景-4=1;4;-1;0;4210752\r\n";

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The condition is tested before any message is handled, so one that already holds returns at
// once. The wait ends after 50 ms even without input, so a change that brings no message is
// noticed too. After about ten seconds the answer is false.
template <class Condition>
bool PumpUntil(Condition condition)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
        // present count of 0x10 give 32 ms.
        if (::GetTickCount() - start > 10000)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    return true;
}

std::string MessageBoxText(HWND box)
{
    // A system message box keeps its text in the static control with id 0xFFFF. The buffer starts
    // empty, so a window without that control yields an empty string.
    char text[512] = "";
    ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

// Gives each test its own folder, application object and style files, and replaces the modal parts
// with hooks: prompts are answered from a queue, refusals are recorded, and the sheet is created
// modeless with the test's action run on it. The hooks capture this, so they must be taken out
// before the fixture goes away.
class ColourPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder has to be set before the first Setting() call, since the paths of the
        // files below are built from it, and the directory must exist before they are written.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("ColourPages");
        app->SetProfileNameOnce(Setting("Peltomark.ini").c_str());
        // The profile chooses style Dark, colour scheme Blue and font template 大. FontTempl.cfg is
        // not written here; a test that needs 大 to exist writes it itself.
        MarketTempFolder::WriteBytes(Setting("windowstyle.ini"),
                                     "[页面风格]\r\n当前风格=Dark\r\n配色模板=Blue\r\n字体模板=大\r\n[Dark]\r\n风格ID=5\r\n快键模板=A\r\n");
        MarketTempFolder::WriteBytes(Setting("ColorTempl.cfg"), kSchemes);
        // Display settings are shared by the whole process, so what an earlier test left is
        // dropped before the style is loaded. Loading comes after both files are written, because
        // it has to find them.
        ResetDisplaySettings();
        GetPublicData()->LoadCurrentPageStyle();
        InstallSettingsServices();
        SetPublicInputHooks({[this](CWnd*, const char* title, const char* prompt, CString& text) {
                                 asked.push_back(std::string(title) + "|" + prompt);
                                 // With no answer queued the prompt gets false and its text is
                                 // left alone, so a prompt asked more often than a test planned
                                 // for does not wait for a user.
                                 if (answers.empty())
                                     return false;
                                 text = answers.front().c_str();
                                 answers.pop_front();
                                 return true;
                             },
                             [this](CWnd*, const char* message) { refusals.push_back(message); }});
        // Stands in for the modal run: the action is called synchronously on a live sheet, and
        // IDOK is returned whatever it did. If the sheet cannot be created the action is skipped,
        // which OnPage then reports.
        SetSettingsSheetRunner([this](CSystemSetProSheet& sheet) -> INT_PTR {
            if (!sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE))
                return -1;
            sheet.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            if (onSheet)
                onSheet(sheet);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Both sets of hooks are cleared first because they point into this fixture; the
        // application object and the folder setting go last.
        SetSettingsSheetRunner(nullptr);
        SetPublicInputHooks({});
        ResetDisplaySettings();
        delete app;
        SetModuleFolder("");
    }
    // The name is appended directly, so the folder path has to end with a separator.
    std::string Setting(const char* name) const { return std::string(GetFolderPath(kFolderSetting)) + name; }
    std::string Style(const char* section, const char* key) const
    {
        // The default "(none)" tells a missing key from one that is present but empty, which reads
        // as "".
        char text[128] = "";
        ::GetPrivateProfileStringA(section, key, "(none)", text, sizeof text, Setting("windowstyle.ini").c_str());
        return text;
    }
    // Runs the sheet on the page with the action on it.
    void OnPage(int key, std::function<void(CDlgColorSetting&)> action)
    {
        // An ASSERT inside the lambda leaves the lambda and not the test, so the flag is what
        // shows that the page was reached. It is set before the action, so a failure within the
        // action is not reported a second time as a page that never opened. The lambda refers to
        // locals of this call and may run only while the call lasts.
        bool ran = false;
        onSheet = [&](CSystemSetProSheet& sheet) {
            auto* page = dynamic_cast<CDlgColorSetting*>(sheet.GetActivePage());
            ASSERT_NE(page, nullptr);
            ran = true;
            action(*page);
        };
        RunSystemSettingsSheet(nullptr, key);
        EXPECT_TRUE(ran);
    }
    static std::vector<std::string> Listed(CDlgColorSetting& page)
    {
        std::vector<std::string> names;
        for (int i = 0; i < page.GetSchemes().GetCount(); ++i) {
            CString name;
            page.GetSchemes().GetLBText(i, name);
            names.emplace_back(name);
        }
        return names;
    }
    static void Choose(CDlgColorSetting& page, const char* name)
    {
        // FindStringExact from -1 searches the whole list, ignoring case. SetCurSel does not raise
        // CBN_SELCHANGE, so the notification is sent afterwards, as the combo box would send it,
        // with the code in the high word and the control id in the low word.
        page.GetSchemes().SetCurSel(page.GetSchemes().FindStringExact(-1, name));
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(CDlgColorSetting::kSchemes, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(page.GetSchemes().m_hWnd));
    }
    // The message is sent, not posted, so the handler has finished when this returns. If the
    // handler opens a message box, whatever answers that box must be in place before the call.
    static void Click(CDlgColorSetting& page, UINT id)
    {
        ::SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, id)));
    }
    // The id must belong to a known colour item, since the result of the lookup is used directly.
    static COLORREF Colour(int16_t id) { return GetPublicData()->FindColorItem(id)->color; }
    // Option rows share the list and may carry ids too, so the kind is compared before the id. The
    // answer is -1 when the colour has no row.
    static int RowOf(CDlgColorSetting& page, int16_t id)
    {
        for (int i = 0; i < page.GetList().GetCount(); ++i)
            if (const SettingItem* record = page.GetList().GetRecord(i))
                if (record->kind == SettingItem::kColour && record->ItemId() == id)
                    return i;
        return -1;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    std::function<void(CSystemSetProSheet&)> onSheet;
    // Answers are taken from the front, one for each prompt. The two lists below grow through the
    // whole test, so counts in them include earlier clicks.
    std::deque<std::string> answers;
    std::vector<std::string> asked, refusals;
};

}  // namespace

TEST_F(ColourPageTest, TheSchemesAreListedChosenAppliedAndCancelled)
{
    OnPage(130, [&](CDlgColorSetting& page) {
        EXPECT_EQ(Listed(page), (std::vector<std::string>{"经典", "Blue", "夜色"}));
        EXPECT_EQ(page.GetSchemes().GetCurSel(), 1) << "the chosen scheme";
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page.m_hWnd, CDlgColorSetting::kRestore)));
        EXPECT_EQ(Colour(4), 8388608u) << "the opening scheme is in force";
        ASSERT_GE(RowOf(page, 4), 0);
        EXPECT_EQ(page.GetList().GetCurSel(), 0);
        const SettingItem* first = page.GetList().GetRecord(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->kind, SettingItem::kColour);
        // Another scheme: its colours, the choice recorded, the list refilled from them.
        Choose(page, "夜色");
        EXPECT_EQ(Colour(4), 4210752u);
        EXPECT_EQ(Style("页面风格", "配色模板"), "夜色");
        EXPECT_EQ(Style("Dark", "快键模板"), "A") << "the hot-key choice stays the user's";
        // The row is looked up again because choosing a scheme refills the list. valueB is the
        // colour the row shows, so the list and the display settings are checked separately.
        EXPECT_EQ(page.GetList().GetRecord(RowOf(page, 4))->valueB, 4210752u);
        // Back to Blue: an edit made meanwhile is saved under 夜色 first.
        GetPublicData()->FindColorItem(9)->color = RGB(1, 2, 3);
        Choose(page, "Blue");
        char value[64] = "";
        ::GetPrivateProfileStringA("夜色", "上涨-9", "", value, sizeof value, Setting("ColorTempl.cfg").c_str());
        // RGB(1, 2, 3) is 0x030201, written as 197121. 夜色 had no line for item 9 in the file, so
        // finding one shows that leaving the scheme saved the edit there.
        EXPECT_EQ(std::string(value), "1;9;-1;0;" + std::to_string(RGB(1, 2, 3)));
        EXPECT_EQ(Colour(4), 8388608u);
        // Cancel puts the opening (last chosen) scheme back over edits.
        GetPublicData()->FindColorItem(4)->color = RGB(9, 9, 9);
        page.OnCancel();
        EXPECT_EQ(Colour(4), 8388608u);
        // Item 9 is back at Blue's green, so the edit that was saved under 夜色 did not leak into
        // Blue.
        EXPECT_EQ(Colour(9), 65280u);
        EXPECT_EQ(Style("页面风格", "配色模板"), "Blue");
    });
}

TEST_F(ColourPageTest, APaletteColourForTheBackgroundReachesTheDisplaySettingsAtOnce)
{
    OnPage(130, [&](CDlgColorSetting& page) {
        CSettingListBox& list = page.GetList();
        const int row = RowOf(page, 4);
        ASSERT_GE(row, 0);
        // The row is scrolled to the top first, so that its rectangle lies in the visible part of
        // the list and the pointer can be put on the swatch.
        list.SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        POINT at = {};
        HWND palette = DropPaletteAt(list, row, &at);
        ASSERT_NE(palette, static_cast<HWND>(NULL)) << "the palette dropped down at the swatch";
        EXPECT_TRUE(::IsWindowVisible(palette));
        CRect placed;
        ::GetWindowRect(palette, &placed);
        // The palette may open to either side of the pointer, so one matching vertical edge is
        // enough.
        EXPECT_TRUE(placed.left == at.x || placed.right == at.x) << "beside the swatch";
        for (UINT key : {VK_RIGHT, VK_RIGHT, VK_RETURN})
            ::SendMessageA(palette, WM_KEYDOWN, key, 0);
        // 800000 is cell 38; Right twice wraps through 39 to 40 (000000).
        ASSERT_TRUE(PumpUntil([] { return Colour(4) == CFODropColorPaletteControl::TableColour(40); }));
        EXPECT_EQ(list.GetRecord(row)->valueB, CFODropColorPaletteControl::TableColour(40));
        EXPECT_FALSE(::IsWindowVisible(palette));
    });
}

TEST_F(ColourPageTest, SaveAsWritesEveryLineAndRefusesBadOrExistingNames)
{
    OnPage(130, [&](CDlgColorSetting& page) {
        // One click uses all three answers: the first two names are refused and asked for again,
        // and the third is taken.
        answers = {"a[b", "x=y", "测试"};
        Click(page, CDlgColorSetting::kSaveAs);
        EXPECT_EQ(asked.front(), "方案另存为|色彩方案名称：");
        EXPECT_EQ(refusals.size(), 2u) << "brackets and = are refused at the prompt";
        EXPECT_EQ(Listed(page).back(), "测试");
        const std::string file = Setting("ColorTempl.cfg");
        EXPECT_EQ(MarketTempFolder::ReadBytes(file).find("a[b"), std::string::npos);
        // Every colour line, then every option line of the list.
        CPtrArray lines;
        ReadTemplateSection("测试", lines, kTemplateColour);
        const int rows = page.GetList().GetCount();
        // The section holds one line for each row in list order, which is why line i can be
        // compared with row i below. The loop is still bounded by both counts, so a mismatch fails
        // here without reading past the end.
        EXPECT_EQ(lines.GetSize(), rows);
        CPublicData* data = GetPublicData();
        for (int i = 0; i < rows && i < lines.GetSize(); ++i) {
            const SettingItem* record = page.GetList().GetRecord(i);
            const auto& fields = *static_cast<CStringArray*>(lines[i]);
            if (record->kind == SettingItem::kColour) {
                const ColorItem* item = data->FindColorItem(record->ItemId());
                CString expected;
                expected.Format("1;%d;%d;%d;%d", item->id, item->penStyle, item->penWidth, static_cast<int>(item->color));
                // The reader has split the line at its semicolons, so the fields are joined again
                // to compare the line as a whole.
                CString got = fields[0];
                for (INT_PTR f = 1; f < fields.GetSize(); ++f)
                    got += ";" + fields[f];
                EXPECT_STREQ(got, expected) << i;
            } else {
                ASSERT_EQ(record->kind, SettingItem::kOption) << i;
                const OptionItem* option = data->FindOptionItem(record->ItemId());
                EXPECT_STREQ(fields[0], "8");
                EXPECT_EQ(std::atoi(fields[1]), option->id);
                EXPECT_EQ(std::atoi(fields[2]), 1);
                // The last field is the flag word masked with the option's key, not a plain 0 or
                // 1: flags 12 with key 8 store 8, flags 4 with key 8 store 0.
                EXPECT_EQ(static_cast<uint32_t>(std::atoi(fields[3])), data->m_displayFlags[0] & static_cast<uint32_t>(option->key));
            }
        }
        // The line arrays were allocated by the reader and are released here, after the last use
        // of fields.
        FreeTemplateLines(lines);
        char key[64] = "";
        ::GetPrivateProfileStringA("测试", "背景-4", "", key, sizeof key, file.c_str());
        EXPECT_EQ(std::string(key), "1;4;-1;0;8388608");
        EXPECT_EQ(Style("页面风格", "配色模板"), "测试");

        // A name of another scheme in another case: the question, and No ends it.
        const std::string before = MarketTempFolder::ReadBytes(file);
        std::string question;
        answers = {"BLUE"};
        {
            // The box opens inside Click, which does not return until it is answered, so the
            // closer has to exist beforehand. It posts the answer so that the box's own message
            // loop handles it.
            ModalCloser closer("提示", [&](HWND box) {
                question = MessageBoxText(box);
                ::PostMessageA(box, WM_COMMAND, IDNO, 0);
            });
            Click(page, CDlgColorSetting::kSaveAs);
        }
        EXPECT_EQ(question, "命名为：\"BLUE\"的摸板已经存在，重新输入新的名字吗？");
        EXPECT_EQ(MarketTempFolder::ReadBytes(file), before);
        // The three schemes from the start and 测试; the name answered with No added nothing.
        EXPECT_EQ(Listed(page).size(), 4u);
    });
}

TEST_F(ColourPageTest, DeleteRemovesOnlyThatSection)
{
    OnPage(130, [&](CDlgColorSetting& page) {
        // This moves the selection without the change notice, so 经典 is not applied. Delete goes by
        // what the combo box shows, while Blue is still the scheme in force.
        page.GetSchemes().SetCurSel(0);  // 经典
        std::string question;
        {
            ModalCloser closer("提示", [&](HWND box) {
                question = MessageBoxText(box);
                ::PostMessageA(box, WM_COMMAND, IDYES, 0);
            });
            Click(page, CDlgColorSetting::kDelete);
        }
        EXPECT_EQ(question, "您确定删除命名为：\"经典\"的摸板吗？");
        // Comparing the whole file shows that the sections left behind keep their bytes and order,
        // not merely their values.
        EXPECT_EQ(MarketTempFolder::ReadBytes(Setting("ColorTempl.cfg")),
                  "[Blue]\r\n背景-4=1;4;-1;0;8388608\r\n上涨-9=1;9;-1;0;65280\r\n[夜色]\r\n背景-4=1;4;-1;0;4210752\r\n");
        EXPECT_EQ(Listed(page), (std::vector<std::string>{"Blue", "夜色"}));
        EXPECT_EQ(page.GetSchemes().GetCurSel(), 0);
    });
}

TEST_F(ColourPageTest, ASaveThatFailsAtAnyStepLeavesTheFileWhole)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CSettingListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 80, 80), &owner, 1005));
    // Two colours and one option make the three lines that the step count below relies on.
    for (const SettingItem& record : {SettingItem::Of(SettingItem::kColour, 0, 4, 0, " 背景 "),
                                      SettingItem::Of(SettingItem::kColour, 0, 9, 0, " 上涨 "),
                                      SettingItem::Of(SettingItem::kOption, 1, 4000, 8, " 横 ")})
        list.InsertItem(list.GetCount(), &record);
    const std::string file = Setting("ColorTempl.cfg");
    // The edit makes a completed save differ from kSchemes. Without it, a save that went through
    // could pass for one that left the file alone.
    GetPublicData()->FindColorItem(4)->color = RGB(7, 7, 7);
    // The copy, the section removed, three lines, the flush, the move.
    int steps = 0;
    // A hook that returns false lets the step go ahead, so this first run only counts: 1 copy + 1
    // removal + 3 lines + 1 flush + 1 move = 7.
    ProfileWriteAside::SetFailureHook([&](int) { ++steps; return false; });
    SaveTemplateFromList("Blue", &list, kTemplateColour);
    ProfileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ(steps, 7);
    EXPECT_NE(MarketTempFolder::ReadBytes(file).find("背景-4=1;4;-1;0;" + std::to_string(RGB(7, 7, 7))), std::string::npos);
    // Steps are numbered from 0, so the loop fails 0 to 6 in turn. The file is restored before
    // each round, while no hook is set, so one round cannot hide damage done by another.
    for (int failAt = 0; failAt < steps; ++failAt) {
        MarketTempFolder::WriteBytes(file, kSchemes);
        ProfileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        std::string told;
        {
            ModalCloser closer("提示", [&](HWND box) {
                told = MessageBoxText(box);
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
            });
            SaveTemplateFromList("Blue", &list, kTemplateColour);
        }
        ProfileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(MarketTempFolder::ReadBytes(file), kSchemes) << failAt;
        EXPECT_NE(told.find("没有保存"), std::string::npos) << failAt;
        // The new contents are built in a copy beside the file, and a failed save must remove that
        // copy as well.
        EXPECT_FALSE(MarketTempFolder::Exists(file + ".new")) << failAt;
    }
    EXPECT_NE(MarketTempFolder::ReadBytes(std::string(GetRunLogPath())).find("ColorTempl.cfg [Blue] not saved"),
              std::string::npos);
    list.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(ColourPageTest, TheFontPageKeepsItsOwnTemplate)
{
    MarketTempFolder::WriteBytes(Setting("FontTempl.cfg"),
                                 "[大]\r\n指数条-2001=2;2001;-20;0;0;0;700;0;0;0;134;0;0;0;0;黑体\r\n[小]\r\n");
    // The colour file gets a section with the font template's name as a trap: if the font page
    // looked its template up among the colours, item 4 would become 123.
    MarketTempFolder::WriteBytes(Setting("ColorTempl.cfg"), kSchemes + "[大]\r\n背景-4=1;4;-1;0;123\r\n");
    OnPage(30853, [&](CDlgColorSetting& page) {
        EXPECT_EQ(Listed(page), (std::vector<std::string>{"大", "小"}));
        EXPECT_NE(Colour(4), 123u) << "no colour template of the font's name is applied";
        LOGFONTA font{};
        GetPublicData()->FindFontItem(2001)->font->GetLogFont(&font);
        EXPECT_EQ(font.lfHeight, -20) << "the font page loads its font template without a profile entry";
        answers = {"新"};
        Click(page, CDlgColorSetting::kSaveAs);
        EXPECT_EQ(asked.back(), "方案另存为|字体方案名称：");
        char value[128] = "";
        ::GetPrivateProfileStringA("新", "指数条-2001", "", value, sizeof value, Setting("FontTempl.cfg").c_str());
        // The first ten characters cover the kind, the id and the height; the remaining font
        // fields are not compared.
        EXPECT_EQ(std::string(value).substr(0, 10), "2;2001;-20");
        EXPECT_EQ(Style("页面风格", "字体模板"), "新");
        EXPECT_EQ(Style("页面风格", "配色模板"), "Blue");
    });
}

TEST_F(ColourPageTest, AColumnGroupKeepsThePositionsOfKnownColumns)
{
    // The dictionary must be built before columns can be looked up. The two asserts pin what the
    // test depends on: 10049 is known and 99999 is not.
    BuildColumnDictionary();
    ASSERT_NE(GetColProperty(10049), nullptr);
    ASSERT_EQ(GetColProperty(99999), nullptr);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 80, 80), &owner, 1));
    // The list has no sort style, so rows stay in the order added, and the column id travels as
    // item data.
    for (int id : {10049, 99999, 10057})
        list.SetItemData(list.AddString("c"), static_cast<DWORD_PTR>(id));
    MarketTempFolder::WriteBytes(Setting("TableColGroup.cfg"), "[组]\r\n9=1\r\n[其他]\r\n0=10049\r\n");
    SaveTemplateFromList("组", &list, kTemplateColumnGroup);
    EXPECT_EQ(MarketTempFolder::ReadBytes(Setting("TableColGroup.cfg")), "[其他]\r\n0=10049\r\n[组]\r\n0=10049\r\n2=10057\r\n");
    // An empty list leaves no section behind.
    list.ResetContent();
    SaveTemplateFromList("组", &list, kTemplateColumnGroup);
    EXPECT_EQ(MarketTempFolder::ReadBytes(Setting("TableColGroup.cfg")), "[其他]\r\n0=10049\r\n");
    owner.DestroyWindow();
}

namespace {

// The thickness of the line across the middle of a colour row's swatch, drawn by the list
// into a memory DC: pixels of the swatch's centre column that are not its fill.
int SwatchLineThickness(CSettingListBox& list, int row, COLORREF fill)
{
    CRect rect;
    list.GetItemRect(row, &rect);
    // The row's rectangle serves for its size alone; the drawing starts at the origin of the
    // bitmap.
    const int width = rect.Width(), height = rect.Height();
    HDC dc = ::CreateCompatibleDC(NULL);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // A 32-bit section is used because a bitmap made compatible with a fresh memory DC would be
    // monochrome and lose the colours being compared.
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // This is filled in as Windows would for WM_DRAWITEM. itemState stays zero, so the row is
    // drawn unselected even if it is the current one.
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_LISTBOX;
    draw.itemID = static_cast<UINT>(row);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hwndItem = list.m_hWnd;
    draw.hDC = dc;
    draw.rcItem = {0, 0, width, height};
    draw.itemData = list.GetItemData(row);
    list.DrawItem(&draw);
    // Each pixel unlike the fill adds one, and the outer three rows at top and bottom are left
    // out: a height of 20 tests y from 3 to 16. The row must be wider than 20 pixels, since
    // GetPixel outside the bitmap returns CLR_INVALID, which would count as line.
    int thickness = 0;
    // The swatch spans the row's left part; its centre column lies left of the text.
    for (int y = 3; y < height - 3; ++y)
        thickness += ::GetPixel(dc, 20, y) != fill;
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return thickness;
}

}  // namespace

TEST_F(ColourPageTest, ThePalettesLineStyleButtonOpensTheLineStyleDialogForTheRow)
{
    OnPage(130, [&](CDlgColorSetting& page) {
        CSettingListBox& list = page.GetList();
        int row = -1;
        ColorItem* colour = nullptr;
        // The search ends at the first colour that has a line style, because row is then no longer
        // negative.
        for (int i = 0; i < list.GetCount() && row < 0; ++i) {
            const SettingItem* record = list.GetRecord(i);
            if (record != nullptr && record->kind == SettingItem::kColour)
                if (ColorItem* item = GetPublicData()->FindColorItem(record->ItemId()); item != nullptr && item->IsLine())
                    row = i, colour = item;
        }
        ASSERT_GE(row, 0) << "a colour with a line style";
        // A known starting line makes both later checks meaningful: the dialog should open on
        // index 0, and the swatch should measure 1 before the change.
        colour->penWidth = 1;
        colour->penStyle = PS_SOLID;
        const COLORREF fill = list.GetRecord(row)->valueB;
        EXPECT_EQ(SwatchLineThickness(list, row, fill), 1);
        list.SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        HWND palette = DropPaletteAt(list, row);
        ASSERT_NE(palette, static_cast<HWND>(NULL));
        // Kept as text so that a dialog that never appeared, leaving it empty, differs from one
        // that opened on index 0.
        std::string shown;
        // Set up before the message is posted, because the dialog runs its own loop inside
        // PumpUntil, and the condition there is not tested again until the dialog has closed.
        ModalCloser act("设置线条风格", [&](HWND dialog) {
            HWND widths = ::GetDlgItem(dialog, 1151);
            shown = std::to_string(::SendMessageA(widths, CB_GETCURSEL, 0, 0));
            ::SendMessageA(widths, CB_SETCURSEL, 2, 0);  // widths 1 to 7: the third is 3
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        // The palette's left half of its button: "设置线条风格...", passed on to the list.
        ::PostMessageA(palette, kPaletteLineStyle, colour->color, 0);
        ASSERT_TRUE(PumpUntil([&] { return colour->penWidth == 3; }));
        EXPECT_EQ(shown, "0") << "opened on the row's colour, width 1";
        EXPECT_EQ(SwatchLineThickness(list, row, fill), 3) << "the row's swatch shows the new line";
    });
}
