// Day bars of a security from the shared-memory quote area, prepared like bar-file reads.
#include <cstring>
#include <vector>
#include "datastore/AnswerHeader.h"
#include "datastore/LocalDataSource.h"
#include "datastore/SharedQuoteArea.h"

BarBlock LocalDataSource::ReadSharedMemoryBars(const void* packet, const BarRequest* body, int mode,
                                               int exRightsMode)
{
    if (packet == nullptr || body == nullptr || !RequestHasData(packet, sizeof(BarRequest), 0))
        return {};
    BarRequest request;
    std::memcpy(&request, body, sizeof(request));
    if (mode == kBarsWholeUnheld && request.held != 0)
        return {};
    if (!codeListLoaded_) {
        if (!LoadCodeList(*this))
            return {};
        codeListLoaded_ = true;
    }
    if (!SharedQuoteArea::IsOpen() && !SharedQuoteArea::Open())
        return {};
    int slot = 0;
    if (!FindCodeSlot(std::string(request.key.GetCode()), slot))
        return {};
    const int32_t at = slot * kSharedSlotSize;
    int32_t count = 0;
    if (!SharedQuoteArea::Read(at, &count, sizeof(count))) {
        SharedQuoteArea::Close();
        return {};
    }
    if (count < 0 || count > kSharedMaxBars)
        return {};
    // Copied at once: the publisher may change the slot while it is read.
    std::vector<BarRecord> bars(static_cast<size_t>(count));
    if (count > 0 &&
        !SharedQuoteArea::Read(at + 4, bars.data(), static_cast<int32_t>(count * sizeof(BarRecord)))) {
        SharedQuoteArea::Close();
        return {};
    }
    // The slot holds day bars whatever period was asked (mode 1 keeps the request's own).
    if (mode != kBarsWholeFile)
        request.multiplier = 1;
    return PrepareBarsWithExRights(bars.data(), count, &request, mode, exRightsMode);
}
