/*
 * Holds one parameter's range for an optimisation and turns it into a number of values to try.
 */
#include "formulaui/backtest/ExchOptimizeParam.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/NumericValue.h"
#include "platform/classlib/Archive.h"

// From 1 to 10 in steps of 4: trunc(9 / 4) = 2, so 3 values, 1, 5 and 9. A step that does not
// divide the range leaves max untried.
int32_t ExchOptimizeParam::GetStepCount() const {
    const double s = step != 0.0 ? step : 1.0;
    const double values = std::trunc((max - min) / s);
    // A damaged range must not overflow the count: it is clamped to what an int holds.
    if (!(values > -2147483648.0)) return values != values ? 1 : INT32_MIN + 1;
    // 2147483646 + 1 is already INT32_MAX, so larger counts stop there before the cast.
    if (values >= 2147483646.0) return INT32_MAX;
    return static_cast<int32_t>(values) + 1;
}

void ExchOptimizeParam::SetName(const char* text, int length) {
    std::memset(name, 0, sizeof name);
    if (text == nullptr || length <= 0) return;
    int cut = 0;
    // Cut before a double-byte character that would not fit whole.
    while (cut < length && cut < 63) {
        const auto lead = static_cast<unsigned char>(text[cut]);
        const int size = lead >= 0x81 && lead <= 0xFE && cut + 1 < length ? 2 : 1;
        // With 62 bytes taken, a two-byte character would reach 64 and is left out whole; the last
        // byte stays NUL.
        if (cut + size > 63) break;
        cut += size;
    }
    std::memcpy(name, text, static_cast<size_t>(cut));
}

void ExchOptimizeParam::InitFromParameter(CNumericValue* parameter, CExpression* formula, bool window) {
    if (parameter == nullptr) return;
    CExpressionMap* params = formula != nullptr ? formula->GetParamMap() : nullptr;
    const CString parameterName = params != nullptr ? params->GetKeyOf(parameter) : CString();
    SetName(parameterName.GetString(), parameterName.GetLength());
    max = parameter->GetMaximum();
    min = parameter->GetMinimum();
    auto plainStep = [&]() {
        const double own = parameter->GetStep();
        if (own != 0.0) return own;
        const double tenth = (max - min) * 0.1;
        return tenth != 0.0 ? tenth : 1.0;
    };
    // A parameter of 1 to 100 now at 20 becomes 15 to 25, 11 values; at 3 it becomes 1 to 8. A
    // range 5.9 wide truncates to 5 and keeps its full width.
    if (window && std::trunc(max - min) > 5.0) {
        const double current = parameter->GetNumber(nullptr);
        max = std::min(current + 5.0, max);
        min = std::max(current - 5.0, min);
        step = 1.0;
        return;
    }
    step = plainStep();
}

void ExchOptimizeParam::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << CString(name, static_cast<int>(strnlen(name, sizeof name - 1))) << min << max << step;
        return;
    }
    CString text;
    ar >> text;
    SetName(text.GetString(), text.GetLength());
    ar >> min >> max >> step;
}
