// The indicator tab strip under a page's chart: its items built from a list text, a menu, the
// common indicators or the template names, and the template and group texts it stores.
#pragma once
#include <windows.h>
#include <cstdint>
#include <utility>
#include <vector>
#include "platform/classlib/String.h"

class CExpression;
class CPtrArray;
class CVelCoolTab;

// Item kinds of the strip.
enum IndicatorTabKind : int {
    kIndicatorTabCommand = -2,
    kIndicatorTabIndicator = -3,
    kIndicatorTabShowGroup = -4,
    kIndicatorTabHideGroup = -5,
    kIndicatorTabTemplate = -6,
    kIndicatorTabSaveTemplate = -7,
    kIndicatorTabButton = 4096,
};
// Style words.
constexpr uint32_t kIndicatorTabPlain = 0x200B;
constexpr uint32_t kIndicatorTabDropDown = 0x1000;
constexpr uint32_t kIndicatorTabInButtons = 0x10000000;
constexpr int kCmdSelectIndicator = 30072;  // 选择指标...
constexpr int kIndicatorTabMenu = 31907;
constexpr int kMaxCommonIndicatorTabs = 15;

// One indicator group: its name and its item texts.
struct NamedStringList {
    NamedStringList() = default;
    NamedStringList(const CString& groupName, std::vector<CString> groupItems)
        : name(groupName), items(std::move(groupItems))
    {
    }
    // The entry formula's name, and with member formulas one item per member's name.
    NamedStringList(CExpression* entry, const CPtrArray* memberFormulas);

    CString name;
    std::vector<CString> items;
};

// 0x300B when the text holds "^" (the drop-down), else 0x200B.
uint32_t IndicatorTabStyle(const CString& text);
// Appends an item; 0 without a strip.
int AddIndicatorTab(CVelCoolTab* pStrip, LPCSTR text, void* data, int kind, BOOL bSelectLast, uint32_t style);
// Builds the strip from a list text ("name[,kind[,command]];..."): -1 when it has no entry, else 1.
int FillTabFromSpec(const CString& text, CVelCoolTab* pStrip);
// The first 15 non-empty names as indicators, then "其他指标...". 0 for an empty list.
int AddIndicatorItems(const std::vector<CString>& names, CVelCoolTab* pStrip);
// Items of a menu's items by position (0xFFFD indicator, 0xFFFC/0xFFFB group switches, 28696
// only with online sources). 1 when the menu has items.
int FillTabFromMenu(HMENU hMenu, CVelCoolTab* pStrip, BOOL bOnlineSources);
// The template names of the section of the file, then "另存模板...". 1 when the section has keys.
int FillTemplateTab(LPCSTR lpszSection, LPCSTR lpszFile, CVelCoolTab* pStrip, BOOL bClear);
// Splits a group text ("name,item,...;name,...") onto the list: the records appended.
int ParseTabGroups(const CString& value, std::vector<NamedStringList>& list);
// The groups of the key (from the file, or the application profile without one): the list's count.
int LoadTabGroups(LPCSTR lpszKey, std::vector<NamedStringList>& list, LPCSTR lpszSection, LPCSTR lpszFile);
// The template section of an open type ("技术-Tab公式分组" 36/105, "分时-Tab公式分组" 96/113/115), or null.
const char* TemplateSectionOf(int nOpenType);
// A name that may become a template key: not empty, no "=", ";", ",", "[" or line break.
bool IsTemplateName(const CString& name);
// Writes the template under the name; false when the name or value is refused or the write failed.
bool SaveTemplate(LPCSTR lpszSection, LPCSTR lpszFile, const CString& name, const CString& value);
// The text of the right-button entry on a template: "删除 \"name\" 模板".
CString DeleteTemplateMenuText(const CString& name);

class CWnd;
class TabItem;
// "Compile Drag Data" codes of the strip's clicks.
constexpr WPARAM kDragIndicator = 4098;
constexpr WPARAM kDragTemplate = 4103;
constexpr WPARAM kDragTemplateValue = 4117;
// Runs a clicked item (kinds -2 without the drop-down bit, -3, -6) for the page showing the
// open type: a command or the indicator goes to the frame, a template's groups to the page.
// Sent only to windows of this process. 1 when something was sent.
int RunIndicatorTab(const TabItem& item, CWnd* pFrame, CWnd* pPage, int nOpenType, LPCSTR lpszTemplateFile);

// --- the strip's sources in the Setting folder, and the page's side of the strip
class CZqBaseView;
struct TabNotify;
CString TechListFilePath();
// The user's common indicators: (name, description) in their order.
std::vector<std::pair<CString, CString>> CommonIndicatorList();
// The day strip: the list text of "日线分析" (the file, else the main settings file), else the
// common indicators. With bClear the strip is emptied first. 1 when items were added.
int FillDayTab(CVelCoolTab* pStrip, BOOL bClear, LPCSTR lpszFile);
// The minute strip: the list text of "分时分析", else the items of menu 31907.
int FillMinuteTab(CVelCoolTab* pStrip, BOOL bClear, LPCSTR lpszFile);
// Creates the view's strip on first use (style 0x88000), shows (flags bit 0x10) or hides it
// and its shown companion, and lays it out: the strip, or null when none could be made.
CVelCoolTab* ShowViewTabStrip(CZqBaseView* pView, int nFlags, CVelCoolTab* pStrip);
// Whether a strip notice came from the view's strip or its companion (and from this process).
bool IsViewStripNotice(CZqBaseView* pView, UINT message, WPARAM wParam, LPARAM lParam);
constexpr uint32_t kPageTabStripStyle = 0x88000;
constexpr int kTabStripShown = 0x10;
constexpr int32_t kStripIndicatorButton = 0x2000000;  // 指标
constexpr int32_t kStripTemplateButton = 0x4000000;   // 模板
constexpr UINT kDeleteTemplateEntry = 1;

// The name dialog of a new template: true with the name on OK. The page asks through it;
// until one is set, "另存模板..." asks nobody and saves nothing.
using TemplateNameAsker = bool (*)(CWnd* pParent, CString& name);
void SetTemplateNameAsker(TemplateNameAsker asker);
TemplateNameAsker GetTemplateNameAsker();
