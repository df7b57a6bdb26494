#include "shared/market/InfoPaths.h"
#include <cstring>
#include <string>
#include "shared/market/FolderCreation.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"

namespace {

const char kFullProvider[] = "巨潮资讯";

// The text with its invalid characters replaced; empty when it is still no plain name.
CString PlainName(const CString& text)
{
    std::string name(static_cast<const char*>(text));
    MakeValidFileName(name.data(), '-');
    return IsPlainFileName(name.c_str()) ? CString(name.c_str()) : CString();
}

}  // namespace

void ReadInfoPath(const char* text, CString& pattern, CString& section, CString& key, CString& iniFile)
{
    CString* fields[] = {&pattern, &section, &key, &iniFile};
    for (CString* field : fields)
        field->Empty();
    const std::string all = text ? text : "";
    size_t start = 0;
    int n = 0;
    for (; n < 4; ++n) {
        const size_t cut = all.find(';', start);
        *fields[n] = all.substr(start, cut == std::string::npos ? std::string::npos : cut - start).c_str();
        fields[n]->Trim();
        if (cut == std::string::npos) {
            ++n;
            break;
        }
        start = cut + 1;
    }
    if (n < 4)
        iniFile = "infopath.ini";
}

CString GetInfoSourceName(MarketType word, const CString& provider)
{
    const bool full = provider == kFullProvider;
    const int category = word & 0xF;
    switch (word & 0xF000) {
    case 0x2000: return "港股";
    case 0x4000: return "期货";
    case 0x5000: return "外盘";
    case 0x8000: return "外汇";
    case 0x1000:
        break;
    default: return "未知";
    }
    switch (word & 0xFFF0) {
    case 0x1100:
        if (!full)
            return "上证";
        return category == 3 ? "上证债券" : category == 10 ? "上证权证" : category == 4 ? "上证基金" : "上证";
    case 0x1200:
        if (!full)
            return "深证";
        return category == 3 ? "深证债券" : category == 10 ? "深证权证" : category == 4 ? "深证基金" : "深证";
    default:
        return "股票";
    }
}

int GetStockInfoFolder(const StockKey* stock, const CString& pattern, const CString& section, const CString& key,
                       CString& folder)
{
    folder.Empty();
    // A request without a section names the current provider's.
    CString sectionName = section;
    sectionName.Trim();
    if (sectionName.IsEmpty())
        sectionName = GetInfoProvider();
    CString keyName = key;
    keyName.Trim();
    if (keyName.IsEmpty() && stock != nullptr && !pattern.IsEmpty() && pattern.Find("%s") >= 0) {
        const CString source = GetInfoSourceName(stock->type, sectionName);
        keyName = pattern;
        keyName.Replace("%s", source);
    }
    const CString sectionFolder = PlainName(sectionName), keyFolder = PlainName(keyName);
    if (sectionFolder.IsEmpty() || keyFolder.IsEmpty())
        return 0;
    const CString path = GetFolderPath(kFolderInfoData) + sectionFolder + "\\" + keyFolder + "\\";
    if (!CreateFolderPath(path, true))
        return 0;
    folder = path;
    return 1;
}

CString GetFavoritesFolder(const char* subFolder)
{
    if (subFolder == nullptr || *subFolder == '\0')
        subFolder = "Favorites";
    if (!IsPlainFileName(subFolder))
        return CString();
    const CString path = GetFolderPath(kFolderInfoData) + subFolder + "\\";
    return CreateFolderPath(path, true) ? path : CString();
}

CString JoinInfoFields(const char* pattern, const char* section, const char* key, const char* iniFile)
{
    CString joined;
    const char* fields[] = {pattern, section, key, iniFile};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            joined += ";";
        joined += fields[i] != nullptr && *fields[i] != '\0' ? fields[i] : " ";
    }
    return joined;
}

CString SubstituteUrlVariables(const char* pattern, const StockKey* stock)
{
    CString text(pattern != nullptr ? pattern : "");
    if (stock == nullptr)
        return text;
    // ASCII letters only: a double-byte character's trail byte may be a capital.
    std::string lowered(static_cast<const char*>(text));
    for (size_t i = 0; i < lowered.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(lowered[i]);
        if (CString::IsLeadByte(c) && i + 1 < lowered.size())
            ++i;
        else if (c >= 'A' && c <= 'Z')
            lowered[i] = static_cast<char>(c - 'A' + 'a');
    }
    text = lowered.c_str();
    const char* exchange = "";
    switch (stock->type & 0xF000) {
    case 0x1000:
        exchange = (stock->type & 0xFFF0) == 0x1100 ? "shase" : (stock->type & 0xFFF0) == 0x1200 ? "sznse" : "";
        break;
    case 0x4000: exchange = "future"; break;
    case 0x8000: exchange = "exchange"; break;
    default: break;
    }
    text.Replace("$jys", exchange);
    CString code(stock->GetCode());
    code.Trim();
    text.Replace("$code", code);
    return text;
}

CString ReplaceFirstFormatField(const CString& text, const CString& value)
{
    const int at = text.Find("%s");
    return at < 0 ? text : text.Left(at) + value + text.Mid(at + 2);
}

CString GetUserDefInfoFolder()
{
    return GetFavoritesFolder("UsrDefInfo");
}

CString GetInfoSearchFolder()
{
    return GetFavoritesFolder("Search");
}

int IsSpecialInfoMenuItem(const char* text)
{
    if (text == nullptr)
        return 0;
    for (const char* start : {"添加主菜单", "添加资料子菜单", "_系统信息_", "$$$$$$"})
        if (std::strncmp(text, start, std::strlen(start)) == 0)
            return 1;
    return 0;
}
