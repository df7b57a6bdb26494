// The blocks of "VELMSZQ", the synchronous message between the program and the outside
// order-entry container: {kind, count, records} towards the container, and the container's
// commands towards us, read only within the bytes the message says it carries.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/StockKey.h"

enum ContainerBlockKind : uint32_t {
    kContainerStock = 1,       // one StockEntry
    kContainerQuotes = 2,      // real-time records (answers to command 2, pushes)
    kContainerDetails = 3,     // records of 0x0209 and of pushed 0x0A0A
    kContainerQuotesB = 4,     // real-time records answering command 4
    kContainerEntries = 5,     // the entries resolved for command 2 or 4
    kContainerSnapshots = 8,   // records of 0x0207
    kContainerOrder = 16,      // one OrderRequest
};
constexpr size_t kContainerBlockHead = 8;
// "Compile Drag Data" with an OrderRequest for the container.
constexpr WPARAM kContainerOrderDrag = 3344;
constexpr uint32_t kContainerMaxKeys = 1000;

// The record size of a kind; 0 for a kind of no block.
size_t ContainerRecordSize(uint32_t kind);
// The block's bytes (a spare zero byte after them); false, out empty, for a kind of no block
// or a size past 2 GB.
bool BuildContainerBlock(uint32_t kind, const void* records, size_t count, std::vector<uint8_t>& out);
// Sends the block (wParam its length) to the container and frees it after the send; 0 when
// nothing was sent (no window, nothing to send).
LRESULT SendContainerBlock(HWND container, uint32_t kind, const void* records, size_t count);

// The commands of the container.
enum ContainerCommandWord : uint32_t {
    kContainerWizard = 1,
    kContainerListA = 2,
    kContainerListB = 4,
    kContainerMinuteChart = 17,
    kContainerServiceGrade = 38,
};
struct ContainerCommand {
    uint32_t command = 0;
    std::vector<StockKey> keys;  // commands 2 and 4
    StockKey key{};              // commands 1 and 17
    int32_t x = 0;               // command 1: the anchor point on the screen
    int32_t y = 0;
};
// The command of a block of `length` bytes: false when the block is null or shorter than
// its command needs (4 bytes; 8 + 8 n for lists with n at most 1000; 24 for command 1 and
// 16 for command 17). Nothing past `length` is read.
bool ReadContainerCommand(const void* block, size_t length, ContainerCommand& out);
// "VELMSZQ" carries an address without entering the register: only a send made on this
// thread (the container lives in it) is believed.
bool IsContainerSendFromThisThread();
UINT GetContainerMessage();
