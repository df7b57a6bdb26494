#include "tickdesk/info/HtmlTableCommands.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlErrorBox.h"

BOOL RunHtmlTableCommand(CHtmlDocumentRef& doc, UINT nCommand)
{
    switch (nCommand) {
    case kHtmlCmdRowAbove:
    case kHtmlCmdRowBelow:
        if (!doc.GetCurrentCell().IsValid())
            return FALSE;
        doc.InsertTableRow(nCommand == kHtmlCmdRowBelow);
        return TRUE;
    case kHtmlCmdColumnLeft:
    case kHtmlCmdColumnRight:
        if (!doc.GetCurrentCell().IsValid())
            return FALSE;
        doc.InsertTableColumn(nCommand == kHtmlCmdColumnRight);
        return TRUE;
    case kHtmlCmdDeleteRow: {
        CHtmlTableCellRef cell = doc.GetCurrentCell();
        if (!cell.IsValid())
            return FALSE;
        const int row = cell.GetRowIndex();
        return cell.GetTable().DeleteRow(row);
    }
    case kHtmlCmdDeleteColumn: {
        CHtmlTableCellRef cell = doc.GetCurrentCell();
        if (!cell.IsValid())
            return FALSE;
        const int column = cell.GetColumnIndex();
        return cell.GetTable().DeleteColumn(column);
    }
    case kHtmlCmdMergeRight: {
        CHtmlTableCellRef cell = doc.GetCurrentCell();
        if (!cell.IsValid())
            return FALSE;
        if (cell.MergeWithRight())
            return TRUE;
        ShowHtmlError(doc.GetOwner() != nullptr ? doc.GetOwner()->GetMessageParent() : nullptr,
                      "You can only combine cells which have a right neighbour.");
        return FALSE;
    }
    default:
        return FALSE;
    }
}
