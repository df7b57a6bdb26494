/*
 * Commentary packets are checked and split into records, and each record is formatted, measured
 * and appended to an owner-drawn list box. The box's item data is the sole holder of the allocated
 * entries, so they must be freed while the box still exists. A click on an entry flagged as having
 * more loads the current category's favourites file, finds the record with the same date and time,
 * and hands it to a replaceable opener. The caption strip is drawn in the client area but reported
 * as a caption, so its buttons work through non-client mouse messages. One global pointer tracks
 * the single window for the frame's functions.
 */
#include "tickdesk/info/ZqFloatWnd.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "datastore/DownloadedFiles.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PlainFileName.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/InfoRecordTexts.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoTreeDisp.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "tickdesk/info/RealtimeCategories.h"

BEGIN_MESSAGE_MAP(CFloatInfoList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_VSCROLL()
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CZqFloatWnd, CVelBaseDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_NCMOUSEMOVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// Offsets from the start of the packet; the first record follows the 20-byte header.
constexpr size_t kCategoryAt = 16;
constexpr size_t kCountAt = 18;
constexpr size_t kRecordsAt = 20;
// Offsets from the start of a record, after its date at 0 and time at 4. The summary fills bytes 8
// to 71, directly before the flag at 72.
constexpr size_t kSummaryAt = 8;
constexpr size_t kSummarySize = 64;
constexpr size_t kMoreAt = 72;
constexpr size_t kTextLengthAt = 74;
constexpr size_t kTextAt = 76;
constexpr int kCaptionDrag = 22;
constexpr int kButtonWidth = 26;
constexpr UINT kHandCursor = 28541;
constexpr UINT kCmdCommentaryMenu = 28512;   // "实时解盘(&R)"
constexpr int kCommentarySettingsPage = 10161;  // "实时解盘设置"
constexpr int16_t kFontInfoBrowse = 2009;    // "资讯浏览"
constexpr COLORREF kItemBack = RGB(92, 138, 229);
constexpr char kFavoritesFolder[] = "实时解盘";

CZqFloatWnd* g_floating = nullptr;  // the page frames' single window; cleared by the window

// Copies the bytes because records have varying lengths and their fields may be unaligned. The
// caller must have checked that the value lies within the buffer.
template <class T>
T ValueAt(const uint8_t* p, size_t at)
{
    T value;
    std::memcpy(&value, p + at, sizeof value);
    return value;
}

// Stops at the first zero byte or at size, so a 64-byte summary that fills its field without a
// terminator is still read within bounds.
CString BoundedText(const uint8_t* p, size_t size)
{
    const char* text = reinterpret_cast<const char*>(p);
    return CString(text, static_cast<int>(strnlen(text, size)));
}

HCURSOR HandCursor()
{
    HCURSOR hand = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kHandCursor));
    return hand != NULL ? hand : ::LoadCursorA(nullptr, IDC_HAND);
}

// The favourites list is passed as a pointer, a size and a count into records, so the vector must
// stay alive during the call.
void OpenInTreePage(CWnd* pOwner, const CString& category, const void* pSelected, const std::vector<uint8_t>& records,
                    int count)
{
    ::ShowInfoInTreePage(pOwner, "", pSelected, nullptr, nullptr, nullptr, category, category, "", "",
                         FavoriteList{records.data(), records.size(), count}, 0, 0);
}

CZqFloatWnd::TreePageOpener g_opener = OpenInTreePage;

}  // namespace

// ---- the list ----

CFloatInfoList::~CFloatInfoList() = default;

// Returns null without a window, for an index out of range, or for an entry whose data was set to
// 0. The pointer stays owned by the list and is dead after FreeItems.
const FloatInfoItem* CFloatInfoList::ItemAt(int index) const
{
    if (m_hWnd == NULL || index < 0 || index >= GetCount())
        return nullptr;
    const DWORD_PTR data = GetItemData(index);
    return data == static_cast<DWORD_PTR>(LB_ERR) ? nullptr : reinterpret_cast<const FloatInfoItem*>(data);
}

// ItemFromPoint names the nearest item even for a point outside the client area, so the outside
// flag has to be tested first. In an empty list the range check in ItemAt yields null.
const FloatInfoItem* CFloatInfoList::ItemUnder(CPoint point, bool bMoreOnly) const
{
    BOOL outside = TRUE;
    const UINT index = ItemFromPoint(point, outside);
    if (outside)
        return nullptr;
    const FloatInfoItem* item = ItemAt(static_cast<int>(index));
    return item != nullptr && (!bMoreOnly || item->more != 0) ? item : nullptr;
}

void CFloatInfoList::FreeItems()
{
    if (m_hWnd == NULL)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        delete ItemAt(i);
        // Clearing the data first means a draw before ResetContent finds null instead of a freed
        // entry.
        SetItemData(i, 0);
    }
    ResetContent();
}

void CFloatInfoList::DrawItem(LPDRAWITEMSTRUCT draw)
{
    const FloatInfoItem* item = ItemAt(static_cast<int>(draw->itemID));
    if (item == nullptr)
        return;
    HDC dc = draw->hDC;
    ::SetBkMode(dc, TRANSPARENT);
    const CString text = item->heading + item->body;
    CRect rect = draw->rcItem;
    // The last item also paints the space below it down to the client's bottom, because
    // OnEraseBkgnd erases nothing.
    if (static_cast<int>(draw->itemID) == GetCount() - 1) {
        CRect client;
        GetClientRect(&client);
        rect.bottom = std::max(rect.bottom, client.bottom);
    }
    HBRUSH brush = ::CreateSolidBrush(kItemBack);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
    if (text.IsEmpty())
        return;
    rect.left += 2;
    HGDIOBJ old = ::SelectObject(dc, m_pOwner->ItemFont());
    ::SetTextColor(dc, RGB(255, 255, 255));
    // Wrapping depends on the list's width, which may have changed since the item was added. The
    // text is therefore measured again, and a height that differs from the stored one is
    // corrected. The 2-pixel inset matches the width that MeasureItemText uses.
    CRect measured = rect;
    const int height = ::DrawTextA(dc, text, text.GetLength(), &measured, DT_WORDBREAK | DT_CALCRECT);
    if (height > 0 && height != GetItemHeight(static_cast<int>(draw->itemID)))
        SetItemHeight(static_cast<int>(draw->itemID), static_cast<UINT>(static_cast<uint16_t>(height)));
    ::DrawTextA(dc, text, text.GetLength(), &measured, DT_WORDBREAK);
    ::SelectObject(dc, old);
}

void CFloatInfoList::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The list box handles the press first, so its own selection and focus work is done before
    // another page opens.
    Default();
    if (const FloatInfoItem* item = ItemUnder(point, true)) {
        ::SetCursor(HandCursor());
        m_pOwner->OpenCommentaryItem(item);
    }
}

// Uses the same test as the click handler, so the hand appears exactly over entries that a click
// would open. Returning TRUE keeps later handlers from replacing the cursor.
BOOL CFloatInfoList::OnSetCursor(CWnd*, UINT, UINT)
{
    POINT point;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    ::SetCursor(ItemUnder(point, true) != nullptr ? HandCursor() : ::LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

void CFloatInfoList::OnVScroll(UINT, UINT, CWnd*)
{
    // The list scrolls first; the full repaint then draws every visible item at its new place.
    Default();
    Invalidate();
}

// ---- the window ----

CZqFloatWnd::CZqFloatWnd(UINT nTemplate, CWnd* pParent, CZqFloatWnd** ppOwner)
    : CVelBaseDialog(nTemplate, pParent, ppOwner), m_list(this), m_ppOwner(ppOwner)
{
}

CZqFloatWnd::~CZqFloatWnd()
{
    if (m_hItemFont != NULL)
        ::DeleteObject(m_hItemFont);
}

void CZqFloatWnd::PostNcDestroy()
{
    // The base clears the owner's pointer and deletes the window object.
    CVelBaseDialog::PostNcDestroy();
}

int CZqFloatWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CVelBaseDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // On a 1920 by 1080 screen the window spans 1720 to 1920 across and 830 to 1050 down, leaving
    // 30 pixels below it. The list does not exist yet, so an OnSize caused by this move returns
    // early.
    CRect screen;
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    ::MoveWindow(m_hWnd, screen.right - 200, screen.bottom - 250, 200, 220, FALSE);
    const CRect inside = ListRect();
    // Variable owner drawing gives each item its own height. LBS_DISABLENOSCROLL keeps the scroll
    // bar visible even when it is not needed, so its appearance never narrows the text and upsets
    // the wrapping.
    if (m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_DISABLENOSCROLL |
                          LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                      inside, this, kFloatListId))
        m_list.ModifyStyleEx(0, WS_EX_TRANSPARENT);
    return 0;
}

void CZqFloatWnd::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    if (m_list.GetSafeHwnd() == NULL)
        return;
    // The list stays below the caption strip: over it, it would hide the buttons and take their clicks.
    const CRect inside = ListRect();
    m_list.MoveWindow(&inside);
    Invalidate(FALSE);
    if (!m_list.IsWindowVisible())
        m_list.ShowWindow(SW_SHOW);
}

void CZqFloatWnd::OnDestroy()
{
    // The child list still exists while its parent handles WM_DESTROY. Later FreeItems would find
    // no window and the entries could no longer be reached.
    m_list.FreeItems();
    CVelBaseDialog::OnDestroy();
}

int CZqFloatWnd::IsCategoryShown(int id, int force)
{
    // The global qualifier is needed: without it the call would find this member of the same name.
    return ::IsCategoryShown(id, force != 0);
}

std::vector<CommentaryRecordView> CZqFloatWnd::ReadRecords(const uint8_t* packet, int length,
                                                          std::vector<int>* recordSizes)
{
    std::vector<CommentaryRecordView> records;
    // A packet shorter than its header gives no records; past this test the unsigned subtraction
    // below cannot wrap, since at never exceeds size.
    if (packet == nullptr || length < static_cast<int>(kRecordsAt))
        return records;
    const size_t size = static_cast<size_t>(length);
    const int count = ValueAt<int16_t>(packet, kCountAt);
    size_t at = kRecordsAt;
    for (int i = 0; i < count; ++i) {
        // The fixed part and the text must lie in the bytes received.
        if (size - at < kTextAt)
            break;
        const uint8_t* r = packet + at;
        const uint16_t n = ValueAt<uint16_t>(r, kTextLengthAt);
        // An empty text still occupies one byte. With n = 10 the step is 86, so a first record at
        // 20 puts the next at 106; with n = 0 the step is 77.
        const size_t step = kTextAt + (n == 0 ? 1 : n);
        if (size - at < step)
            break;
        CommentaryRecordView record;
        record.date = ValueAt<int32_t>(r, 0);
        record.time = ValueAt<int32_t>(r, 4);
        record.summary = BoundedText(r + kSummaryAt, kSummarySize);
        record.more = ValueAt<int16_t>(r, kMoreAt);
        record.text = BoundedText(r + kTextAt, n);
        records.push_back(record);
        if (recordSizes != nullptr)
            recordSizes->push_back(static_cast<int>(step));
        at += step;
    }
    return records;
}

// Another packet type returns 1 and changes nothing. Packets that are too short, hold no records
// or belong to a hidden category return 0.
int CZqFloatWnd::OnCommentaryData(const uint8_t* packet, int length)
{
    if (packet == nullptr || length < 2)
        return 0;
    if (ValueAt<uint16_t>(packet, 0) != kCommentaryAnswer)
        return 1;
    if (length < static_cast<int>(kRecordsAt) || ValueAt<int16_t>(packet, kCountAt) <= 0)
        return 0;
    const int category = ValueAt<uint16_t>(packet, kCategoryAt);
    if (!IsCategoryShown(category, 0))
        return 0;
    for (const CommentaryRecordView& record : ReadRecords(packet, length))
        AddCommentaryItem(record);
    CZqChildFrame* frame = GetActiveChildFrame();
    // The category name is looked up only with a connected frame; otherwise the previous name
    // stays. It serves as the strip's title and as the name of the favourites file.
    if (frame != nullptr && frame->HasServerConnection()) {
        int kind = -1;
        m_strCategory = LoadServerSettingItems(category, nullptr, &kind);
        if (m_strCategory.IsEmpty())
            m_strCategory = "实时解盘";
    }
    Invalidate();
    return 1;
}

// Created on first use and kept until the destructor, so callers must not delete it. Only the
// settings' typeface and style survive, as height, weight and character set are overwritten.
// Without a usable settings font, the zeroed structure gets just a face name.
HFONT CZqFloatWnd::ItemFont()
{
    if (m_hItemFont != NULL)
        return m_hItemFont;
    LOGFONTA font = {};
    const FontItem* item = GetPublicData() != nullptr ? GetPublicData()->FindFontItem(kFontInfoBrowse) : nullptr;
    if (item == nullptr || item->font == nullptr || ::GetObjectA(item->font->GetSafeHandle(), sizeof font, &font) == 0)
        std::strcpy(font.lfFaceName, "宋体");
    font.lfHeight = 12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    m_hItemFont = ::CreateFontIndirectA(&font);
    return m_hItemFont;
}

int CZqFloatWnd::MeasureItemText(const CString& text)
{
    // Before the list exists a width of 196 is assumed, giving 194 for the text. The lower limit
    // of 1 keeps the wrapping width positive in a very narrow window.
    CRect client(0, 0, 196, 0);
    if (m_list.GetSafeHwnd() != NULL)
        m_list.GetClientRect(&client);
    CRect rect(0, 0, std::max(1, static_cast<int>(client.Width()) - 2), 0);
    HDC dc = ::GetDC(m_list.GetSafeHwnd());
    HGDIOBJ old = ::SelectObject(dc, ItemFont());
    const int height = ::DrawTextA(dc, text, text.GetLength(), &rect, DT_WORDBREAK | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_list.GetSafeHwnd(), dc);
    return height;
}

// A flag of 1 shows the summary with a prompt to click; other values show the full text. The
// height covers heading and body together, as DrawItem joins them.
int CZqFloatWnd::FormatCommentaryItem(const CommentaryRecordView& record, CString& body, CString& heading)
{
    heading = FormatInfoDateTime(record.date, record.time) + "\r\n";
    if (record.more == 1)
        body.Format("%s...\r\n(点击查看更多)\r\n", static_cast<LPCSTR>(record.summary));
    else
        body.Format("%s\r\n", static_cast<LPCSTR>(record.text));
    return MeasureItemText(heading + body);
}

int CZqFloatWnd::AddCommentaryItem(const CommentaryRecordView& record)
{
    CString body, heading;
    const int height = FormatCommentaryItem(record, body, heading);
    if (m_list.GetSafeHwnd() == NULL)
        return -1;
    // The empty string is a placeholder, since DrawItem takes its text from the item data. The
    // entry is allocated only after the row exists, so a refused row leaks nothing.
    const int index = m_list.AddString("");
    if (index < 0)
        return index;
    // The values are positional and must follow the field order of FloatInfoItem. From the next
    // line on the list row owns the entry, and FreeItems deletes it.
    auto* item = new FloatInfoItem{record.date, record.time, heading, record.more, body};
    m_list.SetItemDataPtr(index, item);
    // MeasureItem is empty, so the height has to be set here for each row.
    m_list.SetItemHeight(index, static_cast<UINT>(static_cast<uint16_t>(std::max(height, 1))));
    return index;
}

// Empty also when no favourites folder is available; OpenCommentaryItem then does nothing.
CString CZqFloatWnd::FavoritesFile() const
{
    // The name comes from the server-synchronised settings: only a plain file name is taken.
    if (!IsPlainFileName(m_strCategory))
        return CString();
    const CString folder = GetFavoritesFolder(kFavoritesFolder);
    return folder.IsEmpty() ? CString() : folder + m_strCategory + ".fav";
}

void CZqFloatWnd::OpenCommentaryItem(const FloatInfoItem* pItem)
{
    if (pItem == nullptr)
        return;
    const CString file = FavoritesFile();
    if (file.IsEmpty())
        return;
    int count = 0;
    const std::vector<uint8_t> records = LoadFavoriteFile(&count, file);
    // The count comes separately from the bytes, so it is checked against them before the entries
    // are walked.
    if (count <= 0 || records.size() < static_cast<size_t>(count) * kFavoriteEntrySize)
        return;
    // Date and time at offsets 3 and 7 identify the entry, and the first match wins. Without a
    // match selected stays null and the page still opens. The pointer leads into records and is
    // valid only as long as that vector.
    const void* selected = nullptr;
    for (int i = 0; i < count && selected == nullptr; ++i) {
        const uint8_t* r = records.data() + static_cast<size_t>(i) * kFavoriteEntrySize;
        if (ValueAt<int32_t>(r, 3) == pItem->date && ValueAt<int32_t>(r, 7) == pItem->time)
            selected = r;
    }
    g_opener(this, m_strCategory, selected, records, count);
}

// The opener is shared by all windows of this class. Returning the previous one lets the caller
// put it back.
CZqFloatWnd::TreePageOpener CZqFloatWnd::SetTreePageOpener(TreePageOpener opener)
{
    const TreePageOpener previous = g_opener;
    g_opener = opener != nullptr ? opener : OpenInTreePage;
    return previous;
}

// With the default metrics, a client of 190 by 200 gives a list from (6, 20) to (190, 200).
CRect CZqFloatWnd::ListRect() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    return CRect(client.left + m_metrics[0], client.top + m_metrics[1], client.right - m_metrics[2],
                 client.bottom - m_metrics[3]);
}

// For a client 190 wide, menu spans 100 to 126, settings 132 to 158 and close 164 to 190, with
// gaps of 6. Drawing and hit testing both use these rectangles. Other numbers give an empty
// rectangle, which no point hits.
CRect CZqFloatWnd::CaptionButtonRect(int button) const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    static const int kRightEdges[3] = {64, 32, 0};  // menu, settings, close: their distance from the right
    if (button < 0 || button > 2)
        return CRect();
    const int right = client.right - kRightEdges[button];
    return CRect(right - kButtonWidth, 0, right, m_metrics[1]);
}

void CZqFloatWnd::OnPaint()
{
    // The base paints first, so the strip drawn afterwards stays on top.
    CVelBaseDialog::OnPaint();
    CClientDC dc(this);
    DrawCaptionStrip(dc.GetSafeHdc());
}

void CZqFloatWnd::DrawCaptionStrip(HDC dc)
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    const CRect strip(client.left, client.top, client.right, client.top + m_metrics[1]);
    // The left margin beside the list takes the strip's colour too.
    const CRect margin(client.left, strip.bottom, client.left + m_metrics[0], client.bottom);
    HBRUSH back = ::CreateSolidBrush(kStripColour);
    ::FillRect(dc, &strip, back);
    ::FillRect(dc, &margin, back);
    ::DeleteObject(back);

    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kGlyphColour);
    HGDIOBJ oldFont = ::SelectObject(dc, ItemFont());
    // The title ends 2 pixels before the menu button; a longer name gets an ellipsis.
    CRect text(strip.left + 4, strip.top, CaptionButtonRect(0).left - 2, strip.bottom);
    ::DrawTextA(dc, m_strCategory, m_strCategory.GetLength(), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, oldFont);

    HBRUSH face = ::CreateSolidBrush(kButtonColour);
    HPEN pen = ::CreatePen(PS_SOLID, 2, kGlyphColour);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // The null brush leaves the circles of the settings glyph unfilled, so the button's face shows
    // through.
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    for (int button = 0; button < 3; ++button) {
        CRect r = CaptionButtonRect(button);
        r.DeflateRect(1, 2);
        ::FillRect(dc, &r, face);
        const int cx = (r.left + r.right) / 2;
        const int cy = (r.top + r.bottom) / 2;
        switch (button) {
        case 0:  // the commentary menu: three lines of a list
            for (int dy = -4; dy <= 4; dy += 4) {
                ::MoveToEx(dc, cx - 6, cy + dy, nullptr);
                ::LineTo(dc, cx + 6, cy + dy);
            }
            break;
        case 1:  // the settings: a wheel with its hub
            ::Ellipse(dc, cx - 6, cy - 6, cx + 7, cy + 7);
            ::Ellipse(dc, cx - 1, cy - 1, cx + 2, cy + 2);
            break;
        default:  // close: a cross
            ::MoveToEx(dc, cx - 5, cy - 5, nullptr);
            ::LineTo(dc, cx + 5, cy + 5);
            ::MoveToEx(dc, cx + 5, cy - 5, nullptr);
            ::LineTo(dc, cx - 5, cy + 5);
            break;
        }
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::DeleteObject(face);
}

// Takes screen coordinates because that is what non-client mouse messages carry.
int CZqFloatWnd::HitTestCaptionButtons(CPoint screenPoint) const
{
    CPoint point = screenPoint;
    ::ScreenToClient(m_hWnd, &point);
    for (int button = 2; button >= 0; --button)
        if (CaptionButtonRect(button).PtInRect(point))
            return button;
    return -1;
}

LRESULT CZqFloatWnd::HitTestCaption(CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    CRect rect;
    GetClientRect(&rect);
    // Reporting the top 22 client pixels as caption lets the user drag the window by the strip. It
    // also turns presses there into non-client messages, which is why the buttons are handled in
    // OnNcLButtonDown.
    if (rect.PtInRect(client) && client.y < kCaptionDrag)
        return HTCAPTION;
    return CVelBaseDialog::HitTestCaption(point);
}

void CZqFloatWnd::OnNcMouseMove(UINT, CPoint point)
{
    if (HitTestCaptionButtons(point) >= 0)
        ::SetCursor(HandCursor());
    Default();
}

BOOL CZqFloatWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    POINT point;
    ::GetCursorPos(&point);
    // Over a button the message ends here, so default handling cannot restore the arrow.
    if (nHitTest == HTCAPTION && HitTestCaptionButtons(point) >= 0) {
        ::SetCursor(HandCursor());
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

// A press on a button returns without reaching the base, so it starts no drag. Settings and menu
// do nothing when there is no active page frame.
void CZqFloatWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    switch (HitTestCaptionButtons(point)) {
    // Posting lets this handler finish before the window closes and its object deletes itself.
    case 2: PostMessage(WM_CLOSE); return;
    case 1:
        if (CZqChildFrame* frame = GetActiveChildFrame())
            frame->ShowSystemSettingsSheet(kCommentarySettingsPage);
        return;
    case 0:
        if (CZqChildFrame* frame = GetActiveChildFrame())
            ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, kCmdCommentaryMenu, 0);
        return;
    default: CVelBaseDialog::OnNcLButtonDown(nHitTest, point);
    }
}

// The pointer is set before the window is created, so the handle is checked as well.
HWND GetFloatingCommentaryWindow()
{
    return g_floating != nullptr && g_floating->GetSafeHwnd() != NULL ? g_floating->GetSafeHwnd() : NULL;
}

HWND CreateFloatingCommentaryWindow(CWnd* pFrame, UINT nTemplate)
{
    // A second call returns the existing window and ignores its arguments.
    if (g_floating != nullptr)
        return g_floating->GetSafeHwnd();
    // The window receives the address of the global pointer, which the base clears when the window
    // is destroyed. From then on a new one can be created.
    auto* window = new CZqFloatWnd(nTemplate, pFrame, &g_floating);
    g_floating = window;
    if (!window->Create(nTemplate, pFrame)) {
        g_floating = nullptr;
        delete window;
        return NULL;
    }
    return window->GetSafeHwnd();
}

int GiveFloatingCommentaryPacket(HWND hWnd, const uint8_t* packet, int length)
{
    // A packet meant for a handle that is no longer the current window is dropped.
    if (g_floating == nullptr || g_floating->GetSafeHwnd() != hWnd)
        return 0;
    return g_floating->OnCommentaryData(packet, length);
}
