// The line-style editors: an owner-drawn combo that shows a sample of each entry (a width, a
// colour or a pen style), the dialog that sets a named colour's pen, and the two pages of the
// drawn-line property sheet.
#pragma once
#include <windows.h>
#include <cstdint>
#include <list>
#include "chartlib/settings/DisplayItems.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelPropertyPage.h"

// One entry of the sample combo, copied in on add and owned by the combo.
struct LineSampleEntry {
    int32_t value = 0;  // pixels, COLORREF or pen style, by the combo's mode
    char text[32] = {};
    ColorItem* colour = nullptr;  // a reference to the display settings' item, never freed here
};

class CLineSampleComboBox : public CComboBox {
    DECLARE_DYNAMIC(CLineSampleComboBox)
public:
    enum SampleMode { kWidthSample = 0, kColourSample = 1, kStyleSample = 2 };
    static constexpr COLORREF kSelectionFrame = 0xFA7D00;

    explicit CLineSampleComboBox(int nMode = kWidthSample) : m_nMode(nMode) {}
    ~CLineSampleComboBox() override;

    int GetMode() const { return m_nMode; }
    // Takes a dialog's combo (owner-drawn fixed, without strings) and sizes its entries to the font.
    BOOL Attach(UINT nID, CWnd* pParent);
    int AddEntry(int32_t value, LPCSTR text = "", ColorItem* colour = nullptr);
    // The entry with the value (or the colour item) selected; its index, -1 and no selection
    // when there is none.
    int SelectValue(int32_t value);
    int SelectColorItem(const ColorItem* colour);
    const LineSampleEntry* GetEntry(int nIndex) const;
    // The selected entry's value; false without a selection.
    bool GetSelectedValue(int32_t& value) const;
    // The entry height of a font: its text height plus external leading.
    static int EntryHeight(HFONT font);
    // Number of records the combo holds (one per entry).
    size_t RecordCount() const { return m_records.size(); }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void FreeRecord(const void* record);

    int m_nMode;
    std::list<LineSampleEntry> m_records;
};

// "设置线条风格": the pen style and width of one named colour.
class CDlgSetLineStyle : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgSetLineStyle)
public:
    static constexpr UINT kTemplate = 10098;
    static constexpr UINT kStyleCombo = 1136;
    static constexpr UINT kWidthCombo = 1151;

    CDlgSetLineStyle(ColorItem* pItem, CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CLineSampleComboBox m_style{CLineSampleComboBox::kStyleSample};
    CLineSampleComboBox m_width{CLineSampleComboBox::kWidthSample};

protected:
    DECLARE_MESSAGE_MAP()

private:
    ColorItem* m_pItem;
};

// "线条风格": pen width, colour and style of a drawn line, its extension flags and label.
class CLineStylePage : public CVelPropertyPage {
    DECLARE_DYNAMIC(CLineStylePage)
public:
    static constexpr UINT kTemplate = 203;
    static constexpr UINT kWidthCombo = 1151;
    static constexpr UINT kColourCombo = 1135;
    static constexpr UINT kStyleCombo = 1136;
    static constexpr UINT kExtendLeft = 1125;
    static constexpr UINT kExtendRight = 1127;
    static constexpr UINT kExtendLabel = 1141;
    static constexpr UINT kLabelEdit = 10346;
    static constexpr UINT kLabelCaption = 10315;

    CLineStylePage();

    // The pen as one block of four 32-bit values: style, width, the spare word, colour.
    LOGPEN m_pen{PS_SOLID, {1, 0}, RGB(255, 0, 0)};
    int m_bExtendLeft = 0;
    int m_bExtendRight = 0;
    int m_bExtensionAllowed = 1;
    int m_bLabelAllowed = 0;
    CString m_strLabel;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Reads the controls back; FALSE when a combo has no selection (what was read stays).
    BOOL ReadControls();

    CLineSampleComboBox m_width{CLineSampleComboBox::kWidthSample};
    CLineSampleComboBox m_colour{CLineSampleComboBox::kColourSample};
    CLineSampleComboBox m_style{CLineSampleComboBox::kStyleSample};

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnExtendLeft();
    afx_msg void OnExtendRight();
};

// "直线状态": up to twelve levels of a ratio tool; 0 is a level not set.
class CLineStatPage : public CVelPropertyPage {
    DECLARE_DYNAMIC(CLineStatPage)
public:
    static constexpr UINT kTemplate = 205;
    static constexpr int kLevels = 12;
    static constexpr UINT kFirstCheck = 1125;
    static constexpr UINT kFirstEdit = 1140;

    CLineStatPage();

    double m_levels[kLevels] = {};

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Each edit's number back into the levels: negative, non-finite or unreadable text is 0.
    void ReadLevels();
    static double ParseLevel(LPCSTR text);

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnLevelCheck(UINT nID);
};

// The settings list's line-style dialog on one colour; true on OK.
bool EditColourLineStyle(CWnd* pParent, ColorItem* colour);
