// CDlgShowFields: two lists that pick and order items out of a pool, in four forms by
// template: "显示字段" (10002) the report columns kept as named field groups of
// TableColGroup.cfg, "选项" (10138) the star chart's axis fields, "显示字段" (30842) the rank
// menu items with their friendly names, and 30850 the units linked to an analysis unit.
// Both lists hold a column id as item data, in 30850 the unit.
#pragma once
#include <windows.h>
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/pages/OwnerDrawDragListBox.h"
#include "tickdesk/settings/RankItemRecords.h"
#include "tickdesk/settings/StarAxisSettings.h"

class CZqSplitViewBase;

class CDlgShowFields : public CVelBaseDialog, public DragListOwner {
    DECLARE_DYNAMIC(CDlgShowFields)
public:
    static constexpr UINT kFieldsTemplate = 10002;
    static constexpr UINT kAxesTemplate = 10138;
    static constexpr UINT kRankTemplate = 30842;
    static constexpr UINT kLinkTemplate = 30850;
    static constexpr UINT kAxisX = 10291;
    static constexpr UINT kAxisY = 10292;
    static constexpr UINT kDescendingName = 10185;
    static constexpr UINT kAscendingName = 10186;
    // The star chart's chosen list holds at most this many.
    static constexpr int kMaxAxisFields = 20;
    static constexpr UINT kAvailable = 10004;
    static constexpr UINT kColumnProperties = 10005;
    static constexpr UINT kSourceCombo = 10007;
    static constexpr UINT kChosen = 10008;
    static constexpr UINT kAdd = 10009;
    static constexpr UINT kAddAll = 10139;
    static constexpr UINT kRemove = 1218;
    static constexpr UINT kRemoveAll = 1219;
    static constexpr UINT kUp = 10010;
    static constexpr UINT kDown = 10011;
    static constexpr UINT kGroupCombo = 10013;
    static constexpr UINT kSaveAs = 10015;
    static constexpr UINT kDelete = 10016;
    static constexpr UINT kSave = 10017;
    static constexpr char kMarker = '*';

    CDlgShowFields(CWnd* pOwner, UINT nTemplate);

    // The report's current field group, chosen at opening when it is listed.
    CString m_strCurrentGroup;
    // After OK: the field group saved, empty when none was.
    CString m_strSavedGroup;
    // 30850: the caption the unit gave; empty, the template's formatted with its name.
    CString m_strCaption;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void CommitDragListRow(COwnerDrawDragListBox*, int) override {}
    void OnDragListDblClk(COwnerDrawDragListBox* pList, const char* text) override;

    static bool IsSystemGroup(const CString& name);
    // A name that can stand as a section of TableColGroup.cfg.
    static bool IsGroupName(const CString& name);

protected:
    afx_msg void OnAdd();
    afx_msg void OnAddAll();
    afx_msg void OnRemove();
    afx_msg void OnRemoveAll();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnSourceChange();
    afx_msg void OnGroupChange();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnDelete();
    bool SaveGroup();
    afx_msg void OnColumnProperties();
    afx_msg void OnChosenChange();
    afx_msg void OnAxisSwitch();
    DECLARE_MESSAGE_MAP()

private:
    int FillColumnGroup(LPCSTR name);
    int FillFieldGroup(LPCSTR name);
    int FillRankItems();
    int FillLinkedPages(CZqSplitViewBase* pUnit);
    int FillAxis(const StarAxisIds& ids);
    void FillSources();
    bool AddSelected();
    bool OrderChosenLeadingColumns();
    void Move(int step);
    void StoreShownNames();
    void StoreShownAxis();
    std::vector<int> ChosenIds() const;
    bool SaveRankItems();
    bool SaveLinkedPages();
    CZqSplitViewBase* OwnerUnit() const;
    CString SourceName() const;
    CString GroupName() const;

    CWnd* m_pOwner;
    UINT m_nTemplate;
    COwnerDrawDragListBox m_available;
    COwnerDrawDragListBox m_chosen;
    // 30842: the records of the run, and the column whose names the edits show (0: none).
    RankItemRecordMap m_rankItems;
    int m_nShownColumn = 0;
    // 10138: both sides, and the one shown (-1 before the first switch, 0 X, 1 Y).
    StarAxes m_axes;
    int m_nAxis = -1;
};

// The grid's field command: the dialog for the page frame with the report's field group.
INT_PTR RunGridFieldsDialog(CWnd* pFrame, CString& group);
// The frame's forms (10138, 30842) over the frame.
INT_PTR RunFrameFieldsDialog(CWnd* pFrame, UINT nTemplate);
// The unit's link command: the linked pages of the unit.
int RunLinkSettingsDialog(CZqSplitViewBase* pUnit, const CString& caption);
