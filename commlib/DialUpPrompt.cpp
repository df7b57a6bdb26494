#include "commlib/DialUpPrompt.h"

#include "commlib/DialHangUpDlg.h"
#include "commlib/DialLoginDlg.h"
#include "commlib/DialProgressDlg.h"
#include "commlib/DialUpApi.h"

namespace {

CWnd* ActiveWindow()
{
    HWND active = ::GetActiveWindow();
    return active != NULL ? CWnd::FromHandle(active) : nullptr;
}

// The skinned dialogs: the dial prompt, the dialling dialog (whose modal run keeps the
// thread's messages going while the dial-up library dials) and the hang-up prompt.
class SkinnedDialUpPrompt : public DialUpPrompt
{
public:
    bool AskDialParams(RASDIALPARAMSA& params, BOOL& savePassword) override
    {
        CDialLoginDlg dlg(&params, ActiveWindow());
        dlg.m_nSavePassword = savePassword ? 1 : 0;
        if (dlg.DoModal() != IDOK)
            return false;
        savePassword = dlg.m_nSavePassword ? TRUE : FALSE;
        return true;
    }

    HRASCONN Dial(RASDIALPARAMSA& params) override
    {
        DialUpApi api = BoundDialUpApi();
        if (!api.Complete())
            return nullptr;
        HRASCONN link = nullptr;
        CDialProgressDlg dlg(&link, params, ActiveWindow(), api);
        dlg.DoModal();
        return link;
    }

    bool AskHangUp() override
    {
        CDialHangUpDlg dlg(ActiveWindow());
        return dlg.DoModal() == IDOK;
    }
};

DialUpPrompt* g_prompt = nullptr;

} // namespace

DialUpPrompt& GetDialUpPrompt()
{
    static SkinnedDialUpPrompt standard;
    return g_prompt ? *g_prompt : standard;
}

void SetDialUpPrompt(DialUpPrompt* prompt)
{
    g_prompt = prompt;
}
