// COrnTabManageSet: the dialog "定义常用TAB页" in which the user composes a row of report tabs:
// what can become a tab in a tree on the left, the chosen tabs in order on the right. Group
// mode edits a market group's row in ReportTabUsr.ini (ReportTab.ini the default); table
// mode edits a table window's own list of name "=" definition lines.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/pageviews/ReportTabFiles.h"

constexpr UINT kTabManageSetDialog = 30863;
constexpr UINT kTabManageTree = 10305;
constexpr UINT kTabManageList = 10366;
constexpr UINT kTabManageGroup = 10367;
constexpr UINT kTabManageAdd = 10009;
constexpr UINT kTabManageDelete = 1218;
constexpr UINT kTabManageDeleteAll = 1219;
constexpr UINT kTabManageUp = 10010;
constexpr UINT kTabManageDown = 10011;
constexpr UINT kTabManageProperties = 10005;
constexpr UINT kTabManageRestore = 10417;
constexpr UINT kTabManageNewGroup = 10418;


class COrnTabManageSet : public CVelBaseDialog {
    DECLARE_DYNAMIC(COrnTabManageSet)
public:
    enum Mode : uint8_t { kGroupMode = 0, kTableMode = 1 };
    // A listed tab: the category's market word (-1 for blocks and own stocks) and its line.
    struct TabEntry {
        int32_t code = 0;
        CString definition;
    };

    explicit COrnTabManageSet(CWnd* pParent = NULL);

    uint8_t m_nMode = kGroupMode;
    CStringArray m_tabLines;  // table mode: in at the start, the edited list after OK
    CString m_strGroup;       // group mode: the current group's display name

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The buttons' work, also reached by double clicks.
    void OnAdd();
    void OnDelete();
    void OnDeleteAll();
    void OnMoveUp() { Move(-1); }
    void OnMoveDown() { Move(1); }
    void OnRestore();
    // "新建": asks for a group name, then AddGroup.
    void OnNewGroup();
    // Selects the group item that begins with the name, adding it when there is none, and
    // loads its tabs (none for a group of neither file).
    void AddGroup(const CString& name);
    void OnGroupChanged();
    void OnProperties();
    // Selects the tree item with the text (depth first); FALSE when there is none.
    BOOL SelectTreeItem(LPCSTR lpszText);

    // The rows as shown: text and line definition.
    std::vector<std::pair<CString, CString>> GetRows() const;
    int GetSelectedRow() const;
    void SelectRow(int nRow);

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnListDoubleClick() { OnDelete(); }
    afx_msg void OnTreeNotify(NMHDR* pNotify, LRESULT* pResult);
    // "TAB属性" is offered while the list has the focus.
    afx_msg void OnListFocus();
    afx_msg void OnTreeFocus(NMHDR* pNotify, LRESULT* pResult);

private:
    void FillGroups();
    bool FillGroupsFrom(const CString& file);
    void FillTree();
    void LoadRows(bool bSystemOnly);
    void AddRow(const CString& name, const CString& definition);
    void Move(int nStep);
    CString CurrentSection() const;
    CString BuildDefinition(const CString& text, int32_t value) const;
    bool WriteGroup();
    void EnablePropertiesButton(BOOL bEnable);

    CImageList m_treeImages;
    std::vector<std::unique_ptr<TabEntry>> m_entries;  // every record made, freed with the dialog
};

// A table window's own tabs edited in table mode: true on OK, with lines replaced by the
// edited list; lines stay as they were on cancel.
bool EditTableTabs(CWnd* pOwner, CStringArray& lines);
// The tab strip's manager (a ReportTabManagerDialog): table mode edits the lines, group mode
// the group of that display name; IDOK with the edited lines back in table mode.
int RunReportTabManager(CWnd* pParent, bool bTableMode, CStringArray& lines, const CString& group);
