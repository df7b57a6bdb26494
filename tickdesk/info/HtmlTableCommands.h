// The table commands of the publishing dialog's editing tool bar, in its calling order: each
// starts from the cell at the caret (whose messages the document's editor parent owns).
#pragma once
#include <windows.h>

class CHtmlDocumentRef;

enum : UINT {
    kHtmlCmdRowAbove = 4100,
    kHtmlCmdRowBelow = 4101,
    kHtmlCmdColumnLeft = 4102,
    kHtmlCmdColumnRight = 4103,
    kHtmlCmdDeleteRow = 4104,
    kHtmlCmdDeleteColumn = 4105,
    kHtmlCmdMergeRight = 4107,
};

// FALSE for an id that is none of the above, or when the command did nothing.
BOOL RunHtmlTableCommand(CHtmlDocumentRef& doc, UINT nCommand);
