#include "formulaui/manager/EditEidolon.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/ControlColors.h"
#include "formulaui/manager/ParamSpinEdit.h"
#include "platform/classlib/Font.h"
#include "shared/market/DrawingResources.h"

IMPLEMENT_DYNCREATE(CEditEidolon, CWnd)

namespace {

// A size change made by a layout itself must not lay out again; one flag for every wizard.
bool g_relayingOut = false;

SIZE ExtentOf(HDC dc, LPCSTR text, int length) {
    SIZE size{0, 0};
    if (length > 0) ::GetTextExtentPoint32A(dc, text, length, &size);
    return size;
}

}  // namespace

CEditEidolon::CEditEidolon() = default;

CEditEidolon::~CEditEidolon() {
    DropItems();
    DeleteFields();
}

CParamSpinEdit* CEditEidolon::GetField(int index) const {
    return index >= 0 && index < GetFieldCount() ? m_fields[index] : nullptr;
}

void CEditEidolon::MeasureCell(HFONT font) {
    if (m_hWnd == NULL) return;
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = font != NULL ? ::SelectObject(dc, font) : NULL;
    const SIZE size = ExtentOf(dc, kPlaceholder, kPlaceholderLength);
    if (old != NULL) ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    m_cellHeight = size.cy;
    m_cellWidth = size.cx + size.cx / 2;
}

HFONT CEditEidolon::MeasuringFont() const {
    if (m_font.Get() != nullptr && m_font.Get()->m_hObject != NULL) return static_cast<HFONT>(*m_font.Get());
    return m_windowFont;
}

void CEditEidolon::SetFont(CFont* font, BOOL redraw) {
    if (font == nullptr || font->m_hObject == NULL) {
        if (m_hWnd != NULL) ::SendMessageA(m_hWnd, WM_SETFONT, 0, redraw);
        return;
    }
    LOGFONTA logFont{};
    auto copy = std::make_unique<CFont>();
    if (font->GetLogFont(&logFont) != 0 && copy->CreateFontIndirect(&logFont)) {
        m_font.Reset(copy.release());
        m_font.face = logFont.lfFaceName;
    }
    MeasureCell(MeasuringFont());
    if (m_hWnd != NULL) ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*font)), redraw);
}

void CEditEidolon::SetFontByName(LPCSTR face, int height, int styleFlags) {
    CFont* made = CreateFontByName(face, height, styleFlags);
    if (made != nullptr) {
        m_font.Reset(made);
        m_font.face = face != nullptr ? face : "";
        if (m_hWnd != NULL) ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*made)), TRUE);
    }
    MeasureCell(MeasuringFont());
}

void CEditEidolon::Reset() {
    m_pTable = nullptr;
    m_wizardText.Empty();
}

void CEditEidolon::MoveToRect(const RECT& rect) {
    const int width = rect.right > rect.left ? rect.right - rect.left : rect.left - rect.right;
    const int height = rect.bottom > rect.top ? rect.bottom - rect.top : rect.top - rect.bottom;
    if (m_hWnd == NULL) return;
    ::MoveWindow(m_hWnd, rect.left, rect.top, width, height, FALSE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (HWND parent = ::GetParent(m_hWnd)) ::InvalidateRect(parent, nullptr, TRUE);
}

void CEditEidolon::DropItems() { m_items.clear(); }

void CEditEidolon::DeleteFields() {
    for (CParamSpinEdit* field : m_fields) {
        if (field->m_hWnd != NULL) field->DestroyWindow();
        delete field;
    }
    m_fields.clear();
}

void CEditEidolon::UpdateFields() {
    const int wanted = m_pTable != nullptr ? m_pTable->GetOrderCount() : 0;
    HFONT font = MeasuringFont();
    for (int index = GetFieldCount(); index < wanted && m_hWnd != NULL; ++index) {
        auto field = std::make_unique<CParamSpinEdit>();
        if (!field->Create(this, CRect(0, 0, m_cellWidth, m_cellHeight + 4), static_cast<UINT>(index))) break;
        if (font != NULL && field->GetEdit() != nullptr)
            field->GetEdit()->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        m_fields.push_back(field.release());
    }
    while (GetFieldCount() > wanted) {
        CParamSpinEdit* last = m_fields.back();
        m_fields.pop_back();
        for (auto& item : m_items)
            if (item->field == last) item->field = nullptr;
        if (last->m_hWnd != NULL) last->DestroyWindow();
        delete last;
    }
    for (CParamSpinEdit* field : m_fields) {
        field->BindValue(nullptr);
        if (field->m_hWnd != NULL) field->ShowWindow(SW_HIDE);
    }
}

void CEditEidolon::Draw(HDC dc) {
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    HBRUSH brush = ::CreateSolidBrush(GetEditorBackgroundColour());
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, GetEditorTextColour());
    HFONT font = MeasuringFont();
    HGDIOBJ oldFont = font != NULL ? ::SelectObject(dc, font) : NULL;
    if (m_layoutValid != 0) {
        for (const auto& item : m_items) {
            CRect lead = item->leadRect, trail = item->trailRect;
            ::DrawTextA(dc, item->lead, item->lead.GetLength(), &lead, DT_SINGLELINE | DT_NOPREFIX);
            ::DrawTextA(dc, item->trail, item->trail.GetLength(), &trail, DT_SINGLELINE | DT_WORDBREAK | DT_NOPREFIX);
        }
    }
    if (m_noParameters != 0)
        ::DrawTextA(dc, kNoParameters, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont != NULL) ::SelectObject(dc, oldFont);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
}

void CEditEidolon::Relayout(BOOL focusFirst) {
    if (m_pPromptLines != nullptr)
        LayoutFromPrompts(m_pPromptLines, m_pTable, focusFirst);
    else
        LayoutFromText(m_wizardText, m_pTable, focusFirst);
}

void CEditEidolon::OnVScroll(int code, int position) {
    int next = m_scrollPosition;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    switch (code) {
    case SB_LINEUP:
        if (m_scrollPosition == 0) return;
        next = m_scrollPosition - m_lineHeight;
        if (next < m_lineHeight) next = 0;
        break;
    case SB_LINEDOWN:
        if (m_scrollPosition == m_contentHeight) return;
        next = m_scrollPosition + m_lineHeight;
        if (next > m_contentHeight - m_lineHeight) next = m_contentHeight;
        break;
    case SB_PAGEUP: next = std::max(0, m_scrollPosition - client.Height()); break;
    case SB_PAGEDOWN: next = std::min(m_contentHeight, m_scrollPosition + client.Height()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = position; break;
    default: return;
    }
    if (next == m_scrollPosition) return;
    m_scrollPosition = next;
    ::SetScrollPos(m_hWnd, SB_VERT, m_scrollPosition, TRUE);
    Relayout(TRUE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

bool CEditEidolon::MoveFocusToNextField() {
    const int count = GetFieldCount();
    if (count == 0) return false;
    HWND focus = ::GetFocus();
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i) {
        HWND field = m_fields[i]->m_hWnd;
        if (field != NULL && ::IsWindowVisible(field) && (focus == field || ::IsChild(field, focus))) current = i;
    }
    int next = current + 1;
    while (next < count && !::IsWindowVisible(m_fields[next]->m_hWnd)) ++next;
    if (current < 0 || next >= count) next = 0;
    m_fields[next]->SetFocus();
    return true;
}

BOOL CEditEidolon::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_TAB || pMsg->wParam == VK_RETURN) && m_hWnd != NULL &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        MoveFocusToNextField();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CEditEidolon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileUpdateData) {
        HWND parent = ::GetParent(m_hWnd);
        return parent != NULL ? ::SendMessageA(parent, message, wParam, lParam) : 0;
    }
    switch (message) {
    case WM_CREATE:
        if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
        SetFontByName("GB321", 14, 0);
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        m_windowFont = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0) ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_windowFont);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(m_hWnd, &paint);
        Draw(dc);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_SIZE:
        if (m_pTable != nullptr && !g_relayingOut) {
            g_relayingOut = true;
            Relayout(TRUE);
            g_relayingOut = false;
        }
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
