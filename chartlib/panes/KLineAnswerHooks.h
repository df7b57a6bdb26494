// What the K-line pane's answers ask of layers it cannot include: the information-list
// reader of the market core (channel 105: the bar marks). Unset, no answer is an information list.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

// Non-zero when the notice is an information list of the channel, its item texts in items.
using KLineInfoListReader = int (*)(const void* notice, int channel, std::vector<CString>* items);
void SetKLineInfoListReader(KLineInfoListReader reader);

// The style bit of an overlay figure.
constexpr unsigned kOverlayFigureStyle = 0x40000;

// The adjustment the formula data source reports (0x20000 forward, 0x40000 backward, else 0).
using ExRightsModeQuery = int (*)();
void SetExRightsModeQuery(ExRightsModeQuery query);
ExRightsModeQuery GetExRightsModeQuery();
