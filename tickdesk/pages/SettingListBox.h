// CSettingListBox: the settings list of the colour, font and option dialogs. Each row is a
// setting record (a display colour with its line style, a display font, an on/off or valued
// option, a link or a command) drawn with a small swatch and its text; clicking the swatch
// edits the setting in place. A pop-up list (CreatePopup) hands the chosen text to the page
// frame and deletes itself when it loses the focus.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListBox.h"
#include "platform/classlib/String.h"

class CDC;
struct ColorItem;
struct FontItem;
struct OptionItem;

// The row data of a settings list.
struct SettingItem {
    enum Kind : uint8_t { kColour = 1, kFont = 2, kOption = 8, kLink = 16, kCommand = 32, kInert = 64 };
    enum SubKind : uint8_t { kCheckOption = 1, kValuedOption = 2 };

    uint8_t kind = 0;
    uint8_t subKind = 0;
    uint32_t valueA = 0;  // display colour, font or option id in the low word; a link's value
    uint32_t valueB = 0;  // a colour's COLORREF; a check option's mask while it is on
    CString text;

    int16_t ItemId() const { return static_cast<int16_t>(valueA & 0xFFFF); }
    static SettingItem Of(uint8_t kind, uint8_t subKind, uint32_t valueA, uint32_t valueB, const char* text)
    {
        SettingItem item;
        item.kind = kind;
        item.subKind = subKind;
        item.valueA = valueA;
        item.valueB = valueB;
        item.text = text;
        return item;
    }
};

// Messages of the list: to the parent when a row is chosen (wParam the record, sent inside the
// process only); from the colour palette (wParam the colour); and the record reset.
constexpr UINT kSettingRowChosen = 2025;
constexpr UINT kSettingColourChosen2 = 2028;
constexpr UINT kSettingColourChosen3 = 2029;
constexpr UINT kSettingDeleteAllData = 2030;
constexpr UINT kSettingSetColour = 1244;
constexpr UINT kSettingAnswerOne = 1245;
constexpr UINT kSettingChooseColour = 1246;
constexpr UINT kSettingEditLineStyle = 1248;
// The financial data command that command rows send to the active view.
constexpr UINT kFinanceDataCommand = 30229;
// "Compile Drag Data" code of a text chosen in a pop-up list.
constexpr WPARAM kDragDataPopupText = 4102;

class CSettingListBox;

// The dialogs the list opens, replaceable as a whole (the settings dialogs supply their own
// colour palette, line-style and basic-settings dialogs; tests answer without windows).
struct SettingListDialogs {
    // The font dialog from the font; true on OK with the chosen font.
    std::function<bool(CWnd* pList, LOGFONTA& font)> chooseFont;
    // The colour dialog (full open) from the colour; true on OK.
    std::function<bool(CWnd* pList, COLORREF& colour)> chooseColour;
    // The line-style dialog on a colour's line; true on OK when changed.
    std::function<bool(CWnd* pList, ColorItem* colour)> editLineStyle;
    // The basic-settings page for one valued option; true on OK.
    std::function<bool(CWnd* pList, OptionItem* option)> editValuedOption;
    // The colour palette pop-up at a screen point; it reports back with the colour messages.
    // Null when none can be made: the colour dialog is offered instead.
    std::function<std::unique_ptr<CWnd>(CSettingListBox* pList, CPoint screen, COLORREF initial, bool hasLineStyle)>
        openPalette;
};
// Replaces the dialogs; an empty member keeps the list's own. Returns the previous ones.
SettingListDialogs SetSettingListDialogs(SettingListDialogs dialogs);

class CSettingListBox : public CListBox {
public:
    static constexpr int kInfoListId = 10136;
    static constexpr int kInfoListId2 = 10214;
    static constexpr int kOptionBitmap = 311;
    static constexpr int kColourSwatchWidth = 60;
    static constexpr int kSmallSwatchWidth = 18;

    CSettingListBox();
    ~CSettingListBox() override;

    // A new record copying pRecord (or empty) as the row at nIndex; the row index or -1.
    int InsertItem(int nIndex, const SettingItem* pRecord);
    void DeleteItem(int nIndex);
    // Frees every record; the rows stay, without data.
    void DeleteAllItemData();
    // A topmost pop-up list over the owner; ppHolder is cleared when the list is gone.
    BOOL CreatePopup(CSettingListBox** ppHolder, DWORD dwStyle, const RECT& rect, CWnd* pOwner);

    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;

    // The record of a row; null for none or for a row without data.
    SettingItem* GetRecord(int nIndex) const;
    size_t GetRecordCount() const { return m_items.size(); }
    bool IsPopup() const { return m_ppHolder != nullptr; }
    // The swatch of a row of that record, from the row's left edge.
    CRect SwatchRect(const SettingItem& record, const CRect& row, HDC hdc) const;

    void OnSelChange();
    void OnDblClk();

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSetItemColour(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetColourOfColourRow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChooseItemColour(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEditItemLineStyle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAnswerOne(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteAllData(WPARAM wParam, LPARAM lParam);

    bool PaintsInfoBackground() const;
    void RepaintRow(int nIndex);
    void SendFinanceCommand() const;
    void ChooseFontOf(SettingItem& record, int nIndex);
    void SwitchOption(SettingItem& record);
    void OpenPalette(SettingItem& record, CPoint screen);
    HWND OwnerWindow() const;
    int WidthOfA(HDC hdc) const;

    std::vector<std::unique_ptr<SettingItem>> m_items;
    CImageList m_images;
    CSettingListBox** m_ppHolder = nullptr;
    HWND m_hOwner = NULL;
    std::unique_ptr<CWnd> m_palette;

    DECLARE_MESSAGE_MAP()
};

// The display settings are shown again everywhere (when a page frame is active).
void ReapplyDisplaySettings();
