// The request road: every request to a quote server leaves through SendRequestToServer,
// which falls back to the local data store when no server can take it; received answers
// are relayed to the store to be filed away. Also the push and market-initialisation
// request builders the frame sends at connection time.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "shared/market/MarketType.h"
#include "shared/market/StockKey.h"

class CommConnection;
class CString;
class LocalCommLibrary;

// Send flags.
constexpr uint32_t kSendAlsoLocal = 0x1;     // the local store gets it even after a good send
constexpr uint32_t kSendLocalOnly = 0x8;     // no server at all
constexpr uint32_t kSendOwnChannel = 0x400;  // never a substitute channel's connection

// Display option "自动从本地盘读取数据".
constexpr int32_t kAutoLocalDataOption = 26209;

constexpr uint16_t kInitRequestType = 0x0101;
constexpr uint16_t kPushRequestType = 0x0A02;
constexpr int kInitRequestModeFull = 2;

// The packet stays the caller's. Requests off the application thread, or while a page file
// is being opened, are dropped. True when a live server connection took it (false: dropped,
// or only the local store saw it).
bool SendRequestToServer(const void* packet, int length, uint32_t flags, int channel);
// A request that a transfer relay sends for this program: the local store sees it as after a
// good send on the channel.
void HandRelayedRequestToLocalStore(const void* packet, int length);
// Puts the road in place for the request dispatcher of pages and tables (and tells report
// tables who the active page frame is); the first frame's start-up does it.
void ConnectRequestRoad();
// Hands a received answer to the local data store to be filed; the store's result, or 0.
int RelayAnswerToLocalStoreData(const void* packet, int length, int length2);

// The local data store interface the first frame opened (null before, or after the exit).
LocalCommLibrary* GetLocalCommLibrary();
// Puts another interface in place and returns the previous one (tests).
std::unique_ptr<LocalCommLibrary> ReplaceLocalCommLibrary(std::unique_ptr<LocalCommLibrary> library);

// Markets holding initialised data (trading date set), 0x1400 and 0xF000 left out.
int CollectInitMarkets(std::vector<MarketType>& words);
// A new market initialisation request (type 0x0101); the caller owns it.
std::unique_ptr<uint8_t[]> BuildInitRequest(uint8_t sequence, int* length, int mode, int serverKind,
                                            uint32_t requester);

// The stocks the push subscription covers (the status bar's index tickers and the
// comparison list); empty until a provider is set.
using PushStockProvider = std::vector<StockKey> (*)();
void SetPushStockProvider(PushStockProvider provider);
// The A/H comparison's part of the push list: registered beside the provider's stocks
// until replaced (empty: none).
void SetComparisonPushStocks(const std::vector<StockKey>& stocks);
// The walk of pushed answers (0x0A02) for the status bar's tickers and breadth bars; the
// status bar sets it while it exists. HandlePushAnswer passes an answer of the length
// received on (nothing without a handler).
using PushAnswerHandler = void (*)(const uint8_t* packet, int length);
void SetPushAnswerHandler(PushAnswerHandler handler);
void HandlePushAnswer(const uint8_t* packet, int length);
// One push request (0x0A02) per channel that serves some of the stocks; appended to the
// caller's arrays (the caller owns the packets). The number of packets in the array.
int BuildPushRequests(std::vector<uint8_t*>& requests, std::vector<uint16_t>& lengths);

// The user name / password of the connection (channel 1's when null); empty without one.
void GetLoginUserName(CString& out, CommConnection* connection);
void GetLoginPassword(CString& out, CommConnection* connection);
