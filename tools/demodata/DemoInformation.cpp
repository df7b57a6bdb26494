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

// The key patterns of the information kinds; "%s" is the source name.
const char* const kPatterns[] = {"%sF10资讯路径", "%s分时资讯路径", "%s盘后资讯路径", "%s特色资讯路径"};
// The source names of the demo markets' categories with the provider current.
const char* const kSources[] = {"上证", "上证基金", "深证", "深证基金"};
// Each kind's list is a news file named after the code; an item's text lies beside it.
const char kValue[] = "http://127.0.0.1/info/$code.nws;http://127.0.0.1/info/%s;html";
const char kTreeNewsFile[] = "demonews.nws";

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Key(const char* pattern, const char* source)
{
    std::string key(pattern);
    key.replace(key.find("%s"), 2, source);
    return key;
}

std::string InfoPathIni()
{
    std::string text = std::string("[") + kDemoInfoProvider + "]\r\n";
    for (const char* source : kSources)
        for (const char* pattern : kPatterns)
            text += Key(pattern, source) + "=" + kValue + "\r\n";
    text += "%s报表资讯路径=http://127.0.0.1/info/report.txt;;txt\r\n";
    return text;
}

std::string InfoTreeIni()
{
    return std::string("[") + kDemoInfoProvider + "]\r\n" + kDemoInfoTreeKey + "=http://127.0.0.1/info/" + kTreeNewsFile +
           ";;html\r\n[网上个股资料]\r\n公司概况=http://127.0.0.1/f10/$code.htm;url\r\n";
}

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
    if (Exists(folder + name))
        return 0;
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], "zqinfo", 6);
    int written = 0;
    for (int n = 1; n <= kDemoNewsItems; ++n) {
        InfoItem item{};
        item.date = 20261214 + (n + 1) / 2;  // two items of one day, then the next day
        item.number = 90000 + n * 10000;
        char text[128];
        std::snprintf(text, sizeof text, "演示新闻%s第%d条", subject.c_str(), n);
        std::strncpy(item.title, text, sizeof item.title - 1);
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
    return written + 1;
}

}  // namespace

std::string DemoServerSettingsText()
{
    std::string paths = InfoPathIni();
    paths.replace(0, paths.find(']') + 1, std::string("[资讯路径-") + kDemoInfoProvider + "]");
    return InfoTreeIni() + "[" + kDemoPushedSection + "]\r\n推送公司新闻=http://127.0.0.1/info/" + kTreeNewsFile +
           ";;html\r\n" + paths + "[行情服务器地址]\r\n行情-推送站点=127.0.0.1:$port,0\r\n[实时解盘]\r\n1=" +
           kDemoCommentaryCategory + "\r\n[用户分组]\r\n用户分组=演示组\r\n[用户权限]\r\n限制查看=express=演示;group=演示组|class=1\r\n";
}

int WriteDemoInfoSettings()
{
    const std::string setting(GetFolderPath(kFolderSetting));
    const int paths = WriteIfAbsent(setting + "infopath.ini", InfoPathIni());
    const int tree = paths < 0 ? -1 : WriteIfAbsent(setting + "InfoTree.ini", InfoTreeIni());
    return tree < 0 ? -1 : paths + tree;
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
            if (written < 0)
                return -1;
            const std::string name = std::string(code.MakeLower()) + ".nws";
            const int n = WriteNews(info + Key(pattern, source.c_str()) + "\\", name, std::string(code));
            written = n < 0 ? -1 : written + n;
        }
    }
    return written;
}
