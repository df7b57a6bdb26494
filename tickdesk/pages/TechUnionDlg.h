// CTechUnionDlg: "指标组合设置", the indicator combinations page of the system settings sheet.
// A combination is a named, ordered list of technical indicators kept under its name in the
// favourites section; the page picks one by name, edits its list, saves it (also under a new
// name) and deletes it. "缺省" always exists and cannot be edited or deleted here.
#pragma once
#include <functional>
#include <vector>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/ListBox.h"
#include "platform/classlib/StringArray.h"
#include "tickdesk/pages/ZqPropertyPageBase.h"

class CExpression;
class CObject;
struct OpenExpressRequest;

// The item data of one line: the indicator (a formula of the shared tables, never freed here)
// and its parameters (none on this page).
struct IndicatorComboItem {
    CExpression* expression = nullptr;
    std::vector<CObject*> parameters;
};

class CTechUnionDlg : public CZqPropertyPageBase {
    DECLARE_DYNCREATE(CTechUnionDlg)
public:
    enum { IDD = 10091 };
    static constexpr int kNameCombo = 10219;
    static constexpr int kSave = 10060;
    static constexpr int kDelete = 10057;
    static constexpr int kSaveAs = 10213;
    static constexpr int kIndicatorList = 10211;
    static constexpr int kAdd = 10207;
    static constexpr int kRemove = 10212;
    static constexpr int kRemoveAll = 10210;
    static constexpr int kMoveUp = 10208;
    static constexpr int kMoveDown = 10209;

    CTechUnionDlg();
    explicit CTechUnionDlg(CZqChildFrame* pFrame);
    ~CTechUnionDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void LoadCombination();
    void UpdateListButtons();
    void MoveItem(bool bUp);
    void AddIndicator();
    void SaveCombination();
    void SaveAs();
    void DeleteCombination();

    // Why a name cannot name a combination (it becomes a profile key); empty when it can.
    static CString RefusalOfName(const CString& name);

    // How the formula library is asked to choose an indicator: by default its VelOpenExpress;
    // tests answer in its place. The previous chooser comes back; empty puts the library back.
    using IndicatorChooser = std::function<LRESULT(OpenExpressRequest& request)>;
    static IndicatorChooser SetIndicatorChooser(IndicatorChooser chooser);

    CComboBox m_names;
    CListBox m_list;

protected:
    afx_msg void OnNameSelected();
    afx_msg void OnListSelected();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnRemove();
    afx_msg void OnRemoveAll();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CString CurrentName() const;
    void ListedNames(CStringArray& names) const;
    // Adds the name to the combo box (once) and selects it.
    void AddAndSelect(const CString& name);
    void AppendLine(CExpression* pExpression);
    void RemoveLine(int nLine);
    void RemoveAllLines();
    // Writes the lines under the name and files the name under "我的收藏夹" of the formula tree.
    bool WriteCombination(const CString& name);
    void Enable(int nId, bool bEnable);
    int Ask(const CString& text, UINT type);

    bool m_bDefault = false;  // "缺省" is shown
};
