// CEditEidolon: the parameter wizard. It lays a formula's parameter prompts out as a column of
// right-aligned names with a spin field each, or its author's wizard text as flowing text with
// the fields inline where "Param#" and a digit stand, and scrolls the result itself.
#pragma once
#include <memory>
#include <vector>
#include "formula/engine/FontHolder.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/Wnd.h"

class CExpressionMap;
class CFont;
class CParamSpinEdit;

class CEditEidolon : public CWnd {
    DECLARE_DYNCREATE(CEditEidolon)
public:
    // One laid-out piece: leading text, the field after it (or none), trailing text.
    struct Item {
        CRect leadRect;
        CRect trailRect;
        CString lead;
        CString trail;
        CParamSpinEdit* field = nullptr;
    };

    CEditEidolon();
    ~CEditEidolon() override;
    CEditEidolon(const CEditEidolon&) = delete;
    CEditEidolon& operator=(const CEditEidolon&) = delete;

    // Keeps a copy of the font for measuring and hands the caller's handle to the window.
    void SetFont(CFont* font, BOOL redraw);
    void SetFontByName(LPCSTR face, int height, int styleFlags);
    void LayoutFromPrompts(CStringArray* promptLines, CExpressionMap* table, BOOL focusFirst);
    void LayoutFromText(const CString& wizardText, CExpressionMap* table, BOOL focusFirst);
    // Forgets the table and the wizard text; the next layout rebuilds everything.
    void Reset();
    void MoveToRect(const RECT& rect);

    // What the layout made.
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    CParamSpinEdit* GetField(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const Item& GetItem(int index) const { return *m_items[index]; }
    const CString& GetWizardText() const { return m_wizardText; }
    bool ShowsNoParameters() const { return m_noParameters != 0; }
    int GetScrollPosition() const { return m_scrollPosition; }
    int GetContentHeight() const { return m_contentHeight; }
    int GetLineHeight() const { return m_lineHeight; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    // The paint handler's drawing, into any device context.
    void Draw(HDC dc);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    static constexpr char kPlaceholder[] = "Param#";
    static constexpr int kPlaceholderLength = 6;
    static constexpr char kNoParameters[] = "无参数配置！";

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The layout's working state while items are built.
    struct Frame {
        CRect rect;
        int gap = 0;
        HDC dc = NULL;
        HGDIOBJ oldFont = NULL;
    };

    void UpdateFields();
    void DropItems();
    void DeleteFields();
    // The common start: false (and "无参数配置！") when there is nothing to lay out.
    bool BeginLayout(bool empty, Frame& frame);
    void EndLayout(Frame& frame, int lineCount, BOOL focusFirst);
    int LineTop(const Frame& frame, int line) const;
    int TextWidth(const Frame& frame, const CString& text) const;
    Item* AddItem();
    CRect PlaceText(const Frame& frame, const CString& text, int x, int top) const;
    // Binds and shows the field of the digit after "Param#" at the point; null for no field.
    CParamSpinEdit* PlaceField(char digit, int x, int top);
    void LayoutTextPieces(Frame& frame, CString work, BOOL focusFirst);
    void Relayout(BOOL focusFirst);
    void MeasureCell(HFONT font);
    HFONT MeasuringFont() const;
    void OnVScroll(int code, int position);
    bool MoveFocusToNextField();

    CString m_wizardText;
    CStringArray* m_pPromptLines = nullptr;   // not owned
    std::vector<CParamSpinEdit*> m_fields;    // owned
    CExpressionMap* m_pTable = nullptr;       // not owned
    std::vector<std::unique_ptr<Item>> m_items;
    int m_layoutValid = 1;
    int m_lineCount = 0;
    int m_contentHeight = 0;
    int m_lineHeight = 0;
    int m_scrollPosition = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    BYTE m_noParameters = 0;
    FontHolder m_font;
    HFONT m_windowFont = NULL;  // WM_SETFONT's, not owned
};
