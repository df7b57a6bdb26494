// The market-initialisation worker: one thread that takes the queued initialisation answers
// one a second, in arrival order, checks each and builds its markets aside. The built
// markets are handed to the answer's owner window, whose thread swaps them into the tables,
// rebuilds the code indexes, writes the market files and the run-log summary and rebuilds
// the keyboard lists.
//
// The owner window must pass the message DataInitApplyMessage() to HandleDataInitApply.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include "shared/market/InitPacketItem.h"

class MarketInfo;

// Queues the item (taken over; null is ignored) and starts the worker when it is not
// running; returns once the worker runs. A thread that cannot be started is logged and
// tried again at the next call (the item stays queued).
void StartDataInitThread(InitPacketItem* item);
// Stops the worker and releases what it still holds (call before the tables are freed);
// nothing when it does not run. A later StartDataInitThread starts it again.
void StopDataInitThread();
bool IsDataInitThreadRunning();
// Whether the lock of the queue is free (nobody holds it); ask from a thread that does not.
bool IsDataInitQueueLockFree();

// The registered message the worker posts to an owner (wParam: the answer's number). Every
// item with an owner ends in one, also an invalid answer, which changes no table.
UINT DataInitApplyMessage();
// Applies the worker's built answer of that number when called on the thread of its owner
// window (and, with a receiver given, when that window is the owner); 1 when applied, with
// the item's tag in *tag, 0 for anything else (a stale or foreign message).
int HandleDataInitApply(WPARAM wParam, HWND receiver = NULL, uint32_t* tag = nullptr);

// Hooks of the layers above: the local data store's code-index builder (given the market
// and 1; it checks the minute-index file itself) and the page frame's keyboard-list
// rebuild. Without a code-index builder the minute-index date is checked here.
void SetMarketCodeIndexBuilder(std::function<void(MarketInfo*, int)> builder);
void SetKeyboardIndexRebuilder(std::function<void()> rebuild);

// Tests: the pause between two answers (1000 ms) and a hook asked before each thread start
// (false: the start fails). Set while the worker is stopped.
void SetDataInitPollInterval(DWORD milliseconds);
void SetDataInitThreadStartHook(std::function<bool()> hook);
