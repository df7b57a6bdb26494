// The star field's keys, mouse, crosshair, axis tips and text export.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStarField.h"
#include "chartlib/panes/StarFieldColumns.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kEdge = 8;
constexpr int kTipSize = 100;
constexpr int kTipHeight = 18;
constexpr int kTipWidth = 60;
constexpr int kBigStep = 80;

// Keeps the keyboard cursor 8 pixels away from each edge of the plot.
RECT Shrunk(const RECT& r) { return RECT{r.left + kEdge, r.top + kEdge, r.right - kEdge, r.bottom - kEdge}; }

// A text file written beside the target and moved over it, so that a failed export leaves the
// old file as it was.
bool WriteFileReplacing(LPCSTR path, const CString& text, CString* error)
{
    const CString aside = CString(path) + ".tmp";
    HANDLE file = ::CreateFileA(aside, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
        DWORD written = 0;
        // A write that succeeds but stores fewer bytes than asked counts as failed too.
        ok = ::WriteFile(file, static_cast<LPCSTR>(text), static_cast<DWORD>(text.GetLength()), &written, nullptr) &&
             written == static_cast<DWORD>(text.GetLength());
        // CloseHandle stands on the left of the && so that it runs even after a failed write. The
        // file was opened without sharing and has to be closed before it can be moved.
        ok = ::CloseHandle(file) && ok;
        ok = ok && ::MoveFileExA(aside, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) {
        // Fetched before DeleteFileA, which may set an error code of its own.
        const DWORD code = ::GetLastError();
        ::DeleteFileA(aside);
        char buffer[512] = {};
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                         sizeof buffer, nullptr);
        error->Format("%s\r\n%s", path, buffer);
    }
    return ok;
}
}  // namespace

void CCutStarField::DrawCrossHair(CDC* dc, int x, int y) const
{
    const RECT plot = PlotRect();
    if (figure == nullptr || dc == nullptr || !::PtInRect(&plot, POINT{x, y}))
        return;
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&pen);
    // In XOR mode, drawing the same lines a second time restores the pixels below. One method thus
    // both shows and removes the crosshair.
    const int rop = dc->SetROP2(R2_XORPEN);
    dc->MoveTo(plot.left + 1, y);
    dc->LineTo(plot.right - 1, y);
    dc->MoveTo(x, plot.top + 1);
    dc->LineTo(x, plot.bottom - 1);
    dc->SetROP2(rop);
    // The pen lives on the stack and must be out of the device context before it is destroyed at
    // the end of the method.
    dc->SelectObject(old);
}

void CCutStarField::MoveCrossHair(int x, int y)
{
    HWND window = host != nullptr ? host->GetHostWindow() : NULL;
    if (window != NULL) {
        WindowClientDC dc(window);
        // Removes the cross at the old position before the new one is drawn; a negative cursorX
        // means there is none to remove.
        if (cursorX >= 0)
            DrawCrossHair(dc.Get(), cursorX, cursorY);
        DrawCrossHair(dc.Get(), x, y);
    }
    // Stored even without a window, so the next Draw shows the crosshair there.
    cursorX = x;
    cursorY = y;
}

void CCutStarField::Draw(CDC* pDC, const CRect&)
{
    if (cursorX >= 0)
        DrawCrossHair(pDC, cursorX, cursorY);
    if (pDC == nullptr)
        return;
    const COLORREF text = pDC->SetTextColor(RGB(255, 255, 255));
    const int mode = pDC->SetBkMode(OPAQUE);
    const COLORREF back = pDC->SetBkColor(RGB(0, 0, 128));
    // An empty rectangle means the tip is hidden. DrawText gets a copy, so the stored box stays as
    // placed.
    if (!::IsRectEmpty(&horizontalTip)) {
        RECT r = horizontalTip;
        pDC->DrawText(tip.horizontal, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (!::IsRectEmpty(&verticalTip)) {
        RECT r = verticalTip;
        pDC->DrawText(tip.vertical, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SetBkColor(back);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(text);
}

void CCutStarField::PlaceAxisTips(int x, int y)
{
    if (figure == nullptr)
        return;
    const RECT plot = PlotRect();
    const RECT area = figure->bounds;
    // Horizontal: on the bottom axis strip, left of the cursor when the right has no room.
    int left = plot.right - x < kTipSize ? x - kTipSize : x;
    left = std::max(left, static_cast<int>(plot.left));
    horizontalTip = RECT{left, plot.bottom + 1, left + kTipSize, std::min<int>(plot.bottom + 1 + kTipHeight, area.bottom)};
    // Vertical: on the left axis strip, above the cursor when below has no room.
    const int top = plot.bottom - y < kTipSize ? y - kTipSize : y;
    verticalTip = RECT{std::max<int>(area.left, plot.left - kTipWidth), top, plot.left - 1, top + kTipSize};
    // Settles the final position, 18 pixels high. With the plot's bottom at 300, a cursor at 100
    // gives 100 to 118; at 280 only 20 pixels remain, so the box runs from 262 to 280.
    if (plot.bottom - y < kTipSize)
        verticalTip.top = y - kTipHeight;
    verticalTip.bottom = verticalTip.top + kTipHeight;
}

int CCutStarField::PointAt(int x, int y)
{
    currentFigure = FigureAt(POINT{x, y});
    MoveCrossHair(x, y);
    // The cast gives null both when no figure lies under the point and when another kind does;
    // either way there is no tip text.
    auto* star = dynamic_cast<CDrawTStarField*>(currentFigure);
    const int answered = star != nullptr ? star->GetTip(&tip, POINT{x, y}) : 0;
    if (answered == 0)
        tip.vertical.Empty();
    PlaceAxisTips(x, y);
    Redraw();
    return answered;
}

int CCutStarField::OnMouseMove(UINT flags, int x, int y, int extra)
{
    // The base class sees each move first and its answer is returned. Outside the plot the
    // crosshair stays where it last was.
    const int taken = CCutBase::OnMouseMove(flags, x, y, extra);
    const RECT plot = PlotRect();
    if (figure != nullptr && ::PtInRect(&plot, POINT{x, y}))
        PointAt(x, y);
    return taken;
}

int CCutStarField::OnLButtonDown(UINT flags, int x, int y, int extra)
{
    if (figure != nullptr && figure->OnClick(x, y) != 0)
        return 1;
    return CCutBase::OnLButtonDown(flags, x, y, extra);
}

void CCutStarField::ShowTip()
{
    if (tip.title.IsEmpty())
        tip.title = "星空图";
    // The address of the pane's own member is passed, not a copy, so the receiver reads texts that
    // PointAt changes.
    if (host != nullptr)
        host->ChartCommand(kStarFieldTipId, reinterpret_cast<LPARAM>(&tip));
}

int CCutStarField::OnKeyDown(UINT key, UINT, UINT, CZqView*)
{
    if (host == nullptr)
        return 0;
    // Enter acts as a click at the crosshair. The key counts as taken even when no crosshair has
    // been placed.
    if (key == VK_RETURN) {
        if (figure != nullptr && cursorX >= 0)
            figure->OnClick(cursorX, cursorY);
        return 1;
    }
    if (key == VK_PRIOR || key == VK_NEXT) {
        // The host picks the neighbouring stock; the star is then looked up by key. Paging works
        // without a figure, so it comes before that test.
        if (StockEntry* next = host->NextPagingStock(stock, key == VK_NEXT ? 1 : 0))
            SelectStar(next, nullptr);
        return 1;
    }
    if (figure == nullptr)
        return 0;
    const RECT inside = Shrunk(PlotRect());
    // The first key press starts from the middle. In a plot from 0 to 400 the inner area is 8 to
    // 392, so Right moves from 200 to 201, and with Shift to 280.
    int x = cursorX >= 0 ? cursorX : (inside.left + inside.right) / 2;
    int y = cursorY >= 0 ? cursorY : (inside.top + inside.bottom) / 2;
    const int step = ::GetKeyState(VK_SHIFT) < 0 ? kBigStep : 1;
    switch (key) {
    case VK_LEFT: x -= step; break;
    case VK_RIGHT: x += step; break;
    case VK_UP: y -= step; break;
    case VK_DOWN: y += step; break;
    case VK_HOME: x = inside.left; break;
    case VK_END: x = inside.right; break;
    default: return 0;
    }
    // std::clamp needs a lower limit no greater than the upper one. A plot less than 16 pixels
    // wide turns the inner area around, for example 108 to 102, and the max then makes both limits
    // 108.
    x = std::clamp(x, static_cast<int>(inside.left), std::max<int>(inside.left, inside.right));
    y = std::clamp(y, static_cast<int>(inside.top), std::max<int>(inside.top, inside.bottom));
    PointAt(x, y);
    return 1;
}

int CCutStarField::Export(LPCSTR path, int kind, CWnd* pWindow)
{
    if (kind == 2)
        return CCutBase::Export(path, kind, pWindow);
    return WriteExport(path, pWindow);
}

int CCutStarField::WriteExport(LPCSTR path, CWnd* pWindow)
{
    const HWND parent = pWindow != nullptr ? pWindow->GetSafeHwnd() : NULL;
    // The message needs a window; without one, only the -1 tells the caller that nothing was
    // written.
    if (items.empty() || stockList.empty() || figure == nullptr) {
        if (pWindow != nullptr) {
            CString message;
            message.Format("没有任何%s数据", "星空图");
            ::MessageBoxA(parent, message, "星空图", MB_OK | MB_ICONSTOP);
        }
        return -1;
    }
    char when[64] = {};
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now))
        std::strftime(when, sizeof when, "%Y-%m-%d %A %H:%M", local);
    CString text;
    text.Format("标    题:星空图数据文本导出文件\r\n导出时间:%s\r\n分类名称:%s; 总:%d个\r\n横轴(X) :%s\r\n纵轴(Y) :%s\r\n\r\n"
                "代码   \t名称   \t\t横轴数值\t纵轴数值\r\n",
                when, static_cast<LPCSTR>(figure->title), static_cast<int>(stockList.size()),
                static_cast<LPCSTR>(StarColumnName(xField)), static_cast<LPCSTR>(StarColumnName(yField)));
    // The rows come out in rising x order, because the items in use are kept sorted. Values are
    // rounded to two decimals.
    for (int i = 0; i < InUse(); ++i) {
        const StarItem& item = items[static_cast<size_t>(i)];
        if (item.stock == nullptr)
            continue;
        CString line;
        line.Format("%s\t%s\t%.2f\t%.2f\r\n", static_cast<LPCSTR>(GetStockCodeText(&item.stock->key)),
                    static_cast<LPCSTR>(item.stock->GetName()), item.x, item.y);
        text += line;
    }
    CString error;
    if (path == nullptr || !WriteFileReplacing(path, text, &error)) {
        if (pWindow != nullptr)
            ::MessageBoxA(parent, error, "星空图", MB_OK | MB_ICONSTOP);
        return -1;
    }
    return 1;
}
