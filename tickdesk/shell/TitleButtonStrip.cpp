/*
 * Keeps an ordered list of owned title buttons, fills it from a profile section, paints it in four
 * directions and finds the button under the mouse. The common cell size has to be known before
 * SetArea, which centres with it; the paint methods then use the resulting offset and the gap. The
 * mouse methods test the area first and the buttons' own rectangles after it. AddButton and
 * DeleteButton change the list, refresh the stored count and write the list back through
 * SaveRight.
 */
#include "tickdesk/shell/TitleButtonStrip.h"
#include <algorithm>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr const char* kRightSection = "Right";

HFONT StripFont()
{
    // The public data, the font row or the font may each be missing; NULL then leaves the DC with
    // the font it already has. The handle still belongs to the font object, so callers select it
    // but must not delete it.
    CPublicData* data = GetPublicData();
    FontItem* item = data != nullptr ? data->GetFontMemberAt(kFontRowQuotePageTab) : nullptr;
    return item != nullptr && item->font != nullptr ? (HFONT)item->font->GetSafeHandle() : NULL;
}

// Selects the strip's font for one paint and puts the old one back.
class StripFontScope {
public:
    explicit StripFontScope(HDC hdc) : m_hdc(hdc)
    {
        HFONT font = StripFont();
        if (font != NULL)
            m_old = SelectObject(hdc, font);
    }
    ~StripFontScope()
    {
        if (m_old != NULL)
            SelectObject(m_hdc, m_old);
    }

private:
    HDC m_hdc;
    HGDIOBJ m_old = NULL;
};

CString SettingFile(const CString& name) { return GetFolderPath(kFolderSetting) + name; }

// The file's bytes; false when it cannot be read whole.
bool ReadWhole(const char* path, std::string& bytes)
{
    bytes.clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[8192];
    DWORD got = 0;
    BOOL ok = TRUE;
    // ReadFile succeeds with 0 bytes at the end of the file and returns FALSE on an error, so the
    // last value of ok tells a complete read from a broken one. A file of 10000 bytes takes reads
    // of 8192, 1808 and 0.
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return ok != FALSE;
}

} // namespace

int TitleButtonStrip::Load(const char* section, const char* fileName, const TitleStripStyle* style, int orderCode)
{
    m_nOrderCode = orderCode;
    m_strFileName = fileName;
    const CString path = SettingFile(fileName);
    // A missing file just gives 0 buttons. The order code and file name are already stored by
    // then, so a later SaveRight knows where to write.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return 0;
    CStringArray keys;
    ReadProfileKeys(section, keys, path);
    std::unique_ptr<TitleButton> dropDown;
    for (int i = 0; i < keys.GetSize(); ++i) {
        CStringArray fields;
        ReadTitleRecord(section, keys[i], path, fields);
        TitleButton* button = ParseTitleButton(this, fields, style);
        // Only a drop-down button is taken over here. It is held back until all keys are read, so
        // it ends up last wherever it stands in the section.
        if (button == nullptr || !button->HasFlag(kTitleDropDown))
            continue;
        button->LoadSubButtons(path, style, this);
        dropDown.reset(button);  // a later drop-down button replaces an earlier one
    }
    if (dropDown != nullptr)
        m_buttons.push_back(std::move(dropDown));
    if (style != nullptr && style->IsTextMode())
        MeasureCaptions(style);
    m_nButtonCount = GetCount();
    return GetCount();
}

void TitleButtonStrip::Append(TitleButton* pButton)
{
    pButton->m_pStrip = this;
    m_buttons.emplace_back(pButton);
    m_nButtonCount = GetCount();
}

void TitleButtonStrip::GrowCell(int width, int height)
{
    m_nMaxWidth = std::max(m_nMaxWidth, width);
    m_nMaxHeight = std::max(m_nMaxHeight, height);
}

// Measures with the same font the paint methods select, so that the cells fit the drawn text. A
// widest caption of 60 pixels with butMargin 4 gives a width of 64. The old maximum takes part, so
// the width does not shrink when the widest button goes. The style must not be null.
void TitleButtonStrip::MeasureCaptions(const TitleStripStyle* style)
{
    HDC screen = GetDC(NULL);
    HFONT font = StripFont();
    HGDIOBJ old = font != NULL ? SelectObject(screen, font) : NULL;
    for (const auto& b : m_buttons) {
        SIZE size = {};
        GetTextExtentPoint32A(screen, b->m_strCaption, b->m_strCaption.GetLength(), &size);
        m_nMaxWidth = std::max<int>(m_nMaxWidth, size.cx + style->butMargin);
    }
    if (old != NULL)
        SelectObject(screen, old);
    ReleaseDC(NULL, screen);
    m_nMaxHeight = std::max(m_nMaxHeight, style->height - 2);
    m_nGap = style->butGap;
}

void TitleButtonStrip::SetArea(int left, int top, int right, int bottom, int orientation)
{
    m_area.SetRect(left, top, right, bottom);
    // Orientation 1 centres the cells vertically, any other value horizontally: top 0, bottom 30
    // and cell height 20 give an offset of 5. While the cell size is still 0 the earlier offset
    // stays.
    if (orientation == 1) {
        if (m_nMaxHeight > 0)
            m_nOffset = (bottom - m_nMaxHeight - top) / 2;
    } else if (m_nMaxWidth > 0) {
        m_nOffset = (right - m_nMaxWidth - left) / 2;
    }
}

// A button drawn wider than the common cell widens only its own cell, so the steps along a row can
// differ.
int TitleButtonStrip::CellWidth(const TitleButton& b) const { return std::max(m_nMaxWidth, b.GetDrawnWidth()); }

int TitleButtonStrip::PaintRightToLeft(HDC hdc, int leftLimit, int top, int right, const TitleStripStyle* style,
                                       int selected)
{
    StripFontScope font(hdc);
    int extent = 0;
    int x = right;
    // Walks from the last button leftwards. With right 300, limit 100, cells of 64 and a gap of 4,
    // cells start at 236, 168 and 100; a fourth would start at 32 and ends the loop.
    for (int i = GetCount() - 1; i >= 0; --i) {
        TitleButton& b = *m_buttons[i];
        const int w = CellWidth(b);
        // The rightmost button is drawn even when its cell starts left of the limit.
        if (i != GetCount() - 1 && x - w < leftLimit)
            break;
        b.Draw(hdc, CRect(x - w, top + m_nOffset - 1, x, top + m_nMaxHeight), style, i == selected);
        extent += w + m_nOffset;
        x -= w + m_nGap;
    }
    return extent;
}

int TitleButtonStrip::PaintLeftToRight(HDC hdc, int left, int top, int rightLimit, const TitleStripStyle* style,
                                       int selected)
{
    StripFontScope font(hdc);
    int extent = 0;
    int drawn = 0;
    int x = left;
    // Buttons before m_nFirstVisible are skipped. A start past the end draws nothing and leaves a
    // visible count of 0.
    for (int i = std::max(0, m_nFirstVisible); i < GetCount(); ++i) {
        TitleButton& b = *m_buttons[i];
        const int w = CellWidth(b);
        if (x + w > rightLimit)
            break;
        b.Draw(hdc, CRect(x, top + m_nOffset, x + w, top + m_nOffset + m_nMaxHeight), style, i == selected);
        extent += w + m_nOffset;
        ++drawn;
        x += w + m_nGap;
    }
    m_nVisibleCount = drawn;
    return extent;
}

int TitleButtonStrip::PaintTopToBottom(HDC hdc, int left, int top, int right, int bottomLimit,
                                       const TitleStripStyle* style, int selected)
{
    StripFontScope font(hdc);
    int extent = 0;
    int y = top;
    for (int i = 0; i < GetCount(); ++i) {
        // Only whole cells are drawn. With top 0, limit 50, height 20 and gap 5, the rows at 0 and
        // 25 fit, while the one at 50 would end at 70.
        if (y + m_nMaxHeight > bottomLimit)
            break;
        m_buttons[i]->Draw(hdc, CRect(left + m_nOffset, y, right, y + m_nMaxHeight), style, i == selected);
        extent += m_nMaxHeight + m_nGap;
        y += m_nMaxHeight + m_nGap;
    }
    return extent;
}

int TitleButtonStrip::PaintBottomToTop(HDC hdc, int left, int topLimit, int right, int bottom,
                                       const TitleStripStyle* style, int selected)
{
    StripFontScope font(hdc);
    int extent = 0;
    int y = bottom;
    // The last button sits at the bottom, so when space is short the first ones in the list are
    // left out.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (y - m_nMaxHeight < topLimit)
            break;
        m_buttons[i]->Draw(hdc, CRect(left + m_nOffset, y - m_nMaxHeight, right, y), style, i == selected);
        extent += m_nMaxHeight + m_nGap;
        y -= m_nMaxHeight + m_nGap;
    }
    return extent;
}

TitleButton* TitleButtonStrip::HitTest(CPoint point)
{
    if (!m_area.PtInRect(point))
        return nullptr;
    // A hit also becomes the selection; a miss leaves m_nSelected as it was.
    auto hit = [&](int i) {
        TitleButton& b = *m_buttons[i];
        if (b.IsHitTestable() && !b.m_rect.IsRectEmpty() && b.m_rect.PtInRect(point)) {
            m_nSelected = i;
            return true;
        }
        return false;
    };
    // Codes 1 and 3 search from the end, the others from m_nFirstVisible, so the direction decides
    // which button wins where rectangles overlap.
    if (m_nOrderCode == 1 || m_nOrderCode == 3) {
        for (int i = GetCount() - 1; i >= 0; --i)
            if (hit(i))
                return m_buttons[i].get();
    } else {
        for (int i = std::max(0, m_nFirstVisible); i < GetCount(); ++i)
            if (hit(i))
                return m_buttons[i].get();
    }
    return nullptr;
}

int TitleButtonStrip::OnMouseHover(CPoint point, CWnd* pOwner)
{
    if (!m_area.PtInRect(point)) {
        return 0;
    }
    int set = 0;
    // Each hit-testable button is told, not just the one under the point, and the bits they return
    // are combined.
    for (const auto& b : m_buttons)
        if (b->IsHitTestable())
            set |= b->OnMouseHover(point, pOwner);
    return set;
}

void TitleButtonStrip::ClearHover()
{
    for (const auto& b : m_buttons)
        if (b->IsHitTestable())
            b->m_nFlags &= ~kTitleHover;
}

TitleButton* TitleButtonStrip::FindByName(const TitleButton& button, int* pIndex)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[i]->m_strName.CompareNoCase(button.m_strName) == 0) {
            if (pIndex != nullptr)
                *pIndex = i;
            return m_buttons[i].get();
        }
    }
    return nullptr;
}

void TitleButtonStrip::AddButton(const TitleButton& button)
{
    if (FindByName(button, nullptr) != nullptr)
        return;
    auto copy = std::make_unique<TitleButton>();
    copy->CopyFrom(button);
    copy->m_nFlags &= ~kTitleHover;
    copy->m_pStrip = this;
    // The last button keeps its place at the end, where Load puts the drop-down: Alpha, Beta, Menu
    // plus Gamma becomes Alpha, Beta, Gamma, Menu. An empty list has no such place, so the copy
    // simply becomes the first.
    const auto at = m_buttons.empty() ? m_buttons.begin() : m_buttons.end() - 1;
    m_buttons.insert(at, std::move(copy));
    m_nButtonCount = GetCount();
    const TitleStripStyle& style = GetTitleStripStyle();
    if (style.IsTextMode())
        MeasureCaptions(&style);
    SaveRight();
}

BOOL TitleButtonStrip::DeleteButton(const TitleButton& button)
{
    int index = -1;
    // The name is looked up before asking, so no question appears for a button the strip does not
    // hold.
    if (FindByName(button, &index) == nullptr)
        return FALSE;
    if (!GetTitleButtonActions()->AskDelete())
        return FALSE;
    m_buttons.erase(m_buttons.begin() + index);
    m_nButtonCount = GetCount();
    if (m_nSelected >= GetCount())
        m_nSelected = -1;
    SaveRight();
    return TRUE;
}

// The section is rebuilt in a copy of the file that replaces it only when complete, so a
// failed write leaves the user's buttons as they were.
BOOL TitleButtonStrip::SaveRight()
{
    const CString path = SettingFile(m_strFileName);
    const CString copy = path + ".new";
    // A leftover copy would otherwise supply its old sections when the settings file itself does
    // not exist.
    DeleteFileA(copy);
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && !CopyFileA(path, copy, FALSE))
        return FALSE;
    // The null key removes the whole section first. Without that, going from 5 buttons to 4 would
    // leave the old key 5 behind, because the loop writes only keys 1 to 4.
    BOOL ok = WriteProfileString(kRightSection, nullptr, nullptr, copy) != 0;
    for (int i = 0; ok && i < GetCount(); ++i) {
        CString key;
        key.Format("%i", i + 1);
        ok = WriteProfileString(kRightSection, key, m_buttons[i]->Format(), copy) != 0;
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, copy);  // flush the cache
    std::string bytes;
    // The copy is deleted whether or not the steps succeeded; the settings file is touched only
    // once all the bytes are in memory.
    ok = ok && ReadWhole(copy, bytes);
    DeleteFileA(copy);
    if (!ok)
        return FALSE;
    return WriteFileAside(path, bytes.data(), bytes.size()) ? TRUE : FALSE;
}
