// The charts' information lists: the request the pane hosts add to their batches (0x0502 for
// the path key of their open type in "infopath.ini") and the readers through which the K-line
// pane (kind 105) and the minute and index panes (kind 96) take the answers.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class InfoMineList;

// The request of the pane hosts: no section, the path key as the key, owner 0.
uint8_t* BuildChartInfoRequest(const StockKey* key, uint8_t sequence, int16_t* length, int type, const char* pathKey,
                               const char* iniFile);
// The K-line pane's reader: non-zero when the notice is a complete list answer of the channel's
// kind, the titles in items.
int ReadKLineInfoList(const void* notice, int channel, std::vector<CString>* items);
// The minute and index panes' reader of a received packet: the dated items grouped by date,
// each title cut to 62 bytes.
int ReadInfoMineList(const uint8_t* packet, int length, int code, InfoMineList* out);

void InstallChartInfoServices();
