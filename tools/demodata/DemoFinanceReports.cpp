#include "tools/demodata/DemoFinanceReports.h"
#include <cctype>
#include <cstdlib>

namespace {
// Growth of report r (0 the oldest): about 12% a year with a dip in the third.
float Growth(int r) { return 1.0f + 0.06f * static_cast<float>(r) - (r == 5 ? 0.08f : 0.0f); }

FinanceReportRecord Report(int date, int seed, int r, bool halfYear)
{
    FinanceReportRecord record{};
    record.date = date;
    const float g = Growth(r);
    const float part = halfYear ? 0.5f : 1.0f;
    const float size = 1.0f + static_cast<float>(seed % 89) / 20.0f;
    for (int k = 0; k < kFinanceReportFieldCount; ++k)
        record.fields[k] = size * static_cast<float>(1000 + 37 * k) * g;
    record.fields[0] = size * 180000.0f * g;                // receivables, 1000 yuan
    record.fields[2] = size * 250000.0f;                    // total shares, 10000
    record.fields[11] = size * 3200000.0f * g;              // total assets
    record.fields[15] = size * 420000.0f * g;               // long-term investments
    record.fields[16] = size * 900000.0f * g;               // current liabilities
    record.fields[17] = size * 350000.0f * (2.0f - g);      // long-term liabilities
    record.fields[18] = size * 610000.0f * g;               // capital reserve
    record.fields[19] = 2.44f * g;                          // reserve per share
    record.fields[20] = size * 1500000.0f * g;              // equity
    record.fields[21] = size * 2100000.0f * g * part;       // main income
    record.fields[22] = size * 640000.0f * g * part;        // main profit
    record.fields[25] = size * 52000.0f * g * part;         // investment income
    record.fields[29] = size * 310000.0f * g * part;        // total profit
    record.fields[30] = size * 240000.0f * g * part;        // after tax
    record.fields[31] = size * 230000.0f * g * part;        // net profit
    record.fields[34] = 0.38f * g * part;                   // earnings per share
    record.fields[35] = 3.9f * g;                           // net assets per share
    record.fields[36] = 0.36f * g * part;                   // adjusted earnings per share
    record.fields[37] = 46.0f + static_cast<float>(r);      // equity ratio, %
    record.fields[38] = 9.5f * g * part;                    // return on assets, %
    return record;
}
}  // namespace

std::vector<FinanceReportRecord> DemoFinanceReports(const StockKey& key, int lastYear)
{
    std::vector<FinanceReportRecord> reports;
    if (!std::isdigit(static_cast<unsigned char>(key.code[0])) || key.code[1] == 'A')
        return reports;
    const int seed = std::atoi(key.GetCode()) % 997;
    int r = 0;
    for (int year = lastYear - 3; year <= lastYear; ++year) {
        reports.push_back(Report(year * 10000 + 630, seed, r++, true));
        reports.push_back(Report(year * 10000 + 1231, seed, r++, false));
    }
    reports.push_back(Report((lastYear + 1) * 10000 + 331, seed, r, true));
    return reports;
}
