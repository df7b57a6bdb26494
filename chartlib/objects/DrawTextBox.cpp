/*
 * Draws a text label on the chart, sizes its box to the text and lets the user retype it in an
 * edit control placed over the box. Keys other than the arrows lead from OnKeyDown to BeginEdit,
 * which creates the editor on first use and keeps it for later edits; EndEdit takes the new text
 * and fits the bounds to it. Draw records the box as last shown, and hit tests and the editor's
 * placement rely on it. The text lives in a fixed buffer that must stay terminated and is archived
 * whole.
 */
#include "chartlib/objects/DrawTextBox.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DrawLEdit.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/TextEditFlag.h"
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Pen.h"

namespace {
constexpr int kBoxPadding = 16;
constexpr int kMinEditorChars = 18;

// Keys that must not open the editor: besides Tab and Escape, 33 to 47 cover paging, arrows,
// Insert and Delete, and 112 to 135 are F1 to F24.
bool IgnoredKey(UINT key)
{
    return key == VK_TAB || key == VK_ESCAPE || (key >= 33 && key <= 47) || (key >= 112 && key <= 135);
}

// Without a font the text is measured in the one already selected. The old font goes back before
// the caller releases the device context.
SIZE Extent(HDC dc, HFONT font, const CString& s)
{
    HGDIOBJ old = font != NULL ? ::SelectObject(dc, font) : NULL;
    SIZE size{};
    ::GetTextExtentPoint32A(dc, s, s.GetLength(), &size);
    if (old != NULL)
        ::SelectObject(dc, old);
    return size;
}
}  // namespace

// Cuts by whole characters of code page 936, so a two-byte character is never split: with a size
// of 4, two such characters leave only the first, as both need 4 bytes plus the end. A null source
// gives an empty text.
void CopyWholeCharacters(char* out, size_t size, LPCSTR source)
{
    if (out == nullptr || size == 0)
        return;
    size_t n = 0;
    for (const char* p = source != nullptr ? source : ""; *p != '\0';) {
        // A lead byte right before the end counts as a single byte; otherwise the step of 2 would
        // jump over the terminator.
        const bool lead = ::IsDBCSLeadByteEx(936, static_cast<BYTE>(*p)) && p[1] != '\0';
        const size_t step = lead ? 2 : 1;
        if (n + step > size - 1)
            break;
        std::memcpy(out + n, p, step);
        n += step;
        p += step;
    }
    out[n] = '\0';
}

CDrawTextBox::CDrawTextBox(const RECT& rect, CZqMinuteFigure* figure) : CDrawBoxTool(rect, figure)
{
    std::strcpy(text, kTextBoxPrompt);
    LoadPenDefaults("Text");
}

CDrawTextBox::~CDrawTextBox()
{
    if (editor == nullptr)
        return;
    // The link back is cut before the window goes, so messages sent during its destruction find no
    // owner.
    editor->owner = nullptr;
    if (::IsWindow(editor->GetSafeHwnd()))
        editor->DestroyWindow();
    delete editor;
}

HFONT CDrawTextBox::TextFont() const
{
    CZqMinuteFigure* figure = Figure();
    FigurePainterPort* painter = figure != nullptr ? figure->GetPainter() : nullptr;
    HFONT font = painter != nullptr ? painter->GetTextFont() : NULL;
    return font != NULL ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Yields exactly one leading space whatever the user typed, and EndEdit measures with that same
// space in front.
CString CDrawTextBox::ShownText() const
{
    CString body(text, static_cast<int>(strnlen(text, kTextBoxBufferSize - 1)));
    body.Trim(" ");
    return CString(" ") + body;
}

void CDrawTextBox::Draw(CDC* pDC, const CRect& clip)
{
    if (Figure() == nullptr || pDC == nullptr || !HasUsableAnchors())
        return;
    RefreshPixels();
    if (Intersects(&clip) == 0)
        return;
    HDC dc = pDC->GetSafeHdc();
    HGDIOBJ oldFont = ::SelectObject(dc, TextFont());
    SIZE size{};
    const CString shown = ShownText();
    ::GetTextExtentPoint32A(dc, shown, shown.GetLength(), &size);
    // The box is wider than the text by the padding: 80 by 14 pixels drawn at 100, 50 give a box
    // reaching to 196, 64.
    shownBox = RECT{bounds.left, bounds.top, bounds.left + size.cx + kBoxPadding, bounds.top + size.cy};
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CPen linePen;
    const LOGPEN drawn = DrawnPen();
    CPen* oldPen = linePen.CreatePenIndirect(&drawn) ? pDC->SelectObject(&linePen) : nullptr;
    DrawShape(pDC);
    // The local pen must leave the device context before it is destroyed at the end of the
    // function.
    if (oldPen != nullptr)
        pDC->SelectObject(oldPen);
    if (IsSelectedLine())
        DrawHandles(pDC, 1, clip);
    pDC->SetBkMode(oldMode);
    ::SelectObject(dc, oldFont);
}

void CDrawTextBox::DrawShape(CDC* pDC)
{
    PixelSegment top;
    GetSegment(&top, 1);
    if (top.IsEmpty())
        return;
    const COLORREF old = pDC->SetTextColor(pen.lopnColor);
    const CString shown = ShownText();
    pDC->TextOut(static_cast<int>(top.x1), static_cast<int>(top.y1) + 1, shown, shown.GetLength());
    pDC->SetTextColor(old);
}

void CDrawTextBox::DrawTracking(CDC* pDC, int penStyle, int handles)
{
    DrawTrackingIn(pDC, pen.lopnColor, penStyle, handles != 0 && IsSelectedLine());
}

// Until the first drawing there is no measured box, and the bounds stand in for it.
RECT CDrawTextBox::ShownBox() const { return ::IsRectEmpty(&shownBox) ? RECT(bounds) : shownBox; }

// A hit inside the box returns -1 and remembers the point for the drag. Elsewhere an open editor
// is sent the message for losing focus before the base class tests the handles.
int CDrawTextBox::HitTestHandles(int x, int y, CZqView* pHost, int endEdit, int b)
{
    const RECT box = ShownBox();
    if (::PtInRect(&box, POINT{x, y})) {
        dragPoint = POINT{x, y};
        return -1;
    }
    if (endEdit != 0 && editor != nullptr && ::IsWindow(editor->GetSafeHwnd()))
        ::SendMessageA(editor->GetSafeHwnd(), WM_KILLFOCUS, 0, 0);
    return CDrawLineBase::HitTestHandles(x, y, pHost, endEdit, b);
}

int CDrawTextBox::OnKeyDown(UINT key, UINT, UINT, CZqView* pHost)
{
    RECT r = bounds;
    const int step = std::clamp<int32_t>(keyStep, 4, 30);
    switch (key) {
    case VK_LEFT: ::OffsetRect(&r, -step, 0); break;
    case VK_UP: ::OffsetRect(&r, 0, -step); break;
    case VK_RIGHT: ::OffsetRect(&r, step, 0); break;
    case VK_DOWN: ::OffsetRect(&r, 0, step); break;
    default:
        BeginEdit(key, pHost);
        return 1;
    }
    SetBounds(&r, pHost);
    return 1;
}

// A key value of 1 opens the editor without loading the stored text into it.
void CDrawTextBox::BeginEdit(UINT key, CZqView* pHost)
{
    CZqView* known = HostOf(pHost);
    if (IgnoredKey(key) || known == nullptr)
        return;
    HWND window = known->GetHostWindow();
    if (window == NULL)
        return;
    // The flag is set for the character of this key; a failed open clears it again.
    SetTextEditFlag(1);
    HFONT font = TextFont();
    HDC dc = ::GetDC(window);
    const SIZE space = Extent(dc, font, CString(" "));
    ::ReleaseDC(window, dc);
    const int length = static_cast<int>(strnlen(text, kTextBoxBufferSize - 1));
    const RECT box = ShownBox();
    // The widest of three wins: with a space of 4 pixels, 10 characters and a box of 90, the
    // choice is between 40, 72 and 90.
    const int width = std::max({static_cast<int>(space.cx) * length, kMinEditorChars * static_cast<int>(space.cx),
                                static_cast<int>(box.right - box.left)});
    CRect r(box.left, box.top, box.left + width, box.top + space.cy);
    known->RectToDevice(r);
    if (editor == nullptr) {
        auto* made = new CDrawLEdit;
        made->owner = this;
        if (!made->Create(WS_VISIBLE | ES_AUTOHSCROLL, r, CWnd::FromHandle(window), kTextBoxEditorId)) {
            delete made;
            SetTextEditFlag(0);
            return;
        }
        made->SetFont(font, FALSE);
        // Stored only once the window exists, so after a failed creation the next key tries again.
        editor = made;
    }
    if (!editor->IsWindowVisible())
        editor->ShowWindow(SW_SHOW);
    editor->MoveWindow(&r);
    if (key != 1) {
        // The prompt is not offered for editing; the user starts with an empty field instead.
        const CString current(text, length);
        ::SetWindowTextA(editor->GetSafeHwnd(), lstrcmpiA(current, kTextBoxPrompt) == 0 ? "" : static_cast<LPCSTR>(current));
    }
    editor->SetFocus();
    // Selects everything and then drops the selection, so the next character typed does not
    // replace the whole text.
    editor->SetSel(0, -1);
    editor->SetSel(-1, -1);
}

// An empty text is ignored, so the label keeps its former wording and cannot vanish from the
// chart.
void CDrawTextBox::EndEdit(LPCSTR newText, CWnd* parent)
{
    if (newText == nullptr || newText[0] == '\0')
        return;
    CopyWholeCharacters(text, kTextBoxBufferSize, newText);
    HWND window = parent != nullptr ? parent->GetSafeHwnd() : NULL;
    HDC dc = ::GetDC(window);
    const SIZE size = Extent(dc, TextFont(), CString(" ") + text);
    ::ReleaseDC(window, dc);
    const RECT r{bounds.left, bounds.top, bounds.left + size.cx + kBoxPadding, bounds.top + size.cy};
    SetBounds(&r, host);
}

// Both directions must keep the same layout: one LONG, then the full buffer whatever the length of
// the text. A short read throws, so a cut file is not taken for a valid label.
void CDrawTextBox::SerializeExtension(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(0);
        ar.Write(text, kTextBoxBufferSize);
        return;
    }
    LONG ignored = 0;
    ar >> ignored;
    reservedWord = 0;
    if (ar.Read(text, kTextBoxBufferSize) != kTextBoxBufferSize)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    text[kTextBoxBufferSize - 1] = '\0';  // a file's buffer may lack its end
}
