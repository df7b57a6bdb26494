// The outside programs of the application profile's section "外部程序" as the menus and the
// frame's commands read them: one value per entry, "title;command line;parameters;
// identifier;start folder;flags", under the key of its command ("29112" onward).
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "tickdesk/frame/ExternalProgram.h"

constexpr UINT kFirstOutsideProgramCommand = 29112;
constexpr UINT kLastOutsideProgramMenuCommand = 29121;  // the menus show ten
constexpr UINT kLastOutsideProgramCommand = 29122;
constexpr int kMaxOutsideProgramEntries = 11;
constexpr int32_t kOutsideProgramExecutable = 0x30;
constexpr int32_t kOutsideProgramHidden = 0x02;
extern const char kOutsideProgramSection[];  // "外部程序"
extern const char kTradingClientSection[];   // "外部委托设置"

// The fields of one stored value into the entry: at most six are taken, the texts cut to
// what the menu and the launcher take, the flags a decimal within 32 bits (else the entry's
// own flags stay). The title; empty, with the entry untouched, for fewer than two fields.
CString ParseOutsideProgramValue(const CString& value, ExternalProgramEntry& entry);
// The value of the key in "外部程序" of the application profile, parsed.
CString ParseOutsideProgramEntry(LPCSTR lpszKey, ExternalProgramEntry& entry);
// The entry of a command 29112 to 29122: the key "%d" of the command, or, in a section that
// lacks it (a profile written under titles), the key at (command - 29112) in file order.
// Any other command gives an empty title.
CString GetOutsideProgramEntry(UINT nCommand, ExternalProgramEntry& entry);
// Appends an item for each of the commands 29112 to 29121 whose entry has a title and is not
// hidden (flag 0x02), at the end of the menu; the number of items appended.
int AppendOutsideProgramMenu(HMENU hMenu);
