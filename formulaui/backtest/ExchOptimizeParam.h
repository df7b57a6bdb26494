// One formula parameter of an optimisation: its name and the range of values tried.
#pragma once
#include <cstdint>

class CArchive;
class CExpression;
class CNumericValue;

#pragma pack(push, 1)
struct ExchOptimizeParam {
    char name[64];  // NUL-terminated, at most 63 bytes
    double min;
    double max;
    double step;    // 0 counts as 1 for the number of values

    // trunc((max - min) / step) + 1, step 0 taken as 1.
    int32_t GetStepCount() const;
    // From a parameter of the formula: its name, its range and a step (its own, else a tenth of
    // the range, else 1). With window a range wider than 5 narrows to the current value +/- 5
    // inside its own, step 1.
    void InitFromParameter(CNumericValue* parameter, CExpression* formula, bool window);
    // Name string and the three numbers; a longer name is cut to 63 bytes on a character boundary.
    void Serialize(CArchive& ar);
    void SetName(const char* text, int length);
};
#pragma pack(pop)
static_assert(sizeof(ExchOptimizeParam) == 88);
