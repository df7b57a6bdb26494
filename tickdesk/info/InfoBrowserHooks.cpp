/*
 * Connects the information marks of a chart to the information browser. Three callbacks,
 * registered by InstallInfoBrowserHooks, turn a list of marks into an InfoMineGroups and hand it
 * to ShowInfoDataBrowse with the record to select. All records lie in one vector, and the day
 * groups hold pointers into it, so the builders complete that vector before LinkGroups takes
 * addresses. After that the records must not be added to or moved.
 */
#include "tickdesk/info/InfoBrowserHooks.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/ChartInfoBrowser.h"
#include "chartlib/panes/ChartInputPorts.h"
#include "chartlib/panes/InfoMineList.h"
#include "chartlib/panes/KLineInfoMines.h"
#include "shared/market/StockEntry.h"

namespace {

// What the browser takes as the list's stock: a 32-bit word, then the key.
struct StockRecord {
    int32_t word = 0;
    StockKey key{};
};

// firstRecord holds the start of each day's run, and a run ends where the next begins or at the
// last record. With starts 0 and 2 and five records, the first day gets records 0 and 1, the
// second 2 to 4. It needs one start for each day.
void LinkGroups(InfoMineGroups& out, const std::vector<size_t>& firstRecord)
{
    for (size_t g = 0; g < out.days.size(); ++g) {
        const size_t end = g + 1 < firstRecord.size() ? firstRecord[g + 1] : out.records.size();
        for (size_t r = firstRecord[g]; r < end; ++r)
            out.days[g]->items.Add(&out.records[r]);
        out.array.Add(out.days[g].get());
    }
}

void Show(HWND window, const void* preselect, const StockEntry* security, InfoMineGroups& groups, LPCSTR pathKey,
          int mode)
{
    StockRecord stock;
    if (security != nullptr)
        stock.key = security->key;
    // Without a security the browser gets a null stock pointer, not an empty record.
    ShowInfoDataBrowse(CWnd::FromHandle(window), pathKey != nullptr ? pathKey : "", preselect,
                       security != nullptr ? &stock : nullptr, &groups.array, nullptr, "", "", "", "", FavoriteList{},
                       0, static_cast<uint8_t>(mode));
}

int OpenMinuteMines(HWND window, const InfoMineItem* item, const StockEntry* security, const InfoMineList* list,
                    LPCSTR, LPCSTR pathKey, int mode)
{
    if (list == nullptr)
        return 0;
    InfoMineGroups groups;
    BuildMinuteGroups(*list, groups);
    const void* preselect = nullptr;
    size_t index = 0;
    // Walks the list in the order BuildMinuteGroups used, so the running index names the matching
    // record. The mark is recognised by its address, so item must point into this very list; a
    // null or foreign pointer selects nothing.
    for (const auto& group : list->groups)
        for (const InfoMineItem& each : group) {
            if (&each == item)
                preselect = &groups.records[index];
            ++index;
        }
    Show(window, preselect, security, groups, pathKey, mode);
    return 1;
}

int OpenBarMines(HWND window, const InfoMineRecord* item, const StockEntry* security,
                 const std::vector<InfoMineRecord>* list, LPCSTR, LPCSTR pathKey, int mode)
{
    if (list == nullptr)
        return 0;
    InfoMineGroups groups;
    BuildBarGroups(*list, groups);
    const void* preselect = nullptr;
    // Grouping by date may have changed the order, so the mark is found by date and title, not by
    // position. If several records match, the last one is selected. The comparison stops at the
    // size of the title field, which strncpy may fill without a terminator.
    if (item != nullptr)
        for (const InfoIndexRecord& record : groups.records)
            if (record.date == item->date && std::strncmp(record.title, item->title, sizeof(record.title)) == 0)
                preselect = &record;
    Show(window, preselect, security, groups, pathKey, mode);
    return 1;
}

// A K-line bar's information mark: the browser on the bar's first title, of the pane's security.
int OpenChartInfoTitle(const StockKey& key, HWND window, LPCSTR title, LPCSTR, LPCSTR keyFormat)
{
    if (title == nullptr || *title == '\0')
        return 0;
    // A list of one title goes through the same builder as a whole bar, which guarantees that
    // records[0] exists below.
    std::vector<InfoMineRecord> list(1);
    list[0].title = title;
    InfoMineGroups groups;
    BuildBarGroups(list, groups);
    StockRecord stock;
    stock.key = key;
    CWnd* shown = ShowInfoDataBrowse(CWnd::FromHandle(window), keyFormat != nullptr ? keyFormat : "",
                                     &groups.records[0], &stock, &groups.array, nullptr, "", "", "", "", FavoriteList{},
                                     0, 2);
    return shown != nullptr ? 1 : 0;
}

}  // namespace

void BuildMinuteGroups(const InfoMineList& list, InfoMineGroups& out)
{
    size_t count = 0;
    for (const auto& group : list.groups)
        count += group.size();
    out.records.assign(count, InfoIndexRecord{});  // no reallocation once the groups point in
    out.days.clear();
    // There is one day for each group, even an empty one, so that days and start positions match
    // in LinkGroups.
    for (size_t g = 0; g < list.groups.size(); ++g)
        out.days.push_back(std::make_unique<InfoDayGroup>());
    std::vector<size_t> first;
    size_t at = 0;
    for (const auto& group : list.groups) {
        first.push_back(at);
        for (const InfoMineItem& item : group) {
            InfoIndexRecord& record = out.records[at++];
            // Copies at most the size of the record; if the source is shorter, the rest keeps the
            // zeros from assign. Number and title are then overwritten with the mark's own values,
            // so this copy has to come first.
            std::memcpy(&record, item.record.data(), item.record.size() < sizeof(record) ? item.record.size()
                                                                                         : sizeof(record));
            record.number = item.time;
            std::memset(record.title, 0, sizeof(record.title));
            std::memcpy(record.title, static_cast<LPCSTR>(item.title),
                        static_cast<size_t>(item.title.GetLength()) < sizeof(record.title)
                            ? static_cast<size_t>(item.title.GetLength())
                            : sizeof(record.title));
        }
    }
    LinkGroups(out, first);
}

void BuildBarGroups(const std::vector<InfoMineRecord>& list, InfoMineGroups& out)
{
    // Days follow the first appearance of their date and are not sorted. Marks dated 7, 5, 7 give
    // the days 7 and 5, with the records in the order first, third, second.
    std::vector<int32_t> dates;
    for (const InfoMineRecord& item : list)
        if (std::find(dates.begin(), dates.end(), item.date) == dates.end())
            dates.push_back(item.date);
    out.records.clear();
    out.records.reserve(list.size());
    out.days.clear();
    for (size_t d = 0; d < dates.size(); ++d)
        out.days.push_back(std::make_unique<InfoDayGroup>());
    std::vector<size_t> first;
    for (size_t d = 0; d < dates.size(); ++d) {
        out.days[d]->date = dates[d];
        first.push_back(out.records.size());
        // One pass over the list for each date puts a day's records next to each other, as
        // LinkGroups needs, and keeps their order within the day.
        for (const InfoMineRecord& item : list) {
            if (item.date != dates[d])
                continue;
            InfoIndexRecord record{};
            record.date = item.date;
            std::strncpy(record.title, item.title, sizeof(record.title));
            out.records.push_back(record);
        }
    }
    LinkGroups(out, first);
}

void InstallInfoBrowserHooks()
{
    SetInfoMineBrowser(OpenMinuteMines);
    SetBarInfoBrowser(OpenBarMines);
    SetChartInfoOpener(OpenChartInfoTitle);
}
