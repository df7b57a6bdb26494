// CBlockSubTypeSelect "板块类型选择": the block report table's modal choice of which blocks to
// report: "全部板块股" or one category of the user's definition file (block.def without it).
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"

constexpr UINT kBlockSubTypeDialog = 10103;
constexpr UINT kBlockSubTypeList = 10158;

class CBlockSubTypeSelect : public CVelBaseDialog {
    DECLARE_DYNAMIC(CBlockSubTypeSelect)
public:
    // A null caption gives "板块类型选择".
    CBlockSubTypeSelect(CWnd* pParent, LPCSTR lpszCaption);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The chosen row's text after IDOK; empty before.
    const CString& GetChosenType() const { return m_strChosen; }
    CVelListCtrlBase& List() { return m_list; }

protected:
    afx_msg void OnListDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    bool Choose();

    CString m_strCaption;
    CString m_strChosen;
    CVelListCtrlBase m_list;
};
