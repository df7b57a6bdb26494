// CDlgSelStockSetting: "设置", the time range, stock range and options of a selection request,
// saved in the library's profile (section "选股-时间-股票范围-选项").
#pragma once
#include <cstdint>
#include "platform/classlib/DateTimeCtrl.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class CPtrArray;
struct CalcRequest;

inline constexpr UINT kSelStockSettingTemplate = 7007;
inline constexpr char kSelectionProfileSection[] = "选股-时间-股票范围-选项";

class CDlgSelStockSetting : public CVelBaseDialog {
public:
    enum : UINT {
        kBegin = 1019,
        kEnd = 1020,
        kRangeText = 1364,
        kHistory = 7048,
        kExactRights = 7106,
        kMarkResults = 7049,
        kChangeRange = 1654,
        kConfirm = 2,
    };
    // Bits of the request's flags word: the kind byte is its high byte, the options its low one.
    static constexpr uint16_t kHistoryBit = 0x1000;
    static constexpr uint16_t kExactRightsBit = 0x0020;
    static constexpr uint16_t kMarkBit = 0x0040;
    // "Compile Data" from the main program's range chooser.
    static constexpr WPARAM kRangeDelivered = 1;
    static constexpr WPARAM kRangeAsked = 3;
    static constexpr WPARAM kServiceChooseRange = 2;

    // The range is a CPtrArray of RangeItem*, owned by the caller; either may be null.
    CDlgSelStockSetting(CWnd* parent, CPtrArray* range, CalcRequest* request);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { OnOK(); }

    // The range items' names joined by ",", or "上海Ａ股,深圳Ａ股" for an empty range.
    static CString RangeText(const CPtrArray* range);
    // Replaces the range by copies of the delivered items.
    static void ReplaceRange(CPtrArray* range, const CPtrArray* delivered);
    static void FreeRange(CPtrArray* range);
    // Whole days from begin to end (either yyyymmdd); negative when begin is later.
    static int64_t DaysBetween(const SYSTEMTIME& begin, const SYSTEMTIME& end);
    // What a screening dialog reads at its start: the days back and end date of "时间" (both
    // kept at 0 unless it holds two pieces), the range of "股票范围" (上证Ａ股 and 深证Ａ股 when
    // it names none) and the flags word of "选项" (64 by default).
    static void LoadProfile(CPtrArray* range, CalcRequest* request);
    // The library's first opening since it was loaded clears the history bit.
    static void ResetFirstOpening();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void EnablePickers(bool on);
    void ShowRange();
    void SetBit(uint16_t bit, bool on);

    CDateTimeCtrl m_begin;
    CDateTimeCtrl m_end;
    CPtrArray* m_range;
    CalcRequest* m_request;
};
