#include "shared/market/PageStyleSettings.h"
#include <cstring>
#include "shared/market/ProgramFolders.h"

namespace {

const char kStyleSection[] = "页面风格";

class WindowStyleSettings : public CommSiteSettings {
public:
    CString GetFileName() override { return GetFolderPath(kFolderSetting) + "windowstyle.ini"; }
};

}  // namespace

CommSiteSettings& GetPageStyleSettings()
{
    static auto* settings = new WindowStyleSettings;
    return *settings;
}

CString ReadCurrentStyleName()
{
    return GetPageStyleSettings().ReadString(kStyleSection, "当前风格", "");
}

int ReadPageStyle(const char* name, PageStyleInfo& style)
{
    if (name == nullptr || *name == '\0')
        return 0;
    CommSiteSettings& settings = GetPageStyleSettings();
    style.name = name;
    style.colorTemplate = settings.ReadString(kStyleSection, "配色模板", "");
    style.hotKeyTemplate = settings.ReadString(name, "快键模板", "");
    style.defaultPage = settings.ReadString(name, "默认页面", "动态显示牌");
    style.indexBar = static_cast<int16_t>(settings.ReadInt(name, "指数条", 4096));
    if (style.defaultPage.IsEmpty())
        return 0;
    uint8_t* bytes = nullptr;
    int length = 0;
    settings.ReadBytes(name, "默认股票", &bytes, &length);
    if (bytes != nullptr && length == static_cast<int>(sizeof(StockKey)))
        std::memcpy(&style.defaultStock, bytes, sizeof(StockKey));
    delete[] bytes;
    return 1;
}

int ReadCurrentPageStyle(PageStyleInfo& style)
{
    const CString name = ReadCurrentStyleName();
    return ReadPageStyle(name, style);
}
