// The tab strip under the virtual display: sizes, items, the notifications its parent hears,
// the pixels it paints, its page-file record and its list-box mode.
#include "platform/classlib/tests/ThreadWindow.h"
#include "TestCanvas.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/TabButton.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/pageviews/ZqListBoxIndex.h"

namespace {

struct Heard {
    UINT message;
    WPARAM wParam;
    int32_t code;
    CWnd* strip;
};

// A parent that records the strip's notifications it accepts.
class RecordingParent : public CWnd {
public:
    std::vector<Heard> heard;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == GetRegisteredMessageId(kMsgTabChangeActive) ||
            message == GetRegisteredMessageId(kMsgTabRightButtonUp)) {
            if (AcceptRegisteredMessage(m_hWnd, message, wParam, lParam) && lParam != 0) {
                const auto* record = reinterpret_cast<const TabNotify*>(lParam);
                heard.push_back({message, wParam, record->code, record->pStrip});
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

int g_lowResolution = 0;
int LowResolutionProbe() { return g_lowResolution; }

class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->LoadDefaults();
        RegisterProgramMessages();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "strip owner", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 200, NULL, NULL));
    }
    void TearDown() override
    {
        delete strip;
        strip = nullptr;
        parent.DestroyWindow();
        CVelCoolTab::SetLowResolutionProbe(nullptr);
    }
    CVelCoolTab* Make(uint32_t style, int width = 600, int height = 24)
    {
        delete strip;
        strip = CVelCoolTab::CreateVelCoolTab(&parent, style);
        EXPECT_NE(strip, nullptr);
        strip->MoveWindow(0, 0, width, height);
        return strip;
    }
    void AddPages(int n)
    {
        for (int i = 0; i < n; ++i)
            strip->InsertItem(0, -1, ("页面" + std::to_string(i)).c_str(), i, nullptr);
    }
    void Paint(int width = 600, int height = 24)
    {
        Canvas canvas(width, height);
        strip->DrawTabs(&canvas.dc);
    }
    CPoint Centre(const TabItem* tab) { return tab->rect.CenterPoint(); }
    void Click(UINT message, CPoint at, WPARAM keys = MK_LBUTTON)
    {
        strip->SendMessage(message, keys, MAKELPARAM(at.x, at.y));
    }

    RecordingParent parent;
    CVelCoolTab* strip = nullptr;
};

TEST_F(TabStripTest, SizesFollowTheTabCountAndTheScreen)
{
    CObject* made = RUNTIME_CLASS(CVelCoolTab)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CVelCoolTab*>(made)->GetTabStyle(), 0x80000u) << "made by class name: bottom placement";
    EXPECT_EQ(static_cast<CVelCoolTab*>(made)->GetCurSel(), -1);
    delete made;

    Make(kTabAtBottom);
    CRect bar(1, 1, 5, 5);
    EXPECT_FALSE(strip->CalcBarRect(bar));
    EXPECT_TRUE(bar.IsRectEmpty());
    struct Case {
        int lowResolution;
        int pages;
        int rows;
    };
    const Case cases[] = {{0, 12, 1}, {0, 13, 2}, {1, 9, 1}, {1, 10, 2}};
    for (const Case& c : cases) {
        g_lowResolution = c.lowResolution;
        CVelCoolTab::SetLowResolutionProbe(&LowResolutionProbe);
        Make(kTabTwoRows | kTabAtBottom);
        AddPages(c.pages);
        SIZE size{};
        strip->CalcTextSize(size);
        EXPECT_EQ(strip->GetRows(), c.rows) << c.pages << " pages, low resolution " << c.lowResolution;
        EXPECT_TRUE(strip->CalcBarRect(bar));
        EXPECT_EQ(bar.Height(), size.cy + size.cy / 5);
    }
    // Two rows are taller than one.
    g_lowResolution = 0;
    Make(kTabTwoRows);
    AddPages(13);
    SIZE two{};
    strip->CalcTextSize(two);
    strip->DeleteItem(0);
    SIZE one{};
    strip->CalcTextSize(one);
    EXPECT_GT(two.cy, one.cy);
}

TEST_F(TabStripTest, ItemCallsAnswerAsTheirCallersExpect)
{
    Make(kTabAtBottom);
    AddPages(3);
    int data = 7;
    TCITEMA item{};
    item.mask = TCIF_PARAM | TCIF_IMAGE;
    item.lParam = reinterpret_cast<LPARAM>(&data);
    item.iImage = 99;
    EXPECT_TRUE(strip->SetItem(1, &item));
    EXPECT_EQ(strip->FindItemByData(&data), 1);
    EXPECT_EQ(strip->FindItemByText("页面2"), 2);
    EXPECT_EQ(strip->FindItemByText("nothing"), -1);
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>("");
    EXPECT_TRUE(strip->SetItem(0, &item));
    EXPECT_EQ(strip->GetItemPtr(0)->text, CString("未知"));
    EXPECT_FALSE(strip->SetItem(3, &item));
    char text[4] = {};
    TCITEMA query{};
    query.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    query.pszText = text;
    query.cchTextMax = sizeof(text);
    EXPECT_TRUE(strip->GetItem(1, &query));
    EXPECT_EQ(std::string(text), std::string("页"));  // cut to the buffer
    EXPECT_EQ(query.iImage, 99);
    EXPECT_EQ(query.lParam, reinterpret_cast<LPARAM>(&data));
    EXPECT_FALSE(strip->GetItem(-1, &query));

    EXPECT_EQ(strip->SetCurSel(1), 1);
    EXPECT_EQ(strip->SetCurSel(1), -1) << "already selected";
    EXPECT_EQ(strip->SetCurSel(1, TRUE), 1);
    EXPECT_EQ(strip->SetCurSel(5), -1);
    EXPECT_EQ(strip->GetCurSel(), 1);
    EXPECT_TRUE(parent.heard.empty()) << "SetCurSel never notifies";

    EXPECT_EQ(strip->InsertItem(0x10000000, 0, "自选", 64, nullptr), 0);
    EXPECT_EQ(strip->InsertItem(0x10000000, 0, "自选", 64, nullptr), 0);
    EXPECT_EQ(strip->GetCategoryTabs().size(), 1u) << "a duplicate category tab is not added";
    EXPECT_EQ(strip->GetItemCount(), 3);
    strip->AddMarketTabs(0x1 | 0x2 | 0x20 | 0x4000 | 0x100000);
    strip->AddMarketTabs(0x1 | 0x2 | 0x20 | 0x4000 | 0x100000);
    ASSERT_EQ(strip->GetCategoryTabs().size(), 4u);
    ASSERT_EQ(strip->GetButtonTabs().size(), 1u);
    EXPECT_EQ(strip->GetCategoryTabs()[1]->text, CString("沪深"));
    EXPECT_EQ(strip->GetCategoryTabs()[1]->flags, 0x100000u);
    EXPECT_EQ(strip->GetButtonTabs()[0]->symbol, 43);
    EXPECT_TRUE(strip->HasTabKeyText(2, "港股"));
    EXPECT_TRUE(strip->SetTabTextByKey(32, "行业"));
    EXPECT_FALSE(strip->SetTabTextByKey(12345, "x"));
    strip->AddLinkTab(0, "主页", "page;首页.qte");
    EXPECT_EQ(strip->GetCategoryTabs().back()->key, CVelCoolTab::kLinkTabKey);

    strip->DeleteAllItems();
    EXPECT_EQ(strip->GetItemCount(), 0);
    EXPECT_EQ(strip->GetCurSel(), -1);
    EXPECT_EQ(strip->GetCategoryTabs().size(), 5u);
    EXPECT_EQ(strip->GetButtonTabs().size(), 1u);
}

// An object whose end is counted.
class Counted : public CObject {
public:
    explicit Counted(int& ends) : m_ends(ends) {}
    ~Counted() override { ++m_ends; }

private:
    int& m_ends;
};

TEST_F(TabStripTest, TheMarketTabsObjectIsOwnedOnceItIsRegistered)
{
    int ends = 0;
    Counted kept(ends);  // no 原 or 大 tab: it stays the caller's
    Make(kTabAtBottom);
    strip->AddMarketTabs(0x1, &kept);
    auto* owned = new Counted(ends);
    strip->AddMarketTabs(0x400000 | 0x200000, owned);
    strip->AddMarketTabs(0x400000 | 0x200000, owned);  // the same again: nothing new
    EXPECT_EQ(strip->GetButtonTabs().size(), 2u);
    EXPECT_EQ(ends, 0);
    delete strip;
    strip = nullptr;
    EXPECT_EQ(ends, 1) << "the registered object goes with the strip, once";
}

TEST_F(TabStripTest, DeletingATabKeepsTheSelectionOnItsTab)
{
    Make(kTabAtBottom);
    AddPages(4);
    strip->SetCurSel(2);
    EXPECT_TRUE(strip->DeleteItem(0));
    EXPECT_EQ(strip->GetCurSel(), 1);
    EXPECT_EQ(strip->GetItemPtr(1)->text, CString("页面2"));
    EXPECT_TRUE(strip->DeleteItem(1));
    EXPECT_EQ(strip->GetCurSel(), -1);
    EXPECT_FALSE(strip->DeleteItem(7));
}

TEST_F(TabStripTest, ButtonsAreShownByStyleFromTheRight)
{
    Make(kTabAtTop | kTabShowList | kTabShowPages | kTabShowSettings, 600, 24);
    ASSERT_EQ(strip->GetChildWindows().size(), 3u);
    strip->LayoutChildWindows();
    CRect list;
    CRect pages;
    CRect settings;
    strip->GetButton(1202)->GetWindowRect(&list);
    strip->GetButton(1204)->GetWindowRect(&pages);
    strip->GetButton(1208)->GetWindowRect(&settings);
    strip->ScreenToClient(&list);
    strip->ScreenToClient(&pages);
    strip->ScreenToClient(&settings);
    EXPECT_EQ(list.right, 600) << "1202 is the rightmost";
    EXPECT_EQ(pages.right, list.left);
    EXPECT_EQ(settings.right, pages.left);
    EXPECT_EQ(pages.Width(), 4 * list.Width()) << "页面 is four times the width of 文";
    EXPECT_EQ(list.top, 2) << "top placement leaves 2 pixels above";
    EXPECT_EQ(list.bottom, 21) << "and 3 below";
    EXPECT_FALSE(strip->GetButton(1201)->IsWindowVisible());
    EXPECT_FALSE(strip->GetButton(1205)->IsWindowVisible());
    EXPECT_EQ(strip->GetImageList().GetImageCount(), 11);
}

TEST_F(TabStripTest, TheParentHearsEveryGestureInTheTable)
{
    Make(kTabAtBottom);
    strip->AddMarketTabs(0x1);
    AddPages(3);
    strip->SetCurSel(0);
    Paint();
    const UINT change = GetRegisteredMessageId(kMsgTabChangeActive);
    const UINT rbup = GetRegisteredMessageId(kMsgTabRightButtonUp);
    TabItem* tab1 = strip->GetItemPtr(1);
    ASSERT_FALSE(tab1->rect.IsRectEmpty());

    Click(WM_LBUTTONDOWN, Centre(tab1));
    ASSERT_EQ(parent.heard.size(), 2u);
    EXPECT_EQ(parent.heard[0].message, change);
    EXPECT_EQ(parent.heard[0].code, -1);
    EXPECT_EQ(parent.heard[0].wParam, 1u);
    EXPECT_EQ(parent.heard[0].strip, strip);
    EXPECT_EQ(parent.heard[1].code, -2);
    EXPECT_EQ(strip->GetCurSel(), 1);

    parent.heard.clear();
    Click(WM_LBUTTONDOWN, Centre(tab1));
    EXPECT_TRUE(parent.heard.empty()) << "the selected tab again";
    tab1->flags |= 0x2000;
    Click(WM_LBUTTONDOWN, Centre(tab1));
    ASSERT_EQ(parent.heard.size(), 2u);
    EXPECT_EQ(parent.heard[0].code, -1);
    EXPECT_EQ(parent.heard[1].code, -2);

    parent.heard.clear();
    Click(WM_LBUTTONDBLCLK, Centre(strip->GetItemPtr(2)));
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].code, -2);
    EXPECT_EQ(parent.heard[0].wParam, 2u);

    parent.heard.clear();
    Click(WM_MOUSEMOVE, Centre(strip->GetItemPtr(0)), 0);
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].code, -6);
    EXPECT_EQ(parent.heard[0].wParam, reinterpret_cast<WPARAM>(strip->GetItemPtr(0)));
    EXPECT_EQ(strip->GetHover(), 0);

    strip->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(strip->GetHover(), -1);
    Click(WM_MOUSEMOVE, Centre(strip->GetCategoryTabs()[0]), 0);
    EXPECT_EQ(strip->GetHover(), -1) << "a category tab is no page tab";
    EXPECT_EQ(parent.heard.size(), 1u);

    parent.heard.clear();
    Click(WM_RBUTTONDOWN, Centre(strip->GetItemPtr(0)), MK_RBUTTON);
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].message, rbup);
    EXPECT_EQ(parent.heard[0].wParam, 0u);
    EXPECT_EQ(parent.heard[0].code, 2) << "the previous selection";
    EXPECT_EQ(strip->GetCurSel(), 0);

    parent.heard.clear();
    Click(WM_RBUTTONDOWN, CPoint(590, 12), MK_RBUTTON);
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].message, rbup);
    EXPECT_EQ(static_cast<int>(parent.heard[0].wParam), -7);
    EXPECT_EQ(parent.heard[0].code, -7);

    parent.heard.clear();
    const TabItem* category = strip->GetCategoryTabs()[0];
    Click(WM_LBUTTONDOWN, Centre(category));
    Click(WM_RBUTTONDOWN, Centre(category), MK_RBUTTON);
    ASSERT_EQ(parent.heard.size(), 2u);
    EXPECT_EQ(parent.heard[0].code, -3);
    EXPECT_EQ(parent.heard[0].wParam, reinterpret_cast<WPARAM>(category));
    EXPECT_EQ(parent.heard[1].code, -5);
}

TEST_F(TabStripTest, PaintsItsFrameByPlacementAndStyle)
{
    struct Case {
        uint32_t style;
        int bandY;
        int backgroundY;
        COLORREF background;
    };
    const Case cases[] = {
        {kTabAtBottom, 0, 12, 0xFFFFFF},
        {kTabAtBottom | kTabDark, 0, 12, 0x484848},
        {kTabAtTop, 23, 12, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        Make(c.style);
        Canvas canvas(600, 24);
        strip->DrawTabs(&canvas.dc);
        EXPECT_EQ(canvas.At(300, c.bandY), 0xBEA488u) << std::hex << c.style;
        EXPECT_EQ(canvas.At(300, c.backgroundY), c.background) << std::hex << c.style;
    }
    // The selected tab's fill.
    Make(kTabAtBottom);
    AddPages(3);
    strip->SetCurSel(1);
    Canvas canvas(600, 24);
    strip->DrawTabs(&canvas.dc);
    const CRect& selected = strip->GetItemPtr(1)->rect;
    EXPECT_EQ(canvas.At(selected.left + 1, selected.top + 1), 0xC8D0D4u);
    const CRect& other = strip->GetItemPtr(2)->rect;
    EXPECT_EQ(canvas.At(other.left + 1, other.top + 1), 0xFFFFFFu);
    EXPECT_EQ(canvas.At(other.right - 1, other.top + 5), 0x808080u) << "the separator";
}

TEST_F(TabStripTest, TheCurrentSecurityShowsUnderTheFirstCategoryTab)
{
    ColorItem* code = GetPublicData()->FindColorItem(7);
    ASSERT_NE(code, nullptr);
    code->color = RGB(0, 0, 250);
    // Two rows: the category tab fills the first, the code is drawn in the second below it.
    Make(kTabTwoRows | kTabDark, 600, 60);
    strip->AddMarketTabs(0x1 | 0x2);
    auto countCodePixels = [&]() {
        Canvas canvas(600, 60);
        strip->DrawTabs(&canvas.dc);
        const CRect& first = strip->GetCategoryTabs()[0]->rect;
        int n = 0;
        for (int y = first.Height() + 3; y < 2 * first.Height() + 3; ++y)
            for (int x = first.left; x < first.right; ++x)
                n += canvas.At(x, y) == RGB(0, 0, 250) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(countCodePixels(), 0);
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    strip->SetCurrentStock(key);
    EXPECT_GT(countCodePixels(), 0);
    GetPublicData()->LoadDefaults();
}

TEST_F(TabStripTest, TheAdvancedLookPaintsItsGradients)
{
    MarketTempFolder folder;
    const std::string file = folder.File("AdvanceFile.cfg");
    ::WritePrivateProfileStringA("Tab设置", "页签使用高级模式显示", "1", file.c_str());
    ::WritePrivateProfileStringA("Tab设置", "背景开始颜色", "255", file.c_str());
    ::WritePrivateProfileStringA("Tab设置", "背景终止颜色", "255", file.c_str());
    ::WritePrivateProfileStringA("Tab设置", "选中开始颜色", "65280", file.c_str());
    ::WritePrivateProfileStringA("Tab设置", "选中终止颜色", "65280", file.c_str());
    Make(kTabAtBottom);
    strip->GetLook().Load(file.c_str());
    EXPECT_EQ(strip->GetLook().advancedLook, 1);
    AddPages(2);
    strip->SetCurSel(0);
    Canvas canvas(600, 24);
    strip->DrawTabs(&canvas.dc);
    EXPECT_EQ(canvas.At(590, 12), 0x0000FFu) << "background gradient";
    const CRect& selected = strip->GetItemPtr(0)->rect;
    EXPECT_EQ(canvas.At(selected.left + 1, selected.top + 1), 0x00FF00u) << "selected gradient";
    // A file without the section gives the defaults.
    strip->GetLook().Load(folder.File("none.cfg").c_str());
    EXPECT_EQ(strip->GetLook().advancedLook, 0);
    EXPECT_EQ(strip->GetLook().selectedBottom, 0x11B0E4u);
}

TEST_F(TabStripTest, ANarrowPageAreaPaintsNoPageAndNoButtonTab)
{
    Make(kTabAtBottom, 120);
    strip->AddMarketTabs(0x4000);
    AddPages(200);
    strip->SetCurSel(3);
    Canvas canvas(120, 24);
    strip->DrawTabs(&canvas.dc);
    for (int i = 0; i < strip->GetItemCount(); ++i)
        ASSERT_TRUE(strip->GetItemPtr(i)->rect.IsRectEmpty()) << i;
    EXPECT_TRUE(strip->GetButtonTabs()[0]->rect.IsRectEmpty());
    EXPECT_EQ(strip->TabFromPoint(1, CPoint(30, 12)), -1);
    // Two rows with no page tabs paint no cells.
    Make(kTabTwoRows | kTabAtBottom);
    strip->AddMarketTabs(0x1);
    Canvas twoRows(600, 24);
    strip->DrawTabs(&twoRows.dc);
    EXPECT_FALSE(strip->GetCategoryTabs()[0]->rect.IsRectEmpty());
}

std::vector<BYTE> Store(CVelCoolTab* strip)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        strip->Serialize(ar);
        ar.Close();
    }
    const auto length = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(length);
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

// Loads the bytes into the strip; false when the archive refused them.
bool Load(CVelCoolTab* strip, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        strip->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

TEST_F(TabStripTest, PageTabsGoIntoThePageFileButTheSelectedOne)
{
    Make(kTabAtBottom);
    strip->InsertItem(0, -1, "甲", 0, nullptr);
    strip->InsertItem(0, -1, "ab", 0, nullptr);
    strip->InsertItem(0, -1, "c", 0, nullptr);
    strip->SetCurSel(1);
    const std::vector<BYTE> expected = {1, 2, 0, 0, 0, 2, 0xBC, 0xD7, 0, 1, 'c', 0};
    EXPECT_EQ(Store(strip), expected);
    EXPECT_TRUE(Load(strip, expected));
    EXPECT_EQ(strip->GetItemCount(), 3) << "the views are made by the page while it reads";

    strip->DeleteItem(2);
    strip->DeleteItem(1);
    EXPECT_EQ(Store(strip), std::vector<BYTE>{0});
    EXPECT_TRUE(Load(strip, {0}));

    // A count the bytes cannot hold is a damaged file, refused before anything is made.
    EXPECT_FALSE(Load(strip, {1, 0xFF, 0xFF, 0xFF, 0x7F, 1, 'x', 0}));
    EXPECT_FALSE(Load(strip, {1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(Load(strip, {1, 3, 0, 0, 0, 1, 'x', 0}));
    // View data with nobody to read it is not skipped over blindly.
    EXPECT_FALSE(Load(strip, {1, 1, 0, 0, 0, 1, 'x', 1, 9, 9}));
}

TEST_F(TabStripTest, MutatedPageRecordsAreReadOrRefusedWholly)
{
    Make(kTabAtBottom);
    AddPages(5);
    strip->SetCurSel(4);
    const std::vector<BYTE> good = Store(strip);
    std::mt19937 random(86);
    for (int round = 0; round < 3000; ++round) {
        std::vector<BYTE> bytes = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 3) {
            case 0: bytes[random() % bytes.size()] = static_cast<BYTE>(random()); break;
            case 1: bytes.resize(random() % (bytes.size() + 1)); break;
            default: bytes.insert(bytes.begin() + static_cast<long>(random() % (bytes.size() + 1)), static_cast<BYTE>(random()));
            }
            if (bytes.empty())
                bytes.push_back(static_cast<BYTE>(random()));
        }
        Load(strip, bytes);
        ASSERT_EQ(strip->GetItemCount(), 5) << "reading never changes the strip's own tabs";
    }
}

TEST_F(TabStripTest, ListBoxModeWorksOnTheIndexList)
{
    Make(kTabAtBottom);
    EXPECT_EQ(strip->SetListBoxMode(FALSE), 0);
    ASSERT_EQ(strip->SetListBoxMode(TRUE), 1);
    ASSERT_TRUE(strip->IsListBoxMode());
    CZqListBoxIndex* list = strip->GetListBox();
    EXPECT_EQ(::GetDlgCtrlID(list->m_hWnd), 1001);
    // The list keeps its scroll-bar bits only while it needs the bars.
    const auto style = static_cast<DWORD>(::GetWindowLongA(list->m_hWnd, GWL_STYLE));
    EXPECT_EQ(style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL), 0x50000110u);
    char record[256] = {};
    std::strcpy(record + 11, "公告一");
    EXPECT_EQ(strip->InsertItem(0, -1, "公告一", 0, record), 0);
    EXPECT_EQ(strip->InsertItem(0, -1, "公告二", 0, nullptr), 1);
    EXPECT_EQ(strip->GetItemCount(), 2);
    EXPECT_EQ(strip->GetItemPtr(0), nullptr);
    TCITEMA query{};
    query.mask = TCIF_PARAM | TCIF_IMAGE;
    query.iImage = 55;
    ASSERT_TRUE(strip->GetItem(0, &query));
    EXPECT_EQ(query.iImage, 55) << "only the data is served";
    const auto* copy = reinterpret_cast<const CZqListBoxIndex::Record*>(query.lParam);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(static_cast<const void*>(copy->data()), static_cast<const void*>(record)) << "a copy";
    EXPECT_EQ(CZqListBoxIndex::TextOf(*copy), CString("公告一"));
    EXPECT_EQ(strip->SetCurSel(1), 1);
    EXPECT_EQ(strip->GetCurSel(), 1);

    list->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].code, -1);
    EXPECT_EQ(parent.heard[0].strip, strip);
    EXPECT_EQ(static_cast<int>(parent.heard[0].wParam), list->GetCurSel());

    strip->DeleteAllItems();
    EXPECT_EQ(strip->GetItemCount(), 0);
    EXPECT_EQ(strip->SetListBoxMode(FALSE), 1);
    EXPECT_FALSE(strip->IsListBoxMode());
}

TEST(ZqListBoxIndexTest, RecordsAreCopiedWithinTheirLength)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    GetPublicData()->LoadDefaults();
    CZqListBoxIndex list;
    ASSERT_TRUE(list.Create(0x50300110, CRect(0, 0, 150, 150), &owner, 1001));
    // A short record is padded; a full one without a terminator reads to the record's end.
    const char shortRecord[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(list.AddItem(shortRecord, sizeof(shortRecord)), 0);
    std::vector<char> full(300, 'x');
    EXPECT_EQ(list.AddItem(full.data(), full.size()), 1);
    const auto* first = static_cast<const CZqListBoxIndex::Record*>(list.GetItemDataPtr(0));
    const auto* second = static_cast<const CZqListBoxIndex::Record*>(list.GetItemDataPtr(1));
    EXPECT_EQ(CZqListBoxIndex::TextOf(*first), CString("abc"));
    EXPECT_EQ(CZqListBoxIndex::TextOf(*second).GetLength(), 245);
    // Enter and Escape stay in the list while a row is selected.
    list.SetCurSel(0);
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.GetCurSel(), 1);
    list.ClearItems();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetRecordCount(), 0u);

    // An empty list is all colour 83.
    ColorItem* back = GetPublicData()->FindColorItem(83);
    ASSERT_NE(back, nullptr);
    back->color = RGB(10, 20, 30);
    Canvas canvas(150, 150);
    list.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc.GetSafeHdc()), 0);
    EXPECT_EQ(canvas.At(5, 5), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(100, 100), RGB(10, 20, 30));
    list.DestroyWindow();
    owner.DestroyWindow();
    GetPublicData()->LoadDefaults();
}

// A strip whose command handlers are recorded.
class CommandStrip : public CVelCoolTab {
public:
    CommandStrip() : CVelCoolTab(kTabAtBottom) {}
    std::vector<UINT> buttons;
    std::vector<UINT> items;
    void OnButtonCommand(UINT nID) override { buttons.push_back(nID); }
    void OnItemCommand(UINT nID) override { items.push_back(nID); }
};

TEST_F(TabStripTest, ButtonAndCategoryCommandsReachTheirHandlers)
{
    CommandStrip commands;
    ASSERT_TRUE(commands.Create(&parent, WS_CHILD, 5));
    for (UINT id : {1199u, 1200u, 1208u, 1210u, 1211u, 27869u, 27870u, 27881u, 27882u})
        commands.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    EXPECT_EQ(commands.buttons, (std::vector<UINT>{1200, 1208, 1210}));
    EXPECT_EQ(commands.items, (std::vector<UINT>{27870, 27881, 27882}));
    commands.DestroyWindow();
}

TEST_F(TabStripTest, TwoRowsSplitTheTabsIntoCells)
{
    Make(kTabTwoRows | kTabAtBottom, 700, 60);
    AddPages(13);
    SIZE size{};
    strip->CalcTextSize(size);
    ASSERT_EQ(strip->GetRows(), 2);
    Canvas canvas(700, 60);
    strip->DrawTabs(&canvas.dc);
    const CRect& first = strip->GetItemPtr(0)->rect;
    const CRect& secondRow = strip->GetItemPtr(7)->rect;  // (13 + 1) / 2 cells a row
    EXPECT_EQ(secondRow.left, first.left);
    EXPECT_EQ(secondRow.top, first.bottom);
    EXPECT_LT(strip->GetItemPtr(6)->rect.top, secondRow.top);
    EXPECT_EQ(strip->GetItemPtr(12)->rect.top, secondRow.top);
}

TEST_F(TabStripTest, TheSelectionIsKeptInView)
{
    Make(kTabAtBottom, 300);
    AddPages(30);
    EXPECT_EQ(strip->EnsureVisible(-1), -1);
    EXPECT_EQ(strip->EnsureVisible(30), -1);
    strip->SetCurSel(29);
    EXPECT_GT(strip->GetFirstVisible(), 0);
    Paint(300);
    const CRect& last = strip->GetItemPtr(29)->rect;
    EXPECT_FALSE(last.IsRectEmpty());
    EXPECT_LE(last.right, 300);
    strip->SetCurSel(0);
    EXPECT_EQ(strip->GetFirstVisible(), 0);
}

// A report-tab owner as the data of a drop-down tab.
class DropDownOwner : public TabDropDownSource {
public:
    int subItems = 0;
    CString blockFile;
    int GetSubItemCount() const override { return subItems; }
    CString GetBlockFileName() const override { return blockFile; }
};

TEST_F(TabStripTest, DropDownTabsCarryTheirMarker)
{
    Make(kTabAtBottom);
    DropDownOwner owner;
    strip->InsertItem(0, -1, "板块", 256, &owner);
    strip->InsertItem(0, -1, "自选", 1024, &owner);
    Paint();
    EXPECT_EQ(strip->GetItemPtr(0)->markerWidth, 0);
    owner.subItems = 2;
    owner.blockFile = "自选股.blk";
    Paint();
    EXPECT_GT(strip->GetItemPtr(0)->markerWidth, 0);
    EXPECT_GT(strip->GetItemPtr(1)->markerWidth, 0);
    Canvas canvas(600, 24);
    strip->DrawTabs(&canvas.dc);
    const int withMarker = strip->GetItemPtr(0)->rect.Width();
    owner.subItems = 0;
    strip->DrawTabs(&canvas.dc);
    EXPECT_EQ(strip->GetItemPtr(0)->rect.Width(), withMarker - strip->GetItemPtr(1)->markerWidth);
}

// The tabbed page view's part of a page tab's record.
class RecordingHook : public TabViewDataHook {
public:
    std::vector<CString> read;
    BOOL HasViewData(TabItem* item) override { return item->key == 1; }
    void WriteViewData(CArchive& ar, TabItem* item) override { ar.WriteCString(item->text + "-视图"); }
    void ReadViewData(CArchive& ar) override
    {
        CString text;
        ar.ReadCString(text);
        read.push_back(text);
    }
};

TEST_F(TabStripTest, ThePageViewWritesItsOwnDataBehindItsTab)
{
    Make(kTabAtBottom);
    RecordingHook hook;
    strip->SetViewDataHook(&hook);
    strip->InsertItem(0, -1, "a", 1, nullptr);
    strip->InsertItem(0, -1, "b", 2, nullptr);
    strip->InsertItem(0, -1, "c", 1, nullptr);
    strip->SetCurSel(-1);
    const std::vector<BYTE> bytes = Store(strip);
    // Header 5; "a" 3 and its view data 7; "b" 3; "c" 3 and 7.
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(bytes[1], 3) << "no selection: every tab";
    EXPECT_TRUE(Load(strip, bytes));
    EXPECT_EQ(hook.read, (std::vector<CString>{"a-视图", "c-视图"}));
    strip->SetViewDataHook(nullptr);
}

// Chooses the second item of the next pop-up menu once it is open, after noting its items.
struct MenuPick {
    static inline std::vector<std::string> texts;
    static inline std::vector<bool> checked;
    static void CALLBACK Pick(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND menuWindow = FindThreadWindow("#32768", nullptr);
        if (menuWindow == NULL)
            return;
        ::KillTimer(NULL, id);
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        texts.clear();
        checked.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            texts.push_back(text);
            checked.push_back((::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
    }
};

TEST_F(TabStripTest, TheTabMenuListsTheTabsAndSelectsTheChosenOne)
{
    parent.ShowWindow(SW_SHOWNA);
    Make(kTabAtBottom);
    AddPages(4);
    strip->SetCurSel(3);
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, &MenuPick::Pick);
    const int command = strip->TrackItemMenu(nullptr, 1, -1);
    ::KillTimer(NULL, timer);
    ASSERT_EQ(MenuPick::texts.size(), 3u);
    EXPECT_EQ(MenuPick::texts[0], "2、页面1");
    EXPECT_EQ(MenuPick::texts[2], "4、页面3");
    EXPECT_EQ(MenuPick::checked, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(command, 3);
    EXPECT_EQ(strip->GetCurSel(), 2);
    EXPECT_TRUE(parent.heard.empty()) << "the menu does not notify";
}

// The base view shows its strip only with a choice of tabs, and stacks a linked strip above.
class StripView : public CZqBaseView {
public:
    void PostNcDestroy() override {}
};

TEST_F(TabStripTest, TheBaseViewShowsItsStripByTheTabCount)
{
    StripView view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent, 1, nullptr));
    CVelCoolTab* tab = CVelCoolTab::CreateVelCoolTab(&view, kTabAtBottom);
    ASSERT_NE(tab, nullptr);
    view.SetCoolTab(tab);
    view.SetFlag(kZqFlagHasTab, FALSE);
    tab->InsertItem(0, -1, "一", 0, nullptr);
    view.RecalcTabLayout();
    EXPECT_EQ(tab->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_FALSE(tab->IsWindowEnabled());
    tab->InsertItem(0, -1, "二", 0, nullptr);
    view.RecalcTabLayout();
    EXPECT_EQ(tab->GetStyle() & WS_VISIBLE, static_cast<DWORD>(WS_VISIBLE));
    EXPECT_TRUE(tab->IsWindowEnabled());
    CRect bar;
    tab->CalcBarRect(bar);
    CRect placed;
    tab->GetWindowRect(&placed);
    view.ScreenToClient(&placed);
    EXPECT_EQ(placed.bottom, 300);
    EXPECT_EQ(placed.Height(), bar.Height());

    CVelCoolTab* linked = CVelCoolTab::CreateVelCoolTab(&view, kTabAtBottom);
    ASSERT_NE(linked, nullptr);
    tab->SetLinkedStrip(linked);
    tab->ShowLinkedStrip(TRUE, nullptr);
    tab->CalcBarRect(bar);
    view.RecalcTabLayout();
    CRect lower;
    CRect upper;
    tab->GetWindowRect(&lower);
    linked->GetWindowRect(&upper);
    view.ScreenToClient(&lower);
    view.ScreenToClient(&upper);
    EXPECT_EQ(upper.top, 300 - bar.Height());
    EXPECT_EQ(upper.Height(), bar.Height() / 2);
    EXPECT_EQ(lower.top, upper.bottom);
    EXPECT_EQ(lower.bottom, 300);
    view.DestroyWindow();
}

}  // namespace
