// The print preview of a quote grid's first page, with the preview bar holding margins and
// a title, for a person to look at (run it inside Wine's desktop window).
#include <windows.h>
#include <cstdio>
#include "DemoGrid.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/PrintInfo.h"
#include "platform/classlib/View.h"
#include "shared/skin/PrintOptions.h"
#include "shared/skin/VelNewsPreView.h"
#include "shared/skin/VelPrintWnd.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
constexpr int kRows = 60;

// A page view holding the grid; its printed page is the grid scaled to the page width,
// under the print title, inside the margins.
class GridPageView : public CView {
public:
    DemoGrid* grid = nullptr;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(1);
        return TRUE;
    }
    void OnDraw(CDC*) override {}
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        if (grid == nullptr)
            return;
        const PrintOptions* options = GetPrintOptions();
        const CRect page = pInfo->m_rectDraw;
        int top = page.top + options->topMargin;
        const int left = page.left + options->leftMargin;
        if (!options->title.IsEmpty()) {
            pDC->SetTextColor(RGB(0, 0, 0));
            pDC->SetBkMode(TRANSPARENT);
            pDC->TextOut(left, top, options->title, options->title.GetLength());
            top += 24;
        }
        RECT client;
        grid->GetClientRect(&client);
        // The grid's screen picture, its light-on-dark colours turned for paper.
        CDC picture;
        CBitmap bitmap;
        picture.CreateCompatibleDC(pDC);
        bitmap.CreateCompatibleBitmap(pDC, client.right, client.bottom);
        HGDIOBJ old = ::SelectObject(picture.GetSafeHdc(), bitmap.m_hObject);
        grid->OnDraw(&picture);
        picture.PatBlt(0, 0, client.right, client.bottom, DSTINVERT);
        const int width = page.Width() - options->leftMargin - 20;
        const int height = MulDiv(client.bottom, width, client.right > 0 ? client.right : 1);
        ::SetStretchBltMode(pDC->GetSafeHdc(), HALFTONE);
        ::StretchBlt(pDC->GetSafeHdc(), left, top, width, height, picture.GetSafeHdc(), 0, 0, client.right,
                     client.bottom, SRCCOPY);
        ::SelectObject(picture.GetSafeHdc(), old);
    }
};
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    GetPublicData()->LoadDefaults();
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, "报价表", WS_OVERLAPPEDWINDOW, RECT{0, 0, 520, 560});
    auto* view = new GridPageView;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 500, 520}, frame, AFX_IDW_PANE_FIRST, nullptr);
    auto* grid = new DemoGrid(kRows);  // deletes itself with its window
    grid->Create(RECT{0, 0, 420, 500}, view, 0);
    grid->FillDemoRows();
    view->grid = grid;
    PrintOptions* options = GetPrintOptions();
    options->leftMargin = 40;
    options->topMargin = 30;
    int open = 0;
    CVelNewsPreView* preview = OpenPrintPreview(view, frame, &open, TRUE, "打印预览");
    if (preview == nullptr)
        return 1;
    HWND window = ::GetParent(preview->GetSafeHwnd());
    ::MoveWindow(window, 0, 0, 790, 580, TRUE);
    ::ShowWindow(window, SW_SHOW);
    if (HWND bar = ::GetDlgItem(window, 0xE802))
        ::SetDlgItemTextA(bar, 26101, "沪深A股 报价表");  // as though typed: the title edit sets it
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0 && open) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
