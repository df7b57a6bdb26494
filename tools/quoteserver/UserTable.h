// The accounts the server accepts: read from a file named on its command line, one
// "user=password" a line (blank lines and lines starting with '#' are skipped). Nothing is
// compiled in; without a file only an accept-any server lets anyone in.
#pragma once
#include <map>
#include <string>

class UserTable {
public:
    // False (with the reason) when the file cannot be read or holds no account.
    bool Load(const std::string& path, std::string& error);
    void Add(const std::string& user, const std::string& password) { users_[user] = password; }
    // The password of the user; false for an unknown one.
    bool Find(const std::string& user, std::string& password) const;
    size_t Size() const { return users_.size(); }

private:
    std::map<std::string, std::string> users_;
};
