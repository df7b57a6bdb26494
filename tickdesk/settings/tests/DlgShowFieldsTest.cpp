#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/settings/DlgShowFields.h"
#include "tickdesk/settings/tests/SettingsTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

class ShowFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDisplaySettings();
        DestroyColumnDictionary();
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("ShowFieldsTest");
        app->SetCurrentHandles(AfxGetModuleInstance());
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        app->m_pszProfileName = ::_strdup((folder.Path() + "Peltomark.ini").c_str());
        BuildColumnDictionary();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        DestroyColumnDictionary();
        delete app;
        SetModuleFolder("");
    }
    void Open(CDlgShowFields& dialog)
    {
        ASSERT_TRUE(dialog.Create(CDlgShowFields::kFieldsTemplate, &owner));
        ::ShowWindow(dialog.m_hWnd, SW_SHOWNA);
    }
    static Texts Items(HWND dialog, UINT id)
    {
        Texts texts;
        const int count = static_cast<int>(::SendDlgItemMessageA(dialog, static_cast<int>(id), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = "";
            ::SendDlgItemMessageA(dialog, static_cast<int>(id), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    static int Selection(HWND dialog, UINT id)
    {
        return static_cast<int>(::SendDlgItemMessageA(dialog, static_cast<int>(id), LB_GETCURSEL, 0, 0));
    }
    static void SelectAvailable(HWND dialog, const char* text)
    {
        const LRESULT at = ::SendDlgItemMessageA(dialog, CDlgShowFields::kAvailable, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(text));
        ASSERT_GE(at, 0) << text;
        ::SendDlgItemMessageA(dialog, CDlgShowFields::kAvailable, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    static void Click(HWND dialog, UINT id) { ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static std::string ComboText(HWND dialog, UINT id)
    {
        char text[256] = "";
        ::GetDlgItemTextA(dialog, static_cast<int>(id), text, sizeof text);
        return text;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CWnd owner;
};

}  // namespace

TEST_F(ShowFieldsTest, AddingRemovingAndOrderingTheChosenFields)
{
    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    Open(dialog);
    HWND wnd = dialog.m_hWnd;
    EXPECT_EQ(ComboText(wnd, CDlgShowFields::kSourceCombo), "股票行情字段");
    const Texts available = Items(wnd, CDlgShowFields::kAvailable);
    ASSERT_GT(available.size(), 10u);
    EXPECT_TRUE(Items(wnd, CDlgShowFields::kChosen).empty());

    for (const char* name : {"代码", "名称", "涨幅%", "振幅"}) {
        SelectAvailable(wnd, name);
        Click(wnd, CDlgShowFields::kAdd);
    }
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "名称", "涨幅%", "振幅"}));
    const Texts marked = Items(wnd, CDlgShowFields::kAvailable);
    EXPECT_NE(std::find(marked.begin(), marked.end(), "振幅*"), marked.end());
    EXPECT_EQ(marked.size(), available.size());

    // "涨幅" begins the chosen "涨幅%": nothing is added and that entry is selected.
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_SETCURSEL, 0, 0);
    SelectAvailable(wnd, "涨幅");
    Click(wnd, CDlgShowFields::kAdd);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen).size(), 4u);
    EXPECT_EQ(Selection(wnd, CDlgShowFields::kChosen), 2);

    // Removing entry 1 selects the entry after its old successor; the mark goes.
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_SETCURSEL, 1, 0);
    Click(wnd, CDlgShowFields::kRemove);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "涨幅%", "振幅"}));
    EXPECT_EQ(Selection(wnd, CDlgShowFields::kChosen), 2);
    const Texts unmarked = Items(wnd, CDlgShowFields::kAvailable);
    EXPECT_EQ(unmarked[static_cast<size_t>(Selection(wnd, CDlgShowFields::kAvailable))], "名称");

    // Up at the top does nothing; up from the bottom swaps.
    Click(wnd, CDlgShowFields::kUp);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "振幅", "涨幅%"}));
    EXPECT_EQ(Selection(wnd, CDlgShowFields::kChosen), 1);
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_SETCURSEL, 0, 0);
    Click(wnd, CDlgShowFields::kUp);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"代码", "振幅", "涨幅%"}));
    Click(wnd, CDlgShowFields::kRemoveAll);
    EXPECT_TRUE(Items(wnd, CDlgShowFields::kChosen).empty());
    EXPECT_EQ(Items(wnd, CDlgShowFields::kAvailable), available);
    dialog.DestroyWindow();
}

TEST_F(ShowFieldsTest, AGroupSavedUnderItsNameOpensWithItsFields)
{
    {
        CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
        Open(dialog);
        HWND wnd = dialog.m_hWnd;
        for (const char* name : {"名称", "振幅"}) {
            SelectAvailable(wnd, name);
            Click(wnd, CDlgShowFields::kAdd);
        }
        ::SetDlgItemTextA(wnd, CDlgShowFields::kGroupCombo, "我的分组");
        Click(wnd, CDlgShowFields::kSave);
        ::SetDlgItemTextA(wnd, CDlgShowFields::kGroupCombo, "坏[名]");
        Click(wnd, CDlgShowFields::kSave);  // refused: not a section name
        dialog.DestroyWindow();
    }
    const std::string file = std::string(GetFolderPath(kFolderSetting)) + "TableColGroup.cfg";
    char sections[1024] = {};
    ::GetPrivateProfileSectionNamesA(sections, sizeof sections, file.c_str());
    EXPECT_STREQ(sections, "我的分组");
    EXPECT_EQ(sections[std::strlen(sections) + 1], '\0') << "one section only";

    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    dialog.m_strCurrentGroup = "我的分组";
    Open(dialog);
    HWND wnd = dialog.m_hWnd;
    EXPECT_EQ(ComboText(wnd, CDlgShowFields::kGroupCombo), "我的分组");
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"名称", "振幅"}));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wnd, CDlgShowFields::kDelete)));
    const Texts available = Items(wnd, CDlgShowFields::kAvailable);
    EXPECT_NE(std::find(available.begin(), available.end(), "名称*"), available.end());
    dialog.DestroyWindow();
}

TEST_F(ShowFieldsTest, OkOnAnEmptySystemGroupStaysOpen)
{
    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    Open(dialog);
    HWND wnd = dialog.m_hWnd;
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kGroupCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("股票"));
    ::SendDlgItemMessageA(wnd, CDlgShowFields::kGroupCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("股票"));
    std::string message;
    ModalCloser close("错误", [&](HWND box) {
        char text[256] = "";
        ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        message = text;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(close.Acted());
    EXPECT_EQ(message, "系统字段分组不允许为空！");
    EXPECT_TRUE(::IsWindowVisible(wnd));
    dialog.DestroyWindow();
}
