#include "chartlib/panes/StarFieldColumns.h"

namespace {
StarColumnNameSource g_source = nullptr;
}

void SetStarColumnNameSource(StarColumnNameSource source) { g_source = source; }

CString StarColumnName(int columnId) { return g_source != nullptr ? g_source(columnId) : CString("无"); }
