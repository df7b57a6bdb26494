#include "commlib/DialUpPrompt.h"

#include <string>
#include "commlib/DialUpApi.h"

namespace {

// Plain message boxes in place of the skinned dialogs, and a dial that waits for the link.
class StandardDialUpPrompt : public DialUpPrompt
{
public:
    bool AskDialParams(RASDIALPARAMSA& params, BOOL&) override
    {
        std::string text = std::string("连接到 ") + params.szEntryName + " ?";
        return MessageBoxA(GetActiveWindow(), text.c_str(), "拨号网络", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    }

    HRASCONN Dial(RASDIALPARAMSA& params) override
    {
        DialUpApi api = BoundDialUpApi();
        if (!api.Complete())
            return nullptr;
        HRASCONN link = nullptr;
        // No notifier: the call returns once the link is up or has failed.
        DWORD error = api.dial(nullptr, nullptr, &params, 0, nullptr, &link);
        if (error != 0) {
            if (link)
                api.hangUp(link);
            char text[256] = "";
            if (api.getErrorString(error, text, sizeof text) != 0)
                wsprintfA(text, "%lu", static_cast<unsigned long>(error));
            MessageBoxA(GetActiveWindow(), text, "拨号网络", MB_OK | MB_ICONERROR);
            return nullptr;
        }
        return link;
    }

    bool AskHangUp() override
    {
        return MessageBoxA(GetActiveWindow(), "拨号网络正处于连接状态。\r\n您想断开它吗？", "拨号网络",
                           MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
    }
};

DialUpPrompt* g_prompt = nullptr;

} // namespace

DialUpPrompt& GetDialUpPrompt()
{
    static StandardDialUpPrompt standard;
    return g_prompt ? *g_prompt : standard;
}

void SetDialUpPrompt(DialUpPrompt* prompt)
{
    g_prompt = prompt;
}
