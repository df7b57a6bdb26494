// The tab strip's hover benchmark: a strip of 40 page tabs, the mouse moved over one tab after
// another, each move repainted at once (every paint measures its texts anew); 1,000 moves,
// repeated; prints the median time of one hover repaint. Target: under 1 ms.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {
// The moves take the tabs in turn by m % kTabs, so each of the 40 is visited 25 times in 1,000
// moves.
constexpr int kTabs = 40;
constexpr int kMoves = 1000;
// An odd number, so index 11 / 2 = 5 of the sorted times is the true middle one.
constexpr int kRepeats = 11;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    // The tick difference is turned into a double before dividing, so fractions of a millisecond
    // are kept.
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}
}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    RegisterProgramMessages();
    CWnd owner;
    if (!owner.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 60, NULL, NULL))
        return 1;
    CVelCoolTab* strip = CVelCoolTab::CreateVelCoolTab(&owner, kTabAtTop | kTabShowPages | kTabShowSettings);
    if (strip == nullptr)
        return 1;
    strip->MoveWindow(0, 0, 1600, 26);
    strip->AddMarketTabs(0x1 | 0x2 | 0x20);
    for (int i = 0; i < kTabs; ++i)
        strip->InsertItem(0, -1, ("页面" + std::to_string(i)).c_str(), i, nullptr);
    strip->SetCurSel(3);
    // Paints once before the clock starts, so the first timed move does not also pay for the
    // strip's first paint.
    strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    std::vector<double> perPaint;
    for (int r = 0; r < kRepeats; ++r) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        ::QueryPerformanceCounter(&start);
        for (int m = 0; m < kMoves; ++m) {
            const TabItem* tab = strip->GetItemPtr(m % kTabs);
            // A tab with an empty rectangle has no centre to aim at, so the mouse goes to a fixed
            // point near the strip's corner instead.
            const POINT at = tab->rect.IsRectEmpty() ? POINT{5, 5} : tab->rect.CenterPoint();
            // SendMessage returns after the move has been handled, and UpdateWindow then paints
            // whatever it invalidated. Without that call Windows would merge the areas of many
            // moves into one later paint.
            strip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            strip->UpdateWindow();
        }
        ::QueryPerformanceCounter(&end);
        // Each entry is the average over 1,000 moves; the printed figure is the median of these
        // averages.
        perPaint.push_back(Milliseconds(start, end) / kMoves);
    }
    // The move alone and the repaint alone.
    for (int part = 0; part < 2; ++part) {
        std::vector<double> times;
        for (int r = 0; r < kRepeats; ++r) {
            LARGE_INTEGER start;
            LARGE_INTEGER end;
            ::QueryPerformanceCounter(&start);
            for (int m = 0; m < kMoves; ++m) {
                // Part 0 validates the window after each move, which drops the pending paint and
                // leaves only the cost of handling the mouse. Part 1 sends no move and invalidates
                // the whole client area, which may be more than a hover does.
                if (part == 0) {
                    const TabItem* tab = strip->GetItemPtr(m % kTabs);
                    const POINT at = tab->rect.CenterPoint();
                    strip->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
                    ::ValidateRect(strip->m_hWnd, nullptr);
                } else {
                    strip->Invalidate(FALSE);
                    strip->UpdateWindow();
                }
            }
            ::QueryPerformanceCounter(&end);
            times.push_back(Milliseconds(start, end) / kMoves);
        }
        std::sort(times.begin(), times.end());
        std::printf("%s: %.3f ms\n", part == 0 ? "move alone" : "repaint alone", times[times.size() / 2]);
    }
    // The drawing alone, into a memory DC of the strip's size.
    std::vector<double> drawOnly;
    HDC screen = ::GetDC(NULL);
    CDC memory;
    memory.Attach(::CreateCompatibleDC(screen));
    // Made from the screen DC to get the screen's colour format; a new memory DC holds a
    // monochrome bitmap, and one made to match it would be monochrome too. The size is the strip's
    // 1600 x 26.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 1600, 26);
    ::ReleaseDC(NULL, screen);
    // The previous bitmap is kept so it can be selected back, since a bitmap must not be deleted
    // while it is selected in a DC. Detach then takes the DC away from the wrapper before
    // DeleteDC, so it is released just once.
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
    for (int r = 0; r < kRepeats; ++r) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        ::QueryPerformanceCounter(&start);
        for (int m = 0; m < kMoves; ++m)
            strip->DrawTabs(&memory);
        ::QueryPerformanceCounter(&end);
        drawOnly.push_back(Milliseconds(start, end) / kMoves);
    }
    ::SelectObject(memory.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory.Detach());
    std::sort(drawOnly.begin(), drawOnly.end());
    std::printf("drawing alone: %.3f ms\n", drawOnly[drawOnly.size() / 2]);
    std::sort(perPaint.begin(), perPaint.end());
    std::printf("tab strip, %d page tabs: hover repaint %.3f ms (median of %d x %d; target < 1 ms)\n", kTabs,
                perPaint[perPaint.size() / 2], kRepeats, kMoves);
    // The strip is deleted while its owner window still exists.
    delete strip;
    owner.DestroyWindow();
    return 0;
}
