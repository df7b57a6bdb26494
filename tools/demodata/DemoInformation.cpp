/*
 * Builds the demo's information settings and news files in memory and writes each list or settings
 * file only where none exists. Key turns a pattern and a source name into both an entry of the
 * path settings and the name of a folder for lists, which ties the two together. A list is a
 * 16-byte head followed by InfoItem records, and it goes to disk after the texts it points to. The
 * writers return a count of files or -1, which their callers pass on.
 */
#include "tools/demodata/DemoInformation.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "shared/market/FileWriteAside.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/InfoItem.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/ProgramFolders.h"

namespace {

const char kF10Pattern[] = "%sF10资讯路径";
// The key patterns of the information kinds; "%s" is the source name.
const char* const kPatterns[] = {kF10Pattern, "%s分时资讯路径", "%s盘后资讯路径", "%s特色资讯路径"};
// The source names of the demo markets' categories with the provider current.
const char* const kSources[] = {"上证", "上证基金", "深证", "深证基金"};
// Each kind's list is a news file named after the code; an item's text lies beside it.
const char kValue[] = "http://127.0.0.1/info/$code.nws;http://127.0.0.1/info/%s;html";
// The F10 items share one text file per security; a value holding "%s" would be a web page.
const char kF10Value[] = "http://127.0.0.1/info/$code.nws;http://127.0.0.1/info/$code_f10.txt;txt";
// Shared by the settings' addresses and the news writer, so the address and the file name agree.
const char kTreeNewsFile[] = "demonews.nws";

// Also true for a folder of that name.
bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Key(const char* pattern, const char* source)
{
    std::string key(pattern);
    // The pattern must hold "%s": without it find gives npos and replace throws std::out_of_range.
    key.replace(key.find("%s"), 2, source);
    return key;
}

// Four sources times four patterns give 16 entries, and the report entry follows once.
std::string InfoPathIni()
{
    std::string text = std::string("[") + kDemoInfoProvider + "]\r\n";
    for (const char* source : kSources)
        for (const char* pattern : kPatterns)
            text += Key(pattern, source) + "=" + (pattern == kPatterns[0] ? kF10Value : kValue) + "\r\n";
    // This "%s" goes into the file as it stands; Key is not applied to it.
    text += "%s报表资讯路径=http://127.0.0.1/info/report.txt;;txt\r\n";
    return text;
}

std::string InfoTreeIni()
{
    return std::string("[") + kDemoInfoProvider + "]\r\n" + kDemoInfoTreeKey + "=http://127.0.0.1/info/" + kTreeNewsFile +
           ";;html\r\n[网上个股资料]\r\n公司概况=http://127.0.0.1/f10/$code.htm;url\r\n";
}

// The stock selections of the information tree bar's 选股 page, and the names of the exchange
// and type fields of the loopback server's selection answers.
const char kSelectStockTreeIni[] = "[技术选股]\r\n放量上涨=VOL>MA(VOL,5) AND C>O;c;放量上涨\r\n";
const char kSelectStockTypeIni[] = "[交易所代码]\r\nSH=1101\r\nSZ=1201\r\n[类型代号]\r\n1=A股\r\n2=基金\r\n";

// Gives 1 for a written file, 0 for one already there and -1 for a failure, so results can be
// added once -1 is ruled out.
int WriteIfAbsent(const std::string& path, const std::string& text)
{
    if (Exists(path))
        return 0;
    return WriteFileAside(path.c_str(), text.data(), text.size()) ? 1 : -1;
}

// A news file of three dated items, each text in a file of its own beside it.
int WriteNews(const std::string& folder, const std::string& name, const std::string& subject)
{
    if (!CreateFolderPath(folder.c_str(), true))
        return -1;
    // The list is written last, so a run that broke off among the texts has left none and the next
    // run resumes, keeping the texts already there.
    if (Exists(folder + name))
        return 0;
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], "zqinfo", 6);
    int written = 0;
    for (int n = 1; n <= kDemoNewsItems; ++n) {
        InfoItem item{};
        // For n of 1, 2 and 3 this adds 1, 1 and 2 days; the numbers below become 100000, 110000
        // and 120000.
        item.date = 20261214 + (n + 1) / 2;  // two items of one day, then the next day
        item.number = 90000 + n * 10000;
        char text[128];
        std::snprintf(text, sizeof text, "演示新闻%s第%d条", subject.c_str(), n);
        // The item starts zeroed, so copying at most size - 1 bytes keeps a terminator and cuts a
        // longer title.
        std::strncpy(item.title, text, sizeof item.title - 1);
        // "demonews.nws" gives "demonews_1.txt" for the first item.
        const std::string file = name.substr(0, name.find('.')) + "_" + std::to_string(n) + ".txt";
        std::strncpy(item.path, file.c_str(), sizeof item.path - 1);
        const std::string body = std::string(text) + "：演示市场的资讯正文。\r\n";
        item.textOffset = 0;
        item.textLength = static_cast<int32_t>(body.size());
        item.serverKind = 258;
        bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
        if (!Exists(folder + file)) {
            if (!WriteFileAside((folder + file).c_str(), body.data(), body.size()))
                return -1;
            ++written;
        }
    }
    if (!WriteFileAside((folder + name).c_str(), bytes.data(), bytes.size()))
        return -1;
    // The extra one is the list itself: 4 on a first run.
    return written + 1;
}

// The post-market list of a security (information mines): items over three days, two of
// them without a time, and one without a date, which the day lists leave out.
int WritePostMarket(const std::string& folder, const std::string& name, const std::string& code)
{
    if (!CreateFolderPath(folder.c_str(), true))
        return -1;
    if (Exists(folder + name))
        return 0;
    struct Entry {
        int32_t date, time;
    };
    const Entry entries[] = {{20261214, 93000}, {20261214, 0}, {20261215, 150000}, {20261216, 0}, {0, 0}};
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], "zqinfo", 6);
    int written = 0;
    int n = 0;
    for (const Entry& entry : entries) {
        ++n;
        InfoItem item{};
        item.date = entry.date;
        // The number field carries the time here, and 0 stands for none.
        item.number = entry.time;
        char text[128];
        std::snprintf(text, sizeof text, "演示盘后资讯%s第%d条", code.c_str(), n);
        std::strncpy(item.title, text, sizeof item.title - 1);
        // The "_pm" keeps these names apart from those of WriteNews, as both kinds share the
        // address pattern in kValue.
        const std::string file = name.substr(0, name.find('.')) + "_pm" + std::to_string(n) + ".txt";
        std::strncpy(item.path, file.c_str(), sizeof item.path - 1);
        const std::string body = std::string(text) + "：演示市场的盘后资讯正文。\r\n";
        // The offset stays 0 from the initialiser, because each item has a text file to itself.
        item.textLength = static_cast<int32_t>(body.size());
        item.serverKind = 258;
        bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
        if (!Exists(folder + file)) {
            if (!WriteFileAside((folder + file).c_str(), body.data(), body.size()))
                return -1;
            ++written;
        }
    }
    if (!WriteFileAside((folder + name).c_str(), bytes.data(), bytes.size()))
        return -1;
    return written + 1;
}

// The F10 list of a security: three items whose ranges lie in one text file, the third an
// HTML text.
int WriteF10(const std::string& folder, const std::string& code, const std::string& name)
{
    if (!CreateFolderPath(folder.c_str(), true))
        return -1;
    const std::string list = folder + name;
    if (Exists(list))
        return 0;
    const std::string texts[] = {
        "公司概况\r\n演示证券" + code + "：演示市场的上市公司，主营演示业务。\r\n注册地址：演示市演示路1号。\r\n",
        "股本结构\r\n总股本：100000万股\r\n流通A股：80000万股\r\n限售股份：20000万股\r\n",
        "<P>财务摘要</P><TABLE border=1><TR><TD>每股收益</TD><TD>0.52元</TD></TR><TR><TD>净资产收益率</TD>"
        "<TD>11.3%</TD></TR></TABLE>"};
    const char* titles[] = {"公司概况", "股本结构", "财务摘要"};
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], "zqinfo", 6);
    std::string body;
    for (int n = 0; n < 3; ++n) {
        InfoItem item{};
        item.date = 20261216;
        item.number = n + 1;
        std::strncpy(item.title, titles[n], sizeof item.title - 1);
        std::strncpy(item.path, (code + "_f10.txt").c_str(), sizeof item.path - 1);
        // Taken before the append below, so the first range starts at 0 and the second at
        // texts[0].size(), counted in bytes.
        item.textOffset = static_cast<int32_t>(body.size());
        item.textLength = static_cast<int32_t>(texts[n].size());
        item.serverKind = 258;
        body += texts[n];
        bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
    }
    const std::string text = folder + code + "_f10.txt";
    // The text is written even if one exists, so that the new list's ranges fit it. If that fails,
    // the list is not attempted and a later run tries again.
    if (!WriteFileAside(text.c_str(), body.data(), body.size()) || !WriteFileAside(list.c_str(), bytes.data(), bytes.size()))
        return -1;
    return 2;
}

}  // namespace

std::string DemoServerSettingsText()
{
    std::string paths = InfoPathIni();
    // Swaps only the section header, up to its first ']', and leaves the entries alone. This
    // relies on InfoPathIni starting with that header.
    paths.replace(0, paths.find(']') + 1, std::string("[资讯路径-") + kDemoInfoProvider + "]");
    return InfoTreeIni() + "[" + kDemoPushedSection + "]\r\n推送公司新闻=http://127.0.0.1/info/" + kTreeNewsFile +
           ";;html\r\n" + paths + "[行情服务器地址]\r\n行情-推送站点=127.0.0.1:$port,0\r\n[实时解盘]\r\n1=" +
           kDemoCommentaryCategory + "\r\n[用户分组]\r\n用户分组=演示组\r\n[用户权限]\r\n限制查看=express=演示;group=演示组|class=$class|star=1\r\n";
}

int WriteDemoInfoSettings()
{
    const std::string setting(GetFolderPath(kFolderSetting));
    const int paths = WriteIfAbsent(setting + "infopath.ini", InfoPathIni());
    // A -1 is handed down the chain, so no later file is tried after a failure, while earlier ones
    // stay on disk.
    const int tree = paths < 0 ? -1 : WriteIfAbsent(setting + "InfoTree.ini", InfoTreeIni());
    const int selections = tree < 0 ? -1 : WriteIfAbsent(setting + "SelectStockTree.ini", kSelectStockTreeIni);
    const int types = selections < 0 ? -1 : WriteIfAbsent(setting + "SelectStockType.ini", kSelectStockTypeIni);
    // Testing types is enough, since it has inherited any earlier -1. Four new files give 4, and a
    // second run gives 0.
    return types < 0 ? -1 : paths + tree + selections + types;
}

int WriteDemoInfoNews(const std::vector<StockKey>& securities)
{
    const std::string info = std::string(GetFolderPath(kFolderInfoData)) + kDemoInfoProvider + "\\";
    int written = WriteNews(info + kDemoInfoTreeKey + "\\", kTreeNewsFile, "");
    for (const StockKey& key : securities) {
        CString code = key.GetCode();
        code.Trim();
        const std::string source(GetInfoSourceName(key.type, kDemoInfoProvider));
        for (const char* pattern : kPatterns) {
            // Catches a failure of the tree item's news or of the previous pass. After the last
            // pass, or with no securities, the final return hands it back.
            if (written < 0)
                return -1;
            // MakeLower changes the string it is called on, so it gets a copy; code keeps its case
            // for titles and the F10 text's name.
            const std::string name = std::string(CString(code).MakeLower()) + ".nws";
            const std::string folder = info + Key(pattern, source.c_str()) + "\\";
            // This compares pointers, not text, which works because pattern comes from kPatterns
            // itself. Reordering that table would change which writer a kind gets.
            const int n = pattern == kPatterns[0]   ? WriteF10(folder, std::string(code), name)
                          : pattern == kPatterns[2] ? WritePostMarket(folder, name, std::string(code))
                                                    : WriteNews(folder, name, std::string(code));
            // With empty folders a security adds 2 + 4 + 6 + 4 = 16 files.
            written = n < 0 ? -1 : written + n;
        }
    }
    return written;
}
