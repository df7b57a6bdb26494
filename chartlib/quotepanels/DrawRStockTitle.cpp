/*
 * Draws a stock's code, name and hint marks on one line and answers clicks on them. SetStocks
 * stores the texts in the one-cell table that BuildRows sets up, while Draw paints straight from
 * the stock record. OnUpdate takes the marks from several kinds of answer into hintMarks and
 * repaints. Draw then records in hintRect where the marks stand, and OnClick tests that rectangle,
 * so a click can hit the marks only after they have been drawn.
 */
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include <cstdio>
#include <cstring>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/quotepanels/SettingColor.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/MainWndTip.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int16_t kBackColor = 4;     // "背景"
constexpr int16_t kNameColor = 6;     // "名称文本"
constexpr int16_t kCodeColor = 7;     // "代码文本"
constexpr int16_t kLineColor = 17;    // "横线"
constexpr int16_t kColumnColor = 18;  // "竖线"
constexpr int16_t kNameFont = 2004;   // "名称标题文本"
constexpr int16_t kCodeFont = 2020;   // "标题代码字体"
constexpr COLORREF kMarkColor = RGB(0, 0, 255);
constexpr int kBandInset = 4;
constexpr int kDescriptionSize = 512;
constexpr const char* kPositionSections[4] = {"第一位", "第二位", "第三位", "第四位"};

CFont* FontOf(const FontItem* item) { return item != nullptr ? item->font : nullptr; }

// Mark i is byte i counted from the low end: 0x2E2E4241 holds 'A', 'B', '.', '.'. The unsigned
// cast keeps a set top bit from being spread by the shift.
char MarkAt(int32_t marks, int i) { return static_cast<char>((static_cast<uint32_t>(marks) >> (8 * i)) & 0xFF); }

bool IsShanghaiShenzhen(const StockEntry* stock) { return (stock->key.type & 0xF000) == 0x1000; }

// The 32-bit marks word at offset of the packet, when the packet holds it.
bool MarksAt(const PanelAnswer& answer, int offset, int32_t* out)
{
    // All four bytes must lie inside the packet; offset 48 needs a length of 52. On failure *out
    // keeps its value.
    if (answer.length < offset + 4)
        return false;
    *out = ValueAt<int32_t>(answer.packet, static_cast<size_t>(offset));
    return true;
}

}  // namespace

CDrawRStockTitle::CDrawRStockTitle(CCutBase* pOwnerPane) : CDrawRTable(pOwnerPane)
{
    AddStyle(kStockTitleStyle);
    hintRect.SetRectEmpty();
}

int CDrawRStockTitle::BuildRows(CZqView* pHost)
{
    RTableLineDef column;
    column.Init(0, "股票名称", 0x0900, DT_RIGHT, SettingColorPointer(kNameColor), nullptr, 0);
    RTableLineDef row;
    row.Init(0, "股票代码", 0x8a00, DT_LEFT, SettingColorPointer(kNameColor), SettingColorPointer(kCodeColor), 0);
    const RTableLineDef columnDefs[] = {column};
    const RTableLineDef rowDefs[] = {row};
    SetupTable(0, 1, 1, 1, GetPublicData()->FindFontItem(kNameFont), PS_INSIDEFRAME, 1, 1, SettingColorPointer(kLineColor),
               SettingColorPointer(kColumnColor), columnDefs, rowDefs, pHost);
    filledRows = 1;
    CZqView* known = pHost != nullptr ? pHost : host;
    if (known != nullptr) {
        CRect all;
        known->GetDrawRect(all);
        // The label gets half the width of the host's drawing area; with no host the width stays
        // as it was.
        labelWidth = all.Width() / 2;
    }
    return 1;
}

int CDrawRStockTitle::SetStocks(const StockEntry* stocks, int count, CZqView* pHost)
{
    CDrawRTable::SetStocks(stocks, count, pHost);
    const StockEntry* shown = GetStockRecord();
    // The stock may be set before the table has rows or cells, so both are checked before use.
    if (!rowDefs.empty())
        rowDefs[0]->SetLabel(shown != nullptr ? static_cast<const char*>(shown->GetCode()) : "");
    if (CellCount() > 0) {
        // Room for a leading blank, the full name field and a terminator. The initializer zeroes
        // the rest of the array, so a name that fills its field still ends properly.
        char name[kStockNameSize + 2] = " ";
        if (shown != nullptr)
            std::memcpy(name + 1, shown->name, kStockNameSize);
        SetCellText(0, 0, shown != nullptr ? name : "", nullptr);
    }
    RepaintTable(pHost != nullptr ? pHost : host);
    return 1;
}

void CDrawRStockTitle::MarkText(int32_t marks, char out[4])
{
    for (int i = 0; i < 4; ++i) {
        const char mark = MarkAt(marks, i);
        out[i] = mark == '.' ? ' ' : mark;
    }
}

void CDrawRStockTitle::Draw(CDC* pDC, const CRect&)
{
    const RTableLineDef* row = RowDef(0);
    const StockEntry* shown = GetStockRecord();
    if (pDC == nullptr || row == nullptr || shown == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    CFont* codeFont = FontOf(GetPublicData()->FindFontItem(kCodeFont));
    CFont* nameFont = FontOf(labelFont);
    HGDIOBJ oldFont = codeFont != nullptr ? ::SelectObject(dc, codeFont->GetSafeHandle()) : NULL;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF textColor = row->valueColor != nullptr ? *row->valueColor : RGB(255, 255, 255);
    const COLORREF oldColor = ::SetTextColor(dc, textColor);

    CRect band = bounds;
    band.left += kBandInset;
    band.right -= kBandInset;
    HBRUSH back = ::CreateSolidBrush(FindColorOr(kBackColor, RGB(0, 0, 0)));
    ::FillRect(dc, &band, back);
    ::DeleteObject(back);

    const UINT format = row->textFormat | DT_VCENTER | DT_SINGLELINE;
    const CString code = CPublicData::GetCodeText(&shown->key);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, code, code.GetLength(), &size);
    // The rectangle is as wide as the measured code, because the name is placed from its right
    // edge.
    CRect text(band.left, band.top, band.left + size.cx + 1, band.bottom);
    ::DrawTextA(dc, code, code.GetLength(), &text, format);

    if (nameFont != nullptr)
        ::SelectObject(dc, nameFont->GetSafeHandle());
    const CString name = shown->GetName();
    ::GetTextExtentPoint32A(dc, name, name.GetLength(), &size);
    text.left = text.right + 4;
    text.right = band.right;
    ::DrawTextA(dc, name, name.GetLength(), &text, format);

    if (IsShanghaiShenzhen(shown) && hintMarks != 0) {
        char marks[4];
        MarkText(hintMarks, marks);
        // With only blanks to show, the click area is emptied so that an earlier one cannot still
        // be hit.
        if (std::memcmp(marks, "    ", 4) == 0) {
            hintRect.SetRectEmpty();
        } else {
            char shownMarks[8];
            // The blank and four marks make five characters. The calls below pass that length
            // themselves, so a zero byte among the marks does not cut the text short.
            std::snprintf(shownMarks, sizeof shownMarks, " %c%c%c%c", marks[0], marks[1], marks[2], marks[3]);
            SIZE markSize{};
            ::GetTextExtentPoint32A(dc, shownMarks, 5, &markSize);
            // size now holds the extent of the name, not of the code, so the marks start where the
            // name ends.
            text.left += size.cx;
            text.right = text.left + markSize.cx + 4;
            ::SetTextColor(dc, kMarkColor);
            ::DrawTextA(dc, shownMarks, 5, &text, format | DT_CENTER);
            hintRect = text;
            hintRect.DeflateRect(2, 2);
            // The rectangle is markSize.cx + 4 wide and loses 2 on each side, so m is 8: the
            // underline starts 4 pixels inside the left edge and ends 2 before the right one.
            const int m = hintRect.Width() - markSize.cx + 8;
            HPEN pen = ::CreatePen(PS_SOLID, 1, kMarkColor);
            // The old pen is kept because GDI cannot properly delete a pen that is still selected.
            HGDIOBJ oldPen = ::SelectObject(dc, pen);
            ::MoveToEx(dc, hintRect.left + m / 2, hintRect.bottom, nullptr);
            ::LineTo(dc, hintRect.right - m / 4, hintRect.bottom);
            ::SelectObject(dc, oldPen);
            ::DeleteObject(pen);
        }
    }
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    if (oldFont != NULL)
        ::SelectObject(dc, oldFont);
}

CString CDrawRStockTitle::HintLines() const
{
    const CString path = GetFolderPath(kFolderSetting) + "sjsxxn.ini";
    CString lines;
    for (int i = 0; i < 4; ++i) {
        const char mark = MarkAt(hintMarks, i);
        // A zero byte names no key and would end the text.
        if (mark == '.' || mark == '\0')
            continue;
        // The position picks the section and the mark is the key, so the same letter can mean
        // different things in different places. For the marks "A.B." the keys are A in 第一位 and B
        // in 第三位. A description is cut at 511 bytes.
        const char key[2] = {mark, '\0'};
        char description[kDescriptionSize] = {};
        ::GetPrivateProfileStringA(kPositionSections[i], key, "", description, sizeof description, path);
        lines += "[";
        lines += key;
        lines += "] ";
        lines += description;
        lines += "\r\n";
    }
    return lines;
}

int CDrawRStockTitle::OnClick(int kind, int x, int y)
{
    if (IsHistoryMode())
        return 0;
    const POINT point{x, y};
    // The marks are tested before the buttons, so they win where the two overlap. The tip needs
    // screen coordinates, hence the conversion of the point.
    if (hintMarks != 0 && ::PtInRect(&hintRect, point)) {
        POINT screen = point;
        if (HWND window = HostWindow(host))
            ::ClientToScreen(window, &screen);
        const CString lines = HintLines();
        ShowMessageForMainWnd(screen.x, screen.y, "信息提示", lines, nullptr, kStockTitleTipStyle);
        return 1;
    }
    if (kind == kStockTitlePageKind && ::PtInRect(&bounds, point)) {
        // Counts squares from the right end. With bounds.right = 200, x = 199 to 184 gives button
        // 0 and x = 183 gives button 1, which send 27 and 59. Anything past the fourth square is
        // not taken.
        const int button = (bounds.right - 1 - x) / kStockTitleButtonSize;
        if (button >= 0 && button < 4) {
            if (MainDataObject* data = GetMainDataObject(host))
                data->OnAppCommand(kStockTitleCommand,
                                   reinterpret_cast<void*>(static_cast<intptr_t>(kStockTitleButtons[button])));
            return 1;
        }
    }
    return 0;
}

int CDrawRStockTitle::OnUpdate(void* pNewData, CZqView* pView)
{
    CZqView* known = pView != nullptr ? pView : host;
    PanelAnswer answer;
    if (TakePanelAnswer(*this, pNewData, known, &answer) == 0)
        return 0;
    // Starts from the present marks, so the cases that only ask for a repaint write the same value
    // back.
    int32_t marks = hintMarks;
    bool taken = true;
    switch (answer.type) {
    case 0x0A01:
        // This answer holds the marks in its entry, not at a packet offset, and is accepted in
        // history mode too. The marks are stored even while the title is hidden; only the repaint
        // is skipped.
        if (answer.entryLength < 32)
            return 0;
        marks = ValueAt<int32_t>(answer.entry, 28);
        hintMarks = marks;
        if (IsVisible() != 0)
            RepaintTable(known);
        return 1;
    case 0x0201:
        // The order matters: the length is checked before the word at 16 is read, and a zero there
        // means the marks are not looked at.
        taken = !IsHistoryMode() && answer.length >= 20 && ValueAt<uint16_t>(answer.packet, 16) > 0 &&
                MarksAt(answer, 48, &marks);
        break;
    case 0x0301: taken = !IsHistoryMode() && MarksAt(answer, 196, &marks); break;
    case 0x0305: taken = !IsHistoryMode() && MarksAt(answer, 36, &marks); break;
    case 0x0307: taken = true; break;
    case kTrendAnswer:
    // Trend answers bring no marks here; they cause a repaint in history mode and are otherwise
    // left alone.
    case kTrendAnswer2: taken = IsHistoryMode(); break;
    default: taken = false; break;
    }
    if (!taken)
        return 0;
    hintMarks = marks;
    RepaintTable(known);
    return 1;
}
