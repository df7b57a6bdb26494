#include "tickdesk/frame/FavouriteList.h"
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "platform/classlib/ListBox.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/pageviews/FavouriteGroups.h"

namespace {
constexpr char kFavouriteTitle[] = "我的收藏夹";
}  // namespace

int FillFavouriteList(CListBox* pList)
{
    const std::vector<CString> names = LoadFavouriteNames();
    if (names.empty())
        return 0;
    if (pList != nullptr) {
        for (const CString& name : names)
            pList->AddString(name);
        return static_cast<int>(names.size());
    }
    CWnd* panel = GetFunctionPanelById(kFormulaTreePanel);
    if (panel == nullptr || panel->GetSafeHwnd() == NULL)
        return 0;
    const HWND tree = panel->GetSafeHwnd();
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(kFavouriteTitle);
    const HTREEITEM top = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    for (const CString& name : names) {
        insert.hParent = top;
        insert.item.pszText = const_cast<LPSTR>(name.GetString());
        insert.item.iImage = insert.item.iSelectedImage = 5;
        ::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
    }
    return static_cast<int>(names.size());
}
