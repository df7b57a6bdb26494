// The data-forwarding centre: lets windows of an outside program in the host process use the
// library as a quote source. A small dialog, shown minimised, with a communication data
// manager of its own holding the quotes channel to the server of DataInterface.ini; it hands
// real-time data and code lists to registered windows through init.dat and information files
// through LMEDATA.
#pragma once
#include <cstdint>
#include <string>
#include "platform/classlib/MapPtrToPtr.h"
#include "shared/market/CommDataManager.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelEdit.h"

constexpr UINT IDD_DATA_FORWARD_CENTER = 102;

// A command of TavoInterFace. It stays inside the process: its arguments are whole.
struct TavoCommand {
    uint32_t code;
    INT_PTR a;
    INT_PTR b;
    INT_PTR c;
};

class DataForwardCenter : public CVelBaseDialog {
public:
    explicit DataForwardCenter(CWnd* parent = nullptr);
    ~DataForwardCenter() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void Connect();
    // Stops the timers and drops and deletes the centre's own channels; other clients'
    // sessions of the library stay.
    void Close();
    int ExecuteCommand(const TavoCommand& command);

    // The registered id of "VEL Comm Data".
    static UINT CommDataMessage();
    CString StatusText() const;

protected:
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnConnectButton();
    DECLARE_MESSAGE_MAP()

private:
    class Sink : public CommDataSink {
    public:
        explicit Sink(DataForwardCenter& centre) : centre_(centre) {}
        int OnQuoteNotify(WPARAM wParam, CommNotify* notify) override;

    private:
        DataForwardCenter& centre_;
    };

    int OnChannelNotify(const CommNotify& notify);
    void OnPacket(const uint8_t* packet, size_t length);
    void ForwardRealtime(const uint8_t* answer, size_t length);
    void SaveInfoFile(const uint8_t* answer, size_t length);
    void SendQuoteRequest(const TavoCommand& command);
    void SendCodeList(const TavoCommand& command);
    void SendInfoFileRequest(const TavoCommand& command);
    // Tells every registered window that still exists: sent (it reads init.dat during the
    // call) or posted (the file stays), with its own handle as lParam.
    void NotifyWindows(WPARAM code, bool send);
    // Writes init.dat, hands it to the windows, then deletes it.
    bool WriteInitFile(const std::string& text);
    void SetStatus(const CString& text);

    CommDataManager m_manager;
    Sink m_sink{*this};
    LoginRecord m_login = {};
    CMapPtrToPtr m_windows{10};
    int m_connectStarted = 0;
    uint32_t m_ownerId;
    CString m_iniPath;
    CString m_initFile;
    CVelEdit m_status;
};
