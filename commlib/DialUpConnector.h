// The dial-up part of opening a connection: which phone-book entry to dial, and making sure
// its link is up (asking the user first) before the session connects.
#pragma once
#include <functional>
#include <string>
#include "commlib/DialUpApi.h"
#include "shared/market/SiteCommonInfo.h"

class DialUpPrompt;

// The entry to dial, empty for none. With extra data only the caller's browser flag counts;
// without it the settings' browser switch, then their dial switch and entry name.
std::string ChooseDialEntry(bool withExtra, int useBrowser, const SiteCommonInfo& settings,
                            const std::function<std::string()>& browserEntry);

// The browser's auto-dial entry, empty when the browser does not dial.
std::string BrowserDialEntry();

// The link the library dialled itself, null when none.
HRASCONN& LibraryDialUpLink();

class DialUpConnector
{
public:
    DialUpConnector(const DialUpApi& api, DialUpPrompt& prompt, HRASCONN& ownLink);

    // True when the connection may go on: nothing to dial, the entry's link is up, or it was
    // dialled now. False when the user cancelled or dialling gave no link.
    bool Prepare(const std::string& entry);
    // After a session is released: offers to hang up the library's own link while it is up.
    void OfferHangUp();

private:
    static constexpr DWORD kMaxListed = 10;

    // The phone-book entry of that name (compared without case and outer blanks), or empty.
    std::string FindEntry(const std::string& name);
    // True when a link of the entry is connected; links of it in any other state are hung up.
    bool HasConnectedLink(const std::string& entry);
    bool Dial(const std::string& entry);
    bool IsConnected(HRASCONN link);

    const DialUpApi& api_;
    DialUpPrompt& prompt_;
    HRASCONN& ownLink_;
};
