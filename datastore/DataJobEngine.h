// The store's engine of long data jobs (installing or building data files), run on the page
// frame's job worker thread. The engine reports to the description's window with
// "VEL_DOWNLOADDATA_MSG" (wParam 2 progress, 8 prompt texts) and stops when the flag that the
// window answered to its start notice becomes 0. While no engine is set there is none.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

// Job description forms (the flag word).
constexpr uint16_t kDataJobNamed = 0x0008;   // one job named by text
constexpr uint16_t kDataJobList = 0x2000;    // a list of names, each run as a named job
constexpr uint16_t kDataJobSecond = 0x0800;  // the second form

// One job as the engine gets it; the fields of the other form stay 0.
struct DataJobDescription {
    uint16_t flags = 0;
    uint32_t window = 0;  // the window that receives the job's notices
    // Named form.
    CString text;
    uint8_t options[4] = {};
    uint32_t value14 = 0;
    uint32_t value18 = 0;
    // Second form (value18 is shared).
    uint32_t first = 0;
    uint32_t second = 0;
    CString jobText;
    uint32_t value22 = 0;
};

// Runs one job on the calling thread; description null: the engine's own default job.
using DataJobEngine = void (*)(const DataJobDescription* description);
DataJobEngine GetDataJobEngine();
// The previous engine is returned; null removes it.
DataJobEngine SetDataJobEngine(DataJobEngine engine);

// The store's engine: a named job installs the data file, folder or archive its text names
// (InstallData); the second form exports the picked securities' bars into the file its jobText
// names (first date, last date or day count, data kind in value22). Both report to the
// description's window; the list form is split by the frame.
void RunStoreDataJob(const DataJobDescription* description);
