// CHyperToolBar: the formatting tool bar of the HTML editor: the font face and size boxes,
// check buttons for character and paragraph formats, three colour buttons with the drop-down
// palette, and the paragraph, table, rule and file pop-ups. Every button becomes an action
// run against the editor; the buttons follow the editor's mode and the formats at the caret.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include "platform/bars/ToolBar.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/String.h"

class IHyperEditor;
class CFODropColorPaletteWnd;

constexpr UINT kHyperToolBarResource = 468;
constexpr UINT kHyperFontCombo = 33372;
constexpr UINT kHyperSizeCombo = 33373;
constexpr UINT_PTR kHyperSizeTimer = 33403;
constexpr UINT kHyperFirstCommand = 33372;
constexpr UINT kHyperLastCommand = 33402;

struct HyperBarPosition {
    int32_t position;
    int32_t command;
    int32_t kind;   // 0 push button, 1 separator, 2 check button
    int32_t value;  // separator width, else the picture
};

class CHyperToolBar : public CToolBar {
public:
    CHyperToolBar();
    ~CHyperToolBar() override;

    // The bar window exists already; 1 when the buttons, boxes and editor are in place.
    BOOL CreateBar(UINT nResource, IHyperEditor* pEditor, CWnd* pOwner, BOOL bUnused);
    void SetBarFont(HFONT hFont, BOOL bRedraw);
    // The editor's message 867 with its code: 5001 state, 5003 document ready, 5004 title.
    void OnEditorNotify(WPARAM nCode);
    void DoAction(int nAction);
    // WM_COMMAND 33372-33402 forwarded by the owner.
    void OnToolCommand(UINT nId);

    static CString ColorToHtmlText(COLORREF colour);
    static const HyperBarPosition* Layout(size_t* pCount);

    int GetLastPosition() const { return m_nLastPosition; }
    CComboBox& GetFontCombo() { return m_fontCombo; }
    CComboBox& GetSizeCombo() { return m_sizeCombo; }
    CWnd* GetPalette() const;
    int GetPendingColorAction() const { return m_nPendingColor; }
    CString GetColorText(int nAction) const;

    // Tests answer the full colour dialog: the chosen colour, or false for cancel.
    using ColorChooser = std::function<bool(COLORREF start, COLORREF& chosen)>;
    static void SetColorChooser(ColorChooser chooser);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyLayout();
    void CreateCombos();
    void EnableToolButton(UINT nId, BOOL bWanted);
    void FollowMode(int nMode);
    void FollowToggles();
    void FollowFormats();
    void OpenPalette(int nAction, int nPosition);
    void ApplyColor(COLORREF colour);
    void ChooseFullColor(COLORREF start);
    void ShowMenu(UINT nButton);
    void ApplyFace();
    void ApplySize();
    void ReportFailure(BOOL bDone, LPCSTR lpszText);
    void DropPalette();
    int ColorSlot(int nAction) const;

    UINT m_nResource = 0;
    CWnd* m_pOwner = nullptr;
    CString m_ownerCaption;  // the owner's own text, for a document without a title
    IHyperEditor* m_pEditor = nullptr;
    int m_nLastMode = 0;
    CComboBox m_fontCombo;
    CComboBox m_sizeCombo;
    std::map<UINT, int> m_allowed;
    std::vector<HyperBarPosition> m_layout;
    int m_toggles[10] = {};
    CString m_comboTexts[2];
    CString m_colorTexts[4];
    COLORREF m_colors[4];
    int m_nPendingColor = 0;
    std::unique_ptr<CFODropColorPaletteWnd> m_palette;
    BOOL m_bCreated = FALSE;
    int m_nLastPosition = 0;
};
