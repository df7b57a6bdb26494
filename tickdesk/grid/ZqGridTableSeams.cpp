// The base behaviour of the menu, export and tab operations: neutral answers, so that a
// table without that handling stays quiet. The interaction code replaces these definitions
// with its own.
#include "tickdesk/grid/ZqGridTable.h"

// Menus, export and report tabs.
int CZqGridTable::GetExportKind() { return 0; }
void CZqGridTable::SetTemplateName(LPCSTR name) { m_templateName = name != nullptr ? name : ""; }
void CZqGridTable::SetTabKey(LPCSTR key) { m_tabKey = key != nullptr ? key : ""; }
CString CZqGridTable::GetTabKey() { return m_tabKey; }
int CZqGridTable::ApplyTipValue(int, int, LPCSTR) { return 0; }
