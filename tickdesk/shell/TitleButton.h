// TitleButton: one self-drawn button of a title strip, made from a record of
// TopTitleButton.cfg: "image,flags,id,name,parameter,tip,caption".
#pragma once
#include <memory>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"
#include "tickdesk/shell/TitleStripStyle.h"

class CStringArray;
class CWnd;
class TitleButtonStrip;

// Sent to the owner by a click or a drop of a button with the id as lParam.
constexpr UINT kTitleButtonMessage = WM_USER + 100;

enum TitleButtonFlags : int {
    kTitleHover = 0x0001,
    kTitleMarketMenu = 0x0002,
    kTitleTabGroup = 0x0004,
    kTitleSpecial = 0x0008,
    kTitleInfoTree = 0x0010,
    kTitleSendId = 0x0020,
    kTitleDrag = 0x0040,
    kTitlePage = 0x0100,
    kTitleDropDown = 0x8000,
};

class TitleButton {
public:
    TitleButton() = default;
    TitleButton(const TitleButton&) = delete;
    TitleButton& operator=(const TitleButton&) = delete;

    // Flags, rectangle, id and the four texts.
    void CopyFrom(const TitleButton& other);
    // ",flags,id,name,parameter,,caption": no image and no tip; "," in the texts becomes "，"
    // so the record splits back into the same fields.
    CString Format() const;
    BOOL IsHitTestable() const { return m_nId > 0; }
    BOOL HasFlag(int flag) const { return (m_nFlags & flag) != 0; }

    // The width the button is drawn with (its bitmap's in image mode, else 0).
    int GetDrawnWidth() const;
    void Draw(HDC hdc, const CRect& cell, const TitleStripStyle* style, BOOL bSelected);
    // Hover tracking in the owner; 1 only when this call set the hover flag.
    int OnMouseHover(CPoint point, CWnd* pOwner);
    // The click action; see the definition for the order of the tests.
    int OnClick(CWnd* pOwner, CPoint point, const CPoint* pCloseTest);
    int LoadSubButtons(const char* path, const TitleStripStyle* style, TitleButtonStrip* pStrip);
    int ShowMenu(CPoint point);

    int m_nFlags = 0;
    CRect m_rect;
    CRect m_closeRect;
    int m_nId = 0;
    CBitmap m_normal;
    CBitmap m_hover;
    CString m_strName;
    CString m_strParam;
    CString m_strTip;
    CString m_strCaption;
    CWnd* m_pAssociated = nullptr;
    std::vector<std::unique_ptr<TitleButton>> m_subButtons;
    TitleButtonStrip* m_pStrip = nullptr;

private:
    int RunById(CWnd* pOwner);
    int DragLoop(CWnd* pOwner);
};

// Splits a record at ",", each piece trimmed.
void SplitTitleRecord(const char* text, CStringArray& fields);
// The fields of one key's record.
void ReadTitleRecord(const char* section, const char* key, const char* path, CStringArray& fields);
// A button of the fields, or null (fewer than three fields; image mode without its normal
// picture). With a strip the strip's cell grows to the picture and the button joins it,
// unless it is the drop-down button.
TitleButton* ParseTitleButton(TitleButtonStrip* pStrip, const CStringArray& fields, const TitleStripStyle* style);
// A page button (flags 256, id 1) captioned with the name; null for an empty name.
TitleButton* CreatePageButton(const char* pageName, const TitleStripStyle* style);
// The information site's page of ids 504 and 506 to 515 (";urlnotbar" appended); empty
// for any other id.
CString GetInfoSitePage(int id);
