// The insert-content menus of the analysis units: the unit context menu (resource 26042) with
// the "插入内容" pop-up, the pop-up itself with its sub-menus, and the command table from
// which a unit creates the chosen content. Built once, for the program's life, and torn
// down by the main frame's close.
#pragma once
#include <windows.h>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/SplitUnitCast.h"

struct CRuntimeClass;

constexpr UINT kUnitContextMenu = 26042;
constexpr UINT kTabPageMenu = 10114;
constexpr int kFirstRunningInsertCommand = 40591;
// Items of a menu column: the 16th, 31st, ... item heads a new one.
constexpr int kMenuColumnItems = 15;

struct InsertContentEntry {
    int commandId = 0;
    CString name;
    ChartOpenRequest request;
    // The page-view class the entry creates: null when the program holds no such class (the
    // entry then inserts nothing). The table names it by className.
    CRuntimeClass* viewClass = nullptr;
    CString className;
};

// Builds the menus and the command table; nothing when they exist already.
void BuildInsertContentMenus();
// A fresh copy of the insert-content pop-up (the previous copy and its sub-menus are freed
// when no menu holds them any more); NULL before the menus are built.
HMENU CreateInsertContentMenu();
// The entry of the command, or null.
const InsertContentEntry* FindInsertContentEntry(int nCommandId);
// Deletes the unit context menu (with the pop-up) and every entry of the table.
void DestroyInsertContentMenus();
// The unit context menu (its first sub-menu is what a unit shows) and the pop-up; NULL when
// not built or when resource 26042 is missing.
HMENU GetUnitContextMenu();
HMENU GetInsertContentPopup();
// The entries of the command table.
int CountInsertContentEntries();
// Appends a command (or, with a sub-menu, a pop-up) at the end of the menu; an item that
// follows 15, 30, ... items starts a new column.
BOOL AppendInsertMenuItem(HMENU hMenu, UINT nId, HMENU hSub, LPCSTR lpszText);
// Tests put their stand-in page-view class behind a command.
void SetInsertContentClass(int nCommandId, CRuntimeClass* pClass);
// The class a table name stands for: the page-view class of that name when the program holds
// one that derives from CViewCutPage, else null.
CRuntimeClass* ResolvePageViewClass(LPCSTR lpszClassName);
