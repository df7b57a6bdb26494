// The range query record: its bytes, the cleared record and the name's 32-character cut.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "formula/engine/StockPickRequest.h"

TEST(StockPickRequest, ClearZeroesAndTheNameKeepsAtMost32Characters)
{
    StockPickRequest request;
    // The pattern makes any byte that Clear misses show up as nonzero.
    std::memset(&request, 0x5A, sizeof request);
    request.Clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&request);
    for (size_t i = 0; i < sizeof request; ++i)
        ASSERT_EQ(0, bytes[i]) << i;

    std::memset(request.trailing, 0x77, sizeof request.trailing);
    request.SetName(std::string(40, 'n').c_str());
    // A name of 32 characters fills its field with no terminator, so GetName has to stop at the
    // field's end.
    EXPECT_EQ(std::string(32, 'n'), std::string(request.GetName()));
    EXPECT_EQ(0x77, request.trailing[0]) << "the name stays in its 32 bytes";
    request.SetName("银行");
    EXPECT_EQ("银行", std::string(request.GetName()));
    // Two double-byte characters take bytes 0 to 3.
    EXPECT_EQ(0, request.name[4]) << "the rest of the name is zeroed";
    request.SetName(nullptr);
    EXPECT_TRUE(request.GetName().IsEmpty());
    request.kind = 0x8100;
    // Range drops the top bit of kind: 0x8100 becomes 0x0100.
    EXPECT_EQ(0x0100u, request.Range());
}
