// The information browser's benchmark: SetInfoList of 5,000 graded records into the pop-up,
// then a column-click re-sort of them, repeated; prints the median of each. Target: each
// under 150 ms.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/bars/ToolBar.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoShellServices.h"

namespace {

constexpr int kRecords = 5000;
constexpr int kRepeats = 9;

// Gives the browser the services it asks its surroundings for: a real tool bar, and the answer
// that no window is the main frame.
class BenchShell : public InfoShellServices {
public:
    CToolBar* MakeBrowserToolBar(CWnd* pParent) override
    {
        auto* bar = new CToolBar;
        if (!bar->CreateEx(pParent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, kInfoBrowseToolBarId) ||
            !bar->LoadToolBar(10125)) {
            // Creation and loading share one failure path, so a bar without its buttons is never
            // handed out.
            delete bar;
            return nullptr;
        }
        return bar;
    }
    bool IsMainFrame(CWnd*) override { return false; }
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Sorts its own copy. With the nine repeats the median is the element at index 4.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    ::InitCommonControls();
    BenchShell shell;
    // The shell is registered by address, so it must live until the pop-up is gone.
    SetInfoShellServices(&shell);
    GetInfoGradeRights().SetRightsFlag(1);
    // The fixed seed gives the same records on each run, which keeps timings comparable.
    std::mt19937 random(2024);
    // Sized once and never grown: the pointer array below points into this vector, and a
    // reallocation would leave those pointers dangling.
    std::vector<InfoIndexRecord> records(kRecords);
    CPtrArray graded;
    for (int i = 0; i < kRecords; ++i) {
        InfoIndexRecord& r = records[static_cast<size_t>(i)];
        r.head[0] = kGradedRecordMarker;
        r.date = 20240101 + static_cast<int>(random() % 28);
        r.number = static_cast<int>(random() % 240000);
        std::snprintf(r.title, sizeof(r.title), "研究报告第%d号", static_cast<int>(random() % 100000));
        // Fills the author field to its last byte, leaving no terminator in it.
        for (char& c : r.author)
            c = static_cast<char>('A' + random() % 26);
        r.service = 3;
        r.gradeLevel = -1;
        graded.Add(&r);
    }
    std::vector<double> fills, sorts;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        LARGE_INTEGER t0, t1, t2;
        ::QueryPerformanceCounter(&t0);
        CWnd* shown = ShowInfoDataBrowse(nullptr, "", nullptr, nullptr, nullptr, &graded, "bench", "", "", "",
                                         FavoriteList{}, 0, 0);
        ::QueryPerformanceCounter(&t1);
        auto* dialog = static_cast<CDlgZqInfoDataBrowse*>(shown);
        // Checks the row count each time, so a fill that loaded nothing cannot pass as a fast one.
        if (dialog == nullptr || dialog->GetList().GetItemCount() != kRecords) {
            std::printf("the browser did not fill\n");
            return 1;
        }
        // A hand-made header click on column index 1. SendMessage returns after the handler has
        // run, so the second interval holds the re-sort plus the row count check above.
        NMLISTVIEW click{};
        click.hdr.hwndFrom = dialog->GetList().GetSafeHwnd();
        click.hdr.idFrom = kInfoBrowseListId;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iSubItem = 1;
        dialog->SendMessage(WM_NOTIFY, kInfoBrowseListId, reinterpret_cast<LPARAM>(&click));
        ::QueryPerformanceCounter(&t2);
        fills.push_back(Milliseconds(t0, t1));
        sorts.push_back(Milliseconds(t1, t2));
    }
    // The pop-up is still open after the loop; it is destroyed here while the records and the
    // shell exist.
    if (CDlgZqInfoDataBrowse* popup = GetInfoBrowsePopup())
        popup->DestroyWindow();
    std::printf("SetInfoList of %d graded records: median %.1f ms (target under 150 ms)\n", kRecords, Median(fills));
    std::printf("column-click re-sort of them:     median %.1f ms (target under 150 ms)\n", Median(sorts));
    return 0;
}
