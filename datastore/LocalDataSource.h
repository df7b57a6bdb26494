// The local data store acting as an offline server: it answers request packets from the
// local files and hands each answer to its owner window as two "VEL Comm Data" notices, the
// way a server answer arrives. Windowless sources only read bars.
#pragma once
#include <windows.h>
#include <cstdint>
#include "datastore/BarRequest.h"
#include "datastore/DayDataReader.h"

struct LocalCommand;

class LocalDataSource : public CDayDataReader {
public:
    // Windowless: bar reading only.
    LocalDataSource();
    // Answers go to owner with messageId; prepares the data folders once per run.
    LocalDataSource(HWND owner, UINT messageId);
    ~LocalDataSource() override;
    LocalDataSource(const LocalDataSource&) = delete;
    LocalDataSource& operator=(const LocalDataSource&) = delete;

    // The word that the answer notices carry as their handle (the local handle).
    void SetHandle(uint32_t handle) { handle_ = handle; }
    uint32_t Handle() const { return handle_; }
    HWND Owner() const { return owner_; }

    // Called when the caller disconnects the handle.
    virtual void OnDisconnect() {}

    // A plain request goes to HandleRequest (result 1); a composite one (0x8FFE) is split and
    // each part handled, or refused whole (0) when its lengths do not fit the packet.
    int AnswerRequest(const void* packet, int length, int force);
    // Without force only information requests and 0x0A08 pass. -2 for a packet too short for
    // its count; else 0 (the answer, if any, has been delivered). A sorted report request
    // (0x0203) gets the number of rows sent written back into its row count, so the packet
    // must be writable.
    int HandleRequest(const void* packet, int length, int force);
    // Sends the answer to the owner as a start and a complete notice; the copy they carry
    // is freed when the second returns.
    void PostAnswer(const void* answer, int length);
    LRESULT NotifyWindow(WPARAM wParam, LPARAM lParam);
    // Files a received answer (command 3089 with two equal lengths above 0).
    void FileReceivedData(const LocalCommand* command);

    // Nothing to open: the source reads the store's own files. 1.
    int Open(CString path, const int32_t* goOn) override;
    // The whole bar file of the kind at +0 of the stock at +20 (whole records only), in a
    // buffer of the calling thread that the next call overwrites; null for no file or no bar.
    const ReadBlock* GetBars(const void* packet, int flag) override;
    // A window of the stock's bar file (modes of BarReadMode); empty when there is none.
    BarBlock ReadBars(const void* packet, const BarRequest* body, int mode, int exRightsMode);
    // The same request answered from the day bars of the stock's slot in the shared-memory
    // quote area (loading the code list on first use); empty when the area, the code or
    // a valid slot is missing. The caller's body is left as it was.
    BarBlock ReadSharedMemoryBars(const void* packet, const BarRequest* body, int mode, int exRightsMode);
    // Files one received answer of length bytes into the file it belongs to; a packet whose
    // counts or items reach past length is dropped whole. date is not used.
    void WriteReceivedData(const void* packet, int length, int32_t date);

private:
    void AnswerHistoryBars(const void* packet, int length);
    void AnswerIndexOverview(const void* packet);
    void AnswerQuoteList(const void* packet, int length);
    void AnswerMaskedQuotes(const void* packet, int length);
    void AnswerSortedReport(const void* packet, int length);
    void AnswerTrend(const void* packet, int length);
    void AnswerMinuteDetail(const void* packet, int length);
    void AnswerTickHead(const void* packet, int length);
    void AnswerTrendHistory(const void* packet, int length);
    void AnswerTicks(const void* packet, int length);
    void AnswerDayHistory(const void* packet, int length);
    void AnswerTickRecords(const void* packet, int length);
    void AnswerTickSummary(const void* packet);
    void AnswerReportGroup(const void* packet, int length);
    void AnswerTrendGroup(const void* packet, int length);
    void AnswerTickGroup(const void* packet, int length);
    void AnswerRankingFile(const void* packet, int length);
    void AnswerFinanceData(const void* packet, int length);
    void AnswerMassTrades(const void* packet, int length);
    void AnswerInformation(const void* packet, int length);

    HWND owner_ = nullptr;
    UINT messageId_ = 0;
    uint32_t handle_ = 0;
    bool codeListLoaded_ = false;
};

// The whole day-bar file of the stock named by the first StockKey (offset 20) of the
// packet, without ex-rights adjustment.
BarBlock LoadHistoryRecords(LocalDataSource& source, const void* packet);
