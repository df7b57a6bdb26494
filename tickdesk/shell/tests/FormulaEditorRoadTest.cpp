// The real Calcforge's formula editor from the manager's 新建: a formula typed there and saved
// lands in the 技术指标 tree.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <commctrl.h>
#include <string>
#include "formulaui/CalcforgeApi.h"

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

// The first item below parent (any depth) whose text begins with the prefix.
HTREEITEM FindBelow(HWND tree, HTREEITEM parent, const std::string& prefix)
{
    for (HTREEITEM item = TreeView_GetChild(tree, parent); item != NULL; item = TreeView_GetNextSibling(tree, item)) {
        if (ItemText(tree, item).rfind(prefix, 0) == 0)
            return item;
        if (HTREEITEM found = FindBelow(tree, item, prefix))
            return found;
    }
    return NULL;
}

class FormulaEditorRoad : public demo_road::DemoProgramRoad {
protected:
    void TearDown() override
    {
        GetFormulaEngineLibrary().VelCloseCompile(0);
        DemoProgramRoad::TearDown();
    }
};

}  // namespace

TEST_F(FormulaEditorRoad, NewInTheManagerOpensTheEditorAndItsSaveAddsTheFormulaToTheTree)
{
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    library.VelCloseCompile(0);
    HWND manager = reinterpret_cast<HWND>(library.OpenFormulaManager(app->m_pMainWnd->GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(manager)) << "the real library";
    HWND tab = ::GetDlgItem(manager, 1080);
    TabCtrl_SetCurSel(tab, 0);
    ::SendMessageA(manager, WM_COMMAND, MAKEWPARAM(1069, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(manager, 1069)));
    HWND editor = ::FindWindowA(nullptr, "技术指标-新建");
    std::string seen;
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND w, LPARAM out) -> BOOL {
        char text[128] = {};
        ::GetWindowTextA(w, text, sizeof(text));
        *reinterpret_cast<std::string*>(out) += std::string(text) + (::IsWindowVisible(w) ? "+" : "-") + "|";
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    ASSERT_TRUE(::IsWindow(editor)) << "新建 opens the editor; windows: " << seen;
    EXPECT_TRUE(::IsWindowVisible(editor));
    HWND source = ::GetDlgItem(editor, 1026);
    ASSERT_TRUE(::IsWindow(source)) << "the source view";
    ASSERT_TRUE(::IsWindow(::GetDlgItem(editor, 1025))) << "the parameter grid";
    ::SetDlgItemTextA(editor, 1074, "ROADMA");
    ::SetWindowTextA(source, "M1:MA(C,5);");
    ::SendMessageA(editor, WM_COMMAND, MAKEWPARAM(7056, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(editor, 7056)));
    EXPECT_FALSE(::IsWindowVisible(editor)) << "a stored save closes the editor";
    HWND tree = ::GetDlgItem(tab, 1001);
    EXPECT_NE(FindBelow(tree, NULL, "ROADMA"), nullptr) << "the formula is in the 技术指标 tree";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(manager, 1069))) << "the manager works again";
}
