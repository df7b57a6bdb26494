/*
 * Answers star field column headings through one process-wide function pointer, which has to be
 * set before real names can come.
 */
#include "chartlib/panes/StarFieldColumns.h"
#include "shared/market/SeamRegistry.h"

namespace {
StarColumnNameSource g_source = nullptr;
}

ZQ_SEAM(StarColumnNameSource);
void SetStarColumnNameSource(StarColumnNameSource source) { ZQ_SEAM_SET(StarColumnNameSource, source); g_source = source; }

CString StarColumnName(int columnId) { return g_source != nullptr ? g_source(columnId) : CString("无"); }
