/*
 * Stands for a receiver that ignores progress and lets the calculation go on.
 */
#include "tickdesk/tools/WaitProgressSink.h"

BOOL CWaitProgressSink::OnProgress(unsigned, unsigned, BOOL, CString) { return TRUE; }
BOOL CWaitProgressSink::OnText(CString) { return TRUE; }
