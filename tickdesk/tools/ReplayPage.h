// What the history replay dialog needs of a chart page: its chart kind and its chart objects
// in drawing order. The page frame answers for its active page.
#pragma once
#include <vector>

class CZqBase;

class ReplayPage {
public:
    virtual ~ReplayPage() = default;
    virtual int GetChartKind() = 0;
    virtual std::vector<CZqBase*> GetChartObjects() = 0;
};
