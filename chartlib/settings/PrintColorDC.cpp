/*
 * Stands in for another device context and adapts its colours while printing. Selections and fills
 * compare the wanted colour with paper and ink and may use a process-wide substitute pen or brush
 * instead; text and background colours are replaced directly. The pen and brush swaps work only
 * after CreatePrintSubstitutes has run; until then the objects given are used as they are.
 */
#include "chartlib/settings/PrintColorDC.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/Rgn.h"

namespace {

// Created once when the first page frame is created; they live until the program ends.
CBrush* g_substituteBrush = nullptr;
CPen* g_substitutePen = nullptr;

// An extended pen is described by EXTLOGPEN and a plain one by LOGPEN, so the handle type must be
// asked first. False means the colour is unknown, and SelectPen then does not treat the pen as
// white.
bool PenColor(const CPen* pen, COLORREF& color)
{
    HGDIOBJ handle = pen->m_hObject;
    if (handle == nullptr)
        return false;
    if (::GetObjectType(handle) == OBJ_EXTPEN) {
        EXTLOGPEN extended{};
        if (::GetObjectA(handle, sizeof extended, &extended) == 0)
            return false;
        color = extended.elpColor;
        return true;
    }
    LOGPEN logPen{};
    if (::GetObjectA(handle, sizeof logPen, &logPen) == 0)
        return false;
    color = logPen.lopnColor;
    return true;
}

bool BrushColor(const CBrush* brush, COLORREF& color)
{
    LOGBRUSH logBrush{};
    if (brush->m_hObject == nullptr || brush->GetLogBrush(&logBrush) == 0)
        return false;
    color = logBrush.lbColor;
    return true;
}

}  // namespace

int CreatePrintSubstitutes()
{
    if (g_substituteBrush == nullptr)
        g_substituteBrush = new CBrush(kPrintPaperColor);
    if (g_substitutePen == nullptr)
        g_substitutePen = new CPen(PS_SOLID, 1, kPrintInkColor);
    return 1;
}

bool HasPrintSubstitutes() { return g_substituteBrush != nullptr || g_substitutePen != nullptr; }

// Copies the handles without taking them over, so the wrapped context must outlive this one.
CPrintColorDC::CPrintColorDC(CDC* other) : m_bOwnsDC(false)
{
    if (other != nullptr) {
        m_hDC = other->m_hDC;
        m_hAttribDC = other->m_hAttribDC;
        m_bPrinting = other->m_bPrinting;
    }
}

// Clearing borrowed handles keeps the base destructor from deleting a device context that belongs
// to someone else.
CPrintColorDC::~CPrintColorDC()
{
    if (!m_bOwnsDC) {
        ForgetTemporaries();
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}

// In colour printing a white pen would vanish on the paper and becomes black, while a red one
// stays red. In black and white each pen is replaced, along with its width and style.
CPen* CPrintColorDC::SelectPen(CPen* pen)
{
    if (pen != nullptr && g_substitutePen != nullptr) {
        COLORREF color = 0;
        bool white = IsPrinting() && PenColor(pen, color) && color == kPrintPaperColor;
        if (IsBlackAndWhite() || white)
            pen = g_substitutePen;
    }
    return CDC::SelectObject(pen);
}

CBrush* CPrintColorDC::SelectBrush(CBrush* brush)
{
    if (brush != nullptr && g_substituteBrush != nullptr) {
        COLORREF color = 0;
        bool black = IsPrinting() && BrushColor(brush, color) && color == kPrintInkColor;
        if (IsBlackAndWhite() || black)
            brush = g_substituteBrush;
    }
    return CDC::SelectObject(brush);
}

void CPrintColorDC::FillRectWithBrush(LPCRECT rect, CBrush* brush)
{
    if (brush != nullptr && g_substituteBrush != nullptr) {
        COLORREF color = 0;
        bool black = IsPrinting() && BrushColor(brush, color) && color == kPrintInkColor;
        if (IsBlackAndWhite() || black)
            brush = g_substituteBrush;
    }
    CDC::FillRect(rect, brush);
}

void CPrintColorDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (IsBlackAndWhite() || (IsPrinting() && color == kPrintInkColor))
        color = kPrintPaperColor;
    CDC::FillSolidRect(rect, color);
}

// Unlike SelectBrush, this keeps a black brush in colour printing and swaps only in black and
// white.
BOOL CPrintColorDC::FillRgn(CRgn* region, CBrush* brush)
{
    if (brush != nullptr && g_substituteBrush != nullptr && IsBlackAndWhite())
        brush = g_substituteBrush;
    if (region == nullptr || brush == nullptr)
        return FALSE;
    return ::FillRgn(m_hDC, *region, *brush);
}

COLORREF CPrintColorDC::SetBkColor(COLORREF color)
{
    return CDC::SetBkColor(IsBlackAndWhite() ? kPrintPaperColor : color);
}

// White text turns to ink on any printout; other colours change only in black and white.
COLORREF CPrintColorDC::SetTextColor(COLORREF color)
{
    if (IsBlackAndWhite() || (IsPrinting() && color == kPrintPaperColor))
        color = kPrintInkColor;
    return CDC::SetTextColor(color);
}
