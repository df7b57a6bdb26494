// CSystemBaseSetPage: the parameter pages "基本参数设置" (dialog 294) and "高级参数设置" (dialog
// 10102) of the system settings sheet. Every valued display option whose key is a control of
// the page is shown and edited there; the key's range tells the control's kind.
#pragma once
#include <cstdint>
#include "tickdesk/pages/ZqPropertyPageBase.h"

struct OptionItem;

class CSystemBaseSetPage : public CZqPropertyPageBase {
public:
    static constexpr UINT kBasicPage = 294;
    static constexpr UINT kAdvancedPage = 10102;
    static constexpr UINT kReload = 1221;

    enum class ControlKind { None, Edit, List, Check, HotKey };
    static ControlKind KindOfKey(int32_t key);
    // The page whose template holds the option's control.
    static UINT TemplateOfKey(int32_t key);
    // A decimal text within 32 bits; false for anything else.
    static bool ReadNumber(const CString& text, long long& value);
    // The hidden multi-minute count: the nearest multiple of 5, at least 5.
    static int RoundToFiveMinutes(long long minutes);

    CSystemBaseSetPage(UINT nIDTemplate, CZqChildFrame* pFrame);
    explicit CSystemBaseSetPage(CZqChildFrame* pFrame);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnSetActive() override;

    void ReloadControls();
    void ValidateNumbers();

    OptionItem* m_pFocusOption = nullptr;

protected:
    afx_msg void OnReload() { ReloadControls(); }
    afx_msg void OnMultiChartChange() {}
    DECLARE_MESSAGE_MAP()

private:
    void FillLists();
    CString ValueOfControl(int32_t key) const;
    // The extra stores of 26170 and 26178, and the repaired value of 26172.
    void StoreExtras(OptionItem* option, const CString& before);
};

// The basic (or advanced) page alone, modally, for one valued option, its control focused;
// true on OK.
bool EditValuedOptionAlone(CWnd* pParent, OptionItem* option);
