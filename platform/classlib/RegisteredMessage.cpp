#include "platform/classlib/RegisteredMessage.h"
#include <map>
#include <mutex>
#include <string>

UINT AfxRegisterWindowMessage(LPCSTR lpszName)
{
    if (lpszName == nullptr || lpszName[0] == '\0')
        return 0;
    static std::mutex lock;
    static std::map<std::string, UINT>* known = new std::map<std::string, UINT>;
    std::lock_guard<std::mutex> guard(lock);
    auto it = known->find(lpszName);
    if (it != known->end())
        return it->second;
    const UINT id = ::RegisterWindowMessageA(lpszName);
    if (id != 0)
        (*known)[lpszName] = id;
    return id;
}
