#include "formulaui/screening/AlarmAnalysisHits.h"

namespace {

constexpr const char* kColumns[] = {"股票代码", "预警名称", "预警时间(月-日 时:分)", "五日平均", "十日平均", "二十日平均", "预警描述"};

bool AllOr(const CString& filter, const char* all, const CString& value) {
    return filter == all || filter.CompareNoCase(value) == 0;
}

}  // namespace

std::vector<AlarmAnalysisHit> MakeAlarmAnalysisHits(const std::vector<std::unique_ptr<AlertHit>>& hits) {
    std::vector<AlarmAnalysisHit> rows;
    rows.reserve(hits.size());
    for (const auto& hit : hits) {
        if (hit == nullptr) continue;
        AlarmAnalysisHit row;
        row.code = hit->stock.GetCode();
        row.alertName = hit->text;
        row.time = hit->time;
        row.values = hit->values;
        row.description = hit->description;
        rows.push_back(std::move(row));
    }
    return rows;
}

int32_t AlarmDayStart(int month, int day) { return month * 1000000 + day * 10000; }
int32_t AlarmDayEnd(int month, int day) { return month * 1000000 + day * 10000 + 2359; }

CString FormatAlarmHitTime(int32_t time) {
    CString text;
    text.Format("%02d-%02d %02d:%02d", (time / 1000000) % 100, (time / 10000) % 100, (time / 100) % 100, time % 100);
    return text;
}

bool AlarmHitListed(const AlarmAnalysisHit& hit, const CString& alertFilter, const CString& stockFilter, int32_t from,
                    int32_t to) {
    return AllOr(alertFilter, kAllAlerts, hit.alertName) && AllOr(stockFilter, kAllStocks, hit.code) &&
           (from == kOpenBound || hit.time >= from) && (to == kOpenBound || hit.time <= to);
}

std::vector<int> ListAlarmHits(const std::vector<AlarmAnalysisHit>& hits, const CString& alertFilter,
                               const CString& stockFilter, int32_t from, int32_t to) {
    std::vector<int> rows;
    for (size_t i = 0; i < hits.size(); ++i)
        if (AlarmHitListed(hits[i], alertFilter, stockFilter, from, to)) rows.push_back(static_cast<int>(i));
    return rows;
}

CString AlarmDescriptionCell(const CString& description) {
    CString text = description;
    text.Replace('\n', ';');
    text.Replace('\r', ' ');
    return text;
}

CString BuildAlarmExportText(const std::vector<AlarmAnalysisHit>& hits, const std::vector<int>& rows) {
    CString text;
    text.Format("%s\t%s\t%s\t%s\t%s\t%s\t%s\r\n", kColumns[0], kColumns[1], kColumns[2], kColumns[3], kColumns[4],
                kColumns[5], kColumns[6]);
    for (int row : rows) {
        if (row < 0 || static_cast<size_t>(row) >= hits.size()) continue;
        const AlarmAnalysisHit& hit = hits[static_cast<size_t>(row)];
        const CString time = FormatAlarmHitTime(hit.time);
        const char* code = hit.code.GetString();
        const char* name = hit.alertName.GetString();
        const char* description = hit.description.GetString();
        const std::vector<double>& v = hit.values;
        CString line;
        switch (v.size()) {
        case 1: line.Format("%s\t\t%s\t%s\t\t%.2f\t\t\t\t\t\t%s\r\n", code, name, time.GetString(), v[0], description); break;
        case 2:
            line.Format("%s\t\t%s\t%s\t\t%.2f\t\t%.2f\t\t\t\t%s\r\n", code, name, time.GetString(), v[0], v[1], description);
            break;
        case 3:
            line.Format("%s\t\t%s\t%s\t\t%.2f\t\t%.2f\t\t%.2f\t\t%s\r\n", code, name, time.GetString(), v[0], v[1], v[2],
                        description);
            break;
        default: line.Format("%s\t\t%s\t%s\t\t\t\t\t\t\t\t%s\r\n", code, name, time.GetString(), description); break;
        }
        text += line;
    }
    return text;
}
