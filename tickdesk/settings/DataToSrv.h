// CDataToSrv: the server edition's window "需分发数据的服务器列表" (resource 30861). It keeps a
// list of target servers, each on a connection of its own, and sends every packet the download
// window receives on to every connected target in a 0x0406 envelope. It lives on the download
// window's thread; the send passwords stay in memory and are shown masked.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/String.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/ConnectInfo.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kDataToSrvDialog = 30861;
constexpr UINT kDataToSrvList = 10381;
constexpr UINT kDataToSrvConnectAll = 10377, kDataToSrvAdd = 10378, kDataToSrvDelete = 10379;
constexpr UINT kDataToSrvDeleteAll = 10380, kDataToSrvDisconnectAll = 10382, kDataToSrvPassword = 10383;
constexpr UINT kDataToSrvConnect = 10384, kDataToSrvDisconnect = 10385, kDataToSrvLoad = 10386, kDataToSrvSave = 10387;

struct ForwardTarget {
    ForwardTarget();
    ~ForwardTarget();
    uint32_t password = 0;  // the send password: never logged, shown or stored
    std::unique_ptr<CommDataManager> comm;
    ConnectInfo site{};
};

class CDataToSrv : public CVelBaseDialog, private CommDataSink {
public:
    // Made modeless for the owner and shown; *ppSlot holds it until it is destroyed.
    CDataToSrv(CWnd* pOwner, CDataToSrv** ppSlot, const ConnectInfo* pSource);
    ~CDataToSrv() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Every target's rows from the sites of the configured channel in the file, stopping at the
    // first duplicate; -1 for an empty name, else the number of targets.
    int LoadTargets(const CString& file);
    // A row for the site: 0 when a target has the same port and address.
    int AddTargetFromSite(const ConnectInfo& site, uint32_t password = 0);
    void SetPassword(int row, uint32_t password);
    void ConnectTarget(int row);
    void DisconnectTarget(int row);
    // The received packet to every connected target; the number of targets it went to.
    int ForwardToAll(const uint8_t* packet, size_t length, uint16_t operation);
    int ForwardPacket(int row, const uint8_t* packet, size_t length, uint16_t operation);
    bool AnyTargetConnected();
    int TargetCount() const { return static_cast<int>(m_targets.size()); }
    CommConnection* TargetConnection(int row);

protected:
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnConnectAll();
    afx_msg void OnDisconnectAll();
    afx_msg void OnConnectOne();
    afx_msg void OnDisconnectOne();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnDeleteAll();
    afx_msg void OnChangePassword();
    afx_msg void OnLoad();
    afx_msg void OnSave();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    int OnQuoteNotify(WPARAM wParam, CommNotify* pNotify) override;
    int FindTargetBySession(const CommNotify* pNotify);
    void OnTargetAnswer(int row, const uint8_t* packet, size_t length);
    void AppendRow(const ForwardTarget& target);
    void RemoveTarget(int row);
    void ReleaseTargets();
    bool AskPassword(const char* titleFormat, const ForwardTarget& target, uint32_t* password);
    int SelectedRow() const;
    uint16_t Channel() const;

    CListCtrl m_list;
    std::vector<std::unique_ptr<ForwardTarget>> m_targets;
    CDataToSrv** m_ppSlot;
    ConnectInfo m_source{};
    bool m_bHasSource = false;
    CString m_lastFile;
};
