// CDlgShowFields: "显示字段", the report columns chosen out of the column groups and kept as
// named field groups of TableColGroup.cfg. Both lists hold the column id as item data.
#pragma once
#include <windows.h>
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/pages/OwnerDrawDragListBox.h"

class CDlgShowFields : public CVelBaseDialog, public DragListOwner {
    DECLARE_DYNAMIC(CDlgShowFields)
public:
    static constexpr UINT kFieldsTemplate = 10002;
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
    DECLARE_MESSAGE_MAP()

private:
    int FillColumnGroup(LPCSTR name);
    int FillFieldGroup(LPCSTR name);
    bool AddSelected();
    bool OrderChosenLeadingColumns();
    void Move(int step);
    CString SourceName() const;
    CString GroupName() const;

    CWnd* m_pOwner;
    UINT m_nTemplate;
    COwnerDrawDragListBox m_available;
    COwnerDrawDragListBox m_chosen;
};

// The grid's field command: the dialog for the page frame with the report's field group.
INT_PTR RunGridFieldsDialog(CWnd* pFrame, CString& group);
