#include "platform/classlib/WaitCursor.h"

CWaitCursor::CWaitCursor() : m_hOld(::SetCursor(::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_WAIT)))) {}

CWaitCursor::~CWaitCursor() { ::SetCursor(m_hOld); }

void CWaitCursor::Restore() { ::SetCursor(::LoadCursorA(NULL, reinterpret_cast<LPCSTR>(IDC_WAIT))); }
