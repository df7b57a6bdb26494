// OrnTabPropertySet: "设置Tab属性", a new definition for one report tab from three choices:
// the page kind, the market category and the pop-up menu.
#pragma once
#include <utility>
#include <vector>
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kTabPropertyDialog = 30868;
constexpr UINT kTabPropertyKind = 10008;
constexpr UINT kTabPropertyCategory = 10407;
constexpr UINT kTabPropertyPopup = 10010;

class OrnTabPropertySet : public CVelBaseDialog {
    DECLARE_DYNAMIC(OrnTabPropertySet)
public:
    explicit OrnTabPropertySet(CWnd* pParent = NULL);

    CString m_strName;        // the tab's name, set by the caller
    CString m_strDefinition;  // the tab's definition in; after OK the new one
    // Worked out from the given definition when the dialog opens.
    int m_nPageKind = 200;
    CString m_strPageKind;
    CString m_strCategory;
    CString m_strPopup;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPageKindChanged();
    void OnPopupChanged();

    using Table = std::vector<std::pair<int, CString>>;
    // The tables in the order the lists offer them.
    static const Table& PageKinds();
    static const Table& Popups();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void ReadDefinition();
    void FillCategories();
    void FillPageKinds();
    void FillPopups(int nPageKind);
    int SelectedValue(UINT id) const;  // the selected item's value, -1 without a selection
};

// The tab manager's road: the dialog for one row; IDOK with the new definition back.
int EditTabProperties(CWnd* pParent, const CString& name, CString& definition);
