/*
 * Turns a configured page address into one that can be opened: a web address gets its login fields
 * filled in, other text is appended to a skin folder. Separately, it decodes hexadecimal text into
 * bytes.
 */
#include "tickdesk/info/InfoAddressRule.h"
#include <cstring>
#include "shared/market/RunLog.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/info/InfoServiceAccount.h"

bool IsWebAddress(const CString& address)
{
    return std::strncmp(address, "http://", 7) == 0 || std::strncmp(address, "www.", 4) == 0;
}

CString SubstituteLoginFields(const CString& address)
{
    CString filled = address;
    filled.Replace("%username%", GetInfoServiceUser());
    // Replace returns the number of replacements, so the log line appears only when the field was
    // present.
    if (filled.Replace("%password%", "") > 0)
        WriteRunLog("CHtmlInfoDlg: the password field of an address is left empty");
    return filled;
}

CString ResolveInfoAddress(const CString& address)
{
    if (IsWebAddress(address))
        return SubstituteLoginFields(address);
    return GetSkinFolder(1) + address;
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}
}  // namespace

std::string HexDecodeText(const CString& text)
{
    std::string bytes;
    const int length = text.GetLength();
    for (int i = 0; i < length; i += 2) {
        const int high = HexDigit(text[i]);
        const int low = i + 1 < length ? HexDigit(text[i + 1]) : 0;
        // "4a" gives 4 * 16 + 10 = 74, the letter J; a lone "4" gives 64. A decoded zero byte
        // stays in the string, so its length must come from size().
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}
