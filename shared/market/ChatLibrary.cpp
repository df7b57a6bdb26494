#include "shared/market/ChatLibrary.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/SavedPasswords.h"

const char kChatLibraryFileName[] = "ruvar.dll";

namespace {

const char kSiteSection[] = "行情站点信息";

// Wipes the secrets it watches when it goes, whichever way the call ends.
class SecretsWiper
{
public:
    SecretsWiper(CString& first, CString& second) : first_(first), second_(second) {}
    ~SecretsWiper()
    {
        WipeText(first_);
        WipeText(second_);
    }
    SecretsWiper(const SecretsWiper&) = delete;
    SecretsWiper& operator=(const SecretsWiper&) = delete;

private:
    CString& first_;
    CString& second_;
};

} // namespace

ChatLibrary::ChatLibrary(CommSiteSettings* settings) : settings_(settings) {}

int ChatLibrary::Load()
{
    if (library_.IsLoaded())
        return 1;
    if (!library_.Load(kChatLibraryFileName)) {
        message_ = CString("装载失败,文件") + kChatLibraryFileName + "不存在或者已损坏!   ";
        return 0;
    }
    library_.Bind("HwRegisterDialog", registerDialog_);
    library_.Bind("HwAutoLoggin", autoLoggin_);
    library_.Bind("HwUnRegister", unRegister_);
    library_.Bind("HwChannalRoom", channalRoom_);
    if (!autoLoggin_ || !unRegister_) {
        message_ = CString("加载接口函数失败,可能使用了不匹配版本的") + kChatLibraryFileName + "文件!   ";
        Release();
        return 0;
    }
    return 1;
}

int ChatLibrary::Start()
{
    if (!library_.IsLoaded())
        return 0;
    // Outlive the library's calls, so that what it was handed stays readable (and wiped).
    SavedUser user;
    ProxySettings proxy;
    try {
        LogIn(user, proxy);
        if (channalRoom_)
            channalRoom_(1);
        return 1;
    } catch (...) {
        message_ = CString("运行畅聊助手时出现无法预知的错误,请检查文件") + kChatLibraryFileName + "的完整性!   ";
    }
    // Released only once the exception is gone: its object may belong to the library.
    Release();
    return 0;
}

void ChatLibrary::LogIn(SavedUser& user, ProxySettings& proxy)
{
    CommSiteSettings ownSettings;
    CommSiteSettings& settings = settings_ ? *settings_ : ownSettings;
    SecretsWiper wiper(user.password, proxy.password);
    settings.ReadSavedUser(kSiteSection, &user, -1);
    if (registerDialog_ && (user.user.IsEmpty() || user.password.IsEmpty())) {
        registerDialog_();
        return;
    }
    const int useProxy = settings.ReadProxySettings(kSiteSection, &proxy);
    char port[16];
    wsprintfA(port, "%d", proxy.port);
    if (autoLoggin_)
        autoLoggin_(user.user, user.password, ProxyMode(useProxy, proxy.type), proxy.host, port, proxy.user,
                    proxy.password);
}

int ChatLibrary::ProxyMode(int useProxy, int proxyType)
{
    if (!useProxy)
        return 0;
    switch (proxyType) {
    case 0:
        return 1;
    case 1:
        return 3;
    default:
        return 2;
    }
}

void ChatLibrary::Unload()
{
    if (library_.IsLoaded() && unRegister_)
        unRegister_();
    Release();
    message_.Empty();
}

void ChatLibrary::Release()
{
    library_.Release();
    registerDialog_ = nullptr;
    autoLoggin_ = nullptr;
    unRegister_ = nullptr;
    channalRoom_ = nullptr;
}
