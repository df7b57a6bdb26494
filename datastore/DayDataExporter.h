// Writes the local daily or five-minute bars of many securities for a set of dates into one
// ".kvt" container, which the ".kvt" reader of another installation reads back.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

class StockEntry;

struct ExportParameters {
    int32_t start = 0;       // yyyymmdd
    int32_t endOrCount = 0;  // above 9999999 the last date, 1 to 9999999 a number of days, 0 the data's dates
    CString output;
    int32_t reserved = 0;
    int32_t dataKind = 0;    // 0 day bars, 1 five-minute bars
};

// The securities picked on the data-build page (the tools' shared selection), read only.
using SelectedStockRange = std::function<std::vector<const StockEntry*>()>;
void SetSelectedStockRange(SelectedStockRange range);

class CDayDataExporter {
public:
    CDayDataExporter() = default;
    virtual ~CDayDataExporter();
    CDayDataExporter(const CDayDataExporter&) = delete;
    CDayDataExporter& operator=(const CDayDataExporter&) = delete;

    void SetNotify(HWND window, UINT message);
    // Runs the export; the text for the user.
    CString Generate(const ExportParameters& parameters);
    // The 30-byte export records of the date in the bar file (mode 0 the day's bar, mode 1
    // its five-minute bars); none when there are none. With the dates gathered from the data,
    // the dates of the file's bars are added to dates.
    std::unique_ptr<std::vector<uint8_t>> ReadDayFileRecords(int date, const CString& path, int mode,
                                                            std::vector<int>* dates);

    // For callers that build the list themselves (and tests).
    const std::vector<int>& Dates() const { return m_dates; }
    const std::vector<CString>& Files() const { return m_files; }
    void BuildDates(int start, int endOrCount, int mode);

private:
    int CollectFiles(const CString& folder, MarketType market, int mode);
    CString Export(int mode);
    CString ExportDays(int mode, bool oneDay);

    HWND m_window = nullptr;
    UINT m_message = 0;
    CString m_root;
    CString m_output;
    std::vector<CString> m_files;
    int32_t m_header[4] = {};
    int m_shanghaiCount = 0;
    int m_shenzhenCount = 0;
    bool m_datesGathered = false;
    std::vector<int> m_dates;
};
