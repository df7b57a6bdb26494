// The information mines on a day of minute records: the marks a list leaves on its minutes,
// the marked group near a minute, the hint over it and the list the information library hands
// back for a service notice. The minute and the index minute charts share them.
#pragma once
#include <cstdint>
#include <vector>
#include "chartlib/objects/MinuteSeries.h"
#include "chartlib/panes/InfoMineList.h"
#include "shared/market/MarketType.h"

class CZqView;

// The minute of an item's time in the market: before the first session it is minute 0 when
// early items count as the first minute, else -1 (no minute).
int InfoMineMinute(const InfoMineItem& item, MarketType market, bool earlyAsFirst);
// Clears every mark of the count minutes, then marks the minute of every item with its group
// (counted from 1 in the value word; a later group wins).
void MarkInfoMinesOn(MinutePricePoint* points, int count, const InfoMineList& list, MarketType market,
                     bool earlyAsFirst);
// The first minute with a group from slot - 3 up to, not including, min(slot + 3, filled);
// slot itself when there is none.
int InfoMineSlotNear(const MinutePricePoint* points, int capacity, int filled, int slot);
// The group whose mark the minute carries, or null.
const std::vector<InfoMineItem>* InfoMineGroupAt(const MinutePricePoint* points, int capacity, int filled,
                                                 const InfoMineList& list, int slot);
// The numbered titles ("%i、%s") of the group's items at the minute, one a line.
CString InfoMineHintText(const std::vector<InfoMineItem>& group, MarketType market, int minute, bool earlyAsFirst);
// Hands a non-empty hint to the host as the hint command under the caption; the host's answer,
// 0 for none.
int ShowInfoMineHint(CZqView* host, LPCSTR caption, const CString& text);
// An information service notice (the service's sequence, type 0x1?3 in its low bits) turned
// into a list by the information library; false, out untouched, for anything else or without
// the library.
bool ReadInfoMineNotice(const uint8_t* packet, int length, InfoMineList* out);
