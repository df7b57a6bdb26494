// The display fields dialog's other forms: the rank menu items (30842) with their command ids
// and friendly names, the star chart's axes (10138), a unit's linked pages (30850), and the
// fills over random and mutated files.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "chartlib/panes/CutStarField.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/reports/RankingMenu.h"
#include "tickdesk/settings/DlgShowFields.h"
#include "tickdesk/settings/RankItemRecords.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/settings/StarAxisSettings.h"
#include "tickdesk/settings/tests/SettingsTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

// Gives each test a temporary folder with its own profile, an application object pointing at that
// profile, a new column dictionary and a plain popup as dialog owner. The static helpers drive a
// dialog by control messages, as a user's clicks would, and the others read or write the profile
// directly.
class FieldFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Display settings and the dictionary are process-wide, so whatever an earlier test left
        // is dropped first. The module folder must be set before GetFolderPath is asked for the
        // settings folder and before the dictionary is built.
        ResetDisplaySettings();
        DestroyColumnDictionary();
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("FieldFormsTest");
        app->SetCurrentHandles(AfxGetModuleInstance());
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        profile = folder.Path() + "Peltomark.ini";
        app->m_pszProfileName = ::_strdup(profile.c_str());
        BuildColumnDictionary();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    }
    void TearDown() override
    {
        // The owner window goes while the dictionary and the application still exist, and the
        // module folder is reset last.
        owner.DestroyWindow();
        DestroyColumnDictionary();
        delete app;
        SetModuleFolder("");
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The dialog is shown
    // without being activated.
    void Open(CDlgShowFields& dialog, UINT nTemplate)
    {
        ASSERT_TRUE(dialog.Create(nTemplate, &owner));
        ::ShowWindow(dialog.m_hWnd, SW_SHOWNA);
    }
    // Returns the list's texts in display order. LB_GETTEXT is not told the buffer size, so an
    // item has to be shorter than 256 bytes.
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
    // LB_FINDSTRING matches the beginning of an item, so 振幅 also finds a marked 振幅*, and the first
    // match wins. LB_SETCURSEL sends no notification to the parent, so LBN_SELCHANGE is sent by
    // hand; without it the dialog would not learn of the new selection.
    static void Select(HWND dialog, UINT list, const char* text)
    {
        const LRESULT at = ::SendDlgItemMessageA(dialog, static_cast<int>(list), LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(text));
        ASSERT_GE(at, 0) << text;
        ::SendDlgItemMessageA(dialog, static_cast<int>(list), LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, static_cast<int>(list))));
    }
    // Sends only the notification. The check state of a radio button does not change, so the axis
    // test sets that separately beforehand.
    static void Click(HWND dialog, UINT id) { ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Names go over one at a time, in the order given, which is therefore the order in the chosen
    // list.
    static void Add(HWND dialog, std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            Select(dialog, CDlgShowFields::kAvailable, name);
            Click(dialog, CDlgShowFields::kAdd);
        }
    }
    static std::string Text(HWND dialog, UINT id)
    {
        char text[256] = "";
        ::GetDlgItemTextA(dialog, static_cast<int>(id), text, sizeof text);
        return text;
    }
    // A missing key and an empty value both come back as an empty string.
    std::string Value(const char* section, const char* key) const
    {
        char text[512] = "";
        ::GetPrivateProfileStringA(section, key, "", text, sizeof text, profile.c_str());
        return text;
    }
    // With no key name, the profile call returns all key names in file order, each ended by a
    // zero. For 10057 and 10070 the offset goes 0, 6, 12 and the loop ends there. A missing
    // section gives an empty list.
    std::vector<std::string> Keys(const char* section) const
    {
        char keys[8192] = {};
        const DWORD length = ::GetPrivateProfileStringA(section, nullptr, "", keys, sizeof keys, profile.c_str());
        std::vector<std::string> out;
        for (DWORD at = 0; at < length; at += static_cast<DWORD>(std::strlen(keys + at)) + 1)
            out.emplace_back(keys + at);
        return out;
    }
    // The key is independent of the item's column, which travels inside the encoded value. Tests
    // use this to store items under plain running numbers.
    void WriteRank(int key, const RankingItem& item) const
    {
        ::WritePrivateProfileStringA(kRankingMenuSection, std::to_string(key).c_str(), RankingMenu::EncodeItem(item), profile.c_str());
    }
    // Command ids are not set here; BuildRankRecords hands them out. SetCaption does the cutting
    // of long names.
    static RankingItem Item(int column, const char* descending, const char* ascending)
    {
        RankingItem item;
        item.columnId = column;
        RankingMenu::SetCaption(item.descendingCaption, descending);
        RankingMenu::SetCaption(item.ascendingCaption, ascending);
        return item;
    }
    // Known columns that can be rank items, from every group.
    static std::vector<int> RankableColumns()
    {
        // The vector keeps the order of the groups while the set only filters repeats, since one
        // column may stand in several groups. The insert comes last in the condition, so only
        // accepted ids are remembered.
        std::vector<int> ids;
        std::set<int> seen;
        for (const ColumnGroupName& name : GetColumnGroupNames())
            if (const ColumnGroup* group = FindColumnGroup(name.name))
                for (uint16_t id : group->Order())
                    if (GetColProperty(id) != nullptr && !IsRankExcludedColumn(id) && seen.insert(id).second)
                        ids.push_back(id);
        return ids;
    }

    MarketTempFolder folder;
    std::string profile;
    CWinApp* app = nullptr;
    CWnd owner;
};

TEST_F(FieldFormsTest, RankCommandIdsAreHandedOutByTheNamesAndTheMenuReadsThemBack)
{
    // A with only a descending name, B with both, C with none.
    RankItemRecordMap map;
    map[10057] = Item(10057, "涨幅降序", "");
    map[10070] = Item(10070, "振幅大", "振幅小");
    map[10051] = Item(10051, "", "");
    // Ids start at 27221. 10057 has only a descending name, yet 27222 is passed over, so 10070
    // gets 27223 and 27224. 10051 has no names, takes the single id 27225 and shows its column
    // name 总手.
    const std::vector<RankItemRecord> records = BuildRankRecords({10057, 10070, 10051, 99999}, map);
    ASSERT_EQ(records.size(), 3u) << "an unknown column writes nothing";
    struct Expected {
        int column, descending, ascending;
        const char* descendingName;
    };
    const Expected expected[] = {{10057, 27221, 0, "涨幅降序"}, {10070, 27223, 27224, "振幅大"}, {10051, 27225, 0, "总手"}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].columnId, expected[i].column);
        EXPECT_EQ(records[i].descendingCommand, expected[i].descending) << expected[i].column;
        EXPECT_EQ(records[i].ascendingCommand, expected[i].ascending) << expected[i].column;
        EXPECT_STREQ(records[i].descendingCaption, expected[i].descendingName);
    }

    // The bytes decode with the ranking menu to the same ids and names; its keys step through them.
    ::WritePrivateProfileStringA(kRankingMenuSection, "1", "old", profile.c_str());
    // The old entry under key 1 is there to prove that the section is replaced and not merged.
    ASSERT_TRUE(WriteRankRecords(profile.c_str(), records));
    EXPECT_EQ(Keys(kRankingMenuSection), (std::vector<std::string>{"10057", "10070", "10051"})) << "the old section went";
    const RankingMenu menu = RankingMenu::Load(profile.c_str());
    RankingItem found;
    bool ascending = false;
    // 27224 is the ascending command of 10070, so the lookup has to return the item and the
    // direction together.
    ASSERT_TRUE(menu.FindCommand(27224, &found, &ascending));
    EXPECT_TRUE(ascending);
    EXPECT_EQ(found.columnId, 10070);
    EXPECT_STREQ(found.ascendingCaption, "振幅小");
    EXPECT_FALSE(menu.FindCommand(27222, nullptr, nullptr)) << "the skipped id belongs to nobody";
    // Previous and next follow the order of the entries in the section, not the column numbers:
    // 10051 comes after 10070 because it was written last.
    EXPECT_EQ(ResolveRankingKey(0, 10070, kRankingPrevious, menu), 10057);
    EXPECT_EQ(ResolveRankingKey(0, 10070, kRankingNext, menu), 10051);

    // 60 entries without names take one id each: 59 are written, the last with 27279.
    std::vector<int> many = RankableColumns();
    // The cap is only reached if there are at least 60 columns to offer.
    ASSERT_GE(many.size(), 60u);
    many.resize(60);
    RankItemRecordMap unnamed;
    for (int id : many)
        unnamed[id] = Item(id, "", "");
    const std::vector<RankItemRecord> capped = BuildRankRecords(many, unnamed);
    ASSERT_EQ(capped.size(), 59u);
    // 59 entries with one id each run from 27221 to 27221 + 58 = 27279, so the sixtieth finds no
    // id left.
    EXPECT_EQ(capped.back().descendingCommand, 27279);

    // A friendly name is cut at 31 bytes, never inside a character.
    RankingItem cut = Item(10057, "一二三四五六七八九十一二三四五六七八九十", "abcdefghijklmnopqrstuvwxyz0123456789");
    // These characters take two bytes each, so fifteen fill 30 bytes and a sixteenth would be
    // split at byte 31. Single-byte letters use all 31.
    EXPECT_EQ(std::string(cut.descendingCaption), "一二三四五六七八九十一二三四五");
    EXPECT_EQ(std::string(cut.ascendingCaption).size(), 31u);
    // A name already cut must survive encoding and decoding unchanged, or it would shrink with
    // each save.
    const auto decoded = RankingMenu::DecodeItem(RankingMenu::EncodeItem(cut));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_STREQ(decoded->descendingCaption, cut.descendingCaption);
}

TEST_F(FieldFormsTest, TheRankItemsDialogKeepsEachColumnsNamesAndWritesTheSectionOnOk)
{
    WriteRank(10057, Item(10057, "涨得多", "跌得多"));
    ::WritePrivateProfileStringA(kRankingMenuSection, "10070", "ABCD", profile.c_str());  // short: no item
    // 55555 is well formed but names no known column. Of the three stored entries only 10057 may
    // reach the chosen list.
    WriteRank(55555, Item(55555, "无此列", ""));
    CDlgShowFields dialog(&owner, CDlgShowFields::kRankTemplate);
    Open(dialog, CDlgShowFields::kRankTemplate);
    HWND wnd = dialog.m_hWnd;
    EXPECT_EQ(Text(wnd, CDlgShowFields::kSourceCombo), "股票行情字段");
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"涨幅%"}));
    EXPECT_EQ(Text(wnd, CDlgShowFields::kDescendingName), "涨得多");
    EXPECT_EQ(Text(wnd, CDlgShowFields::kAscendingName), "跌得多");
    const Texts available = Items(wnd, CDlgShowFields::kAvailable);
    EXPECT_NE(std::find(available.begin(), available.end(), "涨幅%*"), available.end()) << "the stored items are marked";

    // 名称 is never a rank item; 振幅 gets a descending name only.
    Add(wnd, {"名称", "振幅"});
    EXPECT_EQ(Text(wnd, CDlgShowFields::kDescendingName), "") << "the new entry has no names";
    ::SetDlgItemTextA(wnd, CDlgShowFields::kDescendingName, "振幅排行");
    // Moving 振幅 up keeps its names with it, not with the entry now in its old place.
    Click(wnd, CDlgShowFields::kUp);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"涨幅%", "振幅", "名称"}));
    EXPECT_EQ(Text(wnd, CDlgShowFields::kDescendingName), "振幅排行");
    // Changing the selection away and back shows that the edit boxes follow the entry and that the
    // names are kept per column.
    Select(wnd, CDlgShowFields::kChosen, "名称");
    EXPECT_EQ(Text(wnd, CDlgShowFields::kDescendingName), "");
    Select(wnd, CDlgShowFields::kChosen, "涨幅%");
    EXPECT_EQ(Text(wnd, CDlgShowFields::kDescendingName), "涨得多");

    ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    // 名称 could be chosen in the list but is dropped on writing, so two keys remain, each named
    // after its column.
    EXPECT_EQ(Keys(kRankingMenuSection), (std::vector<std::string>{"10057", "10070"}));
    const auto first = RankingMenu::DecodeItem(Value(kRankingMenuSection, "10057").c_str());
    const auto second = RankingMenu::DecodeItem(Value(kRankingMenuSection, "10070").c_str());
    ASSERT_TRUE(first && second);
    // The first item has both names and takes 27221 and 27222. The second starts at 27223 and,
    // without an ascending name, has 0 as its ascending command.
    EXPECT_EQ(first->descendingCommand, 27221);
    EXPECT_EQ(first->ascendingCommand, 27222);
    EXPECT_STREQ(first->ascendingCaption, "跌得多");
    EXPECT_EQ(second->descendingCommand, 27223);
    EXPECT_EQ(second->ascendingCommand, 0);
    EXPECT_STREQ(second->descendingCaption, "振幅排行");
    // OK leaves the window handle alive for a dialog made with Create, so the test destroys the
    // window itself.
    dialog.DestroyWindow();
}

TEST_F(FieldFormsTest, MoreRankItemsThanTheMenuHoldsAreToldAndCutAtItsLastId)
{
    // 61 stored items without names, and 代码 among them, which is never written.
    std::vector<int> many = RankableColumns();
    ASSERT_GE(many.size(), 61u);
    many.resize(61);
    // 10058 is 代码, a column RankableColumns leaves out. Placed at index 5 it lies inside the first
    // 59, so it would be written if exclusion were not applied.
    many.insert(many.begin() + 5, 10058);
    for (size_t i = 0; i < many.size(); ++i)
        WriteRank(static_cast<int>(i), Item(many[i], "", ""));
    CDlgShowFields dialog(&owner, CDlgShowFields::kRankTemplate);
    Open(dialog, CDlgShowFields::kRankTemplate);
    HWND wnd = dialog.m_hWnd;
    // The list shows everything stored, 61 + 1 = 62 entries; exclusion and the cap apply only on
    // OK.
    ASSERT_EQ(Items(wnd, CDlgShowFields::kChosen).size(), 62u);
    std::string message;
    {
        // The closer must exist before OK is sent, because that call does not return until the
        // message box is answered. The text is copied out first, as the box is gone afterwards.
        ModalCloser close("提示", [&](HWND box) {
            char text[256] = "";
            ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            message = text;
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    }
    EXPECT_EQ(message, "自定义排名项目超过最大数(59项),超过的将自动删除");
    // 代码 uses up no place: 61 entries remain after it is dropped, and the first 59 of them are
    // kept.
    EXPECT_EQ(Keys(kRankingMenuSection).size(), 59u);
    for (const std::string& key : Keys(kRankingMenuSection)) {
        const auto item = RankingMenu::DecodeItem(Value(kRankingMenuSection, key.c_str()).c_str());
        ASSERT_TRUE(item.has_value()) << key;
        EXPECT_FALSE(IsRankExcludedColumn(item->columnId)) << key;
        // The half-open range 27221 to 27280 holds exactly 59 ids, one for each entry without
        // names.
        EXPECT_GE(item->descendingCommand, 27221);
        EXPECT_LT(item->descendingCommand, 27280);
    }
    dialog.DestroyWindow();
}

TEST_F(FieldFormsTest, TheStarChartAxesKeepTwentyFieldsASideAndWriteTheirKeys)
{
    const std::vector<int> known = RankableColumns();
    ASSERT_GE(known.size(), 6u);
    // Six X places, 29400 to 29405, are filled beforehand so that saving fewer fields later has
    // old keys to remove.
    for (int i = 0; i < 6; ++i)
        ::WritePrivateProfileStringA("星空图X", std::to_string(29400 + i).c_str(), std::to_string(known[static_cast<size_t>(i)]).c_str(),
                                     profile.c_str());
    CDlgShowFields dialog(&owner, CDlgShowFields::kAxesTemplate);
    Open(dialog, CDlgShowFields::kAxesTemplate);
    HWND wnd = dialog.m_hWnd;
    EXPECT_EQ(::IsDlgButtonChecked(wnd, CDlgShowFields::kAxisX), BST_CHECKED);
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen).size(), 6u);
    const Texts opened = Items(wnd, CDlgShowFields::kAvailable);
    // The chosen list holds the plain name; the same field in the available list carries a star.
    const std::string first = Items(wnd, CDlgShowFields::kChosen)[0];
    EXPECT_NE(std::find(opened.begin(), opened.end(), first + "*"), opened.end()) << "the side shown is marked";
    // Only the four sources, and neither code nor name among the fields.
    const int sources = static_cast<int>(::SendDlgItemMessageA(wnd, CDlgShowFields::kSourceCombo, CB_GETCOUNT, 0, 0));
    EXPECT_GE(sources, 1);
    EXPECT_LE(sources, 4);
    for (const std::string& field : Items(wnd, CDlgShowFields::kAvailable)) {
        // rfind with position 0 is a test for a prefix, so a marked 代码* would be caught as well.
        EXPECT_NE(field.rfind("代码", 0), 0u);
        EXPECT_NE(field.rfind("名称", 0), 0u);
    }

    Click(wnd, CDlgShowFields::kRemoveAll);
    Add(wnd, {"涨幅%", "振幅", "总手"});
    ::CheckRadioButton(wnd, CDlgShowFields::kAxisX, CDlgShowFields::kAxisY, CDlgShowFields::kAxisY);
    // The radio button is checked first because the click only notifies the dialog, which then has
    // to find Y as the selected side.
    Click(wnd, CDlgShowFields::kAxisY);
    EXPECT_TRUE(Items(wnd, CDlgShowFields::kChosen).empty());
    // Without more than twenty fields on offer, adding all would never meet the limit and no box
    // would appear.
    ASSERT_GT(Items(wnd, CDlgShowFields::kAvailable).size(), 20u);
    std::string message;
    {
        ModalCloser close("提示", [&](HWND box) {
            char text[256] = "";
            ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            message = text;
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        Click(wnd, CDlgShowFields::kAddAll);
    }
    EXPECT_EQ(message, "已超过可设置选项的最大数目，建议您删除一些不常用的选项");
    const Texts y = Items(wnd, CDlgShowFields::kChosen);
    // Fields up to the limit stay chosen; the message does not undo the whole step.
    EXPECT_EQ(y.size(), 20u);
    // Back on X the three are shown again.
    ::CheckRadioButton(wnd, CDlgShowFields::kAxisX, CDlgShowFields::kAxisY, CDlgShowFields::kAxisX);
    Click(wnd, CDlgShowFields::kAxisX);
    // The X side was never saved in between, so the dialog itself must hold both sides while one
    // is shown.
    EXPECT_EQ(Items(wnd, CDlgShowFields::kChosen), (Texts{"涨幅%", "振幅", "总手"}));

    ::SendMessageA(wnd, WM_COMMAND, IDOK, 0);
    // Three fields fill 29400 to 29402, so 29403 to 29405 from the earlier six must be gone, or
    // they would come back as fields on the next load.
    EXPECT_EQ(Keys("星空图X"), (std::vector<std::string>{"29400", "29401", "29402"})) << "the removed places' keys went";
    EXPECT_EQ(Keys("星空图Y").size(), 20u);
    EXPECT_EQ(Value("星空图X", "29401"), "10070");
    // The star field's axis menus read what was saved.
    EXPECT_EQ(StarAxisColumn(29402), 10051);
    EXPECT_EQ(GetColumnName(StarAxisColumn(29440)), CString(y.back().c_str()));
    dialog.DestroyWindow();
}

// A unit's content with a title of its own.
class CTitledContent : public CViewCutPage {
    // Only the runtime class is registered for the insert command, so the content must be
    // creatable from it without the test calling a constructor.
    DECLARE_DYNCREATE(CTitledContent)
public:
    void GetTitleText(CString* out) const override { *out = "标题"; }
};
IMPLEMENT_DYNCREATE(CTitledContent, CViewCutPage)

class CUnitFrame : public CFrameWnd, public PageFrameHost {
public:
    BOOL IsSplitFrame() const override { return TRUE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    // The frame does not own these pointers. The test appends each unit after creating it, and
    // GetFramePages hands out this same vector, so additions are seen at once.
    std::vector<CViewCutPage*> pages;
};

// Stands in as a directory with one active page, which is never reported open, and saves nothing
// when asked to close it.
class OnePageDirectory : public PageFrameDirectory {
public:
    OnePageDirectory() { definition.name = "关联页"; }
    const PageDefinition* GetActivePageDefinition() override { return &definition; }
    BOOL IsPageOpen(LPCSTR) override { return FALSE; }
    int SaveAndClosePage(LPCSTR) override { return 1; }
    PageDefinition definition;
};

TEST_F(FieldFormsTest, AUnitsLinkCommandListsTheOtherUnitsAndStoresTheChosenNumbers)
{
    BuildInsertContentMenus();
    // The class must be registered before the units receive command 40533 below.
    SetInsertContentClass(40533, RUNTIME_CLASS(CTitledContent));
    InstallSettingsServices();
    OnePageDirectory directory;
    // The directory is process-wide state and the new one is a local object, so the old pointer is
    // kept to be put back at the end.
    PageFrameDirectory* previous = GetPageFrameDirectory();
    SetPageFrameDirectory(&directory);
    auto* frame = new CUnitFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "units", WS_POPUP, 0, 0, 600, 300, NULL, NULL));
    std::vector<CZqSplitViewBase*> units;
    for (int i = 0; i < 3; ++i) {
        auto* unit = new CZqSplitViewBase;
        ASSERT_TRUE(unit->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(i * 200, 0, i * 200 + 200, 300), frame, 1 + i, nullptr));
        unit->OnInitialUpdate();
        // Units get the numbers 11, 12 and 13, while their child window ids are 1, 2 and 3. Links
        // are stored by unit number.
        unit->SetUnitNumber(static_cast<int16_t>(11 + i));
        unit->OnUnitCommand(40533, 0, nullptr);
        frame->pages.push_back(unit);
        units.push_back(unit);
    }
    // A stored number of no unit and one out of range are ignored.
    CPageSettings().SetLinkedViews("11", "99,70000,x,");
    // The caption carries the number of the unit that asked, and the closer finds the dialog by
    // it, so a wrong owner would leave the dialog unmatched.
    const std::string caption = "请给\" 分析单元：11 \"设定关联页面";
    // Opens the dialog through the unit's command and returns both lists as they stood before act
    // changed anything. The command blocks until act's posted OK or Cancel ends the dialog, and
    // Acted confirms that the dialog was really found.
    auto run = [&](std::function<void(HWND)> act) {
        Texts available, chosen;
        ModalCloser close(caption.c_str(), [&](HWND dialog) {
            available = Items(dialog, CDlgShowFields::kAvailable);
            chosen = Items(dialog, CDlgShowFields::kChosen);
            act(dialog);
        });
        units[0]->OnUnitCommand(kUnitLinkSettings, 0, nullptr);
        EXPECT_TRUE(close.Acted());
        return std::make_pair(available, chosen);
    };
    auto [available, chosen] = run([](HWND dialog) {
        // The 2 is the place in the list, not a unit number; it stands for unit 13.
        Select(dialog, CDlgShowFields::kAvailable, "2、");
        Click(dialog, CDlgShowFields::kAdd);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    // Unit 11 is the owner and is left out, so numbering starts with unit 12.
    EXPECT_EQ(available, (Texts{"1、分析单元：12", "2、分析单元：13"}));
    EXPECT_TRUE(chosen.empty());
    CStringArray stored;
    ASSERT_EQ(CPageSettings().GetLinkedViews("11", stored), 1);
    // The unit number is stored, not the list place 2, so the link does not depend on how the list
    // is numbered.
    EXPECT_STREQ(stored[0], "13");

    // Reopened, the linked unit is chosen; Cancel changes nothing.
    auto [again, linked] = run([](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    // The entry keeps the label 2 although it is alone in the chosen list: the label follows the
    // unit's place among the others.
    EXPECT_EQ(linked, (Texts{"2、分析单元：13"}));
    EXPECT_EQ(CPageSettings().GetLinkedViews("11", stored), 1);

    // Without a unit as owner the lists stay empty and OK does not close.
    CDlgShowFields lone(&owner, CDlgShowFields::kLinkTemplate);
    Open(lone, CDlgShowFields::kLinkTemplate);
    EXPECT_TRUE(Items(lone.m_hWnd, CDlgShowFields::kAvailable).empty());
    ::SendMessageA(lone.m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindowVisible(lone.m_hWnd));
    lone.DestroyWindow();
    // The units are child windows and go with the frame, while the directory is still installed.
    // The directory is restored afterwards, before the local object ends.
    frame->DestroyWindow();
    SetPageFrameDirectory(previous);
    SetLinkSettingsDialog(nullptr);
}

// Random and mutated field groups and rank values through the fills: nothing traps, only
// known columns are listed, and every rank item read re-encodes to itself.
TEST_F(FieldFormsTest, RandomGroupsAndRankValuesFillOnlyKnownColumns)
{
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(20261229);
    const std::string groups = std::string(GetFolderPath(kFolderSetting)) + "TableColGroup.cfg";
    const std::vector<int> known = RankableColumns();
    // Gives 0 to n - 1; n must be above zero, so callers with a size that could be empty add one
    // or rely on known content.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto noise = [&](int length) {
        std::string text;
        // Any byte but the line ends, which would make lines of their own.
        while (static_cast<int>(text.size()) < length) {
            // Bytes run from 1 to 255. Zero is left out because it would end the string given to
            // the profile call.
            const char c = static_cast<char>(1 + pick(255));
            if (c != '\n' && c != '\r')
                text += c;
        }
        return text;
    };
    CDlgShowFields dialog(&owner, CDlgShowFields::kFieldsTemplate);
    dialog.m_strCurrentGroup = "乱";
    ::WritePrivateProfileStringA("乱", "0", "10057", groups.c_str());
    Open(dialog, CDlgShowFields::kFieldsTemplate);
    HWND wnd = dialog.m_hWnd;
    for (int round = 0; round < 400; ++round) {
        ::WritePrivateProfileStringA("乱", nullptr, nullptr, groups.c_str());
        // Between 0 and 11 lines; with 0 the section stays deleted, which covers filling from a
        // group that is not there.
        const int lines = pick(12);
        for (int i = 0; i < lines; ++i) {
            std::string value;
            // Four kinds of line: a known column, any 32-bit value including negative ones, a
            // number followed by a semicolon and noise, and noise alone.
            switch (pick(4)) {
            case 0: value = std::to_string(known[static_cast<size_t>(pick(static_cast<int>(known.size())))]); break;
            case 1: value = std::to_string(static_cast<int>(random())); break;
            case 2: value = std::to_string(pick(70000)) + ";" + noise(pick(8)); break;
            default: value = noise(pick(20)); break;
            }
            ::WritePrivateProfileStringA("乱", std::to_string(i).c_str(), value.c_str(), groups.c_str());
        }
        ::SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(CDlgShowFields::kGroupCombo, CBN_SELCHANGE), 0);
        // The selection message makes the dialog read the group again, so the list now reflects
        // this round's file.
        const int count = static_cast<int>(::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_GETCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            // The row's item data is its column id, which allows a check against the dictionary
            // without parsing the text.
            const auto id = static_cast<int>(::SendDlgItemMessageA(wnd, CDlgShowFields::kChosen, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
            ASSERT_NE(GetColProperty(id), nullptr) << round;
        }
    }
    dialog.DestroyWindow();

    for (int round = 0; round < 3000; ++round) {
        ::WritePrivateProfileStringA(kRankingMenuSection, nullptr, nullptr, profile.c_str());
        // About one item in three gets any id from 0 to 69999, the rest a known one. Names of up
        // to 39 bytes go beyond the 31 that are kept, so cutting is exercised too.
        RankingItem item = Item(pick(3) == 0 ? pick(70000) : known[static_cast<size_t>(pick(static_cast<int>(known.size())))],
                                noise(pick(40)).c_str(), noise(pick(40)).c_str());
        std::string value = RankingMenu::EncodeItem(item).GetString();
        switch (pick(4)) {
        // The new length runs from 0 to the full size, so both an empty value and an untouched one
        // occur.
        case 0: value.resize(static_cast<size_t>(pick(static_cast<int>(value.size()) + 1))); break;  // cut short
        case 1: value[static_cast<size_t>(pick(static_cast<int>(value.size())))] = noise(1)[0]; break;
        case 2: value += noise(pick(30)); break;
        default: value = noise(pick(200)); break;
        }
        ::WritePrivateProfileStringA(kRankingMenuSection, std::to_string(round).c_str(), value.c_str(), profile.c_str());
        // A new map for each round keeps columns read earlier from satisfying the count below.
        RankItemRecordMap map;
        for (const RankItemRecord& read : ReadRankItems(profile.c_str(), &map)) {
            ASSERT_NE(GetColProperty(read.columnId), nullptr) << value;
            // Under 32 means at most 31 bytes and the closing zero, even when the stored bytes
            // were damaged.
            ASSERT_LT(std::strlen(read.descendingCaption), 32u);
            ASSERT_LT(std::strlen(read.ascendingCaption), 32u);
            // Whatever was accepted from damaged input must be stable: encoding it and reading it
            // back gives the same column and descending name.
            const auto again = RankingMenu::DecodeItem(RankingMenu::EncodeItem(read));
            ASSERT_TRUE(again.has_value());
            ASSERT_EQ(again->columnId, read.columnId);
            ASSERT_STREQ(again->descendingCaption, read.descendingCaption);
            ASSERT_EQ(map.count(read.columnId), 1u);
        }
    }
    // The dialog fills from the last of them without trouble.
    CDlgShowFields rank(&owner, CDlgShowFields::kRankTemplate);
    Open(rank, CDlgShowFields::kRankTemplate);
    // The section is deleted at the start of each round, so only the last round's single entry is
    // left, and it may have been rejected.
    EXPECT_LE(Items(rank.m_hWnd, CDlgShowFields::kChosen).size(), 1u);
    rank.DestroyWindow();
}

}  // namespace
