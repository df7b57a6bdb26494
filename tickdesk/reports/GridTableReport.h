// CGridTableReport: the plain quote report of a market category, a block or a stock list: a
// paged table sorted by the server, with a ranking menu that jumps to predefined sort columns
// and column captions per market or block from TableColMap.cfg.
#pragma once
#include <cstdint>
#include <map>
#include "platform/classlib/String.h"
#include "tickdesk/grid/ZqGridTable.h"

class CGridTableReport : public CZqGridTable {
    DECLARE_DYNCREATE(CGridTableReport)
public:
    CGridTableReport();

    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void OnFixedRowClick(GridCellId& cell, int direction) override;
    int GetLineStyleOptionKey() override { return 26188; }
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;
    // The selected row's stock on the detail page with the open type (normalised for the key).
    bool OpenSelectedDetail(int openType, int key);
    CString GetTitle() override;
    void ReloadRows() override;
    void RequestData(int flags) override;
    // 3 when the same market is asked for again while rows are shown; 1 otherwise.
    int OpenReport(const ChartOpenRequest* request, void* list) override;

    // The columns of a named column set (the default set for "缺省" or an unknown set); the
    // sort column stays in place.
    virtual void SetColumns(LPCSTR name);
    // The captions of TableColMap.cfg for the request's market or block.
    virtual void LoadColumnCaptions(const ChartOpenRequest* request);
    // A ranking menu command: sort column and direction of its item, asked of the server.
    void ApplyRankingCommand(int command);
    void ResetSortState();

    const std::map<uint16_t, CString>& GetColumnCaptions() const { return m_captions; }
    int GetSortColumnId() const { return m_sortColumnId; }
    CString GetColumnSetName() const { return m_columnSetName; }
    // The application's profile file (the ranking items); tests point it elsewhere.
    void SetProfileFile(LPCSTR file) { m_profileFile = file ? file : ""; }

private:
    void ApplyCaptions();
    void SortOnServer(int columnId, int index, bool ascending);
    CString ProfileFile() const;

    std::map<uint16_t, CString> m_captions;
    uint32_t m_rowsGeneration = 0;  // the market tables' generation the rows were taken from
    int m_sortColumnId = -1;
    CString m_columnSetName;
    CString m_profileFile;
};
