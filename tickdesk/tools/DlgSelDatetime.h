// CDlgSelDatetime: the modal dialog "设置更改" with which a report changes its period, the
// exact ex-rights switch and its stock list. It edits copies and writes them back on OK; the
// dialog ends with IDOK only when something changed, so the report recomputes only then.
#pragma once
#include "platform/classlib/PtrArray.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/ReportPeriodSettings.h"

constexpr UINT kSelDatetimeDialog = 10088;
constexpr int kSelDatetimeFirstPicker = 1021;
constexpr int kSelDatetimeLastPicker = 1020;
constexpr int kSelDatetimeFromLabel = 10302;
constexpr int kSelDatetimeToLabel = 10304;
constexpr int kSelDatetimeNames = 1364;
constexpr int kSelDatetimeChoose = 1654;
constexpr int kSelDatetimeExact = 7106;

class CDlgSelDatetime : public CVelBaseDialog {
public:
    // The list is a pointer array of RangeItem owned by the caller; either may be null.
    CDlgSelDatetime(CWnd* pParent, ReportPeriodSettings* pRecord, CPtrArray* pList);
    ~CDlgSelDatetime() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Writes the pickers, the box and the list back; false when the period is refused (the
    // dialog stays open). changed: anything differs from what the caller had.
    bool ApplyValues(bool& changed);
    const CPtrArray& GetOwnList() const { return m_list; }

private:
    void ShowStockList();
    void OnChooseStocks();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void CopyList(const CPtrArray& from);
    void FreeList();
    void SetPicker(int id, int date);
    int ReadPicker(int id) const;

    ReportPeriodSettings* m_pRecord;
    CPtrArray* m_pCallerList;
    CPtrArray m_list;  // RangeItem*, owned
    bool m_singleDate = false;
};
