// The default trading client among the outside programs: an entry whose title names trading,
// Orderpad.exe of the program folder, or the program that "Software\ZqInfo\JyClient" names.
#pragma once
#include <functional>
#include "platform/classlib/String.h"

struct ExternalProgramEntry;
class CWnd;

extern const char kDefaultTradingTitle[];  // "默认交易委托"

// 1 when found (the entry filled, the running client's window published); else 0 with the
// entry's title "默认交易委托". A program named by the registry, which any program of the
// session may write, is taken only when the user agrees to its path.
int LocateTradingClient(ExternalProgramEntry& entry, CWnd* pOwner = nullptr);

// Asks the user about a registry-named trading client (Yes/No "提示"); tests answer instead.
// The previous one comes back; empty puts the message box back.
using TradingClientConfirm = std::function<bool(CWnd* pOwner, const CString& path)>;
TradingClientConfirm SetTradingClientConfirm(TradingClientConfirm confirm);
