// The real Calcforge's formula manager over the demo folder: its four trees list the default
// formulas of the tree files by group, and request 0x2000 writes what the next start shows.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <commctrl.h>
#include <string>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/CalcforgeApi.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "shared/market/FormulaEngineLibrary.h"

namespace {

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

// Looks at one level only and wants the whole text to match. A NULL parent means the root items,
// so in a nested call whose inner lookup failed the outer one searches the roots, and the result
// is still NULL unless a root has that text.
HTREEITEM Child(HWND tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = parent == NULL ? TreeView_GetRoot(tree) : TreeView_GetChild(tree, parent); item != NULL;
         item = TreeView_GetNextSibling(tree, item))
        if (ItemText(tree, item) == text)
            return item;
    return NULL;
}

// Gives the record whose address the item keeps in its lParam; the caller only borrows it. The
// fields start zeroed, so an item that was not found (NULL) gives a null record instead of a stray
// pointer.
const FormulaTreeItem* Record(HWND tree, HTREEITEM item)
{
    TVITEMA fields = {};
    fields.mask = TVIF_PARAM;
    fields.hItem = item;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&fields));
    return reinterpret_cast<const FormulaTreeItem*>(fields.lParam);
}

// Finds a formula by name and type in the first of the public formula maps. A missing map, a
// missing name and an empty entry all give null. The cast is unchecked and relies on the map's
// entries being CExpValue objects.
CExpression* MapFormula(const char* name, int type)
{
    CObject* entry = nullptr;
    CExpressionMap* map = GetPublicData()->m_formulaMaps[0];
    if (map == nullptr || !LookupFormula(map, name, type, entry) || entry == nullptr)
        return nullptr;
    return static_cast<CExpValue*>(entry)->GetFormula();
}

// The trees are children of the tab control with consecutive ids: tab 0 has 1001 and tab 3 has
// 1004.
HWND TreeOfTab(HWND manager, int tab) { return ::GetDlgItem(::GetDlgItem(manager, 1080), 1001 + tab); }

class FormulaManagerTreesRoad : public demo_road::DemoProgramRoad {
protected:
    void TearDown() override
    {
        // Goes before the base class's TearDown, as the manager was opened with the main window of
        // the program that ends there.
        GetFormulaEngineLibrary().VelCloseCompile(0);
        DemoProgramRoad::TearDown();
    }
};

}  // namespace

TEST_F(FormulaManagerTreesRoad, TheFourTreesListTheDefaultFormulasAndStoreAllWritesWhatTheNextStartShows)
{
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    library.VelCloseCompile(0);  // a manager an earlier program object of this process opened
    HWND manager = reinterpret_cast<HWND>(library.OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(manager)) << "the real library";
    // The expected content, one row per check, so tab 0 appears twice. A row with a null group
    // checks only the root, the 回收站 beside it and that the root has children. Item texts are
    // compared whole, including the two spaces between name and description.
    const struct { int tab; const char* root; const char* group; const char* item; } listed[] = {
        {0, "技术指标", "均线", "MA  移动平均线"},
        {0, "技术指标", "趋势", "MACD  平滑异同平均线"},
        {1, "交易系统", nullptr, nullptr},
        {2, "条件选股", "K线形态", "阳线  收盘价高于开盘价"},
        {3, "五彩Ｋ线", nullptr, nullptr},
    };
    for (const auto& l : listed) {
        HWND tree = TreeOfTab(manager, l.tab);
        ASSERT_NE(tree, nullptr) << l.tab;
        HTREEITEM root = Child(tree, NULL, l.root);
        ASSERT_NE(root, nullptr) << l.root;
        EXPECT_NE(Child(tree, NULL, "回收站"), nullptr) << l.root;
        EXPECT_NE(TreeView_GetChild(tree, root), nullptr) << l.root << " holds its groups";
        if (l.group == nullptr)
            continue;
        HTREEITEM group = Child(tree, root, l.group);
        ASSERT_NE(group, nullptr) << l.group;
        EXPECT_NE(Child(tree, group, l.item), nullptr) << l.item;
    }
    HWND indicators = TreeOfTab(manager, 0);
    HTREEITEM root = Child(indicators, NULL, "技术指标");
    HTREEITEM ma = Child(indicators, Child(indicators, root, "均线"), "MA  移动平均线");
    const FormulaTreeItem* record = Record(indicators, ma);
    ASSERT_NE(record, nullptr);
    // Compares addresses: the tree's record must point to the very object in the map, not to an
    // equal copy.
    EXPECT_EQ(record->GetFormula(), MapFormula("MA", 1)) << "the tree shows the formula the charts use";

    // A group of the user's, then 保存 of every tree (request 0x2000) and a new start of the library.
    TVINSERTSTRUCTA insert = {};
    insert.hParent = root;
    insert.hInsertAfter = TVI_SORT;
    // Only the text is given, so the new item's lParam stays 0 and it has no formula record. The
    // check of the file below expects the save to write such an item as a group.
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>("路测组");
    ASSERT_NE(TreeView_InsertItem(indicators, &insert), nullptr);
    OpenExpressRequest request(kRequestSaveTrees);
    // The file is read straight after this call, so the trees must be written by the time it
    // returns; the request lives on the stack and need only last that long.
    library.VelOpenExpress(0, &request);
    FormulaNodeList nodes;
    ASSERT_EQ(LoadFormulaTreeFile(GetFormulaTreeFilePath("技术指标"), nodes), 1);
    bool stored = false;
    // Both kind and text must match, so a formula that happened to have the same name would not
    // count as the stored group.
    for (size_t i = 0; i < nodes.Size(); ++i)
        stored = stored || (nodes.At(i).kind == FormulaTreeNode::KindGroup && nodes.At(i).text == "路测组");
    EXPECT_TRUE(stored) << "the new group is in the file";

    // Closing ends the windows that hold the inserted item, so what the reopened manager shows has
    // to come from the file. The old window, item and record handles are dead from here on, which
    // is why indicators and root are fetched again.
    library.VelCloseCompile(0);
    manager = reinterpret_cast<HWND>(library.OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(manager));
    indicators = TreeOfTab(manager, 0);
    root = Child(indicators, NULL, "技术指标");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(Child(indicators, root, "路测组"), nullptr) << "the next start shows it";
    EXPECT_NE(Child(indicators, Child(indicators, root, "均线"), "MA  移动平均线"), nullptr);
    // Only presence is checked here, not the earlier address, since the formulas may be new
    // objects after the reload.
    EXPECT_NE(MapFormula("MA", 1), nullptr) << "the file's formulas are in the shared map again";
}
