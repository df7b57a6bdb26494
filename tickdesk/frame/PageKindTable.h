// The page kind and the two menus a page frame takes from the class of its view. Classes are
// matched by name up their base chain, so that view classes of the folders above the frame
// match too; the first row the class is or derives from wins.
#pragma once
#include <windows.h>

struct CRuntimeClass;

enum class PageKindExtra { None, ClearLayoutFlag, SearchSplitter, SplitViewMenus };

struct PageKindRow {
    const char* viewClass;
    int pageKind;
    int menuId;
    int secondMenuId;
    PageKindExtra extra;
};

// The row of the class, null for a class of no row.
const PageKindRow* FindPageKindRow(const CRuntimeClass* pViewClass);
// Whether the class is the named one or derives from it.
bool IsClassOrDerivedNamed(const CRuntimeClass* pClass, const char* className);
