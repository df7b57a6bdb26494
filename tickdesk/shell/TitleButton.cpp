#include "tickdesk/shell/TitleButton.h"
#include <cstring>
#include "chartlib/settings/MainWndTip.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/shell/TitleButtonStrip.h"
#include "tickdesk/shell/TitleDrawing.h"

namespace {

constexpr int kTitleSkin = 3;

// "," would split a written record into more fields at the next load. Byte by byte: in
// GBK no trail byte is a ",".
CString Unsplittable(const CString& text)
{
    CString out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ',')
            out += "，";
        else
            out += *p;
    }
    return out;
}

} // namespace

void SplitTitleRecord(const char* text, CStringArray& fields)
{
    fields.RemoveAll();
    const char* p = text != nullptr ? text : "";
    for (;;) {
        const char* comma = strchr(p, ',');
        CString piece(p, comma != nullptr ? static_cast<int>(comma - p) : static_cast<int>(strlen(p)));
        piece.Trim();
        fields.Add(piece);
        if (comma == nullptr)
            break;
        p = comma + 1;
    }
}

void ReadTitleRecord(const char* section, const char* key, const char* path, CStringArray& fields)
{
    CString value;
    ReadProfileString(section, key, value, path);
    SplitTitleRecord(value, fields);
}

TitleButton* ParseTitleButton(TitleButtonStrip* pStrip, const CStringArray& fields, const TitleStripStyle* style)
{
    if (fields.GetSize() < 3)
        return nullptr;
    auto field = [&fields](int i) {
        CString f = i < fields.GetSize() ? fields[i] : CString();
        f.Trim();
        return f;
    };
    auto button = std::make_unique<TitleButton>();
    button->m_nFlags = atoi(field(1)) & ~kTitleHover;
    button->m_nId = atoi(field(2));
    button->m_strName = field(3);
    button->m_strParam = field(4);
    button->m_strTip = field(5);
    button->m_strCaption = field(6);
    if (style == nullptr || !style->IsTextMode()) {
        const CString path = GetSkinImagePath(field(0), kTitleSkin);
        if (field(0).IsEmpty() || !LoadBitmapFile(&button->m_normal, path, nullptr))
            return nullptr;
        LoadBitmapFile(&button->m_hover, path + ".bmp", nullptr);
        if (pStrip != nullptr) {
            BITMAP bm = {};
            button->m_normal.GetBitmap(&bm);
            pStrip->GrowCell(bm.bmWidth, bm.bmHeight);
        }
    }
    button->m_pStrip = pStrip;
    TitleButton* result = button.release();
    if (pStrip != nullptr && !result->HasFlag(kTitleDropDown))
        pStrip->Append(result);
    return result;
}

TitleButton* CreatePageButton(const char* pageName, const TitleStripStyle* style)
{
    if (pageName == nullptr || *pageName == '\0')
        return nullptr;
    CStringArray fields;
    for (const char* f : {"", "256", "1", pageName, "", "", pageName})
        fields.Add(f);
    return ParseTitleButton(nullptr, fields, style);
}

CString GetInfoSitePage(int id)
{
    static const char* const kPaths[] = {"/zx/xwzx.html", nullptr,         "/zx/xwmx.html", "/zx/cwpg.html",
                                         "/zx/dde.html",  "/zx/dzjy.html", "/zx/qgqp.html", "/zx/ggcg.html",
                                         "/zx/xgsh.html", "/zx/rzrq.html", "/zx/jjyl.html", "/zx/hqgz.html"};
    if (id < 504 || id > 515 || kPaths[id - 504] == nullptr)
        return CString();
    return GetTitleButtonActions()->InfoSiteBase() + kPaths[id - 504] + ";urlnotbar";
}

void TitleButton::CopyFrom(const TitleButton& other)
{
    m_nFlags = other.m_nFlags;
    m_rect = other.m_rect;
    m_nId = other.m_nId;
    m_strName = other.m_strName;
    m_strParam = other.m_strParam;
    m_strTip = other.m_strTip;
    m_strCaption = other.m_strCaption;
}

CString TitleButton::Format() const
{
    CString text;
    text.Format(",%i,%i,%s,%s,,%s", m_nFlags & ~kTitleHover, m_nId, (LPCSTR)Unsplittable(m_strName),
                (LPCSTR)Unsplittable(m_strParam), (LPCSTR)Unsplittable(m_strCaption));
    return text;
}

int TitleButton::GetDrawnWidth() const
{
    BITMAP bm = {};
    if (m_normal.GetSafeHandle() == NULL || !m_normal.GetBitmap(&bm))
        return 0;
    return bm.bmWidth;
}

void TitleButton::Draw(HDC hdc, const CRect& cell, const TitleStripStyle* style, BOOL bSelected)
{
    const BOOL hover = HasFlag(kTitleHover);
    if (style == nullptr || !style->IsTextMode()) {
        const CBitmap& picture = hover && m_hover.GetSafeHandle() != NULL ? m_hover : m_normal;
        BITMAP bm = {};
        if (picture.GetSafeHandle() == NULL || !picture.GetBitmap(&bm))
            return;
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, (HBITMAP)picture.GetSafeHandle());
        BitBlt(hdc, cell.left, cell.top, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        m_rect.SetRect(cell.left, cell.top, cell.left + bm.bmWidth, cell.top + bm.bmHeight);
        m_closeRect.SetRectEmpty();
        if (hover && m_hover.GetSafeHandle() == NULL)
            FrameRect(hdc, &m_rect, (HBRUSH)GetStockObject(BLACK_BRUSH));
        return;
    }
    m_rect = cell;
    m_rect.OffsetRect(0, 1);
    if ((hover || bSelected) && !HasFlag(kTitleDropDown))
        FillGradientRect(hdc, &m_rect, 0x99CCFF, style->bkEnd, FALSE);
    CRect textRect = m_rect;
    textRect.top += 2;
    CString caption = m_strCaption;
    const BOOL closable = bSelected && HasFlag(kTitlePage);
    if (closable)
        caption += "  ";
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkMode(hdc, TRANSPARENT);
    DrawTextA(hdc, caption, caption.GetLength(), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (closable) {
        m_closeRect.SetRect(m_rect.right - 17, m_rect.top + 3, m_rect.right - 3, cell.bottom);
        DrawFrameControl(hdc, &m_closeRect, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_TRANSPARENT);
    } else {
        m_closeRect.SetRectEmpty();
    }
    FrameRect(hdc, &m_rect, (HBRUSH)GetStockObject(BLACK_BRUSH));
}

int TitleButton::OnMouseHover(CPoint point, CWnd* pOwner)
{
    const BOOL inside = m_rect.PtInRect(point);
    const BOOL was = HasFlag(kTitleHover);
    if (inside) {
        SetCursor(LoadCursor(NULL, IDC_HAND));
        if (!m_strTip.IsEmpty() && !was) {
            CPoint screen = point;
            if (pOwner != nullptr)
                ClientToScreen(pOwner->GetSafeHwnd(), &screen);
            ShowMessageForMainWnd(screen.x, screen.y, "提示", m_strTip, nullptr, 0);
        }
    }
    if (inside == was)
        return 0;
    if (inside)
        m_nFlags |= kTitleHover;
    else
        m_nFlags &= ~kTitleHover;
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != NULL)
        InvalidateRect(pOwner->GetSafeHwnd(), &m_rect, FALSE);
    return inside ? 1 : 0;
}

int TitleButton::LoadSubButtons(const char* path, const TitleStripStyle* style, TitleButtonStrip* pStrip)
{
    m_subButtons.clear();
    CStringArray keys;
    ReadProfileKeys(m_strName, keys, path);
    for (int i = 0; i < keys.GetSize(); ++i) {
        CStringArray fields;
        ReadTitleRecord(m_strName, keys[i], path, fields);
        TitleButton* sub = ParseTitleButton(nullptr, fields, style);
        if (sub == nullptr)
            continue;
        sub->m_pStrip = pStrip;
        m_subButtons.emplace_back(sub);
    }
    return static_cast<int>(m_subButtons.size());
}
