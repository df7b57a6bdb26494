/*
 * Follows the registry chain from a file name to a command: the extension's default value names a
 * class, the class's "shell" key lists verbs, and a verb holding "open" counts when its "command"
 * key has a default value. ExtensionHasHandler drives the walk and returns 0 at the first broken
 * link. ReadDefaultValue serves both ends of the chain, and RegistryKey closes each opened key on
 * every return path.
 */
#include "tickdesk/infoservice/ExtensionHandler.h"
#include <windows.h>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kValueRoom = 1024;

// A key closed when it goes.
class RegistryKey {
public:
    // A failed open leaves NULL in the object instead of reporting it, so callers test Get(), or
    // pass it to ReadDefaultValue, which takes NULL as "no value".
    RegistryKey(HKEY parent, const std::string& name)
    {
        if (::RegOpenKeyExA(parent, name.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS)
            m_key = NULL;
    }
    ~RegistryKey()
    {
        if (m_key != NULL)
            ::RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = NULL;
};

// The key's default value and its size in bytes, terminator included; false unless it is a
// string ended by its zero byte (a multi-string by two).
bool ReadDefaultValue(HKEY key, std::string& value, DWORD& size)
{
    // The two spare zero bytes lie beyond the size offered to the registry. A value longer than
    // 1024 bytes makes the query fail, so it is refused rather than cut.
    char buffer[kValueRoom + 2] = {};
    DWORD type = 0;
    size = kValueRoom;
    if (key == NULL ||
        ::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        size > kValueRoom)
        return false;
    // The registry hands back the bytes as they were stored, which need not end in a zero, so the
    // terminator is checked here. A REG_EXPAND_SZ value is returned with its variables unexpanded.
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        if (size < 1 || buffer[size - 1] != '\0')
            return false;
    } else if (type == REG_MULTI_SZ) {
        if (size < 2 || buffer[size - 1] != '\0' || buffer[size - 2] != '\0')
            return false;
    } else {
        return false;
    }
    value.assign(buffer, strnlen(buffer, size));
    return true;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool VerbHasCommand(HKEY shell, const std::string& verb)
{
    RegistryKey command(shell, verb + "\\command");
    std::string value;
    DWORD size = 0;
    // size counts the terminator: an empty command gives 1 and a one-character command 2, both
    // refused, while "ab" gives 3 and passes.
    return ReadDefaultValue(command.Get(), value, size) && size > 2;
}

}  // namespace

int ExtensionHasHandler(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    std::string extension = name;
    // A name that starts with a dot is used whole; otherwise the part from the last dot counts, so
    // "report.tar.gz" gives ".gz".
    if (extension[0] != '.') {
        const size_t dot = extension.rfind('.');
        if (dot == std::string::npos)
            return 0;
        extension = extension.substr(dot);
    }
    RegistryKey type(HKEY_CLASSES_ROOT, extension);
    std::string className;
    DWORD size = 0;
    if (!ReadDefaultValue(type.Get(), className, size) || className.empty())
        return 0;
    RegistryKey shell(HKEY_CLASSES_ROOT, className + "\\shell");
    if (shell.Get() == NULL)
        return 0;
    for (DWORD index = 0;; ++index) {
        char verb[256] = {};
        // The call overwrites verbSize with the length it found, so it is set again on each round.
        DWORD verbSize = sizeof verb;
        // The normal way out when no verb fits: the index passes the last subkey and the call
        // fails. Another error ends the search with 0 as well.
        if (::RegEnumKeyExA(shell.Get(), index, verb, &verbSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return 0;
        const std::string verbName(verb, strnlen(verb, sizeof verb));
        // A part of the name is enough, in either case: "OpenNew" matches too. A matching verb
        // without a command does not end the search.
        if (Lower(verbName).find("open") != std::string::npos && VerbHasCommand(shell.Get(), verbName))
            return 1;
    }
}
