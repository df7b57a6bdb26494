// The alert hits as the analysis lists and exports them: the filter (alert name, stock code and
// a month-day range, the hits carrying no year) and the lines of alarmamalyse.txt.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "formula/engine/AlertHit.h"
#include "platform/classlib/String.h"

// One hit as the alert manager hands it to the analysis.
struct AlarmAnalysisHit {
    CString code;
    CString alertName;
    int32_t time = 0;  // month x 1000000 + day x 10000 + hour x 100 + minute
    std::vector<double> values;
    CString description;
};

// The alert manager's hits as the analysis rows, in hit order: the code of the hit's stock, the
// alert's name (the hit's text), its time, values and description.
std::vector<AlarmAnalysisHit> MakeAlarmAnalysisHits(const std::vector<std::unique_ptr<AlertHit>>& hits);

inline constexpr char kAllAlerts[] = "所有条件";
inline constexpr char kAllStocks[] = "所有股票";
inline constexpr int32_t kOpenBound = -1;

// The bounds of a month and day: from its 00:00, to its 23:59.
int32_t AlarmDayStart(int month, int day);
int32_t AlarmDayEnd(int month, int day);
// "MM-DD hh:mm".
CString FormatAlarmHitTime(int32_t time);
// Whether the hit passes the filters (names and codes compared without regard to case).
bool AlarmHitListed(const AlarmAnalysisHit& hit, const CString& alertFilter, const CString& stockFilter, int32_t from,
                    int32_t to);
// The indexes of the listed hits, in hit order.
std::vector<int> ListAlarmHits(const std::vector<AlarmAnalysisHit>& hits, const CString& alertFilter,
                               const CString& stockFilter, int32_t from, int32_t to);
// The list's description column: line feeds as ";", carriage returns as blanks.
CString AlarmDescriptionCell(const CString& description);
// The bytes of alarmamalyse.txt: the header line, then each listed hit's line by its number of
// values ("\r\n" ends every line; the texts are written as they are, GBK).
CString BuildAlarmExportText(const std::vector<AlarmAnalysisHit>& hits, const std::vector<int>& rows);
