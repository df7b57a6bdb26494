#include "commlib/PacketDescriber.h"

#include <cstdio>
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "commlib/PacketCompression.h"

namespace {

constexpr int kMaxDepth = 3;

template <typename T>
bool Read(const uint8_t* packet, size_t length, size_t at, T* value)
{
    if (at > length || length - at < sizeof(T))
        return false;
    std::memcpy(value, packet + at, sizeof(T));
    return true;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(text, static_cast<size_t>(n) < sizeof text ? n : sizeof text - 1);
}

}  // namespace

PacketNameTable::PacketNameTable()
{
    Add(0x0000, "维持连接请求包");
    Add(0x0101, "客户端数据所有初始化");
    Add(0x0102, "客户端登录");
    Add(0x0103, "主站信息");
    Add(0x0104, "紧急公告(主推)\t");
    Add(0x0105, "客户端数据部分初始化");
    Add(0x0107, "登陆港股服务器");
    Add(0x0108, "登陆期货服务器");
    Add(0x0109, "登陆外汇服务器");
    Add(0x010A, "登陆外盘服务器");
    Add(0x010B, "资讯客户端登录");
    Add(0x0201, "行情报价表:1-6乾隆操作键");
    Add(0x0202, "强弱分析;指标排序;热门板块分析;区间分析;跑马灯股票列表数据;预警");
    Add(0x0203, "排名报价表:61-66、点击列排序");
    Add(0x0204, "综合排名报表:81-86");
    Add(0x0205, "新综合排名报表:81-86");
    Add(0x0301, "分时走势");
    Add(0x0302, "走势图叠加、多股同列");
    Add(0x0303, "买卖力道");
    Add(0x0304, "历史回忆;多日分时;右小图下分时走势");
    Add(0x0305, "TICK图");
    Add(0x0400, "盘后分析");
    Add(0x0402, "盘后分析");
    Add(0x0401, "文件请求（盘后数据下载）");
    Add(0x0501, "正序资讯索引数据");
    Add(0x0502, "倒序资讯索引数据");
    Add(0x0503, "资讯内容数据");
    Add(0x0504, "自定义资讯请求（如菜单等）");
    Add(0x0505, "配置文件笔请求");
    Add(0x0601, "个股分笔、个股详细的分笔数据");
    Add(0x0602, "个股买卖盘");
    Add(0x0603, "指定长度的分笔请求");
    Add(0x0604, "历史的分笔请求");
    Add(0x0605, "大盘明细");
    Add(0x0606, "右小图“值”");
    Add(0x0607, "个股买卖盘(港股）");
    Add(0x0608, "个股买卖盘(期货）");
    Add(0x0609, "右小图“值”(港股)");
    Add(0x060A, "右小图“值”(期货)");
    Add(0x060B, "总持请求包");
    Add(0x0702, "大盘领先指标");
    Add(0x0703, "大盘走势");
    Add(0x0704, "大盘走势－ADL");
    Add(0x0705, "大盘走势－多空指标");
    Add(0x0706, "大盘走势－买卖力道");
    Add(0x0801, "最新的财务数据");
    Add(0x0802, "历史财务数据");
    Add(0x0803, "除权数据");
    Add(0x0805, "港股经纪席位下委托情况");
    Add(0x0901, "大单");
    Add(0x0903, "保活通信包");
    Add(0x0904, "测试通信包");
    Add(0x0A01, "实时主推");
    Add(0x0A01, "常用主推");
    Add(0x0A02, "精简主推");
    Add(0x0A03, "请求主推");
    Add(0x0A05, "经纪主推");
    Add(0x0A06, "港股分笔主推");
    Add(0x0A08, "解盘主推");
    Add(0x0A08, "实时解盘主推");
    Add(0x0B01, "增量的财务报表数据");
}

const char* PacketNameTable::Find(uint16_t type) const
{
    auto found = names_.find(type);
    return found == names_.end() ? nullptr : found->second.c_str();
}

std::string DescribePacket(uint8_t* packet, size_t length, const DescribeContext& context, int depth)
{
    uint16_t type = 0;
    if (!packet || !Read(packet, length, 0, &type))
        return "\"未知\"";
    int8_t seq = 0;
    Read(packet, length, 2, &seq);
    const bool deeper = depth < kMaxDepth;
    switch (type) {
    case 0x8001: {
        int32_t packed = 0, unpacked = 0;
        std::vector<uint8_t> inflated;
        if (deeper && context.clientAlive && Read(packet, length, 4, &packed) && Read(packet, length, 8, &unpacked) &&
            packed > 0 && unpacked > 0 && InflatePacket(packet, length, inflated) == InflateResult::Inflated &&
            inflated.size() == static_cast<size_t>(unpacked))
            return Format("(%d)\"压缩数据包\"\r\n", seq) + "\t\t\t" +
                   DescribePacket(inflated.data(), inflated.size(), context, depth + 1);
        return Format("(%d)\"压缩数据包\"", seq);
    }
    case 0x8FFE: {
        int16_t count = 0;
        Read(packet, length, 16, &count);
        std::string text = Format("(%d)\"组合请求包\" -- 子请求个数:%d\r\n", seq, count);
        if (!deeper || count <= 0)
            return text;
        // The lengths table and the sub-requests must lie within the packet.
        size_t at = 18 + 2 * static_cast<size_t>(count);
        if (at > length)
            return text;
        for (int i = 0; i < count; ++i) {
            int16_t sub = 0;
            Read(packet, length, 18 + 2 * static_cast<size_t>(i), &sub);
            if (sub < 0 || static_cast<size_t>(sub) > length - at)
                break;
            text += Format("\t\t\t%02d.", i + 1) + DescribePacket(packet + at, static_cast<size_t>(sub), context, depth + 1) +
                    Format("\t长度 %d\r\n", sub);
            at += static_cast<size_t>(sub);
        }
        return text;
    }
    case 0x0505: {
        std::string name;
        if (length > 228) {
            const char* start = reinterpret_cast<const char*>(packet + 228);
            name.assign(start, strnlen(start, length - 228));
        }
        return Format("(%d)\"配置文件请求包:", seq) + name + "\"";
    }
    case 0x0905:
        return "通讯测试数据包";
    case 0x0904: {
        int32_t inner = 0;
        uint32_t sendTick = 0;
        Read(packet, length, 4, &inner);
        Read(packet, length, 8, &sendTick);
        if (context.sent) {
            std::string text = Format("测试包 发送时间:%d(%d) 大小:%d\r\n\t\t\t\t", static_cast<int>(sendTick),
                                      static_cast<int>(context.now - sendTick), inner);
            if (deeper && inner > 0 && length > 16)
                text += DescribePacket(packet + 16, std::min<size_t>(static_cast<size_t>(inner), length - 16), context,
                                       depth + 1);
            return text;
        }
        uint32_t start = 0, finish = 0;
        Read(packet, length, 20, &start);
        Read(packet, length, 24, &finish);
        if (length >= 32)
            std::memcpy(packet + 12, &context.now, sizeof context.now);
        const int serverTime = static_cast<int>(finish - start);
        std::string text = Format("测试包 S处理时间(%d) N传输延时(%d) C发送时间(%d) C接收时间(%d) S开始处理(%d) S处理完成(%d)\r\n\t\t\t\t",
                                  serverTime, static_cast<int>((context.now - sendTick) - (finish - start)),
                                  static_cast<int>(sendTick), static_cast<int>(context.now), static_cast<int>(start),
                                  static_cast<int>(finish));
        if (deeper && inner > 0 && length > 32)
            text += DescribePacket(packet + 32, std::min<size_t>(static_cast<size_t>(inner), length - 32), context,
                                   depth + 1);
        return text;
    }
    default: {
        const char* name = context.names ? context.names->Find(type) : nullptr;
        // Requests are named only: no field of a login or any other packet is shown.
        return Format("(%d)(0x%X) \"%s\"", seq, type, name ? name : "未知");
    }
    }
}
