// The history window ("历史回忆"): one past trading day of one security in a top-level window
// of its own, and the record through which a chart pane asks for it.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

class CCutBase;
class CHisFrameWnd;
class CRuntimeClass;
class StockEntry;

constexpr int kHistoryDayCommand = 40003;

// A chart pane's request of its page. It stays in this process and holds real pointers.
struct PageCommandRecord {
    int32_t command;
    int32_t day;  // yyyymmdd
    int32_t third;
    int32_t* cursorIndex;
    StockEntry* stock;
    int32_t further[4];
};

PageCommandRecord* ClearPageCommandRecord(PageCommandRecord* pRecord);
// The history window's page frame; with bCreate the window is made when there is none.
CHisFrameWnd* GetHistoryFrame(int bCreate);
void HideHistoryWindow();

// The page classes of the two panes: the minute trend on the left and the right-hand view on
// the right (until that view exists, a plain cut page stands in). Null keeps a class.
void SetHistoryPageClasses(CRuntimeClass* pLeft, CRuntimeClass* pRight);
// The saved placement's profile section and key.
constexpr char kHistoryPlacementSection[] = "CHisMainWnd";

// The day a minute-trend pane of the history window shows: a day record of this size, zero but
// for its first word (yyyymmdd). The folder that has the minute-trend pane sets the hook that
// hands it over; without one the pane keeps its day. Returns the previous hook.
constexpr size_t kHistoryDayRecordSize = 124;
using HistoryDaySetter = void (*)(CCutBase* pPane, const void* pDayRecord);
HistoryDaySetter SetHistoryDaySetter(HistoryDaySetter setter);
