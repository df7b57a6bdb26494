// CDataDownloadTempl: the small window of one download kind (server kinds 1 quotes, 2 futures,
// 4 foreign exchange, 5 Hong Kong, 6 outer markets) that shows the status of a background
// transfer. The windows are made once, hidden, and live until the program ends.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kDataDownloadTemplate = 30882;
constexpr UINT kDataDownloadStatusEdit = 10036;

class CDataDownloadTempl : public CVelBaseDialog {
public:
    explicit CDataDownloadTempl(int nKind);

    int GetKind() const { return m_nKind; }
    // The window from its template, not shown.
    BOOL CreateHidden();
    void SetStatusText(LPCSTR lpszText);

private:
    int m_nKind;
};

// The windows of kinds 1, 2, 4, 5 and 6, each made once (the first call registers their
// release at exit); mode 1 shows each, any other mode only makes them.
void ShowTransferRelays(int nMode);
// The window of a kind, made (hidden) on first request; null when it cannot be made.
CDataDownloadTempl* GetTransferRelay(int nKind);
// The window of a kind, or null before it was made.
CDataDownloadTempl* FindTransferRelay(int nKind);
// Destroys every window made (the program's exit runs it).
void ReleaseTransferRelays();
