// CDlgSelectRange: the modal dialog "选择范围". In range-choice mode the user ticks market
// categories and user blocks for the requesting window (its parent), which hands its current
// range with "Compile Data" 3 and gets the ticked list with "Compile Data" 1 after the shared
// range has been collected. In common-blocks mode the ticked user blocks become the section
// "常用板块" of UsrDefblock.def.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"

constexpr UINT kSelectRangeDialog = 342;
constexpr UINT kSelectRangeList = 1038;
constexpr BYTE kSelectRangeChoice = 0;
constexpr BYTE kSelectRangeCommonBlocks = 2;

// The dialog's warnings (tests replace the message box).
using SelectRangeMessageBox = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
SelectRangeMessageBox SetSelectRangeMessageBox(SelectRangeMessageBox box);

class CDlgSelectRange : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgSelectRange)
public:
    explicit CDlgSelectRange(CWnd* pParent = NULL);

    BYTE m_nMode = kSelectRangeChoice;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The rows: text, item value (a category's market word, -1 for a block) and tick.
    int GetRowCount() const;
    CString GetRowText(int nRow) const;
    int32_t GetRowValue(int nRow) const;
    bool IsRowTicked(int nRow) const;
    void SetRowTicked(int nRow, bool bTicked);
    // The check list (kind 18: a click or the space bar flips a row, Ctrl+A ticks and Shift+A
    // clears every row, each flip told with "Compile Drag Data").
    CVelListCtrlBase& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    HWND List() const;
    void AddRow(const CString& text, int32_t value, bool ticked);
    void FillRangeRows();
    void FillCommonBlockRows();
    void TickFromRequester();
    void ChooseRange();
    void SaveCommonBlocks();

    CVelListCtrlBase m_list;
};
