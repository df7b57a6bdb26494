// The report's text exports: the grid as text into the grid folder, and the row stocks.
#include <string>
#include <vector>
#include "shared/market/FileWriteAside.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ZqGridTable.h"

// Writes the table out as text along two separate paths. ExportText takes the caller's path, or
// else one built from the title and export kind, and leaves the writing to SaveList.
// ExportRowStocks formats m_rowStocks itself, one line per stock, and shows a message when the
// write fails.
CString CZqGridTable::GetExportPath()
{
    CString name = GetTitle();
    if (const int kind = GetExportKind(); kind != 0) {
        CString text;
        text.Format("%d", kind);
        // A title of ABC with kind 2 gives ABC2.TXT; kind 0 adds no number.
        name += text;
    }
    name += ".TXT";
    // The title may carry a user's block name: it must stay one name inside the folder.
    std::vector<char> plain(static_cast<LPCSTR>(name), static_cast<LPCSTR>(name) + name.GetLength() + 1);
    MakeValidFileName(plain.data(), '_');
    // The empty path is the failure answer: ExportText turns it into FALSE without calling
    // SaveList.
    if (!IsPlainFileName(plain.data()))
        return CString();
    return GetFolderPath(kFolderSaveGridInfo) + CString(plain.data());
}

BOOL CZqGridTable::ExportText(LPCSTR file, int kind)
{
    const CString path = file != nullptr && file[0] != '\0' ? CString(file) : GetExportPath();
    if (path.IsEmpty())
        return FALSE;
    // Only an answer equal to TRUE counts as success; another nonzero code becomes FALSE.
    return SaveList(path, kind) == TRUE ? TRUE : FALSE;
}

BOOL CZqGridTable::ExportRowStocks(LPCSTR file)
{
    std::string text;
    for (const StockEntry* stock : m_rowStocks) {
        if (stock == nullptr)
            continue;
        CString line;
        line.Format("%i %s %s\n", static_cast<int>(stock->key.type), static_cast<LPCSTR>(stock->GetCode()),
                    static_cast<LPCSTR>(stock->GetName()));
        text.append(static_cast<LPCSTR>(line), static_cast<size_t>(line.GetLength()));
    }
    if (file == nullptr || file[0] == '\0' || !WriteFileAside(file, text.data(), text.size())) {
        ShowGridMessage("导出板块失败, 请重试!", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
