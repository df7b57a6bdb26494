/*
 * Packs records into a length-checked byte block and sends it to the container window, and unpacks
 * the container's commands into a ContainerCommand. Outgoing data runs from ContainerRecordSize
 * through BuildContainerBlock to SendMessageA; as that send is synchronous, the block can live in
 * a local vector. Incoming bytes are copied field by field after a length test, so the source
 * needs no alignment.
 */
#include "tickdesk/globals/ContainerBlocks.h"
#include <cstring>
#include "tickdesk/globals/RegisteredMessages.h"

size_t ContainerRecordSize(uint32_t kind)
{
    switch (kind) {
    case kContainerStock:
    case kContainerEntries:
        return 52;
    case kContainerQuotes:
    case kContainerQuotesB:
        return 304;
    case kContainerDetails:
        return 88;
    case kContainerSnapshots:
        return 16;
    case kContainerOrder:
        return 61;
    default:
        return 0;
    }
}

bool BuildContainerBlock(uint32_t kind, const void* records, size_t count, std::vector<uint8_t>& out)
{
    out.clear();
    const uint64_t size = ContainerRecordSize(kind);
    if (size == 0 || (count > 0 && records == nullptr))
        return false;
    // Sized in 64 bits, and the count is limited beside the length because an enormous count could
    // wrap the product to a small value. Two 52-byte records give 8 + 104 = 112.
    const uint64_t length = kContainerBlockHead + size * static_cast<uint64_t>(count);
    if (count > 0x7FFFFFFF || length > 0x7FFFFFFF)
        return false;
    out.assign(static_cast<size_t>(length) + 1, 0);
    const uint32_t n = static_cast<uint32_t>(count);
    std::memcpy(out.data(), &kind, 4);
    std::memcpy(out.data() + 4, &n, 4);
    if (count > 0)
        std::memcpy(out.data() + kContainerBlockHead, records, static_cast<size_t>(length) - kContainerBlockHead);
    return true;
}

LRESULT SendContainerBlock(HWND container, uint32_t kind, const void* records, size_t count)
{
    std::vector<uint8_t> block;
    if (container == NULL || !BuildContainerBlock(kind, records, count, block))
        return 0;
    // The vector holds one zero byte more than the block, so wParam leaves it out: 113 bytes held,
    // 112 announced.
    return ::SendMessageA(container, GetContainerMessage(), block.size() - 1, reinterpret_cast<LPARAM>(block.data()));
}

bool ReadContainerCommand(const void* block, size_t length, ContainerCommand& out)
{
    out = ContainerCommand{};
    if (block == nullptr || length < 4)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    std::memcpy(&out.command, bytes, 4);
    switch (out.command) {
    case kContainerListA:
    case kContainerListB: {
        if (length < kContainerBlockHead)
            return false;
        uint32_t n = 0;
        std::memcpy(&n, bytes + 4, 4);
        // The limit on n also bounds the resize below, at 8000 key bytes.
        if (n > kContainerMaxKeys || kContainerBlockHead + 8 * static_cast<uint64_t>(n) > length)
            return false;
        out.keys.resize(n);
        if (n > 0)
            std::memcpy(out.keys.data(), bytes + kContainerBlockHead, 8 * static_cast<size_t>(n));
        return true;
    }
    case kContainerWizard:
        if (length < 24)
            return false;
        std::memcpy(&out.key, bytes + 8, 8);
        std::memcpy(&out.x, bytes + 16, 4);
        std::memcpy(&out.y, bytes + 20, 4);
        return true;
    case kContainerMinuteChart:
        if (length < 16)
            return false;
        std::memcpy(&out.key, bytes + 8, 8);
        return true;
    // Other words, the service grade among them, succeed with the command alone and the remaining
    // fields at their defaults.
    default:
        return true;
    }
}

bool IsContainerSendFromThisThread() { return !::InSendMessage(); }

UINT GetContainerMessage() { return GetRegisteredMessageId(kMsgOrderContainer); }
