#include "tickdesk/pages/FinancePaneRows.h"
#include <cmath>
#include <cstdio>
#include <string>

namespace {
constexpr double kEmptyMarker = -2147483648.0;

bool Within(int id, int low, int high) { return id >= low && id <= high; }

std::vector<int> BuildFieldIds()
{
    std::vector<int> ids = {11151, 11157, 11199, 11182, 11183, 11190, 11194, 11152, 11153, 11154, 11155, 11156, 11158, 11159};
    for (int id = 11172; id <= 11181; ++id)
        ids.push_back(id);
    for (int id = 11184; id <= 11189; ++id)
        ids.push_back(id);
    for (int id : {11191, 11192, 11193, 11195, 11196, 11197, 11198})
        ids.push_back(id);
    return ids;
}

// The number with at most five decimals, trailing zeros and a bare point dropped.
std::string TrimmedNumber(double v)
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%16.5f", v);
    std::string s(text);
    s.erase(0, s.find_first_not_of(' '));
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (s == "0." || s == "-0.")
        return std::string();
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
        return s;
    }
    if (std::fabs(v * 100.0) > 1.0) {
        const size_t point = s.find('.');
        if (point != std::string::npos && s.size() > point + 3)
            s.resize(point + 3);
        if (s.size() >= 3 && s.compare(s.size() - 3, 3, ".00") == 0)
            s.resize(s.size() - 3);
    }
    return s;
}
}  // namespace

const std::vector<int>& FinancePaneFieldIds()
{
    static const std::vector<int> ids = BuildFieldIds();
    return ids;
}

FinanceUnitChoice FinanceUnit(int id, double value)
{
    if (Within(id, 11151, 11159))
        return std::fabs(value) >= 10000 ? FinanceUnitChoice{"亿", 10000} : FinanceUnitChoice{"万", 1};
    if (Within(id, 11172, 11179) || Within(id, 11181, 11193))
        return std::fabs(value) < 100000 ? FinanceUnitChoice{"万", 10} : FinanceUnitChoice{"亿", 100000};
    if (id == 11198 || id == 11199)
        return {"％", 1};
    return {"元", 1};
}

CString FinanceValueText(int fieldId, double value)
{
    if (value == kEmptyMarker || value == 0)
        return CString();
    const FinanceUnitChoice unit = FinanceUnit(fieldId, value);
    const double v = value / unit.divisor;
    std::string text = TrimmedNumber(v);
    if (text.empty())
        return CString();
    // A negative number keeps its sign and gets one blank before it.
    if (v < 0)
        text = " " + text;
    text += unit.unit;
    return CString(text.c_str());
}
