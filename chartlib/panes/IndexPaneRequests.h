// The requests shared by the index minute panes: the 28-byte minute request, and the batch a
// pane sends: its own request, the linked view's current object's, the main data object told.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

struct DispatchArgs;
class CCutBase;
class CZqView;

// Zero-filled: type, sequence, the requester's 32-bit id at +4, the key at +8, count 1 at +16
// and the key again at +20; length 28.
uint8_t* NewIndexMinuteRequest(uint16_t type, uint8_t sequence, int32_t requesterId, const StockKey& key, int16_t* length);

// The pane's own record in a pushed quote list (record count at +16 above 0), and in size the
// bytes of it that lie inside the packet and the market's record; null when there is none.
const uint8_t* FindPushedRecord(CCutBase& pane, const uint8_t* packet, int length, size_t* size);

// own (length bytes, may be null) joins the batch first; then the linked view's current
// object (not the pane itself) adds its request; the batch is sent grouped.
void SendIndexPaneRequests(CCutBase* pane, CZqView* host, DispatchArgs& batch, uint8_t* own, int16_t length);
