// PageDefinition: one page's entry of the page settings file (页面设置.cfg): what the frame
// and the menus need before the page's layout is loaded.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

// The page id of a user's own stored layout ("拆分页面"): valid only while its page file exists.
constexpr int kUserPageId = 26043;

struct PageDefinition {
    // "打开类型": the market-word patterns the page opens for; a first entry of 2 opens the
    // market report of the security.
    std::vector<int> openTypes;
    int pageId = kUserPageId;  // "页面ID"
    CString name;              // the section name; its page file is SelfDir\<name>.qte
    CString wizardCode;        // "快键"
    CString description;       // "描述"
    int menuId = 0;            // "菜单ID"
    int mainMenuId = 0;        // "主菜单ID": the main menu the page brings, 0 for the default
    int toolBarId = 0;         // "工具条ID"
    int showInMainMenu = 1;    // "在主菜单里显示" (and in the open-page list)
    CString openCode;          // "打开代码": text holding the codes the page opens for
    int noResize = 0;          // "不允许改变窗口大小"
    int autoScale = 1;         // "自动缩放"
    int group = 0;             // "所属组别"
    int notOverwritable = 0;   // "不可覆盖": never saved on close, never deleted
    int styleMask = 0xffff;    // "适用风格"
    int minWidth = 600;        // "最小宽度"
    int minHeight = 400;       // "最小高度"
    CString tabName;           // "固定分类页签名称"
    // The page-settings lock's two flags (set: the page's settings may be changed); the
    // lock key turns both over together. Not stored.
    int settingsOpen = 0;
    int settingsEditable = 0;

    int GetOpenType() const { return openTypes.empty() ? 0 : openTypes.front(); }
    // Copies every field of the source; nothing for a null one.
    void CopyFrom(const PageDefinition* pSource);

    // GetFolderPath(5) + name + extension; empty when the name is not a plain page name.
    CString GetFilePath(LPCSTR extension = ".qte") const;
    // The open-type list from a ","-separated text of decimal values; the list's length.
    int SetOpenTypes(LPCSTR text);
    // An empty list matches every market word; else the first entry whose set nibbles
    // (group, exchange) and low byte agree with the word's.
    bool MatchesMarketType(int marketWord) const;
};

// A page name becomes the file "<name>.qte" and a section of 页面设置.cfg: only a plain
// file name (no separators, no "..", no drive, no device name, no control characters)
// without the section marks "[" and "]" is one.
bool IsPlainPageName(LPCSTR lpszPageName);
