/*
 * Fills the account map from a text file of user=password lines and answers lookups in it by
 * copying the password out.
 */
#include "tools/quoteserver/UserTable.h"

#include <fstream>

bool UserTable::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the users file " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t eq = line.find('=');
        // The first '=' splits the line, so "bob=a=b" gives bob the password "a=b" and "bob=" an
        // empty one; a line without a name is passed over.
        if (eq == 0 || eq == std::string::npos)
            continue;
        users_[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (users_.empty()) {
        error = "the users file " + path + " names no account";
        return false;
    }
    return true;
}

bool UserTable::Find(const std::string& user, std::string& password) const
{
    auto it = users_.find(user);
    if (it == users_.end())
        return false;
    password = it->second;
    return true;
}
