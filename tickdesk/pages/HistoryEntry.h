// One entry of the browser history: the three times as numbers YYYYMMDDhhmmss.
#pragma once
#include "platform/classlib/String.h"

struct HistoryEntry {
    CString url;
    CString title;
    double lastVisited = 0;
    double lastUpdated = 0;
    double expires = 0;
};
