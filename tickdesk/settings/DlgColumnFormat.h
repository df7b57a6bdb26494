// CDlgColumnFormat: "设置列格式", the format of report columns as the column dictionary keeps
// them, one column at a time or every column of the list at once.
#pragma once
#include <windows.h>
#include <cstdint>
#include <list>
#include <vector>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/pages/OwnerDrawDragListBox.h"
#include "tickdesk/settings/ColumnFormatState.h"
#include "tickdesk/settings/LineStyles.h"

// Serves as the owner of its own drag list, which is how CommitDragListRow reaches it. The caller
// sets the inputs first and then runs the dialog; OnInitDialog reads them once to choose the
// source of the rows.
class CDlgColumnFormat : public CVelBaseDialog, public DragListOwner {
    DECLARE_DYNAMIC(CDlgColumnFormat)
public:
    static constexpr UINT kTemplate = 10003;
    static constexpr UINT kSourceCombo = 10007;
    static constexpr UINT kFieldList = 10004;
    static constexpr UINT kAllFields = 10131;
    static constexpr UINT kTextEdit = 10018;
    static constexpr UINT kTypeCombo = 10031;
    static constexpr UINT kWidthEdit = 10020;
    // This group and the others below are read by counting up from the first id, so the ids in a
    // group must stay consecutive and in the order of the stored index.
    static constexpr UINT kColumnLeft = 10022;   // to 10024
    static constexpr UINT kTextLeft = 10025;     // to 10027
    static constexpr UINT kFixed = 10028;
    static constexpr UINT kWidthModeFirst = 10029;  // and 10030
    static constexpr UINT kAbsoluteSort = 10035;
    static constexpr UINT kColourCombo = 10032;
    static constexpr UINT kSameColour = 10033;
    static constexpr UINT kDecorationCombo = 10034;

    explicit CDlgColumnFormat(CWnd* pParent = NULL);

    // Inputs, set before the run.
    CString m_strSource;
    // Name of the row to select at the start; the first row serves when it is empty or not found.
    CString m_strField;
    // Not owned. Null means the source combo picks a column group; otherwise the list holds
    // exactly these columns, less those without a property record.
    const std::vector<GridColumnEntry>* m_pColumns = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void CommitDragListRow(COwnerDrawDragListBox* pList, int nRow) override;
    void OnDragListDblClk(COwnerDrawDragListBox*, const char*) override {}

    // The field list's rows: text and column id.
    int FieldCount() const;
    // Gives -1 for a row out of range or without a record, which SaveRow treats as nothing to
    // save.
    int FieldId(int row) const;
    CString FieldText(int row) const;
    bool AllFieldsMode() const;

protected:
    afx_msg void OnFieldChange();
    afx_msg void OnTextChange();
    afx_msg void OnTypeChange();
    afx_msg void OnSourceChange();
    afx_msg void OnAllFields();
    DECLARE_MESSAGE_MAP()

private:
    void FillColours();
    void SelectField(LPCSTR name);
    int FillFromGroup(LPCSTR group, LPCSTR select);
    int FillFromColumns(LPCSTR select);
    int AddField(LPCSTR text, int id);
    void ClearFields();
    void LoadField();
    void ShowState(const ColumnFormatState& state);
    ColumnFormatState ReadState() const;
    void SaveRow(int row);
    void SaveFields();
    int RadioIndex(UINT first, int count) const;
    void SetRadioIndex(UINT first, int count, int index);

    COwnerDrawDragListBox m_fields;
    CLineSampleComboBox m_colour{CLineSampleComboBox::kColourSample};
    // Owns the records the rows point at; clear it only together with the list box.
    std::list<DragListRecord> m_rows;
    // True while ShowState fills the controls, so that OnTextChange ignores the messages this
    // causes.
    bool m_loading = false;
};

// The grid's column-format command: the dialog over the table's columns.
INT_PTR RunGridColumnFormat(CWnd* pParent, const std::vector<GridColumnEntry>& columns, LPCSTR field);
