/*
 * Shows the ticker's look and behaviour on a settings page and writes each change at once into the
 * record that GetDynNewsShared returns. OnInitDialog fills the controls from that record; after
 * that the slider, swatches, font button and radio buttons have handlers that store the new value.
 * The speed, colour and font handlers can then restart the ticker timers, while the opening rule
 * is only stored. The swatches are painted through OnCtlColor, and PressAt finds the one that was
 * pressed and runs the colour dialog.
 */
#include "tickdesk/infoservice/SetProperty.h"
#include <cstdlib>
#include <cstring>
#include "platform/classlib/ColorDialog.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FontDialog.h"
#include "platform/classlib/MsgMap.h"
#include "shared/skin/ControlSkinner.h"
#include "tickdesk/infoservice/DynNewsShared.h"

IMPLEMENT_DYNCREATE(CSetProperty, CVelPropertyPage)

BEGIN_MESSAGE_MAP(CSetProperty, CVelPropertyPage)
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_NOTIFY(NM_RELEASEDCAPTURE, kSpeedSlider, OnSliderCapture)
    ON_BN_CLICKED(kFontButton, OnChooseFont)
    ON_BN_CLICKED(kSingleClickRadio, OnSingleClick)
    ON_BN_CLICKED(kDoubleClickRadio, OnDoubleClick)
END_MESSAGE_MAP()

namespace {

constexpr int kSliderMin = 0;
constexpr int kSliderMax = 100;
// Gives slider position 50 through the formula in OnInitDialog: 100 - 0 - 51 + 1.
constexpr int32_t kReopenedPeriod = 51;

DynNewsSheetDialogs& Dialogs()
{
    // Built on first use and shared by the whole program. Both members start null, which selects
    // SystemColour and SystemFont.
    static DynNewsSheetDialogs dialogs;
    return dialogs;
}

bool SystemColour(HWND owner, COLORREF* colour)
{
    CColorDialog dialog(*colour, CC_FULLOPEN, CWnd::FromHandle(owner));
    if (dialog.DoModal() != IDOK)
        return false;
    *colour = dialog.GetColor();
    return true;
}

bool SystemFont(HWND owner, LOGFONTA* font)
{
    CFontDialog dialog(font, CF_EFFECTS | CF_SCREENFONTS, CWnd::FromHandle(owner));
    if (dialog.DoModal() != IDOK)
        return false;
    *font = dialog.GetLogFont();
    return true;
}

// The record's colours sit at fixed offsets of a packed record: copied, not referred to.
COLORREF ReadColour(size_t offset)
{
    COLORREF colour;
    std::memcpy(&colour, reinterpret_cast<const char*>(&GetDynNewsShared().settings) + offset, sizeof colour);
    return colour;
}

void WriteColour(size_t offset, COLORREF colour)
{
    std::memcpy(reinterpret_cast<char*>(&GetDynNewsShared().settings) + offset, &colour, sizeof colour);
}

size_t ColourOffsetOf(int id)
{
    switch (id) {
    case kSwatchWindowBack: return offsetof(DynNewsSettings, windowBack);
    case kSwatchScrollBack: return offsetof(DynNewsSettings, scrollBack);
    // Callers pass only the three swatch ids, so this case stands for kSwatchScrollText.
    default: return offsetof(DynNewsSettings, scrollText);
    }
}

}  // namespace

DynNewsSheetDialogs SetDynNewsSheetDialogs(const DynNewsSheetDialogs& dialogs)
{
    // A copy taken before the change, so the caller can hand it back later to restore the dialogs.
    const DynNewsSheetDialogs before = Dialogs();
    Dialogs() = dialogs;
    return before;
}

CSetProperty::CSetProperty() : CVelPropertyPage(kDynNewsPageTemplate, 0) {}

void CSetProperty::DoDataExchange(CDataExchange* pDX)
{
    CVelPropertyPage::DoDataExchange(pDX);
    DDX_SkinControl(pDX, kSwatchWindowBack, m_windowBack);
    DDX_SkinControl(pDX, kSpeedSlider, m_slider);
    DDX_SkinControl(pDX, kSwatchScrollBack, m_scrollBack);
    DDX_SkinControl(pDX, kSwatchScrollText, m_scrollText);
}

BOOL CSetProperty::OnInitDialog()
{
    // The base call comes first, since m_slider has to be bound to its control before the range
    // and position are set.
    CVelPropertyPage::OnInitDialog();
    DynNewsShared& shared = GetDynNewsShared();
    m_slider.SetRange(kSliderMin, kSliderMax, TRUE);
    // A ticker that stood still opens at a middling speed, kept even when the sheet is cancelled.
    if (shared.settings.period == 0)
        shared.settings.period = kReopenedPeriod;
    // Slider and period run in opposite directions: period 1 gives position 100, period 100 gives
    // position 1. OnSpeedReleased holds the inverse and has to change together with this line.
    m_slider.SetPos(kSliderMax - kSliderMin - shared.settings.period + 1);
    if (shared.font != NULL) {
        LOGFONTA font = {};
        // GetObjectA returns the number of bytes it wrote. On any other count the button keeps its
        // caption.
        if (::GetObjectA(shared.font, sizeof font, &font) == sizeof font)
            ShowFontCaption(font);
    }
    ::CheckRadioButton(m_hWnd, kSingleClickRadio, kDoubleClickRadio,
                     shared.settings.openRule == 1 ? kSingleClickRadio : kDoubleClickRadio);
    return TRUE;
}

void CSetProperty::ShowFontCaption(const LOGFONTA& font)
{
    // One byte longer than the face field, so the copy is terminated even when all 32 bytes are
    // used.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, font.lfFaceName, LF_FACESIZE);
    CString caption;
    // lfHeight is negative when it gives the character height, so the sign is dropped: Arial with
    // height -12 shows as "Arial,12".
    caption.Format("%s,%i", face, std::abs(static_cast<int>(font.lfHeight)));
    SetDlgItemText(kFontButton, caption);
}

void CSetProperty::OnSliderCapture(NMHDR*, LRESULT* pResult)
{
    OnSpeedReleased();
    if (pResult != nullptr)
        *pResult = 0;
}

void CSetProperty::OnSpeedReleased()
{
    const int position = m_slider.GetPos();
    // Position 0 means standing still and is stored as period 0. Position 1 gives 100 and position
    // 100 gives 1.
    const int32_t period = position == 0 ? 0 : kSliderMax - kSliderMin - position + 1;
    GetDynNewsShared().settings.period = period;
    RestartDynNewsTimers(period != 0);
}

HBRUSH CSetProperty::SwatchBrush(int slot, COLORREF colour)
{
    // One brush per swatch, renewed when its colour changed.
    if (m_brushes[slot] != NULL && m_brushColours[slot] != colour) {
        ::DeleteObject(m_brushes[slot]);
        m_brushes[slot] = NULL;
    }
    // Also reached after the old brush was deleted above. The page keeps ownership, as the window
    // only borrows the brush OnCtlColor returns.
    if (m_brushes[slot] == NULL) {
        m_brushes[slot] = ::CreateSolidBrush(colour);
        m_brushColours[slot] = colour;
    }
    return m_brushes[slot];
}

HBRUSH CSetProperty::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT)
{
    const int id = pWnd != nullptr && pWnd->GetSafeHwnd() != NULL ? ::GetDlgCtrlID(pWnd->GetSafeHwnd()) : 0;
    if (pDC != nullptr && (id == kSwatchWindowBack || id == kSwatchScrollBack || id == kSwatchScrollText)) {
        const COLORREF colour = ReadColour(ColourOffsetOf(id));
        // Text and ground in the one colour: the placeholder text stays invisible.
        ::SetTextColor(pDC->m_hDC, colour);
        ::SetBkColor(pDC->m_hDC, colour);
        RECT client = {};
        ::GetClientRect(pWnd->GetSafeHwnd(), &client);
        // The slots index m_brushes and m_brushColours. With one shared slot the brush would be
        // deleted and remade whenever the next swatch had another colour.
        HBRUSH brush = SwatchBrush(id == kSwatchWindowBack ? 0 : id == kSwatchScrollBack ? 1 : 2, colour);
        ::FillRect(pDC->m_hDC, &client, brush);
        return brush;
    }
    return reinterpret_cast<HBRUSH>(Default());
}

bool CSetProperty::PressAt(CPoint point)
{
    // GetWindowRect gives screen coordinates, so the point is brought into the same system before
    // the test.
    ClientToScreen(&point);
    for (int id : {kSwatchScrollBack, kSwatchScrollText, kSwatchWindowBack}) {
        const HWND swatch = ::GetDlgItem(m_hWnd, id);
        RECT r = {};
        if (swatch == NULL || !::GetWindowRect(swatch, &r) || !::PtInRect(&r, point))
            continue;
        // The current colour is the dialog's starting value; it is written back only when the
        // dialog returns true.
        COLORREF colour = ReadColour(ColourOffsetOf(id));
        auto choose = Dialogs().chooseColour != nullptr ? Dialogs().chooseColour : &SystemColour;
        if (choose(m_hWnd, &colour)) {
            WriteColour(ColourOffsetOf(id), colour);
            ::InvalidateRect(swatch, nullptr, TRUE);
            ::UpdateWindow(swatch);
        }
        // Runs after a cancelled dialog too, and the press counts as handled either way.
        RestartDynNewsTimers(true);
        return true;
    }
    return false;
}

void CSetProperty::OnLButtonDown(UINT, CPoint point)
{
    if (!PressAt(point))
        Default();
}

void CSetProperty::OnChooseFont()
{
    DynNewsShared& shared = GetDynNewsShared();
    if (shared.font == NULL)
        return;
    LOGFONTA font = {};
    if (::GetObjectA(shared.font, sizeof font, &font) != sizeof font)
        return;
    auto choose = Dialogs().chooseFont != nullptr ? Dialogs().chooseFont : &SystemFont;
    if (!choose(m_hWnd, &font))
        return;
    // Stored whole, the face within its 32 bytes and terminated.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    ::DeleteObject(shared.font);
    shared.font = ::CreateFontIndirectA(&font);
    // The record takes the new font only when its handle could be created.
    if (shared.font != NULL) {
        std::memcpy(reinterpret_cast<char*>(&shared.settings) + offsetof(DynNewsSettings, font), &font, sizeof font);
        RestartDynNewsTimers(true);
    }
    ShowFontCaption(font);
}

// OnInitDialog shows 1 as the single-click radio and any other value as the double-click one.
void CSetProperty::OnSingleClick() { GetDynNewsShared().settings.openRule = 1; }
void CSetProperty::OnDoubleClick() { GetDynNewsShared().settings.openRule = 0; }

void CSetProperty::OnDestroy()
{
    // The brushes go with the window. Clearing the slots makes SwatchBrush create new ones if the
    // page gets a window again.
    for (HBRUSH& brush : m_brushes) {
        if (brush != NULL)
            ::DeleteObject(brush);
        brush = NULL;
    }
    CVelPropertyPage::OnDestroy();
}
