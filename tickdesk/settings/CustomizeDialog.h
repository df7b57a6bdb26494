// CCustomizeDialog: the program's extension of the tool bar's common customise dialog, the
// text-option choice below the system's controls and the two button lists drawn with the
// bar's icons. It works on the narrow view of a tool bar declared here, which the shell's bar
// implements.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

// What the customise dialog needs of a tool bar.
class ToolBarCustomizePort {
public:
    virtual ~ToolBarCustomizePort() = default;
    virtual HWND GetBarWindow() const = 0;
    virtual int GetButtonCount() const = 0;
    // The customise record's text and style byte (0x08: a drop-down arrow) and image index.
    virtual CString GetButtonText(int index) const = 0;
    virtual BYTE GetButtonStyle(int index) const = 0;
    virtual int GetButtonImage(int index) const = 0;
    virtual HIMAGELIST GetIconImages() const = 0;
    virtual SIZE GetIconSize() const = 0;
    virtual HFONT GetBarFont() const = 0;
    // The option applied to the bar at once, redrawn.
    virtual void ChooseTextOption(int option) = 0;
    virtual void ChooseIconOption(int option) = 0;
};

// The extension a bar's customisation runs with: Attach subclasses the dialog window its
// creation hook saw; ResetOptions follows the dialog's reset.
class CToolBarCustomizeExtension {
public:
    virtual ~CToolBarCustomizeExtension() = default;
    virtual BOOL Attach(HWND hDialog) = 0;
    virtual void ResetOptions(int textOption, int iconOption) = 0;
};

constexpr UINT kCustomizeTextOptions = 1000;
constexpr UINT kCustomizeIconOptions = 1001;
constexpr UINT kCustomizeAvailableList = 201;
constexpr UINT kCustomizeBarList = 203;
// Bits of a list item's word: a separator, a disabled item.
constexpr UINT_PTR kCustomizeSeparatorBit = 0x2000;
constexpr UINT_PTR kCustomizeDisabledBit = 0x4000;
constexpr UINT_PTR kCustomizeDisabledBits = 0xA000;

class CCustomizeDialog : public CWnd, public CToolBarCustomizeExtension {
public:
    // The port outlives the dialog (the bar runs the customisation).
    CCustomizeDialog(ToolBarCustomizePort* pBar, int textOption, int iconOption);
    ~CCustomizeDialog() override;

    BOOL Attach(HWND hDialog) override { return SubclassWindow(hDialog); }
    void ResetOptions(int textOption, int iconOption) override
    {
        SetTextOption(textOption);
        SetIconOption(iconOption);
    }
    void SetTextOption(int option);
    void SetIconOption(int option);
    void LoadSysColors();

    BOOL OnInitDialog();
    // The item height of the two button lists; FALSE for other controls.
    BOOL OnMeasureItem(MEASUREITEMSTRUCT* pItem);
    // Draws an item of the two button lists; FALSE for what the dialog draws itself.
    BOOL OnDrawItem(const DRAWITEMSTRUCT* pItem);
    void OnTextOptionSelected();
    void OnIconOptionSelected();

    int GetTextOption() const { return m_textOption; }
    int ItemHeight() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawButtonItem(HDC dc, const DRAWITEMSTRUCT& item, const RECT& iconCell, const RECT& textCell, int index,
                        bool disabled);

    ToolBarCustomizePort* m_pBar;
    int m_textOption;
    int m_iconOption;
    HWND m_hTextLabel = NULL;
    HWND m_hTextCombo = NULL;
    COLORREF m_highlightText = 0, m_buttonText = 0, m_highlight = 0, m_grayText = 0, m_buttonFace = 0,
             m_buttonShadow = 0, m_buttonHighlight = 0;
};
