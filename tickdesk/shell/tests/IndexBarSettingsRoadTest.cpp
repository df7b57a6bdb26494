// The index bar settings in the started program: a right click on the status bar's tickers and
// the page frame's command 30202 open "指数条设置" over the bar's own groups; OK gives the bar
// its new interval and keeps the groups it listed.
#include "DemoProgramRoad.h"
#include "ModalCloser.h"
#include <vector>
#include "shared/market/StockCompare.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"
#include "tickdesk/settings/DlgIndexUserDef.h"

namespace {

using demo_road::Pump;
using demo_road::PumpUntil;

// The stocks a group's list shows: the group's records that the tables know, in order, as
// the tables hold them.
std::vector<StockKey> Listed(const IndexBarSettings& settings, int group)
{
    std::vector<StockKey> keys;
    for (int row = 0; row < kIndexGroupRows; ++row)
        if (settings.slots[row][group].IsSet())
            if (const StockEntry* known = FindStock(&settings.slots[row][group].entry.key, false))
                keys.push_back(known->key);
    return keys;
}

class IndexBarSettingsRoad : public demo_road::DemoProgramRoad {
protected:
    // On the dialog: the rows of each group's list kept, the seconds typed, OK pressed.
    std::function<void(HWND)> SetSecondsAndConfirm(const char* seconds)
    {
        return [this, seconds](HWND dialog) {
            for (int group = 0; group < 4; ++group)
                rows[group] = static_cast<int>(
                    ::SendMessageA(::GetDlgItem(dialog, kIndexGroupLists[group]), LB_GETCOUNT, 0, 0));
            ::SendDlgItemMessageA(dialog, kIndexSecondsEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(seconds));
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        };
    }
    void ExpectGroupsListedAndKept(const std::vector<StockKey> (&before)[4])
    {
        const IndexBarSettings& after = CZqStatusBarWnd::GetInstance()->GetSettings();
        for (int group = 0; group < 4; ++group) {
            EXPECT_EQ(rows[group], static_cast<int>(before[group].size())) << "group " << group;
            for (size_t row = 0; row < before[group].size(); ++row)
                EXPECT_TRUE(IsSameStock(&after.slots[row][group].entry.key, &before[group][row]))
                    << "group " << group << " row " << row;
            EXPECT_FALSE(after.slots[before[group].size()][group].IsSet()) << "group " << group;
        }
    }
    int rows[4] = {-1, -1, -1, -1};
};

TEST_F(IndexBarSettingsRoad, ARightClickOnTheTickersAndCommand30202OpenTheSettingsOverTheBarsGroups)
{
    CZqStatusBarWnd* bar = CZqStatusBarWnd::GetInstance();
    ASSERT_NE(bar, nullptr) << "the main window has its status bar";
    ASSERT_TRUE(PumpUntil([&] { return bar->IsWindowVisible() && !bar->GetTickerArea().IsRectEmpty(); }));
    // Two demo indices in the first group, one in the second, and a stock no table knows.
    IndexBarSettings& settings = bar->GetSettings();
    for (auto& page : settings.slots)
        for (IndexSlot& slot : page)
            slot.Clear();
    const struct {
        int row, group;
        MarketType word;
        const char* code;
    } kPut[] = {{0, 0, 0x1100, "1A0001"}, {1, 0, 0x1101, "999999"}, {2, 0, 0x1100, "1A0002"}, {0, 1, 0x1200, "2A01  "}};
    for (const auto& put : kPut) {
        StockKey& key = settings.slots[put.row][put.group].entry.key;
        key.type = put.word;
        key.SetCode(put.code);
    }
    std::vector<StockKey> before[4];
    for (int group = 0; group < 4; ++group)
        before[group] = Listed(bar->GetSettings(), group);
    ASSERT_EQ(before[0].size(), 2u) << "the demo market knows the two indices, not the third stock";
    ASSERT_EQ(before[1].size(), 1u);

    {
        ModalCloser closer("指数条设置", SetSecondsAndConfirm("5"));
        const CRect area = bar->GetTickerArea();
        const CPoint point = area.CenterPoint();
        bar->PostMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
        ASSERT_TRUE(PumpUntil([&] { return closer.Acted(); }));
        Pump();
    }
    EXPECT_EQ(bar->GetSettings().rotationMs, 5000);
    EXPECT_TRUE(bar->IsRotating());
    ExpectGroupsListedAndKept(before);

    CZqChildFrame* frame = GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    {
        ModalCloser closer("指数条设置", SetSecondsAndConfirm("0"));
        frame->SendMessage(WM_COMMAND, 30202, 0);
        EXPECT_TRUE(closer.Acted());
    }
    EXPECT_EQ(bar->GetSettings().rotationMs, 0);
    EXPECT_FALSE(bar->IsRotating()) << "0 seconds: the bar does not scroll";
    ExpectGroupsListedAndKept(before);
}

}  // namespace
