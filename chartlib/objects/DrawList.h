// CDrawList: the owner-drawn text list of the keyboard menu page: text items in a grid of
// columns and rows with a keyboard cursor cell, optional multiple selection, checkerboard
// colours and a cursor icon.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "chartlib/objects/ZqDrawObj.h"
#include "platform/classlib/StringArray.h"

struct ColorItem;
struct FontItem;

// Layout flags of the style word, named by the menu's layout keywords.
constexpr uint32_t kListCursorIcon = 0x100;    // "CUR"
constexpr uint32_t kListCheckerboard = 0x200;  // "INV"
constexpr uint32_t kListFitText = 0x400;       // "CDF"
constexpr uint32_t kListMultiple = 0x800;      // "MUL"
constexpr uint32_t kListByColumns = 0x1000;    // "COL"
constexpr uint32_t kListCentred = 0x2000;      // "CEN"
constexpr uint32_t kListMiddle = 0x4000;       // "VCE"
constexpr uint32_t kListRowFits = 0x8000;      // "RHF"
constexpr int kListCursorIconId = 28603;
constexpr int kListTopMargin = 10;

// The layout flag of a keyword ("CUR", "INV", ...); 0 for any other text.
uint32_t ListFlagOfKeyword(LPCSTR keyword);

class CDrawList : public CZqDrawObj {
    DECLARE_SERIAL(CDrawList)
public:
    CDrawList() : CDrawList(CRect(), 1, 0, nullptr, nullptr, 0) {}
    // Counts below 1 are derived from the item count; the font and colour are the creator's
    // display-settings items.
    CDrawList(const CRect& rect, int columns, int rows, FontItem* font, ColorItem* textColour, uint32_t flags);
    ~CDrawList() override;

    // Appends the texts and lays the list out in the host's window; the item count.
    int SetItems(const CStringArray& strings, CZqView* pHost);
    // Lays the list out again in a size; the host gets the total size.
    void Relayout(SIZE size, CZqView* pHost);
    // Toggles the item in the selection (multiple selection) and moves the cursor to it; the
    // index, or -1 outside the items.
    int Select(int index, CZqView* pHost);
    void ClearSelection(CZqView* pHost);
    // The cursor item; -1 in multiple-selection mode.
    int GetCurrentIndex() const;
    // Multiple selection: the item whose text is exactly the one-byte key; otherwise the
    // cursor item when its index is key; -1 else.
    int FindItem(UINT key) const;
    bool IsSelected(int index) const;

    void Draw(CDC* pDC, const CRect& rcDraw) override;
    // The size of the list as a point (cx, cy): Relayout.
    void MoveBy(const POINT* size, CZqView* pHost) override;
    // A click: the item under the point + 1, or 0.
    int HitTestHandles(int x, int y, CZqView* pHost, int select, int extra) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CZqView* pHost) override;

    int GetItemCount() const { return static_cast<int>(items.GetSize()); }
    // The columns and rows in use: requested counts, those below 1 derived.
    int ColumnCount() const;
    int RowCount() const;
    CRect GetCellRect(int column, int row) const;
    CRect GetTextRect(int index) const;
    int IndexOf(int column, int row) const;
    void CellOf(int index, int* column, int* row) const;

    CStringArray items;
    std::vector<int> selection;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellWidth = 0;
    int32_t rowHeight = 0;
    int32_t maxTextWidth = 0;
    int32_t textHeight = 0;
    int32_t cursorColumn = -1;
    int32_t cursorRow = 0;
    int32_t yOffset = 0;
    int32_t xOffset = 0;
    int32_t iconWidth = 0;
    HICON cursorIcon = NULL;
    FontItem* font = nullptr;
    ColorItem* textColour = nullptr;
    ColorItem* altTextColour = nullptr;
    ColorItem* selTextColour = nullptr;
    ColorItem* selBackColour = nullptr;

private:
    void ApplyOffsets();
    void RepaintCell(int column, int row, CZqView* pHost);
    // Moves the cursor, repaints both cells and shows the new one.
    void MoveCursor(int column, int row, CZqView* pHost);
    CZqView* HostOr(CZqView* pHost) const { return pHost != nullptr ? pHost : host; }

    std::vector<int> textWidths_;
};
