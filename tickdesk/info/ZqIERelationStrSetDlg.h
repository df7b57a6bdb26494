// CZqIERelationStrSetDlg ("设置", dialog 10117): the association strings of the browser page,
// names and addresses in which "%s" stands for the current stock's code, kept in the profile
// section "浏览器关联打开". With a caller's pair the dialog also edits that pair.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kRelationDialogTemplate = 10117;
constexpr UINT kRelationNameCombo = 10278;
constexpr UINT kRelationStringEdit = 10280;
constexpr UINT kRelationAddButton = 10279;
constexpr UINT kRelationDeleteButton = 10145;
extern const char kRelationSection[];

class CZqIERelationStrSetDlg : public CVelBaseDialog {
public:
    CZqIERelationStrSetDlg(CWnd* pParent, CString* pName, CString* pString);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnDelete();
    void OnNameSelected();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The dialog's notices (tests answer them).
    virtual void Say(LPCSTR lpszText);
    CString ItemText(UINT nId) const;
    void WritePair(const CString& name, const CString& value);

private:
    CString* m_pName;
    CString* m_pString;
};
