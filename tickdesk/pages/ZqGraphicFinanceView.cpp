/*
 * Shows the finance figures of one stock as a grid of bar charts under a title band and scrolls
 * through them by item. SetStock copies the stock and calls RequestFinanceData, which empties the
 * view and sends a request; OnAnswer accepts the matching answer, and FillRecords turns it into
 * rows that PassRecordsToFigures gives to the figures. LayoutFigures then assigns item firstItem +
 * k to cell k, so firstItem is the state that scroll bar, keys and wheel share. Code that scrolls
 * changes firstItem first and then calls AfterFirstItemChange. Painting goes through a cached
 * frame whose key must cover all that is drawn.
 */
#include "tickdesk/pages/ZqGraphicFinanceView.h"
#include <commdlg.h>
#include <algorithm>
#include <cstring>
#include "chartlib/objects/ZqGraphicFinanceFigure.h"
#include "chartlib/settings/FormerNames.h"
#include "chartlib/settings/MainWndTip.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/BufferDC.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/PaintDC.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "chartlib/objects/LiveRequesters.h"
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/pageviews/PageKeyCommands.h"

IMPLEMENT_DYNCREATE(CZqGraphicFinanceView, CViewCutPage)

BEGIN_MESSAGE_MAP(CZqGraphicFinanceView, CViewCutPage)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {
// Added to the tallest font height, and the whole title height while there is no window to measure
// with.
constexpr int kTitleExtra = 30;
constexpr int kFinanceOpenType = 117;
// A repeat count of this value with zero flags tells OnKeyDown that the input is the keyboard
// wizard's text and not a plain key.
constexpr UINT kWizardRepeat = 0x1000;
constexpr uint32_t kContextHelpBit = 0x10000000;
constexpr int32_t kFigureTipFlags = 0x20000;
constexpr int32_t kHelpTipFlags = 0x1000000;
constexpr const char* kTipKey = "财务图示提示";
constexpr const char* kFigureHelpKey = "[财务图示]";

// Leaves *code untouched when it returns false, so a caller must test the result before using it.
bool ScrollKeyCode(UINT nChar, UINT* code)
{
    switch (nChar) {
    case VK_PRIOR: *code = SB_PAGEUP; return true;
    case VK_NEXT: *code = SB_PAGEDOWN; return true;
    case VK_END: *code = SB_BOTTOM; return true;
    case VK_HOME: *code = SB_TOP; return true;
    case VK_UP: *code = SB_LINEUP; return true;
    case VK_DOWN: *code = SB_LINEDOWN; return true;
    default: return false;
    }
}

// The default picture-file choice: a save dialog for ".bmp" files.
bool ChooseBitmapFile(CWnd* pParent, CString* file)
{
    // The dialog reads this buffer as the initial file name, so it must start as an empty string.
    char name[MAX_PATH] = {};
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = pParent != nullptr ? pParent->GetSafeHwnd() : NULL;
    // The list must end with two NULs: the one written at the end and the literal's own
    // terminator.
    ofn.lpstrFilter = "位图文件 (*.bmp)\0*.bmp\0";
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof(name);
    ofn.lpstrDefExt = "bmp";
    // OFN_OVERWRITEPROMPT is left out because ExportPicture asks about an existing file itself.
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!::GetSaveFileNameA(&ofn))
        return false;
    *file = name;
    return true;
}
// A font of tenths of a point on the screen.
void CreatePointFont(CFont& font, int tenths, const char* face)
{
    HDC screen = ::GetDC(NULL);
    LOGFONTA lf = {};
    // A negative height asks for character height instead of cell height. 120 tenths at 96 dots
    // per inch give 120 * 96 / 720 = 16, so lfHeight is -16.
    lf.lfHeight = -::MulDiv(tenths, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    ::ReleaseDC(NULL, screen);
    font.CreateFontIndirect(&lf);
}

// The chooser is never null, since SetFinanceExportHooks puts the default back for null. A null
// confirm hook makes ExportPicture show its own message box.
FinanceExportChooser g_exportChooser = ChooseBitmapFile;
FinanceExportConfirm g_exportConfirm = nullptr;
}  // namespace

void SetFinanceExportHooks(FinanceExportChooser chooser, FinanceExportConfirm confirm)
{
    g_exportChooser = chooser != nullptr ? chooser : ChooseBitmapFile;
    g_exportConfirm = confirm;
}

// The id from AddLiveRequester travels in each request and comes back in the answer, which lets
// OnAnswer tell its own answers from others.
CZqGraphicFinanceView::CZqGraphicFinanceView() : m_requesterId(AddLiveRequester(this))
{
    CreatePointFont(nameFont, 120, "FixedSys");
    CreatePointFont(codeFont, 120, "Arial");
    GetOpenRequest()->openType = kFinanceOpenType;
}

CZqGraphicFinanceView::~CZqGraphicFinanceView()
{
    // The id is withdrawn first, so FromRequesterId can no longer find the view while its figures
    // are being deleted.
    RemoveLiveRequester(m_requesterId);
    ClearFigures();
    if (scrollBar.GetSafeHwnd() != NULL)
        scrollBar.DestroyWindow();
}

CZqGraphicFinanceView* CZqGraphicFinanceView::FromRequesterId(uint32_t id)
{
    CObject* object = FindLiveRequester(id);
    // The register holds CObject pointers, so the class is checked before the cast; another kind
    // of requester gives null, as an unknown id does.
    return object != nullptr && object->IsKindOf(RUNTIME_CLASS(CZqGraphicFinanceView))
               ? static_cast<CZqGraphicFinanceView*>(object)
               : nullptr;
}

// --- figures

void CZqGraphicFinanceView::ClearFigures()
{
    // The view owns its figures through raw pointers; clearing the vector without these deletes
    // would leak them.
    for (CZqGraphicFinanceFigure* figure : figures)
        delete figure;
    figures.clear();
}

CZqGraphicFinanceFigure* CZqGraphicFinanceView::CreateFigure(int)
{
    auto* figure = new CZqGraphicFinanceFigure(this);
    figure->SetTitleHost(this);
    return figure;
}

CRect CZqGraphicFinanceView::HostClientRect()
{
    CRect client;
    if (GetSafeHwnd() != NULL)
        GetClientRect(&client);
    // Leaves out the strip of the scroll bar. The clamp keeps the width from going negative in a
    // window narrower than the bar.
    client.right = std::max(client.left, client.right - kFinanceScrollBarWidth);
    return client;
}

int CZqGraphicFinanceView::GetTitleHeight()
{
    if (GetSafeHwnd() == NULL)
        return kTitleExtra;
    static const char kSample[] = "ABCDEFGH  01234567";
    CClientDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    int tallest = 0;
    // The title height follows the tallest of the two title fonts and the window's own font. A
    // missing font measures whatever is selected in the DC. If the tallest is 16 pixels, the title
    // is 16 + 30 = 46 high.
    HFONT fonts[3] = {static_cast<HFONT>(nameFont.GetSafeHandle()), static_cast<HFONT>(codeFont.GetSafeHandle()),
                      reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0))};
    for (HFONT font : fonts) {
        HGDIOBJ old = font != NULL ? ::SelectObject(hdc, font) : NULL;
        SIZE size{};
        ::GetTextExtentPoint32A(hdc, kSample, static_cast<int>(std::strlen(kSample)), &size);
        tallest = std::max(tallest, static_cast<int>(size.cy));
        if (old != NULL)
            ::SelectObject(hdc, old);
    }
    return tallest + kTitleExtra;
}

namespace {
void EmptyFigure(CZqGraphicFinanceFigure* figure, const CRect& cell, CZqView* host)
{
    figure->SetBounds(&cell, host);
    figure->SetTitle("");
    figure->SetUnitDescriptor(FinanceUnitDescriptor{});
    figure->SetColumn(-1);
    figure->SetItems({});
    figure->Repaint(nullptr);
}
}  // namespace

// Returns 1 when there is nothing to lay out or an item has no field, else 0. A null pArea means
// the client area below the title.
int CZqGraphicFinanceView::LayoutFigures(const RECT* pArea)
{
    CRect area;
    if (pArea != nullptr) {
        area = *pArea;
    } else {
        area = HostClientRect();
        area.top += GetTitleHeight();
    }
    // Also guards the two divisions below against zero rows or columns.
    if (rows <= 0 || columns <= 0 || !stock)
        return 1;
    const int cellWidth = area.Width() / columns;
    const int cellHeight = area.Height() / rows;
    // These point into rowsForFigures and hold only until that vector is next changed.
    std::vector<const FinanceReportRow*> rowPointers;
    for (const FinanceReportRow& row : rowsForFigures)
        rowPointers.push_back(&row);
    int top = area.top;
    for (int r = 0; r < rows; ++r) {
        // The next row starts at this bottom, so neighbours share a coordinate: with cellHeight
        // 100 and top 50, bottom is 149 and the second row begins at 149. A cellHeight of 0 puts
        // bottom above top and ends the layout.
        const int bottom = top + cellHeight - 1;
        if (bottom < top)
            break;
        for (int c = 0; c < columns; ++c) {
            const int k = r * columns + c;
            // Leaves the column loop only. figures.size() is checked as well because the figures
            // are made once in OnCreate, whatever visibleCells says later.
            if (k >= visibleCells || k >= static_cast<int>(figures.size()))
                break;
            CZqGraphicFinanceFigure* figure = figures[static_cast<size_t>(k)];
            const CRect cell(c * cellWidth, top, (c + 1) * cellWidth, bottom);
            figure->SetBounds(&cell, this);
            figure->SetSecurity(stock.get());
            figure->SetShowFlag(1, FALSE);
            const int item = firstItem + k;
            if (item >= itemCount) {
                EmptyFigure(figure, cell, this);
                break;
            }
            const int field = FinanceItemField(item);
            if (field > kFinanceFieldCount)
                break;
            // An item without a field stops the whole layout, not just its row: the area is
            // invalidated, this cell is emptied and later cells are left as they were.
            if (field < 1) {
                if (GetSafeHwnd() != NULL)
                    ::InvalidateRect(m_hWnd, &area, TRUE);
                EmptyFigure(figure, cell, this);
                return 1;
            }
            // Fields count from 1 and columns from 0, so field 5 reads column 4.
            figure->SetColumn(field - 1);
            figure->SetUnitDescriptor(FinanceUnitOf(field));
            figure->SetItems(rowPointers);
            figure->SetTitle(FinanceFieldOf(field)->name);
            // The colour is chosen by item, not by cell, so an item keeps its colour when
            // scrolling moves it to another cell.
            const COLORREF colour = FinanceBarColour(item);
            figure->SetBarColours(-1, colour, colour, colour, FALSE);
            if (GetSafeHwnd() != NULL)
                ::InvalidateRect(m_hWnd, &cell, TRUE);
        }
        top = bottom;
    }
    return 0;
}

// --- drawing

void CZqGraphicFinanceView::OnPaint()
{
    CPaintDC dc(this);
    if (!PaintFrame(&dc))
        OnDraw(&dc);
}

// Returns false, having drawn nothing, when the view is unbuffered or has no window; OnPaint then
// draws through OnDraw.
bool CZqGraphicFinanceView::PaintFrame(CDC* pDC)
{
    if (!buffered || GetSafeHwnd() == NULL)
        return false;
    CRect client;
    GetClientRect(&client);
    // A repaint of an unchanged view (uncovered, or asked again) copies the last frame.
    return frameCache.Paint(pDC, client, [this] { return PaintKey(); }, [this](CDC* pFrame) {
        DrawTitle(pFrame);
        for (int i = 0; i < static_cast<int>(figures.size()); ++i)
            DrawFigure(pFrame, i);
    });
}

// Whatever DrawTitle or a figure's Draw depends on has to be added here. A property left out would
// let its change go unseen, and the old frame would be copied again.
uint64_t CZqGraphicFinanceView::PaintKey()
{
    FrameKey key;
    CRect client = HostClientRect();
    key.Add(client);
    key.Add(firstItem);
    key.Add(figureStyle);
    key.Add(titleBackground);
    key.Add(nameColour);
    key.Add(codeColour);
    key.Add(nameFont.GetSafeHandle());
    key.Add(codeFont.GetSafeHandle());
    const bool hasStock = static_cast<bool>(stock);
    key.Add(hasStock);
    if (hasStock) {
        const CString name = stock->GetName();
        const CString code = stock->GetCode();
        key.Add(name.GetString(), static_cast<size_t>(name.GetLength()));
        key.Add(code.GetString(), static_cast<size_t>(code.GetLength()));
    }
    // Adds only whether there is a current stock, not which one it is.
    const bool hostStock = GetCurrentStock0() != nullptr;
    key.Add(hostStock);
    key.Add(figures.size());
    for (CZqGraphicFinanceFigure* figure : figures) {
        // The pointer goes in before the null test, so an empty slot changes the key too.
        key.Add(figure);
        if (figure == nullptr)
            continue;
        key.Add(figure->IsVisible());
        key.Add(figure->chartRect);
        key.Add(figure->showFlag);
        key.Add(figure->lineColour);
        key.Add(figure->backColour);
        key.Add(figure->frameColour);
        key.Add(figure->titleTextColour);
        key.Add(figure->titleBackColour);
        key.Add(figure->valueDivisor);
        key.Add(figure->valueDecimals);
        key.Add(figure->unitDescriptor);
        key.Add(figure->textFont.GetSafeHandle());
        key.Add(figure->titleFont.GetSafeHandle());
        key.Add(figure->security);
        key.Add(figure->title.GetString(), static_cast<size_t>(figure->title.GetLength()));
        key.Add(figure->unitText.GetString(), static_cast<size_t>(figure->unitText.GetLength()));
        // Items are keyed by their bytes and not by their address, so new numbers in the same
        // object still lead to a redraw.
        key.Add(figure->items.size());
        for (const auto& item : figure->items)
            key.Add(item.get(), sizeof(FinanceBarItem));
    }
    return key.Value();
}

void CZqGraphicFinanceView::OnDraw(CDC* pDC) { DrawAll(pDC); }

// OnPaint gets here through OnDraw only after PaintFrame has declined; other callers of OnDraw
// still get a buffer when buffered is set.
void CZqGraphicFinanceView::DrawAll(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    std::unique_ptr<CBufferDC> buffer;
    CDC* target = pDC;
    if (buffered) {
        buffer = std::make_unique<CBufferDC>(pDC);
        target = buffer.get();
    }
    DrawTitle(target);
    for (int i = 0; i < static_cast<int>(figures.size()); ++i)
        DrawFigure(target, i);
}

void CZqGraphicFinanceView::DrawBackground(CDC* pDC)
{
    DrawTitle(pDC);
    for (int i = 0; i < static_cast<int>(figures.size()); ++i)
        DrawFigure(pDC, i);
}

void CZqGraphicFinanceView::DrawTitle(CDC* pDC)
{
    if (!stock || pDC == nullptr)
        return;
    CRect client = HostClientRect();
    // Kept as a member because RequestFinanceData and AfterFirstItemChange invalidate this
    // rectangle later.
    titleRect = CRect(client.left, 0, client.right, GetTitleHeight());
    HDC hdc = pDC->GetSafeHdc();
    const COLORREF savedText = ::GetTextColor(hdc);
    const COLORREF savedBack = ::GetBkColor(hdc);
    const int savedMode = ::SetBkMode(hdc, TRANSPARENT);
    // The DC belongs to the caller, so font, colours and background mode are saved here and put
    // back at the end. Two fonts may be selected in between, so the original is fetched now.
    const HGDIOBJ savedFont = ::GetCurrentObject(hdc, OBJ_FONT);
    // The high byte marks "no colour": GDI reads the low 24 bits, so the band is black.
    HBRUSH brush = ::CreateSolidBrush(titleBackground & 0x00FFFFFF);
    ::FillRect(hdc, &titleRect, brush);
    ::DeleteObject(brush);
    // The name ends 2 pixels left of the middle and the code starts 2 pixels right of it: in a
    // band 400 wide from 0, the name ends at 198 and the code begins at 202.
    const int half = titleRect.Width() / 2;
    const CString name = stock->GetName();
    if (!name.IsEmpty()) {
        CRect box(titleRect.left, titleRect.top, titleRect.left + half - 2, titleRect.bottom);
        ::SelectObject(hdc, nameFont.GetSafeHandle());
        ::SetTextColor(hdc, nameColour);
        ::DrawTextA(hdc, name.GetString(), -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    const CString code = stock->GetCode();
    if (!code.IsEmpty()) {
        CRect box(titleRect.left + half + 2, titleRect.top, titleRect.right, titleRect.bottom);
        ::SelectObject(hdc, codeFont.GetSafeHandle());
        ::SetTextColor(hdc, codeColour);
        ::SetBkColor(hdc, titleBackground & 0x00FFFFFF);
        ::DrawTextA(hdc, code.GetString(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(hdc, savedFont);
    ::SetTextColor(hdc, savedText);
    ::SetBkColor(hdc, savedBack);
    ::SetBkMode(hdc, savedMode);
}

void CZqGraphicFinanceView::DrawFigure(CDC* pDC, int index)
{
    if (index < 0 || index >= static_cast<int>(figures.size()))
        return;
    CZqGraphicFinanceFigure* figure = figures[static_cast<size_t>(index)];
    if (figure == nullptr || figure->IsVisible() == 0)
        return;
    // Set at each draw, after LayoutFigures has passed its own 1, so figureStyle is the last value
    // given before the figure is drawn.
    figure->SetShowFlag(figureStyle, FALSE);
    figure->SetTitleHost(this);
    if (stock)
        figure->SetSecurity(stock.get());
    figure->Draw(pDC, CRect());
}

// --- creation and sizing

int CZqGraphicFinanceView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CViewCutPage::OnCreate(lpcs) == -1)
        return -1;
    // Created with an empty rectangle; OnSize gives it its place at the right edge.
    scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kFinanceScrollBarId);
    const int cells = CellCount();
    // The window is still created when there are no cells, but it gets no scroll sizes and no
    // figures.
    if (cells <= 0)
        return 0;
    // Rounds up: 20 items in 9 cells make 20 / 9 = 2 full pages and one more for the remaining 2,
    // so 3.
    const int pages = itemCount / cells + (itemCount % cells != 0 ? 1 : 0);
    const int screen = ::GetSystemMetrics(SM_CYSCREEN);
    // With as many cells as items the view cannot move by lines: a line is a page.
    const int lineDivisor = itemCount - cells + 1;
    // With 20 items, 9 cells and a screen 1080 high, a line is 3 * 1080 / (20 - 9 + 1) = 270.
    const int line = lineDivisor > 0 ? pages * screen / lineDivisor : screen;
    // Setting the sizes can bring up the window's own vertical bar, so it is hidden straight
    // after; the bar the user sees is the child control.
    SetScrollSizes(MM_TEXT, CSize(0, pages * screen), CSize(0, screen), CSize(0, line));
    ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    UpdateScrollBar();
    for (int i = 0; i < cells; ++i) {
        CZqGraphicFinanceFigure* figure = CreateFigure(0);
        figure->SetTitleHost(this);
        figures.push_back(figure);
    }
    return 0;
}

void CZqGraphicFinanceView::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    // A size message can arrive while the window is still being created, before OnCreate has set
    // the scroll sizes.
    if (!HasScrollSizes())
        return;
    const int title = GetTitleHeight();
    const int cells = CellCount();
    // FillRecords calls this with cy 0, which is below any title height: the scroll part is then
    // skipped and only the layout runs.
    if (cy >= title && cells > 0) {
        const int available = cy - title;
        const int pages = itemCount / cells + (itemCount % cells != 0 ? 1 : 0);
        SetScrollSizes(MM_TEXT, CSize(0, pages * available), CSize(0, available), CSize(0, available / rows));
        ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
        UpdateScrollBar();
        if (scrollBar.GetSafeHwnd() != NULL) {
            CRect client;
            GetClientRect(&client);
            scrollBar.MoveWindow(client.right - kFinanceScrollBarWidth, 0, kFinanceScrollBarWidth, client.Height(), TRUE);
            if (!scrollBar.IsWindowVisible())
                scrollBar.ShowWindow(SW_SHOW);
        }
    }
    LayoutFigures(nullptr);
}

void CZqGraphicFinanceView::UpdateScrollBar()
{
    if (scrollBar.GetSafeHwnd() == NULL)
        return;
    // This bar counts items, not pixels: its position is firstItem itself. SIF_DISABLENOSCROLL
    // greys the bar instead of hiding it when there is nothing to scroll.
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = itemCount;
    info.nPage = 1;
    info.nPos = firstItem;
    ::SetScrollInfo(scrollBar.GetSafeHwnd(), SB_CTL, &info, TRUE);
}

// --- the stock and its data

void CZqGraphicFinanceView::SetStock(const StockEntry* pEntry, int)
{
    // A null entry leaves the present stock and its data in place.
    if (pEntry == nullptr)
        return;
    GetOpenRequest()->stock = pEntry->key;
    if (!stock)
        stock = std::make_unique<StockEntry>();
    // The view works on its own copy. It must be filled before the lines below, because the view
    // text and the request's key are taken from it.
    stock->CopyFrom(pEntry);
    m_strViewText = FinanceViewText(stock->GetName(), stock->GetCode());
    RequestFinanceData(0, 0);
    UpdateFrameTitle();
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
}

int CZqGraphicFinanceView::ShowStock(const StockEntry* pStock, int nFlags, int, const std::vector<StockKey>*)
{
    if (pStock == nullptr)
        return 0;
    SetStock(pStock, nFlags);
    return 1;
}

void CZqGraphicFinanceView::OnInitialUpdate()
{
    // Calls CScrollView directly, so an override in a class between the two would not run.
    CScrollView::OnInitialUpdate();
    if (stock && GetMainFrame() != nullptr) {
        const StockKey& key = GetOpenRequest()->stock;
        const CString code = key.GetCode();
        // Looks the open request's stock up by code and type first, then by code alone.
        StockEntry* found = FindStockByCodeEx(nullptr, code.GetString(), key.type, 1, true);
        if (found == nullptr)
            found = FindStockByCode(code.GetString(), 0, 1, true);
        // Replaces the stock only when the entry found has a different key, byte for byte.
        if (found != nullptr && std::memcmp(&found->key, &stock->key, sizeof(StockKey)) != 0)
            SetStock(found, 1);
    }
    if (GetParentFrame() != nullptr && stock)
        RequestFinanceData(0, 0);
}

// The figures were given pointers into rowsForFigures, so RequestFinanceData and FillRecords both
// call PassRecordsToFigures right after this.
void CZqGraphicFinanceView::ClearRecords()
{
    records.clear();
    rowsForFigures.clear();
    firstItem = 0;
}

int CZqGraphicFinanceView::SendFinanceRequest(const uint8_t* packet, int length)
{
    // The request goes out through whichever child frame is active; without one nothing is sent
    // and the result is 0.
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr)
        return 0;
    frame->SendRequest(packet, length, 1, 0);
    return 1;
}

int CZqGraphicFinanceView::RequestFinanceData(int, int)
{
    // The old records go before the request is sent, so the bars of the former stock do not stand
    // under the new name while the answer is awaited.
    ClearRecords();
    PassRecordsToFigures();
    LayoutFigures(nullptr);
    if (HasScrollSizes()) {
        firstItem = 0;
        LayoutFigures(nullptr);
        if (GetSafeHwnd() != NULL) {
            ::InvalidateRect(m_hWnd, &titleRect, TRUE);
            // The high byte is the vertical code and the low byte the horizontal one; 0xFF matches
            // no scroll code, so only the vertical position moves.
            OnScroll(MAKEWORD(0xFF, SB_TOP), 0, TRUE);
        }
        UpdateScrollBar();
    }
    // Before a stock has been set, the key of the open request is used. An empty code ends the
    // call with the view already emptied.
    const StockKey* key = stock ? &stock->key : &GetOpenRequest()->stock;
    if (key->GetCode().IsEmpty())
        return 0;
    // The argument 1 moves the counter on; OnAnswer passes 0 to read it for its comparison.
    // lastSequence is stored only once the request has gone out.
    const uint8_t sequence = AdvanceRequestSequence(1);
    const auto packet = BuildFinanceRequest(*key, sequence, m_requesterId);
    if (SendFinanceRequest(packet.data(), kFinanceRequestSize) == 0)
        return 0;
    lastSequence = sequence;
    return 1;
}

int CZqGraphicFinanceView::ProcessAnswer(int, CommNotify* pNotify) { return OnAnswer(pNotify); }

int CZqGraphicFinanceView::OnAnswer(CommNotify* pNotify)
{
    // The header checks below read up to offset 4 + 4 = 8, so a shorter answer is refused before
    // any byte is read.
    if (pNotify == nullptr || pNotify->subKind != kCommComplete || pNotify->data == nullptr || pNotify->done < 8)
        return 0;
    const auto* packet = static_cast<const uint8_t*>(pNotify->data);
    // The answer must carry the counter's present value; one overtaken by a later request is
    // dropped.
    if (ReadU16(packet) != kFinanceRequestType || packet[2] != AdvanceRequestSequence(0))
        return 0;
    // Only an answer to this view's own request, while the view lives.
    if (ReadU32(packet + 4) != m_requesterId || FromRequesterId(m_requesterId) != this)
        return 0;
    return FillRecords(packet, static_cast<size_t>(pNotify->done));
}

int CZqGraphicFinanceView::FillRecords(const uint8_t* packet, size_t length)
{
    // Parsed into a local first, so an answer that cannot be read leaves the present records and
    // scroll position alone.
    FinanceRecords taken;
    if (!ParseFinanceAnswer(packet, length, &taken))
        return 0;
    ClearRecords();
    records = std::move(taken);
    KeepLastRecordPerYear(records);
    PassRecordsToFigures();
    if (GetSafeHwnd() != NULL) {
        // A height of 0 makes OnSize skip the scroll sizes and go on to LayoutFigures, which gives
        // the cells their new rows.
        OnSize(0, 0, 0);
        Invalidate(TRUE);
    }
    return 1;
}

void CZqGraphicFinanceView::PassRecordsToFigures()
{
    rowsForFigures.clear();
    rowsForFigures.reserve(records.size());
    for (const auto& record : records) {
        FinanceReportRow row;
        row.date = record->date;
        row.values.assign(record->fields, record->fields + kFinanceFieldCount);
        rowsForFigures.push_back(std::move(row));
    }
    // Pointers are collected only when all rows are in place, because a growing vector may move
    // its elements.
    std::vector<const FinanceReportRow*> pointers;
    for (const FinanceReportRow& row : rowsForFigures)
        pointers.push_back(&row);
    for (CZqGraphicFinanceFigure* figure : figures)
        figure->SetItems(pointers);
}

// --- scrolling

void CZqGraphicFinanceView::AfterFirstItemChange(UINT code, UINT pos)
{
    // Layout comes first, since it moves each cell to its new item; the two scroll positions are
    // then brought into line with firstItem.
    LayoutFigures(nullptr);
    if (GetSafeHwnd() != NULL)
        ::InvalidateRect(m_hWnd, &titleRect, TRUE);
    OnScroll(MAKEWORD(0xFF, code), pos, TRUE);
    UpdateScrollBar();
}

void CZqGraphicFinanceView::OnVScroll(UINT nSBCode, UINT nPos, CWnd*)
{
    if (!HasScrollSizes())
        return;
    firstItem = StepFinanceFirstItem(firstItem, nSBCode, static_cast<int>(nPos), columns, visibleCells, itemCount);
    AfterFirstItemChange(nSBCode, nPos);
}

BOOL CZqGraphicFinanceView::OnMouseWheel(UINT nFlags, short zDelta, CPoint point)
{
    // Whole notches count, a page each: zDelta 240 posts two SB_PAGEUP, -120 one SB_PAGEDOWN, and
    // 60 gives 0 and posts nothing.
    const int n = zDelta / WHEEL_DELTA;
    for (int i = 0; i < (n < 0 ? -n : n); ++i)
        PostMessage(WM_VSCROLL, n > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return RouteMouseWheel(nFlags, zDelta, point) != 0;
}

// --- keys

bool CZqGraphicFinanceView::GetWizardInput(CString* text, StockEntry** chosen)
{
    // True means there is text; *chosen may still be null, either because the record has type 0 or
    // because FindStock found nothing.
    const DragStockInfo& wizard = KeyboardWizardRecord();
    *text = KeyboardWizardText();
    *chosen = wizard.key.type != 0 ? FindStock(&wizard.key, false) : nullptr;
    return !text->IsEmpty();
}

bool CZqGraphicFinanceView::HandKeyOn(UINT nChar)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    CViewCutPage* page = frame != nullptr ? frame->GetActiveFramePage() : nullptr;
    if (page == nullptr || !stock)
        return false;
    // The active page gets this view's stock before the key, so the key acts on the right stock.
    // Both calls finish before this returns.
    page->ShowStock(stock.get(), 1, 0, nullptr);
    page->SendMessage(WM_KEYDOWN, nChar, 0);
    return true;
}

void CZqGraphicFinanceView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nRepCnt == kWizardRepeat && nFlags == 0) {
        if (GetCurrentStock(0) == nullptr && !stock)
            return;
        CString text;
        StockEntry* chosen = nullptr;
        if (!GetWizardInput(&text, &chosen))
            return;
        // One or two characters, or F10, are taken as a command and not as a stock code. "05"
        // gives n = 5 and hands on VK_F3 + 2, which is F5; a single "5" goes to the base class.
        if (text.GetLength() == 1 || text.GetLength() == 2 || nChar == VK_F10) {
            const int n = std::atoi(text.GetString());
            if (text.GetLength() == 2 && n >= 3 && n <= 5) {
                HandKeyOn(VK_F3 + static_cast<UINT>(n - 3));
                return;
            }
            CZqBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
            return;
        }
        // The entry chosen in the wizard wins; the searches by code run only while nothing has
        // been found. Text that matches no stock changes nothing.
        StockEntry* found = chosen;
        if (found == nullptr)
            found = FindStockByCode(text.GetString(), 0, 4, true);
        if (found == nullptr)
            found = FindStockByCode(text.GetString(), 0, 2, true);
        if (found != nullptr) {
            SetStock(found, 1);
            RequestFinanceData(0, 0);
        }
        return;
    }
    if (nChar >= VK_F2 && nChar <= VK_F5) {
        HandKeyOn(nChar);
        return;
    }
    UINT code = 0;
    if (ScrollKeyCode(nChar, &code) && HasScrollSizes()) {
        int next = firstItem;
        switch (code) {
        case SB_PAGEUP: next = firstItem - visibleCells; break;
        case SB_PAGEDOWN: next = firstItem + visibleCells; break;
        case SB_BOTTOM: next = itemCount - 1; break;
        case SB_TOP: next = 0; break;
        case SB_LINEUP: next = firstItem - columns; break;
        case SB_LINEDOWN: next = firstItem + columns; break;
        default: break;
        }
        // Keeps firstItem on an item: with 20 items and 9 visible cells, page down from 18 gives
        // 27 and is cut to 19, and page up from 4 gives -5 and becomes 0. Taking the maximum last
        // yields 0 even when itemCount is 0.
        firstItem = std::max(std::min(next, itemCount - 1), 0);
        AfterFirstItemChange(code, 0);
    }
    // Scroll keys arrive here too: the base class sees the key after the view has moved.
    CZqBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// --- mouse

CZqGraphicFinanceFigure* CZqGraphicFinanceView::HitTestFigure(CPoint point)
{
    // Figures beyond the visible cells may still hold old bounds, so they are not tested.
    const int cells = std::min(visibleCells, static_cast<int>(figures.size()));
    for (int i = 0; i < cells; ++i) {
        CZqGraphicFinanceFigure* figure = figures[static_cast<size_t>(i)];
        if (figure != nullptr && figure->bounds.PtInRect(point))
            return figure;
    }
    return nullptr;
}

void CZqGraphicFinanceView::ShowTip(CPoint point, const TipInfo& tip)
{
    // The tip is placed in screen coordinates, while the mouse handlers get client ones.
    CPoint screen = point;
    if (GetSafeHwnd() != NULL)
        ClientToScreen(&screen);
    ShowMessageForMainWnd(screen.x, screen.y, tip.key.GetString(), tip.text.GetString(), nullptr,
                          static_cast<DWORD>(tip.flags));
}

void CZqGraphicFinanceView::OnMouseMove(UINT nFlags, CPoint point)
{
    CZqGraphicFinanceFigure* figure = HitTestFigure(point);
    if (figure == nullptr) {
        CViewCutPage::OnMouseMove(nFlags, point);
        return;
    }
    TipInfo tip;
    tip.flags = kFigureTipFlags;
    tip.key = kTipKey;
    figure->GetTipText(tip.text, point);
    ShowTip(point, tip);
}

void CZqGraphicFinanceView::OnLButtonUp(UINT, CPoint point)
{
    uint32_t& options = GetPublicData()->m_displayFlags[0];
    // The help tip is the same for the whole view; the point decides only where it appears, not
    // which figure it describes.
    if ((options & kContextHelpBit) != 0 && !figures.empty()) {
        TipInfo tip;
        tip.flags = kHelpTipFlags;
        tip.key = kFigureHelpKey;
        tip.text = GetHelpIdFileEntry(tip.key.GetString());
        if (!tip.text.IsEmpty())
            ShowTip(point, tip);
    }
    // Runs on every click, with or without a tip, so the help mode lasts for one click. options
    // refers to the shared public data, so the bit is cleared for the whole program.
    options &= ~kContextHelpBit;
}

void CZqGraphicFinanceView::OnContextMenuHook(CWnd*, CPoint point)
{
    if (GetSafeHwnd() != NULL)
        ScreenToClient(&point);
}

void CZqGraphicFinanceView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CZqBaseView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Goes straight to CWnd, past any handling in the classes between.
BOOL CZqGraphicFinanceView::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

// --- picture export

void CZqGraphicFinanceView::ExportPicture()
{
    CString file;
    if (!g_exportChooser(this, &file) || file.IsEmpty())
        return;
    CString question;
    // A failed attribute query is taken to mean that the file does not exist yet, and picks the
    // plain question over the overwrite one.
    if (::GetFileAttributesA(file.GetString()) == INVALID_FILE_ATTRIBUTES)
        question.Format("确定输出文件到：%s吗？", file.GetString());
    else
        question.Format("文件：%s已存在，确定要覆盖吗？", file.GetString());
    // A confirm hook has to return IDYES for the export to run; any other value cancels it.
    const int answer = g_exportConfirm != nullptr
                           ? g_exportConfirm(question)
                           : ::MessageBoxA(GetSafeHwnd(), question.GetString(), "确认提示", MB_ICONWARNING | MB_YESNO);
    if (answer == IDYES)
        ExportView(file.GetString(), 2, GetParent());
}
