#include "tools/quoteserver/ServerFiles.h"

#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "shared/market/PacketBytes.h"
#include "tools/demodata/DemoFinanceFigures.h"
#include "tools/demodata/DemoInformation.h"
#include "tools/quoteserver/ConditionAnswer.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/FixedText.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr size_t kAnswerHead = 420;
constexpr size_t kRequestName = 228;
constexpr size_t kRequestNameSize = 192;
constexpr size_t kRequestStamp = 20;
constexpr size_t kRequestStampFlag = 32;
constexpr size_t kStampCompared = 12;  // the request's int32 at +32 is its stamp flag

struct TextFile {
    const char* name;
    const char* text;
};

// GBK text: this file is compiled with the program's execution character set.
const TextFile kTextFiles[] = {
    {"stockclock.ini", "[stockclock]\r\nopen=0930\r\nclose=1500\r\nnoon=1130\r\nafternoon=1300\r\n"
                       "[仓位马力表]\r\n画图类型=0\r\n仓位=62.5\r\n"
                       "[提示内容]\r\n演示市场：指数站上均线，仓位六成左右，逢低加仓。\r\n"},
    // Ratings by market letters and code; the client reads "SH" + code first.
    {"stockstar.ini", "[股票星级评分]\r\nSH600000=4\r\nSH600036=5\r\nSZ000001=3\r\nSZ000002=2\r\nSH601398=1\r\n"},
    // The title bar's scrolling information texts.
    {"info.cfg", "[Info]\r\n1=演示资讯：指数震荡走高\r\n2=演示公告：周末系统维护\r\n3=演示提示：注意控制仓位\r\n"},
    // One section per ticker item: the shown text in two parts, then the link when it has one.
    {"dynnews.ini", "[news1]\r\ntext=演示市场动态\r\nmore=指数震荡走高\r\nlink=html\\dynnews_demo.htm\r\n"
                    "[news2]\r\ntext=演示操作提示\r\nmore=程序功能\r\nlink=#x#0\r\n"
                    "[news3]\r\ntext=演示收盘点评\r\nmore=成交温和放大\r\n"},
    {"serversetting.ini", "[实时解盘-258]\r\n1=演示解盘;demo\r\n"},
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileAside(path.c_str(), bytes.data(), bytes.size());
}

// Finance figures made up for every share of the demo market (its own market has none), as
// a server sends them: a 16-byte head, then per stock its key, 4 bytes and 39 values.
std::vector<uint8_t> ReceivedFinance()
{
    std::vector<uint8_t> table(16, 0);
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if ((word & 0xF000) != 0x1000)
            return true;
        for (int i = 0; i < market->GetStockCount(); ++i) {
            const StockEntry* stock = market->GetStock(i);
            if (stock == nullptr || (stock->key.type & 0xF) == 0)
                continue;  // indices have no figures
            const size_t out = table.size();
            table.resize(out + 168, 0);
            PutValue(table.data(), out, stock->key);
            float items[kFinanceItemCount] = {};
            DemoFinanceItems(stock->key, items);  // the figures the 0x0801 answers carry
            std::memcpy(table.data() + out + 12, items, sizeof items);
        }
        return true;
    });
    return table;
}

uint32_t PackedDate(int32_t yyyymmdd)
{
    const auto year = static_cast<uint32_t>(yyyymmdd / 10000);
    const auto month = static_cast<uint32_t>(yyyymmdd / 100 % 100);
    const auto day = static_cast<uint32_t>(yyyymmdd % 100);
    return (year << 20) | (month << 16) | (day << 11);
}

// The demo market's ex-rights as a server sends them: per stock a 16-byte head with its key,
// 20-byte events with packed dates, -1; a second -1 ends the table.
std::vector<uint8_t> ReceivedExRights()
{
    std::vector<uint8_t> table;
    const auto append = [&table](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        table.insert(table.end(), p, p + size);
    };
    ForEachMarket([&](MarketType, MarketInfo* market) {
        for (int i = 0; i < market->GetStockCount(); ++i) {
            const StockEntry* stock = market->GetStock(i);
            const ExRightList* items = stock != nullptr ? FindExRightList(&stock->key) : nullptr;
            if (items == nullptr || items->empty())
                continue;
            uint8_t head[16] = {};
            std::memcpy(head, &stock->key, sizeof(StockKey));
            append(head, sizeof(head));
            for (const ExRightItem& item : *items) {
                const uint32_t date = PackedDate(item.date);
                const float terms[4] = {item.bonusShares, item.rightsShares, item.rightsPrice, item.dividend};
                append(&date, 4);
                append(terms, sizeof(terms));
            }
            append(&kExRightEndMark, 4);
        }
        return true;
    });
    append(&kExRightEndMark, 4);
    return table;
}

// The demo's system blocks: the keys of the demo shares in sysblock.dat (12-byte records), and
// blocks over runs of them in sysblock.ini.
std::vector<uint8_t> ReceivedBlockKeys()
{
    std::vector<uint8_t> keys;
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if ((word & 0xF000) != 0x1000)
            return true;
        for (int i = 0; i < market->GetStockCount(); ++i) {
            const StockEntry* stock = market->GetStock(i);
            if (stock == nullptr || (stock->key.type & 0xF) == 0)
                continue;
            const size_t out = keys.size();
            keys.resize(out + 12, 0);
            PutValue(keys.data(), out, stock->key);
        }
        return true;
    });
    return keys;
}

std::string ReceivedBlockNames(size_t keys)
{
    const size_t half = keys / 2;
    return "[演示行业]\r\n演示甲类=0," + std::to_string(half) + "\r\n演示乙类=" + std::to_string(half) + "," +
           std::to_string(keys - half) + "\r\n[演示地区]\r\n演示全部=0," + std::to_string(keys) + "\r\n";
}

std::vector<uint8_t> Bytes(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

}  // namespace

bool ServerFiles::Open(const std::string& dataFolder, std::string& error)
{
    folder_ = dataFolder + "files\\";
    // The settings block's demo text, for --settings; a file of the user's is kept. The demo
    // texts of earlier runs become today's: the one without the star switch, and the one before
    // it that gave every login the fixed class 1.
    const std::string settings = dataFolder + "settings.ini";
    std::string withoutStar = DemoServerSettingsText();
    withoutStar.erase(withoutStar.find("|star=1"), 7);
    std::string classOne = withoutStar;
    classOne.replace(classOne.find("class=$class"), 12, "class=1");
    std::vector<uint8_t> held;
    const std::string heldText = GetFileAttributesA(settings.c_str()) != INVALID_FILE_ATTRIBUTES &&
                                         ReadWholeFile(settings.c_str(), held)
                                     ? std::string(held.begin(), held.end())
                                     : std::string();
    if (GetFileAttributesA(settings.c_str()) == INVALID_FILE_ATTRIBUTES || heldText == withoutStar ||
        heldText == classOne)
        WriteFile(settings, Bytes(DemoServerSettingsText().c_str()));
    // A folder of an earlier run gets the files it lacks (the system blocks came later).
    const bool existed = GetFileAttributesA(folder_.c_str()) != INVALID_FILE_ATTRIBUTES;
    bool ok = true;
    if (GetFileAttributesA((folder_ + "sysblock.ini").c_str()) == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryA(folder_.c_str(), nullptr);
        const std::vector<uint8_t> blockKeys = ReceivedBlockKeys();
        ok = WriteFile(folder_ + "sysblock.dat", blockKeys);
        ok = WriteFile(folder_ + "sysblock.ini", Bytes(ReceivedBlockNames(blockKeys.size() / 12).c_str())) && ok;
    }
    // The screening conditions came later too.
    if (GetFileAttributesA((folder_ + kConditionFileName).c_str()) == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryA(folder_.c_str(), nullptr);
        ok = WriteFile(folder_ + kConditionFileName, Bytes(DemoConditionText())) && ok;
    }
    if (existed) {
        if (!ok)
            error = "cannot write the served files into " + folder_;
        return ok;
    }
    for (const TextFile& file : kTextFiles)
        ok = WriteFile(folder_ + file.name, Bytes(file.text)) && ok;
    ok = WriteFile(folder_ + "curfinance.fin", ReceivedFinance()) && ok;
    LoadExRightFile("");  // the demo market's own default.PWR (the module folder is the data)
    ok = WriteFile(folder_ + "exright.dat", ReceivedExRights()) && ok;
    FreeExRightMap(false);
    if (!ok)
        error = "cannot write the served files into " + folder_;
    return ok;
}

std::vector<uint8_t> ServerFiles::Stamp(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    std::vector<uint8_t> stamp(16, 0);
    std::memcpy(stamp.data(), &hash, 8);
    const auto size = static_cast<uint32_t>(bytes.size());
    std::memcpy(stamp.data() + 8, &size, 4);
    return stamp;
}

ServerFiles::Outcome ServerFiles::Answer(const uint8_t* request, size_t length, std::vector<uint8_t>& answer,
                                         std::string& name) const
{
    name.clear();
    if (request == nullptr || length < kRequestName + 1)
        return Outcome::kUnknown;
    const size_t room = std::min(length - kRequestName, kRequestNameSize);
    name = FixedFieldText(reinterpret_cast<const char*>(request) + kRequestName, room).GetString();
    std::vector<uint8_t> bytes;
    if (!IsPlainFileName(name.c_str()) || !ReadWholeFile((folder_ + name).c_str(), bytes))
        return Outcome::kUnknown;
    const std::vector<uint8_t> stamp = Stamp(bytes);
    if (length >= kRequestStampFlag + 4 && ValueAt<int32_t>(request, kRequestStampFlag) == 1 &&
        std::memcmp(request + kRequestStamp, stamp.data(), kStampCompared) == 0)
        return Outcome::kUnchanged;
    answer.assign(kAnswerHead, 0);
    PutValue<uint16_t>(answer.data(), 0, kFileRequest);
    answer[2] = request[2];
    answer[3] = request[3];
    std::memcpy(answer.data() + 16, stamp.data(), 16);
    std::memcpy(answer.data() + 224, name.data(), std::min<size_t>(name.size(), 191));
    PutValue<int32_t>(answer.data(), 416, static_cast<int32_t>(bytes.size()));
    answer.insert(answer.end(), bytes.begin(), bytes.end());
    return Outcome::kAnswered;
}

std::string ServerFiles::CommentaryText(int32_t number)
{
    char text[128] = {};
    std::snprintf(text, sizeof(text), "演示市场第%d条解盘: 大盘平稳。", static_cast<int>(number));
    return text;
}

int32_t ServerFiles::CommentaryNumberOf(const std::string& title)
{
    static const std::string prefix = "演示解盘 ";
    if (title.size() <= prefix.size() || title.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const int32_t number = std::atoi(title.c_str() + prefix.size());
    return number > 0 ? number : 0;
}

std::vector<uint8_t> ServerFiles::AnnouncementList(int32_t day, int count)
{
    constexpr size_t kItem = 256, kData = 420;
    std::vector<uint8_t> answer(kData + kItem * static_cast<size_t>(count), 0);
    PutValue<uint16_t>(answer.data(), 0, kInfoListAnswer);
    PutValue<uint32_t>(answer.data(), 4, kAnnouncementOwner);
    const char path[] = "%s分时资讯路径";
    std::memcpy(answer.data() + 32, path, std::strlen(path));
    PutValue<int32_t>(answer.data(), 416, static_cast<int32_t>(kItem * static_cast<size_t>(count)));
    for (int i = 0; i < count; ++i) {
        uint8_t* item = answer.data() + kData + kItem * static_cast<size_t>(i);
        PutValue<int32_t>(item, 3, day);
        PutValue<int32_t>(item, 7, 93000 + i * 100);  // hhmmss, one minute apart
        char title[64] = {};
        std::snprintf(title, sizeof(title), "演示公告 %d", i + 1);
        std::memcpy(item + 11, title, std::strlen(title));
        char second[80] = {};
        std::snprintf(second, sizeof(second), "demo\\announce%d.txt", i + 1);
        std::memcpy(item + 75, second, std::strlen(second));
    }
    return answer;
}

std::vector<uint8_t> ServerFiles::NoticePush(int32_t number, int32_t day, int32_t time, const std::string& title)
{
    std::vector<uint8_t> push(340, 0);
    static const char kPath[] = "\\InfoData\\R123.txt";
    PutValue<uint16_t>(push.data(), 0, kInfoNoticePush);
    PutValue<int32_t>(push.data(), 16, number);
    std::memcpy(push.data() + 20, kPath, sizeof kPath - 1);
    PutValue<int32_t>(push.data(), 87, day);
    PutValue<int32_t>(push.data(), 91, time);
    std::memcpy(push.data() + 95, title.data(), std::min<size_t>(title.size(), 63));
    return push;
}

std::vector<uint8_t> ServerFiles::CommentaryPush(int32_t day, int32_t number, uint16_t category, int32_t time)
{
    char title[64] = {};
    std::snprintf(title, sizeof(title), "演示解盘 %d", static_cast<int>(number));
    const std::string body = CommentaryText(number);
    const char* text = body.c_str();
    const auto textLength = static_cast<uint16_t>(body.size());
    std::vector<uint8_t> push(20 + 76, 0);
    PutValue<uint16_t>(push.data(), 0, kCommentaryPush);
    PutValue<uint16_t>(push.data(), 16, category);
    PutValue<uint16_t>(push.data(), 18, 1);
    PutValue<int32_t>(push.data(), 20, day);
    PutValue<int32_t>(push.data(), 24, time >= 0 ? time : number);
    std::memcpy(push.data() + 28, title, std::strlen(title));
    // Every second item shows only its summary, with "more" to click.
    PutValue<int16_t>(push.data(), 20 + 72, static_cast<int16_t>(number % 2 == 0 ? 1 : 0));
    PutValue<uint16_t>(push.data(), 20 + 74, textLength);
    push.insert(push.end(), text, text + textLength);
    return push;
}
