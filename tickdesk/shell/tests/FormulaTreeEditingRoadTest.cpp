// The real Calcforge's formula manager over the demo folder, edited through the commands of its
// trees' context menu: 常用指标 puts an indicator among the common indicators that the K-line
// page's strip lists, and 删除公式 moves a formula into 回收站, where the next start finds it.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <commctrl.h>
#include <string>
#include <vector>
#include "ModalCloser.h"
#include "formulaui/CalcforgeApi.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {

constexpr WPARAM kFrequentCommand = 32771;
constexpr WPARAM kDeleteFormulaCommand = 32780;

std::string ItemText(HWND tree, HTREEITEM item)
{
    char text[256] = {};
    TVITEMA fields = {};
    fields.mask = TVIF_TEXT;
    fields.hItem = item;
    fields.pszText = text;
    fields.cchTextMax = sizeof(text);
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&fields));
    return text;
}

HTREEITEM Child(HWND tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = parent == NULL ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, parent); item != NULL;
         item = TreeView_GetNextSibling(tree, item))
        if (ItemText(tree, item) == text)
            return item;
    return NULL;
}

HTREEITEM LastChild(HWND tree, HTREEITEM parent)
{
    HTREEITEM last = NULL;
    for (HTREEITEM item = TreeView_GetChild(tree, parent); item != NULL; item = TreeView_GetNextSibling(tree, item))
        last = item;
    return last;
}

HWND TreeOfTab(HWND manager, int tab) { return ::GetDlgItem(::GetDlgItem(manager, 1080), 1001 + tab); }

std::vector<std::string> StripItems(const CVelCoolTab& strip)
{
    std::vector<std::string> items;
    for (int i = 0; i < strip.GetItemCount(); ++i)
        items.push_back(static_cast<LPCSTR>(strip.GetItemPtr(i)->text));
    return items;
}

class FormulaTreeEditingRoad : public demo_road::DemoProgramRoad {
protected:
    void TearDown() override
    {
        GetFormulaEngineLibrary().VelCloseCompile(0);
        DemoProgramRoad::TearDown();
    }
    HWND OpenManager()
    {
        return reinterpret_cast<HWND>(GetFormulaEngineLibrary().OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()));
    }
};

}  // namespace

TEST_F(FormulaTreeEditingRoad, TheFrequentMarkReachesTheKLineStripAndADeletedFormulaLiesInTheBinAfterARestart)
{
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    library.VelCloseCompile(0);  // a manager an earlier program object of this process opened
    HWND manager = OpenManager();
    ASSERT_TRUE(::IsWindow(manager)) << "the real library";
    HWND tree = TreeOfTab(manager, 0);
    HTREEITEM root = Child(tree, NULL, "技术指标");
    HTREEITEM kdj = Child(tree, Child(tree, root, "超买超卖"), "KDJ  随机指标");
    ASSERT_NE(kdj, nullptr);

    // 常用指标 on KDJ: bold in the tree, listed on the K-line page's strip.
    TreeView_SelectItem(tree, kdj);
    ::SendMessageA(tree, WM_COMMAND, kFrequentCommand, 0);
    EXPECT_NE(TreeView_GetItemState(tree, kdj, TVIS_BOLD) & TVIS_BOLD, 0u);
    CViewCutPage* page = nullptr;
    ASSERT_NE(OpenKLinePage("600000", &page), nullptr);
    CVelCoolTab* strip = page->ShowTabStrip(kTabStripShown, nullptr);
    ASSERT_NE(strip, nullptr);
    page->FillDayTab(nullptr, TRUE);  // what its 指标 button does
    std::vector<std::string> items = StripItems(*strip);
    EXPECT_NE(std::find(items.begin(), items.end(), "KDJ"), items.end()) << "the common indicators list KDJ";
    EXPECT_NE(std::find(items.begin(), items.end(), "MACD"), items.end()) << "and the marked defaults";
    // Again: off the list.
    ::SendMessageA(tree, WM_COMMAND, kFrequentCommand, 0);
    page->FillDayTab(nullptr, TRUE);
    items = StripItems(*strip);
    EXPECT_EQ(std::find(items.begin(), items.end(), "KDJ"), items.end());

    // 删除公式 on DMI, the question answered Yes: the last item of 回收站.
    HTREEITEM dmi = Child(tree, Child(tree, root, "趋势"), "DMI  趋向指标");
    ASSERT_NE(dmi, nullptr);
    TreeView_SelectItem(tree, dmi);
    {
        ModalCloser yes(ModalCloser::DialogTitled("提示："), [](HWND box) { ::PostMessageA(box, WM_COMMAND, IDYES, 0); });
        ::SendMessageA(tree, WM_COMMAND, kDeleteFormulaCommand, 0);
        EXPECT_TRUE(yes.Acted()) << "the question was asked";
    }
    HTREEITEM bin = Child(tree, NULL, "回收站");
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(ItemText(tree, LastChild(tree, bin)), "DMI  趋向指标");
    EXPECT_EQ(Child(tree, Child(tree, root, "趋势"), "DMI  趋向指标"), nullptr);

    // 保存 of every tree and a new start of the library: DMI still lies in the bin.
    OpenExpressRequest request(kRequestSaveTrees);
    library.VelOpenExpress(0, &request);
    library.VelCloseCompile(0);
    manager = OpenManager();
    ASSERT_TRUE(::IsWindow(manager));
    tree = TreeOfTab(manager, 0);
    bin = Child(tree, NULL, "回收站");
    ASSERT_NE(bin, nullptr);
    EXPECT_NE(Child(tree, bin, "DMI  趋向指标"), nullptr) << "the next start finds it in the bin";
    EXPECT_EQ(Child(tree, Child(tree, Child(tree, NULL, "技术指标"), "趋势"), "DMI  趋向指标"), nullptr);
}
