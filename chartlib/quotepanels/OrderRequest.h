// What a quote table hands to the order bar (application command 3344) when the user orders
// at the price of a cell.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockEntryImage.h"

constexpr int kOrderCommand = 3344;

#pragma pack(push, 1)
struct OrderRequest {
    uint8_t kind;            // 0, 1, 4 or 5, by the mouse command
    StockEntryImage stock;   // the table's stock
    float price;             // the cell's value, without its sign
    int32_t reserved;        // 0
};
#pragma pack(pop)
static_assert(offsetof(OrderRequest, stock) == 1);
static_assert(offsetof(OrderRequest, price) == 53);
static_assert(offsetof(OrderRequest, reserved) == 57);
static_assert(sizeof(OrderRequest) == 61, "an order request is 61 bytes");
