// The finance chart view's paint benchmark: three figures of 20 report years each, repainted
// 2,000 times through the window's own paint (buffered); prints the median time of one paint.
// Target: under 2 ms. With --frames PREFIX it writes the frames of a few states instead.
// A second run changes the view before each paint, so that every paint
// draws the frame in full rather than copying the last one.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pages/ZqGraphicFinanceView.h"

namespace {
constexpr int kPaints = 2000;
constexpr int kRepeats = 5;
constexpr int kYears = 20;

class CBenchFinanceView : public CZqGraphicFinanceView {
public:
    int SendFinanceRequest(const uint8_t*, int) override { return 1; }
};

// The thread's own processor time in milliseconds: on a busy machine it varies less than the
// wall clock, which also counts the time other programs held the processor.
double ThreadMilliseconds()
{
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0.0;
    auto ticks = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}
// Hands the view an answer of 20 report years, field k of year y of the given value; with
// midYears every third report is of the middle of its year.
bool Answer(CZqGraphicFinanceView* view, float (*valueOf)(int year, int field), bool midYears = false)
{
    std::vector<uint8_t> answer(kFinanceAnswerHead + kYears * sizeof(FinanceReportRecord), 0);
    const uint16_t type = kFinanceRequestType;
    std::memcpy(answer.data(), &type, 2);
    answer[2] = AdvanceRequestSequence(0);
    const uint32_t requester = view->RequesterId();
    std::memcpy(answer.data() + 4, &requester, 4);
    const int16_t count = kYears;
    std::memcpy(answer.data() + 16, &count, 2);
    for (int y = 0; y < kYears; ++y) {
        FinanceReportRecord record{};
        record.date = (2000 + y) * 10000 + (midYears && y % 3 == 2 ? 630 : 1231);
        for (int k = 0; k < kFinanceFieldCount; ++k)
            record.fields[k] = valueOf(y, k);
        std::memcpy(answer.data() + kFinanceAnswerHead + y * sizeof(record), &record, sizeof(record));
    }
    CommNotify notify{};
    notify.subKind = kCommComplete;
    notify.total = notify.done = static_cast<int32_t>(answer.size());
    notify.data = answer.data();
    return view->OnAnswer(&notify) == 1;
}

// The view's frame into a 32-bit bitmap file: drawn afresh, or (kept) through the window's
// paint with its kept frame.
bool WriteFrame(CZqGraphicFinanceView* view, const std::string& path, bool kept)
{
    CRect client;
    view->GetClientRect(&client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.Width();
    info.bmiHeader.biHeight = -client.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory == nullptr || bitmap == nullptr)
        return false;
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    bool ok = true;
    {
        CDC dc;
        dc.Attach(memory);
        if (!kept)
            view->DrawAll(&dc);
        else if (!view->PaintFrame(&dc))
            ok = false;
        dc.Detach();
    }
    ::GdiFlush();
    const DWORD size = static_cast<DWORD>(client.Width() * client.Height() * 4);
    BITMAPFILEHEADER head{};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof(head) + sizeof(info.bmiHeader);
    head.bfSize = head.bfOffBits + size;
    FILE* file = ok ? std::fopen(path.c_str(), "wb") : nullptr;
    ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(&head, sizeof(head), 1, file) == 1 && std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, file) == 1 &&
             std::fwrite(bits, size, 1, file) == 1;
        ok = std::fclose(file) == 0 && ok;
    }
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    return ok;
}

// Both frames of a state: PREFIX-N.bmp drawn afresh, PREFIX-Nk.bmp through the kept frame.
bool WriteState(CZqGraphicFinanceView* view, const std::string& prefix, int n)
{
    const std::string name = prefix + "-" + std::to_string(n);
    const bool fresh = WriteFrame(view, name + ".bmp", false);
    return WriteFrame(view, name + "k.bmp", true) && fresh;
}

// With --frames PREFIX: the frames of a few states, so that the pixels of two builds can be
// compared byte for byte.
bool WriteFrames(CZqGraphicFinanceView* view, const std::string& prefix)
{
    bool ok = WriteState(view, prefix, 1);
    // Negative, zero, tiny and large values side by side.
    ok = Answer(view, [](int y, int k) {
             const float values[] = {-2500.0f, 0.0f, 0.004f, 123456789.0f, 7.5f, 1000.0f * static_cast<float>(k + 1)};
             return values[(y + k) % 6];
         }, true) && ok;
    ok = WriteState(view, prefix, 2) && ok;
    view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    ok = WriteState(view, prefix, 3) && ok;
    view->MoveWindow(0, 0, 333, 287);
    ok = WriteState(view, prefix, 4) && ok;
    return ok;
}
}  // namespace

int main(int argc, char** argv)
{
    GetPublicData()->LoadDefaults();
    CWnd owner;
    if (!owner.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL))
        return 1;
    auto* view = new CBenchFinanceView;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &owner, AFX_IDW_PANE_FIRST))
        return 1;
    StockEntry stock;
    stock.key.type = 0x1101;
    stock.key.SetCode("600000");
    std::strcpy(stock.name, "浦发银行");
    view->SetStock(&stock, 1);
    if (!Answer(view, [](int y, int k) { return 1000.0f * static_cast<float>(y + 1 + k); }))
        return 1;
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0)
        return WriteFrames(view, argv[2]) ? 0 : 1;
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto measure = [&](bool changeEachPaint, const char* what) {
        std::vector<double> perPaint;
        const int drawnBefore = view->FramesDrawn();
        const double cpuBefore = ThreadMilliseconds();
        for (int r = 0; r < kRepeats; ++r) {
            LARGE_INTEGER start;
            LARGE_INTEGER end;
            ::QueryPerformanceCounter(&start);
            for (int i = 0; i < kPaints / kRepeats; ++i) {
                if (changeEachPaint)
                    view->nameColour ^= 1;
                view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
            ::QueryPerformanceCounter(&end);
            perPaint.push_back(Milliseconds(start, end) / (kPaints / kRepeats));
        }
        const double cpu = (ThreadMilliseconds() - cpuBefore) / kPaints;
        std::sort(perPaint.begin(), perPaint.end());
        std::printf("finance view paint, %s (3 figures, %d report years): median %.3f ms, best %.3f ms over %d "
                    "paints (processor %.3f ms a paint), %d drawn in full (target < 2 ms)\n",
                    what, kYears, perPaint[kRepeats / 2], perPaint.front(), kPaints, cpu,
                    view->FramesDrawn() - drawnBefore);
    };
    measure(false, "unchanged view");
    measure(true, "changed before each paint");
    return 0;
}
