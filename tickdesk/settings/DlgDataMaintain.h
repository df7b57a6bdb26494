// CDlgDataMaintain: "数据维护", the modeless window with which the user corrects the bars of
// the K-line pane behind it: edits, inserts or deletes the bar under the pane's cursor, saves
// the stock's bars to a bar file or loads them from one, deletes the stock's local bar file, or
// uploads the bars to the quote server. Only one exists; its owner's slot holds it.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/String.h"
#include "shared/market/BarRecord.h"
#include "shared/skin/VelBaseDialog.h"

class CCutTechAnalysis;
class KLineDataSet;

constexpr UINT kDataMaintainDialog = 196;
constexpr UINT kDataMaintainDate = 10132;
constexpr UINT kDataMaintainOpen = 1158;
constexpr UINT kDataMaintainHigh = 1159;
constexpr UINT kDataMaintainLow = 1160;
constexpr UINT kDataMaintainClose = 1161;
constexpr UINT kDataMaintainVolume = 1162;
constexpr UINT kDataMaintainAmount = 1163;
constexpr UINT kDataMaintainDateLabel = 10186;
constexpr UINT kDataMaintainSave = 10070;
constexpr UINT kDataMaintainInsert = 10064;
constexpr UINT kDataMaintainDelete = 1016;
constexpr UINT kDataMaintainDeleteAll = 10352;
constexpr UINT kDataMaintainToFile = 10065;
constexpr UINT kDataMaintainFromFile = 10066;
constexpr UINT kDataMaintainUpload = 10067;

constexpr uint16_t kBarUploadType = 0x0C01;
constexpr uint16_t kBarUploadSubKind = 4;

// The local data kind and the "修改数据" sub-folder of a pane period; false for the periods
// that are derived and cannot be maintained.
bool GetMaintainedPeriod(int period, int16_t* kind, const char** folder);
// The bar's date in words: "yyyy年mm月dd日-hh:mm" for the minute periods 1 and 2 (the pane's
// minute keys, years from 2010), "yyyy年mm月dd日" for days (6), else empty.
CString FormatBarDateLabel(int32_t date, int period);
// The data maintenance request: 20-byte head (type, sequence 0, data length at 4, 0xFFFF at
// 16, sub-kind at 18) and the data, the whole zero-padded to a multiple of 8; empty for no data.
std::vector<uint8_t> BuildDataMaintenancePacket(uint16_t type, const void* data, int length, uint16_t subKind);
// Sends it through the active page frame on the upload channel; nothing without one. No
// answer is awaited.
void SendDataMaintenancePacket(uint16_t type, const void* data, int length, uint16_t subKind);

class CDlgDataMaintain : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgDataMaintain)
public:
    // Makes and shows the modeless window for the pane; ppOwner is cleared when it goes.
    CDlgDataMaintain(CCutTechAnalysis* pPane, CWnd* pParent, CWnd** ppOwner);

    BOOL OnInitDialog() override;
    void OnDestroyed() override;

    // Shows bar index of the pane (-1: its cursor bar); none shown when it has no such bar. The
    // edits hold the stored bar the shown one came from, so an adjusted chart shows raw values.
    void ShowBar(int index);
    // 0 save, 1 insert before the shown bar, 2 delete it, on the stored bars: the new list goes
    // to the pane. 1 when it did; 0 and nothing changed when the shown bars were built from
    // several stored ones (longer periods, bars joined by direction).
    int ApplyEdit(int kind);
    void OnSaveToFile();
    void OnLoadFromFile();
    void OnDeleteAll();
    void OnUpload();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    CCutTechAnalysis* GetPane() const { return m_pPane; }
    int GetShownIndex() const { return m_nShown; }
    bool IsModified() const { return m_bModified; }

    // Larger files are refused.
    static constexpr uint64_t kMaxLoadBytes = 64ull << 20;
    static constexpr int kMaxUploadBars = 65535;

protected:
    void OnSaveEdit() { ApplyEdit(0); }
    void OnInsertEdit() { ApplyEdit(1); }
    void OnDeleteEdit() { ApplyEdit(2); }
    void OnValueChange(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    // The pane when it is still alive.
    CCutTechAnalysis* LivePane() const;
    KLineDataSet* PaneData() const;
    // The stored bar that working bar index came from; -1 when the working bars are not the
    // stored ones one for one.
    static int StoredIndex(const KLineDataSet& data, int index);
    bool ReadEdits(BarRecord& bar);
    void ResetFields();
    void EnableEditButtons(BOOL enable);
    void Message(LPCSTR text, UINT type = MB_OK);
    // The stored bars as the files and the server keep them (minute keys from 1990).
    std::vector<BarRecord> StoredBars() const;
    CString ProposedFile(int16_t kind, const char* subFolder, bool futuresShort, CString& folder) const;

    CCutTechAnalysis* m_pPane = nullptr;
    int32_t m_paneId = 0;
    CWnd** m_ppOwner = nullptr;
    CVelBaseDialog* m_pSelf = nullptr;  // the base's slot of the modeless dialog
    bool m_bModified = false;
    KLineDataSet* m_pShownData = nullptr;
    int m_nShown = -1;
    BarRecord m_bar{};
    HWND m_hOwnWindow = NULL;
};

// The page views' runner: the window for the pane, kept in *ppOwner; null when it could not be
// made.
CWnd* MakeDataMaintainWindow(CCutTechAnalysis* pPane, CWnd* pParent, CWnd** ppOwner);
