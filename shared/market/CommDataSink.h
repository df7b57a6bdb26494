// The receiver of a communication data manager's notices: the page frame and the other
// windows that own channels. The manager hands each "VEL Comm Data" record to the handler of
// its channel's kind and releases posted records itself afterwards: a sink never frees one
// and never keeps its address.
#pragma once
#include <windows.h>
#include "shared/market/CommNotify.h"

class CommDataSink
{
public:
    virtual ~CommDataSink() = default;
    // Connects a channel of the process-wide manager (see ConnectChannel).
    virtual int ConnectChannel(int channel, int unused, int disconnectAllFirst);
    // Notices of the quote channels (1, 2, 4, 5, 6) and of sessions no channel owns.
    virtual int OnQuoteNotify(WPARAM wParam, CommNotify* notify) { return 0; }
    // Notices of the information channel (3) and of sessions no channel owns.
    virtual int OnInfoNotify(WPARAM wParam, CommNotify* notify) { return 0; }
    // Not called by the manager.
    virtual int OnOtherNotify(WPARAM wParam, CommNotify* notify) { return 0; }
};
