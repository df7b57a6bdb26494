// Seeded random WindowTab.ini, FilterMenu.cfg, InfoTree.ini and link-tab profile values: the
// readers never crash, generated ids stay in their ranges and the tabs are what the files
// name.
#include <cstdio>
#include <random>
#include "TabManagerFixture.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/shell/MainMenus.h"

namespace {

// Mixes section marks, separators, known captions and stray bytes at random, writes them out as
// the shell's setting files and checks what the tab strip and the menus make of them. The seed is
// fixed, so a failure comes back in the same round. Each round writes the files, loads a group,
// checks the tab captions, then filters a newly loaded menu, opens two popups and checks their
// command ids. The rounds share one fixture, so the tabs and the registered market carry over from
// one round to the next.
const char* const kPieces[] = {"[", "]", "=", "\r\n", "\n", "-", ",", ";", "甲页", "乙页", "ABC", "工作一", "菜单分割条",
                               "添加主菜单", "添加资料子菜单", "行情", "港股", "1100", "1101", "0", "3", " ", "\xB0",
                               "\xFF", "page", "PAGE", "x.htm", "..\\", "$$$$$$", "_系统信息_"};

std::string RandomText(std::mt19937& rng, int pieces)
{
    std::string out;
    // The upper bound is inclusive, hence the minus one; without it a pick could index one past
    // the end of the table.
    std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
    for (int i = 0; i < pieces; ++i)
        out += kPieces[pick(rng)];
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the "\r\n" and lone "\n" pieces apart; text mode would write both with a
    // carriage return added.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Every command id of the menu and its sub-menus.
void CollectIds(HMENU menu, std::vector<UINT>& ids)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // An item that opens a sub-menu has no command id of its own, so its items are collected
        // instead. Separators normally report id 0, which the test therefore accepts.
        if (HMENU sub = ::GetSubMenu(menu, i))
            CollectIds(sub, ids);
        else
            ids.push_back(::GetMenuItemID(menu, i));
    }
}

using ShellFilesFuzzTest = TabManagerTest;

}  // namespace

TEST_F(ShellFilesFuzzTest, RandomFilesNeverBreakTheTabsOrTheMenus)
{
    std::mt19937 rng(20240611);
    const std::string setting = std::string(GetFolderPath(kFolderSetting));
    // Registered once, before the loop, with two categories; this is the ceiling that the
    // categoryCount check uses after each filter.
    RegisterMarketInfo(BuildMarket(0x1100, 20240102, {{"沪A", 0x1101, 100, 2, {}}, {"沪B", 0x1102, 100, 2, {}}}));
    for (int round = 0; round < 1000; ++round) {
        WriteFile(windowTab, RandomText(rng, 12));
        WriteFile(setting + "FilterMenu.cfg", RandomText(rng, 10));
        WriteFile(setting + "InfoTree.ini", RandomText(rng, 16));
        const std::string group = RandomText(rng, 2);
        tabs->LoadGroup(group.c_str(), FALSE);
        // Every tab names a page definition of the file (the four stored pages).
        for (int i = 0; i < strip->GetItemCount(); ++i) {
            const std::string text = strip->GetItemPtr(i)->text.GetString();
            EXPECT_TRUE(text == "甲页" || text == "乙页" || text == "ABC" || text == "丙页") << round << " " << text;
        }
        tabs->Synchronise();

        // Loaded anew each round, so one round's filter does not act on the result of the last. No
        // window owns this menu, so the round has to destroy it itself.
        HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(24101));
        ApplyMainMenuFilter(menu);
        EXPECT_LE(GetMarketInfo(0x1100)->block.categoryCount, 2);
        for (int popup : {2, 4}) {
            HMENU sub = ::GetSubMenu(menu, popup);
            // Sent by hand, as if the user were opening the popup, so that the frame's handler has
            // run before the ids are collected.
            frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 0);
            std::vector<UINT> ids;
            CollectIds(sub, ids);
            for (UINT id : ids) {
                // The two ranges are not interchangeable: popup 2 may hold info ids and popup 4
                // custom ids, so an info id in popup 4 fails.
                const bool info = id >= kFirstInfoItem && id <= kLastInfoItem;
                const bool custom = id >= kFirstCustomItem && id <= kLastCustomItem;
                const bool fixed = id == 0 || id == kInfoMenuPlaceholder || id == kCustomMenuPlaceholder ||
                                   (popup == 2 && (id == 28508 || id == 28509 || id == 28510 || id == 28512 || id == 30278 || id == 30277 ||
                                                   id == 30244 || id == 28694));
                EXPECT_TRUE(fixed || (popup == 2 ? info : custom)) << round << " " << id;
            }
        }
        ::DestroyMenu(menu);
        // True for rounds 0, 50 and so on up to 950, twenty times in all.
        if (round % 50 == 0) {
            // Link tabs from the profile: the strip is made again with them.
            app->WriteProfileString("TopTabDynamicItem", nullptr, nullptr);
            // The call with a null entry has just removed the whole section, so this is its one
            // entry.
            app->WriteProfileString("TopTabDynamicItem", RandomText(rng, 2).c_str(), RandomText(rng, 3).c_str());
            tabs->Detach();
            ASSERT_TRUE(tabs->Attach(frame, TRUE)) << round;
            // The later rounds read captions through this pointer, so it must follow the strip of
            // the new Attach.
            strip = tabs->GetStrip();
        }
    }
}
