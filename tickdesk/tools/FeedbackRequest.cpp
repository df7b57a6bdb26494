#include "tickdesk/tools/FeedbackRequest.h"
#include <cstring>
#include "shared/market/PacketHeader.h"

std::vector<uint8_t> BuildFeedbackRequest(const std::string& text)
{
    if (text.empty())
        return {};
    const size_t n = text.size() + 1;
    const size_t blocks = (n - 1) / 8 + 1;
    if (blocks > 0x7FFF)
        return {};
    std::vector<uint8_t> packet(sizeof(PacketHeader) + blocks * 8, 0);
    PacketHeader header{};
    header.type = kFeedbackRequestType;
    header.tag = static_cast<uint32_t>(n);
    header.count = static_cast<int16_t>(blocks);
    std::memcpy(packet.data(), &header, sizeof header);
    std::memcpy(packet.data() + sizeof header, text.data(), text.size());
    return packet;
}

std::string BuildFeedbackText(const std::string& header, int kind, const std::tm& when, const std::string& text)
{
    static const char* const kKinds[] = {"我要建议\r\n", "我的意见\r\n", "报告BUG\r\n", "报告不能连接服务器\r\n"};
    std::string built = header + "\r\n";
    if (kind >= 0 && kind < 4)
        built += kKinds[kind];
    char stamp[64] = "";
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d-%H:%M:%S", &when);
    built += stamp;
    built += "\r\n";
    built += text;
    built += "\r\n\r\n\r\n\r\n";
    return built;
}
