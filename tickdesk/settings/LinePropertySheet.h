// The drawn-line property sheet "属性": the line-style page on the line's pen and, for a line
// with levels, the level page; on OK the line takes them back.
#pragma once

class CWnd;
class CZqView;

// A LinePropertiesDialog: items are the line's property list, ended by a null pointer. 0.
int RunLinePropertySheet(CWnd* pParent, CZqView* pHost, void* items);

