// CHyperParagraphProp: "段落属性", the caret paragraph's margins, indent, spacing, line
// height (with its presets) and alignment.
#pragma once
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"

constexpr UINT kHyperParagraphDialog = 10278;
constexpr int kParagraphLineHeightEdit = 10044;
constexpr int kParagraphLinePresets = 10043;
constexpr int kParagraphAlign = 10042;

class CHyperParagraphProp : public CVelBaseDialog {
public:
    explicit CHyperParagraphProp(CWnd* pParent) : CVelBaseDialog(kHyperParagraphDialog, pParent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The line-height text of a preset: "" for 默认, "1", "1.5", "2"; current for any other.
    static CString PresetLineHeight(int preset, const CString& current);

    CString m_before;         // marginTop
    CString m_after;          // marginBottom
    CString m_left;           // marginLeft
    CString m_right;          // marginRight
    CString m_indent;         // textIndent
    CString m_letterSpacing;  // letterSpacing
    CString m_lineHeight;     // lineHeight
    int m_nPreset = -1;
    int m_nAlign = -1;        // 0 none, 1 left, 2 right, 3 center, 4 justify

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnPresetChosen();
    void ShowLineHeight(bool inList);
    CVelEdit m_lineEdit;
};
