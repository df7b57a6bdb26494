// CToolBarEx: the program's tool bar. The user customises it through the common-controls
// customise dialog; it shows text labels (below, to the right or none) and small or large
// images, drop-down buttons with menus, controls on separators, an overflow menu for the
// buttons cut off a vertical bar, a flat border and a dotted gripper. The text and icon
// options are shared by every bar of the process; the state is saved to the registry and the
// profile when a customisation ends.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/bars/ToolBar.h"
#include "platform/classlib/String.h"
#include "tickdesk/settings/CustomizeDialog.h"

class CVelMenu;

struct ToolBarButtonRecord {
    TBBUTTON button;
    CString label;
    int isDefault = 0;
};

class CToolBarEx;
typedef CToolBarCustomizeExtension* (*ToolBarCustomizeFactory)(CToolBarEx* pBar, int textOption, int iconOption);
// NULL (the default): the plain common-controls dialog runs.
void SetToolBarCustomizeFactory(ToolBarCustomizeFactory factory);
// The program's extension: the customise dialog of settings over the bar.
CToolBarCustomizeExtension* MakeToolBarCustomizeDialog(CToolBarEx* pBar, int textOption, int iconOption);

constexpr int kTextBelow = 0;
constexpr int kTextRight = 1;
constexpr int kTextNone = 2;
constexpr int kIconSmall = 0;
constexpr int kIconLarge = 1;
constexpr UINT kTitleRowBarId = 30859;
constexpr UINT kTitleRowFirstBarId = 24201;
constexpr UINT kTitleRowLastBarId = 24205;
constexpr int kChevronArea = 60;
constexpr char kToolBarRegistryKey[] = "Software\\Qorvel Corp\\Client Software\\股票分析软件\\Toolbar Settings";

class CToolBarEx : public CToolBar, public ToolBarCustomizePort {
    DECLARE_DYNAMIC(CToolBarEx)
public:
    CToolBarEx();
    ~CToolBarEx() override;

    // The records of the buttons now on the bar (labels from their string resources, default
    // 1), then copies of the extra records; makes the bar customisable.
    void InitButtons(const std::vector<ToolBarButtonRecord>* pExtra = nullptr);
    void SetTextOptions(int nOption, BOOL bRelayout = TRUE);
    void SetIconOptions(int nOption, BOOL bRelayout = TRUE);
    void ReloadBitmap(BOOL bLarge);
    void SaveState();
    BOOL LoadToolBar(UINT nIDResource);
    // Remembers the id, loads the bar's resource (its buttons' records rebuilt, the text
    // option applied) and lays the bar out again; the load's result.
    BOOL LoadButtons(UINT nIDResource);
    UINT GetButtonsResource() const { return m_nButtonsResource; }

    static int GetTextOption();
    static int GetIconOption();
    // For the program's start and tests: the options as read from the profile.
    static void ReadTextOption();
    // Bars alive; the chevron images live while one does.
    static int GetBarCount();
    static HIMAGELIST GetChevronImages();

    void SetBarId(int nBarId) { m_nBarId = nBarId; }
    int GetBarId() const { return m_nBarId; }
    CString GetStateValueName() const;
    const std::vector<ToolBarButtonRecord>& GetRecords() const { return m_records; }
    int GetInitialCount() const { return m_nInitialCount; }
    // Owner's drop-down menus by command (menu id 0: none) and objects deleted with the bar.
    void AddDropDownMenu(UINT nCommand, UINT nMenuId) { m_dropDowns[nCommand] = nMenuId; }
    void AdoptObject(CObject* pObject) { m_owned.emplace_back(pObject); }
    BOOL m_bHideControlsWhenVertical = TRUE;

    // --- what the customise dialog reads and sets (the customise records)
    HWND GetBarWindow() const override { return m_hWnd; }
    int GetButtonCount() const override { return static_cast<int>(m_records.size()); }
    CString GetButtonText(int index) const override;
    BYTE GetButtonStyle(int index) const override;
    int GetButtonImage(int index) const override;
    HIMAGELIST GetIconImages() const override { return m_hImages; }
    SIZE GetIconSize() const override { return SIZE{m_sizeImage.cx, m_sizeImage.cy}; }
    HFONT GetBarFont() const override;
    void ChooseTextOption(int option) override { SetTextOptions(option, TRUE); }
    void ChooseIconOption(int option) override { SetIconOptions(option, TRUE); }

    // The label a command's string resource gives: the part after the last "\n".
    static CString LabelForCommand(UINT nCommand);
    // Whether a button shows its label with the right-hand text option.
    virtual BOOL HasButtonText(UINT nCommand);
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    CSize CalcFixedLayout(BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;

    // The customise notifications (reflected from the frame); public for the tests' records.
    BOOL OnGetButtonInfo(NMTOOLBARA* pInfo);
    BOOL OnQueryDelete(const NMTOOLBARA* pInfo) const;
    void OnReset();
    void OnToolBarChange();
    void OnSave(NMTBSAVE* pSave);
    void OnRestore(NMTBRESTORE* pRestore);
    LRESULT OnDropDown(const NMTOOLBARA* pInfo);

    // A vertical, docked bar that is not the title row's has the chevron area.
    BOOL HasChevronArea() const;
    // Window coordinates: the overflow zone (empty when there is none).
    CRect GetChevronZone() const;
    // The overflow menu's items for the buttons in the zone; FALSE (menu empty) outside it.
    BOOL BuildOverflowMenu(CVelMenu& menu) const;
    // The non-client painting over a DC of the window (window coordinates).
    void PaintNonClient(HDC hDC);
    void DrawGripper(HDC hDC, const CRect& rect) const;
    // Moves the controls onto their separators, or hides both when vertical.
    void PositionControls();
    // The remembered rows of bar 30859 (WM_SIZEPARENT).
    static int s_nTitleRowTop;
    static int s_nTitleRowBottom;
    static int s_nTitleRowWidth;

protected:
    CSize CalcLayout(DWORD dwMode, int nLength = -1) override;
    int SeparatorWidth(const TBBUTTON& button) const override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int LabelIndex(const CString& label);
    void ApplyTextOption(int nOption);
    void RefreshRows();
    void Relayout();
    CWnd* ControlOn(const TBBUTTON& button) const;
    afx_msg LRESULT OnSizeParentEx(WPARAM wParam, LPARAM lParam);

private:
    LRESULT Customize();
    int m_nBarId = -1;
    UINT m_nButtonsResource = 0;
    CString m_strValueName;
    std::vector<ToolBarButtonRecord> m_records;
    int m_nInitialCount = 0;
    std::map<UINT, UINT> m_dropDowns;
    std::vector<std::unique_ptr<CObject>> m_owned;
    std::map<std::string, int> m_labelIndex;
    COLORREF m_clrHighlight;
    COLORREF m_clrShadow;
    COLORREF m_clrFace;
};
