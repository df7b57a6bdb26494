/*
 * Tests phone and mail text by plain character rules, returning 0 at the first rule broken and 1
 * when none is. Null or empty text fails both checks, and no state is kept.
 */
#include "tickdesk/infoservice/ContactChecks.h"
#include <cstring>
#include <string>

int IsValidPhoneNumber(const char* text, int minimumLength, bool anyPrefix)
{
    if (text == nullptr || *text == 0)
        return 0;
    const std::string phone(text);
    // Blanks and hyphens count towards the length too.
    if (minimumLength > 0 && static_cast<int>(phone.size()) < minimumLength)
        return 0;
    if (!anyPrefix) {
        static const char* const kMobilePrefixes[] = {"13", "14", "15", "17", "18", "19"};
        bool mobile = false;
        for (const char* prefix : kMobilePrefixes)
            mobile = mobile || phone.compare(0, 2, prefix) == 0;
        if (!mobile)
            return 0;
    }
    for (char c : phone)
        if (c != ' ' && c != '-' && (c < '0' || c > '9'))
            return 0;
    return 1;
}

int IsValidEmail(const char* text, int lengthLimit)
{
    if (text == nullptr || *text == 0)
        return 0;
    const std::string mail(text);
    // The limit itself is already too long: with 20, at most 19 characters pass.
    if (lengthLimit > 0 && static_cast<int>(mail.size()) >= lengthLimit)
        return 0;
    const size_t at = mail.find('@');
    // "ab@cd" just passes here, with two characters on either side, and then fails for want of a
    // dot.
    if (at == std::string::npos || at < 2 || mail.size() - at - 1 < 2)
        return 0;
    if (mail.find('@', at + 1) != std::string::npos)
        return 0;
    return mail.find('.', at + 1) != std::string::npos ? 1 : 0;
}
