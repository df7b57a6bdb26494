// The report columns the star field plots: their names come from the report grid's column
// dictionary, which lives above the chart library and sets the source at start.
#pragma once
#include "platform/classlib/String.h"

constexpr int kColumnPrice = 10049;           // 现价
constexpr int kColumnChangePercent = 10057;   // 涨幅%
constexpr int kColumnTotalHands = 10051;      // 总手
constexpr int kColumnCurrentHands = 10052;    // 现手
constexpr int kColumnBidAskDifference = 10072;
constexpr int kColumnTotalShares = 11151;
constexpr int kColumnCirculating = 11155;
constexpr int kColumnCirculatingA = 11157;    // 流通A股

using StarColumnNameSource = CString (*)(int columnId);
void SetStarColumnNameSource(StarColumnNameSource source);
// The column's heading; "无" without a source.
CString StarColumnName(int columnId);
