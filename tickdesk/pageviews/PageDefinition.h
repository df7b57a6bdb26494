// PageDefinition: one page's entry of the page settings file (页面设置.cfg), the part the
// page framework reads.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

struct PageDefinition {
    CString name;              // the page's name; its page file is SelfDir\<name>.qte
    int pageId = -1;           // the system page id, -1 for none
    int notOverwritable = 0;   // "不可覆盖"
    int noResize = 0;          // "不允许改变窗口大小"
    int autoScale = 0;         // "自动缩放"
    int group = 0;             // "所属组别"
    // The page-settings lock's two flags (set: the page's settings may be changed); the
    // lock key turns both over together.
    int settingsOpen = 0;
    int settingsEditable = 0;
    int mainMenuId = 0;        // the main menu the page brings, 0 for the pages' default
    // "打开类型": the market-word patterns the page opens for; a first entry of 2 opens the
    // market report of the security.
    std::vector<int> openTypes;

    int GetOpenType() const { return openTypes.empty() ? 0 : openTypes.front(); }

    // GetFolderPath(5) + name + extension; empty when the name is not a plain file name.
    CString GetFilePath(LPCSTR extension = ".qte") const;
};

// A page name becomes the file "<name>.qte" in the program folder: only a plain file name
// (no separators, no "..", no drive, no device name, no control characters) is one.
bool IsPlainPageName(LPCSTR lpszPageName);
