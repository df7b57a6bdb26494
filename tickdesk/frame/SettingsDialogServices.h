// What the page frame asks of the settings dialogs, which are built above it. Each default
// logs once that the dialog is missing from this build and answers as a cancel; the settings
// put theirs in place at start-up, tests put stand-ins.
#pragma once
#include <cstdint>
#include <memory>
#include <windows.h>

class CWnd;
class CZqChildFrame;
class StockEntry;

// The ex-rights manager's opening modes: low byte 1 modal with the stock list (mode 1), else
// the one modeless "高级复权" in the mode of the low byte.
constexpr int kExRightManagerModal = 1;
constexpr int kExRightManagerModeless = 0;

class SettingsDialogServices {
public:
    virtual ~SettingsDialogServices() = default;
    // The sheet "系统设置" of the frame, opened on a page index (0-8) or page key; its modal
    // result.
    virtual INT_PTR RunSystemSettingsSheet(CZqChildFrame* pFrame, int nStartPage);
    // The display-fields dialog in one of its forms (template 10138 the star chart's axes,
    // 30842 the rank menu items) over the owner; its modal result.
    virtual INT_PTR RunDisplayFieldsDialog(CWnd* pOwner, UINT nTemplate);

    // Data maintenance: the sheet "数据管理" over the frame (command 30236), modal.
    virtual INT_PTR RunDataManageSheet(CZqChildFrame* pFrame);
    // The transfer windows of kinds 1, 2, 4, 5 and 6, made once; shown when nShow is 1
    // (command 30140).
    virtual void ShowTransferRelays(int nShow);
    // A new server data download window on a thread of its own (command 30235); false when
    // it could not be made.
    virtual bool OpenDataDownload();
    // The ex-rights and finance data manager for the stock (none: the first of the lists).
    virtual void OpenExRightManager(CZqChildFrame* pFrame, int nMode, const StockEntry* pStock);
    // The status bar's index settings "指数条设置" (command 30202), applied on OK.
    virtual void RunIndexBarSettings(CZqChildFrame* pFrame);
    // Whether the transfer relay of a channel kind (1 to 6) exists.
    virtual bool HasTransferRelay(int nKind);
    // Queues a request packet (copied) on the relay of the kind with the connect option;
    // false when there is no such relay or it refused the packet.
    virtual bool QueueRelayRequest(int nKind, const void* pPacket, int nLength, uint16_t nOption);
};

SettingsDialogServices& GetSettingsDialogServices();
// The previous services come back; null puts the defaults back.
std::unique_ptr<SettingsDialogServices> ReplaceSettingsDialogServices(std::unique_ptr<SettingsDialogServices> services);
