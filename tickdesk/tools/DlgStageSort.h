// CDlgStageSort: the modal dialog "阶段排序". It collects a date range, what to rank by, the
// stocks (the shared range list, which the choose-range dialog reads and replaces) and the
// exact ex-rights switch, and hands them on OK to the active page frame with "Compile Data"
// 70, which opens the interval report.
#pragma once
#include <cstdint>
#include <ctime>
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelStatic.h"

class CExpression;

constexpr UINT kStageSortDialog = 398;
constexpr int kStageSortStartPicker = 1781;
constexpr int kStageSortEndPicker = 1782;
constexpr int kStageSortRangeText = 1364;
constexpr int kStageSortFormulaText = 10299;
constexpr int kStageSortExactExRights = 10300;
constexpr int kStageSortChooseRange = 1654;
constexpr int kStageSortFirstRadio = 1336;
constexpr int kStageSortUserFormula = 5;

// The shared range list of RangeItem records; null until first used.
CPtrArray* GetStageSortRange();

class CDlgStageSort : public CVelBaseDialog {
public:
    explicit CDlgStageSort(CWnd* pParent = NULL);
    ~CDlgStageSort() override;

    // Local times the pickers start at; 0 for none (the last 30 days up to today).
    void SetTimes(time_t start, time_t end);
    // Shows the list's names; with bCopy its items are copied into the shared list.
    void SetRange(const CPtrArray* pList, bool bCopy);
    // Checks the sort type of a command id 30123-30126 (others leave the first).
    void SetSortCommand(int command);
    // The command id the sort type sends (30123 for the hidden and unknown ones).
    static int CommandOfSortType(int sortType);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetSortType() const { return m_sortType; }
    CExpression* GetUserFormula() const { return m_pFormula; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSortType();
    void ChooseUserFormula();
    void OnChooseRange();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void RefreshRangeText();
    void SetPicker(int id, time_t time);
    int ReadPicker(int id) const;

    time_t m_start = 0;
    time_t m_end = 0;
    int m_sortType = 0;
    int m_previousSortType = 0;
    OpenExpressRequest m_request{};
    CExpression* m_pFormula = nullptr;
    CVelStatic m_rangeText;
    CVelStatic m_formulaText;
};
