// The HTML editor tool bar's property dialogs on the editor's document: the rule, table and
// paragraph properties and the insertion of a new table. Values go to the elements through
// the element access, never as HTML text; only the new table is built as HTML, from parsed
// numbers and normalised colours.
#pragma once
#include <functional>
#include "platform/classlib/String.h"

class CWnd;
class CHtmlDocumentRef;
class CVelBaseDialog;
class CHyperTableProperties;

// Runs a property dialog modally; tests answer it (fill its fields, return IDOK or IDCANCEL).
using HyperDialogRunner = std::function<INT_PTR(CVelBaseDialog& dialog)>;
// An empty runner puts DoModal back; the previous one.
HyperDialogRunner SetHyperDialogRunner(HyperDialogRunner runner);

void EditRuleProperties(CWnd* pBar, CHtmlDocumentRef& doc);
void EditTableProperties(CWnd* pBar, CHtmlDocumentRef& doc);
void EditParagraphProperties(CWnd* pBar, CHtmlDocumentRef& doc);
// FALSE when nothing was inserted (cancelled, or 0 or more than 100 rows or columns).
BOOL InsertTable(CWnd* pBar, CHtmlDocumentRef& doc);

// The HTML of the new table the dialog describes; empty for 0 or more than 100 rows or columns.
CString BuildTableHtml(const CHyperTableProperties& dialog);
// "#" and at most six hexadecimal digits, others replaced by "0" and padded; "" when none.
CString NormalizeHtmlColor(const CString& text);
// True for a property text that can stand in an attribute or a style: no quotes or angle brackets.
bool IsPlainPropertyText(const CString& text);
