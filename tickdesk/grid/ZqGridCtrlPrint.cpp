// The grid's own print job: the visible columns of every row, page by page, with a header,
// the column headings and a footer on each page.
#include <windows.h>
#include <winspool.h>
#include <algorithm>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/PrintInfo.h"
#include "platform/classlib/ResourceHandle.h"
#include "platform/classlib/WinApp.h"
#include "shared/skin/PrintOptions.h"
#include "tickdesk/grid/GridPrintMetrics.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// The title font also sets the column headings and body rows, and the page metrics are measured
// with it, so changing it alters how many rows fit on a page.
constexpr int16_t kPrintTitleFont = 2016;   // "打印标题文本"
constexpr int16_t kPrintFooterFont = 2017;  // "打印页脚文本"
constexpr UINT kAppTitleString = 57344;
const char kMeasureText[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

// Returns a borrowed pointer into the public settings, or null when there is no such entry.
// Callers select it but never delete it.
CFont* PrintFont(int16_t id)
{
    FontItem* item = GetPublicData()->GetFontMember(id);
    return item != nullptr ? item->font : nullptr;
}

// A font like the setting's, optionally bold; empty when the setting has none.
bool MakeFont(CFont* out, int16_t id, bool bold)
{
    CFont* base = PrintFont(id);
    LOGFONTA description = {};
    if (base == nullptr || base->GetLogFont(&description) == 0)
        return false;
    // The description is a copy, so making it bold leaves the shared font in the settings
    // untouched.
    if (bold)
        description.lfWeight = FW_BOLD;
    return out->CreateFontIndirect(&description) != FALSE;
}

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}
}  // namespace

// One instance serves the whole program. OnBeginPrinting fills it, then OnPrint and PrintFooter
// read it, so the values belong to the job begun last.
GridPrintMetrics& GetGridPrintMetrics()
{
    static GridPrintMetrics metrics;
    return metrics;
}

int CZqGridCtrl::GetPrinterCaps(CDC* dc, int index)
{
    return ::GetDeviceCaps(dc->GetSafeHdc(), index);
}

void CZqGridCtrl::DrawPrintText(CDC* dc, const CString& text, RECT* rect, UINT format)
{
    dc->DrawText(text, rect, format);
}

// Returns the first row of each page, or an empty list when there are no rows below the fixed
// ones. With bodyHeight 50, one fixed row and five body rows of height 20, the sum reaches 60 at
// row 3 and again at row 5, giving starts 1, 3 and 5.
std::vector<int> CZqGridCtrl::PrintPageStarts(int bodyHeight) const
{
    std::vector<int> starts;
    if (m_rowCount <= m_fixedRowCount)
        return starts;
    starts.push_back(m_fixedRowCount);
    int sum = 0;
    for (int row = m_fixedRowCount; row < m_rowCount; ++row) {
        const int height = GetRowHeight(row);
        sum += height;
        // The second test keeps a row taller than the whole body from starting its own page twice.
        // Such a row stays where it is and the next row opens a new page.
        if (sum > bodyHeight && row > starts.back()) {
            starts.push_back(row);
            // The row that overflowed is the first on the new page, so its height is already
            // counted there.
            sum = height;
        }
    }
    return starts;
}

void CZqGridCtrl::Print()
{
    CPrintInfo info;
    // With the copies flag the driver produces the copies and collation, so PrintJob runs through
    // its pages once.
    info.m_pd.Flags |= PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
    info.m_pd.Flags &= ~PD_PRINTSETUP;
    HDC printer = NULL;
    // FALSE means the user cancelled, which ends quietly. TRUE with a null printer is the failure
    // that gets a message.
    if (!RunPrintDialog(&info, &printer))
        return;
    if (printer == NULL) {
        ShowGridMessage("装入打印机失败！", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDC dc;
    dc.Attach(printer);
    dc.m_bPrinting = TRUE;
    PrintJob(&dc, &info);
    dc.Detach();  // the print info owns the printer DC
}

BOOL CZqGridCtrl::RunPrintDialog(CPrintInfo* info, HDC* printer)
{
    // Without any printer the dialog has nothing to offer: the printer cannot be loaded.
    DWORD needed = 0;
    // The call passes no buffer and its result is ignored; only the size it asks for matters. A
    // size of zero means that no printer was listed.
    DWORD count = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0) {
        *printer = NULL;
        return TRUE;
    }
    info->m_pd.hwndOwner = m_hWnd;
    if (!::PrintDlgA(&info->m_pd)) {
        // A dialog that could not open (no printer at all) is a failure to load the printer,
        // a cancelled one is not.
        if (::CommDlgExtendedError() == 0)
            return FALSE;
    }
    *printer = info->m_pd.hDC;
    return TRUE;
}

// Runs the whole job: OnBeginPrinting sets the page count, OnPrint draws each page between
// StartJobPage and EndJobPage, and the job is then ended or aborted. Returns TRUE only when every
// page was accepted.
BOOL CZqGridCtrl::PrintJob(CDC* dc, CPrintInfo* info)
{
    char title[256] = {};
    if (::LoadStringA(AfxGetResourceHandle(), kAppTitleString, title, sizeof(title)) <= 0)
        lstrcpynA(title, AfxGetAppName() != nullptr ? AfxGetAppName() : "", sizeof(title));
    DOCINFOA document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = title;
    m_printing = true;
    info->m_rectDraw.SetRect(0, 0, GetPrinterCaps(dc, HORZRES), GetPrinterCaps(dc, VERTRES));
    info->SetMinPage(1);
    // Zero means nothing to print. OnBeginPrinting raises it only once its checks pass, so when it
    // returns early no document is started and the result is FALSE.
    info->SetMaxPage(0);
    OnBeginPrinting(dc, info);
    bool good = false;
    int printed = 0;
    const UINT last = info->GetMaxPage();
    if (last >= 1 && StartJob(dc, &document) > 0) {
        good = true;
        for (UINT page = info->GetMinPage(); page <= last && good; ++page) {
            StartJobPage(dc);
            info->m_nCurPage = page;
            OnPrint(dc, info);
            // EndPage reports failure with zero or less. That stops the loop, and the job is
            // aborted below instead of ended.
            good = EndJobPage(dc) > 0;
            ++printed;
        }
    }
    OnEndPrinting(dc, info);
    if (good)
        EndJob(dc);
    else if (printed > 0 || last >= 1)
        AbortJob(dc);
    m_printing = false;
    return good ? TRUE : FALSE;
}

int CZqGridCtrl::StartJob(CDC* dc, const DOCINFOA* document) { return ::StartDocA(dc->GetSafeHdc(), document); }
int CZqGridCtrl::StartJobPage(CDC* dc) { return ::StartPage(dc->GetSafeHdc()); }
int CZqGridCtrl::EndJobPage(CDC* dc) { return ::EndPage(dc->GetSafeHdc()); }
int CZqGridCtrl::EndJob(CDC* dc) { return ::EndDoc(dc->GetSafeHdc()); }
int CZqGridCtrl::AbortJob(CDC* dc) { return ::AbortDoc(dc->GetSafeHdc()); }

// Works out the page layout and the page count. It must run before the first OnPrint, which relies
// on the same metrics.
void CZqGridCtrl::OnBeginPrinting(CDC* dc, void* data)
{
    auto* info = static_cast<CPrintInfo*>(data);
    if (dc == nullptr || info == nullptr || m_rowCount <= m_fixedRowCount || m_hWnd == NULL)
        return;
    GridPrintMetrics& metrics = GetGridPrintMetrics();
    CFont* font = PrintFont(kPrintTitleFont);
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    const CSize extent = dc->GetTextExtent(kMeasureText, 52);
    metrics.charWidth = extent.cx / 52;
    metrics.charHeight = extent.cy;
    metrics.paperWidth = GetPrinterCaps(dc, HORZRES);
    metrics.paperHeight = GetPrinterCaps(dc, VERTRES);
    RECT range;
    CRect visible;
    GetVisibleNonFixedCellRange(&range, &visible);
    // The page is measured in grid units, not printer pixels: the visible width plus four
    // character widths on each side. With visible.right 800 and a character width of 10 it is 880
    // wide.
    metrics.pageWidth = visible.right + 8 * metrics.charWidth;
    // Keeps the paper's proportions so that the scaling is equal both ways: 880 units on paper of
    // 4400 by 6200 pixels give a height of 1240. MulDiv returns -1 for a zero paper width, so the
    // check can wait until the font is restored.
    metrics.pageHeight = ::MulDiv(metrics.pageWidth, metrics.paperHeight, metrics.paperWidth);
    // Three of the six text heights are the header band that OnPrint steps over, two are the
    // footer, and one is spare. A height of 1240 with text of 20 and fixed rows of 25 leaves 1095
    // for rows.
    metrics.bodyHeight = metrics.pageHeight - 6 * metrics.charHeight - GetFixedRowHeight();
    if (old != nullptr)
        dc->SelectObject(old);
    // A font too narrow to measure, no paper or no room for a row prints nothing.
    if (metrics.charWidth <= 0 || metrics.paperWidth <= 0 || metrics.pageHeight <= 0 || metrics.bodyHeight <= 0)
        return;
    info->SetMaxPage(static_cast<UINT>(PrintPageStarts(metrics.bodyHeight).size()));
    info->m_nCurPage = 1;
}

// Each cell draws its bottom and right lines and leaves the left one to the first column. Starting
// one unit further left or up joins the line to that of the neighbouring cell; the first column
// and first printed row have no such neighbour.
void CZqGridCtrl::DrawPrintedLines(CDC* dc, const RECT& cell, int row, bool firstColumn, bool firstPrinted)
{
    const uint32_t lines = m_style & kGridLineBits;
    if (lines & (kGridHorizontalLines | kGridBothLines)) {
        DrawLine(dc, firstColumn ? cell.left : cell.left - 1, cell.bottom, cell.right, cell.bottom);
        if (row == 0)
            DrawLine(dc, cell.left, cell.top, cell.right, cell.top);
    }
    if (lines & (kGridVerticalLines | kGridBothLines)) {
        const int top = firstPrinted ? cell.top : cell.top - 1;
        DrawLine(dc, cell.right, top, cell.right, cell.bottom);
        if (firstColumn)
            DrawLine(dc, cell.left, top, cell.left, cell.bottom);
    }
}

// Draws one row from x = 0, fixed columns first and then the scrolled-in ones. The caller's window
// origin supplies the real margin; leftMargin counts only in the test that stops the fixed columns
// at rightEdge.
void CZqGridCtrl::PrintRow(CDC* dc, int row, int top, bool heading, bool firstPrinted, int leftMargin, int rightEdge)
{
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    int x = 0;
    bool first = true;
    auto place = [&](int col, bool fixed) {
        // Cell rectangles include their last unit: a column 60 wide at x = 0 covers 0 to 59, and
        // the next one starts at 60.
        RECT cell = {x, top, x + GetColumnWidth(col) - 1, top + GetRowHeight(row) - 1};
        if (fixed || heading)
            DrawFixedCell(dc, row, col, &cell, FALSE, 0, nullptr);
        else
            DrawCell(dc, row, col, &cell, FALSE, 0, nullptr, nullptr);
        DrawPrintedLines(dc, cell, row, first, firstPrinted);
        first = false;
        x = cell.right + 1;
    };
    for (int col = 0; col < m_fixedColCount && leftMargin + x <= rightEdge; ++col)
        place(col, true);
    for (int col = range.left; col < range.right; ++col)
        place(col, false);
}

void CZqGridCtrl::OnPrint(CDC* dc, void* data)
{
    auto* info = static_cast<CPrintInfo*>(data);
    const GridPrintMetrics& metrics = GetGridPrintMetrics();
    if (dc == nullptr || info == nullptr || metrics.charWidth <= 0 || metrics.paperWidth <= 0)
        return;
    // The page starts are computed again for each page, so row heights must not change during a
    // job or the pages would no longer match the announced count.
    const std::vector<int> starts = PrintPageStarts(metrics.bodyHeight);
    if (info->m_nCurPage < 1 || info->m_nCurPage > starts.size())
        return;
    RECT range;
    CRect visible;
    GetVisibleNonFixedCellRange(&range, &visible);
    if (info->m_rectDraw.Width() < visible.Width())
        visible.right = visible.left + info->m_rectDraw.Width();
    CFont* font = PrintFont(kPrintTitleFont);
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    // Maps the page in grid units onto the whole paper, so the cells are drawn with their screen
    // sizes and GDI scales them up.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(metrics.pageWidth, metrics.pageHeight);
    dc->SetViewportExt(metrics.paperWidth, metrics.paperHeight);
    const PrintOptions* options = GetPrintOptions();
    const int leftMargin = options->leftMargin + 4 * metrics.charWidth;
    // A negative origin moves the drawing right: logical x = 0 now lies leftMargin units in from
    // the paper's edge. The later offsets move y = 0 down in the same way, so the headings and the
    // rows each count from zero.
    dc->SetWindowOrg(-leftMargin, 0);

    info->m_rectDraw.SetRect(0, options->topMargin, metrics.pageWidth - 4 * metrics.charWidth,
                             options->topMargin + 2 * metrics.charHeight);
    PrintHeader(dc, info);
    dc->OffsetWindowOrg(0, -3 * metrics.charHeight);
    info->m_rectDraw.bottom = GetFixedRowHeight();
    PrintColumnHeadings(dc, info);
    dc->OffsetWindowOrg(0, -GetFixedRowHeight());

    const int first = starts[info->m_nCurPage - 1];
    // A page ends where the next one starts, and the last page runs to the final row. With starts
    // 1, 3 and 5, page 2 prints rows 3 and 4.
    const int end = info->m_nCurPage < starts.size() ? starts[info->m_nCurPage] : m_rowCount;
    int y = 0;
    for (int row = first; row < end; ++row) {
        PrintRow(dc, row, y, false, row == first, leftMargin, visible.right);
        y += GetRowHeight(row);
    }

    info->m_rectDraw.bottom = 2 * metrics.charHeight;
    // Set from scratch rather than offset, so the footer begins two text heights above the bottom
    // of the page however few rows were printed.
    dc->SetWindowOrg(-leftMargin, 2 * metrics.charHeight - metrics.pageHeight);
    PrintFooter(dc, info);
    dc->SetWindowOrg(0, 0);
    if (old != nullptr)
        dc->SelectObject(old);
}

void CZqGridCtrl::OnEndPrinting(CDC*, void*) {}

// Called for every page, so the fixed rows are repeated above each page's share of the body.
void CZqGridCtrl::PrintColumnHeadings(CDC* dc, void*)
{
    CFont* font = PrintFont(kPrintTitleFont);
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    CRect visible;
    GetVisibleNonFixedCellRange(nullptr, &visible);
    int y = 0;
    for (int row = 0; row < m_fixedRowCount; ++row) {
        PrintRow(dc, row, y, true, row == 0, 0, visible.right);
        y += GetRowHeight(row);
    }
    if (old != nullptr)
        dc->SelectObject(old);
}

void CZqGridCtrl::PrintHeader(CDC* dc, void* data)
{
    auto* info = static_cast<CPrintInfo*>(data);
    RECT rect = info->m_rectDraw;
    dc->SetBkMode(TRANSPARENT);
    const CString& optionTitle = GetPrintOptions()->title;
    // A title from the print options takes precedence over the grid's own.
    const CString title = optionTitle.IsEmpty() ? GetTitle() : optionTitle;
    CFont font;
    CFont* old = MakeFont(&font, kPrintTitleFont, false) ? dc->SelectObject(&font) : nullptr;
    DrawPrintText(dc, title, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    CFont bold;
    if (MakeFont(&bold, kPrintTitleFont, true))
        dc->SelectObject(&bold);
    DrawPrintText(dc, GetSubTitle(), &rect, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX);
    if (old != nullptr)
        dc->SelectObject(old);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    DrawLine(dc, rect.left, rect.bottom, rect.right, rect.bottom);
    // The pen is a local object and has to be out of the DC before it is destroyed.
    dc->SelectObject(oldPen);
}

void CZqGridCtrl::PrintFooter(CDC* dc, void* data)
{
    auto* info = static_cast<CPrintInfo*>(data);
    RECT rect = info->m_rectDraw;
    DrawLine(dc, rect.left, rect.top, rect.right, rect.top);
    CFont font;
    CFont* old = MakeFont(&font, kPrintFooterFont, true) ? dc->SelectObject(&font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    // The separator line is already drawn, so only the text moves down by half a text height, 10
    // units for a height of 20, and keeps clear of the line.
    const int shift = GetGridPrintMetrics().charHeight / 2;
    rect.top += shift;
    rect.bottom += shift;
    CString pages;
    pages.Format("第 %d 页,共 %d 页", static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage()));
    DrawPrintText(dc, pages, &rect, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOCLIP);
    // The time is read separately for each page, so the stamps within one job can differ.
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    CString stamp;
    stamp.Format("%04i/%02i/%02i-%02i:%02i:%02i", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    DrawPrintText(dc, stamp, &rect, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOCLIP);
    if (old != nullptr)
        dc->SelectObject(old);
}
