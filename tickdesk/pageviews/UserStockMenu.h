// The user's own stock-menu items of "STockMenu.ini" (section "新增菜单"): listing them, running
// one by its position, and opening the items bound to 30128/30129 for a stock.
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/String.h"

constexpr int kUserStockBoundFirst = 30128;   // F9 and the report grids
constexpr int kUserStockBoundSecond = 30129;  // F10, F11 and the pane host
// The page frame runs the ids 28953 + 0 ... 38.
constexpr int kUserStockMenuMaxItems = 39;
// What every entry point of the bound items answers.
constexpr int kUserStockMenuHandled = 1024;

// One key of the section: its value split at "," (empty fields count).
struct UserStockMenuEntry {
    std::vector<CString> fields;
    bool IsItem() const { return fields.size() >= 3; }
    bool IsListed() const { return IsItem() && !fields[0].IsEmpty(); }
};

// The entries in key order; empty when the file or section is missing.
std::vector<UserStockMenuEntry> ReadUserStockMenuEntries();

// Where the items open: the active page frame's information browser (set by the frame).
class UserStockMenuHost {
public:
    virtual ~UserStockMenuHost() = default;
    virtual void OpenInfoAddress(LPCSTR lpszAddress) = 0;
};
UserStockMenuHost* GetUserStockMenuHost();
UserStockMenuHost* SetUserStockMenuHost(UserStockMenuHost* pHost);

// An address the browser may open: a web address (http, https) or a local page (.htm, .html,
// .mht) — never a program.
bool IsUserStockMenuAddress(const CString& address);
// A stock code fit for an address: one to six letters or digits.
bool IsUserStockMenuCode(const CString& code);

// The item at the position (command 28953 + position): its address as written. 0 when there is
// no such item or the address is refused.
int RunUserStockMenuItem(int nPosition);
// Opens every item bound to nBound with "/" code ".html?;urlnotbar" after its address.
// The number opened.
int OpenBoundUserStockItems(int nBound, LPCSTR lpszCode);

// The entry points: 30128 and 30129 for the code; each answers 1024.
int ExecUserStockMenuCommand(LPCSTR lpszCode);
int ExecUserStockMenuItem(LPCSTR lpszCode);
