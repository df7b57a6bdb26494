// The process-wide hot-key tables (commands, chord bindings, text bindings), their template
// files in the Keyboard folder and the key names shown for them.
#pragma once
#include <cstdint>
#include "chartlib/settings/HotKeyItem.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/TypedPtrArray.h"

class CListCtrl;
class CPublicData;

using HotKeyItemList = CTypedPtrArray<CPtrArray, CHotKeyItem*>;

// Command ids a binding may carry.
constexpr int32_t kHotKeyFirstCommand = 0;
constexpr int32_t kHotKeyLastCommand = 15;

// Modes of LoadHotKeyTemplate.
constexpr int kHotKeyWrite = 0;
constexpr int kHotKeyReplace = 1;
constexpr int kHotKeyAdd = 2;  // any other non-zero mode adds too

// "F1" to "F12" (any case) give 0x70 to 0x7B; any other name the code of its first character.
int KeyNameToCode(const char* name);
// A chord from a text such as "Ctrl+Shift+F5": "Ctrl", "Shift" and "Alt" parts (any case)
// add their bits, the last part is the key (0 for an empty text).
HotKeyChord ParseKeyText(const char* text);
// The shown name of a virtual-key code: digits, numeric-pad 1 to 9 (0x61 to 0x69 and on to
// 0x6F as the characters from '1'), letters and "F1" to "F12"; empty for any other code.
CString KeyCodeName(int key);

// The tables.
HotKeyItemList& GetHotKeyItemList();
// The command bound to a packed chord or a text; false when none.
bool FindChordCommand(uint32_t packedChord, int32_t* commandId);
bool FindTextCommand(const char* text, int32_t* commandId);
// The number of chord and of text bindings.
int GetChordBindingCount();
int GetTextBindingCount();

// Bind a packed chord or a text to a command, replacing an earlier binding. An id outside
// 0 to 15 binds nothing (false).
bool SetChordCommand(uint32_t packedChord, int32_t commandId);
bool SetTextCommand(const char* text, int32_t commandId);
// Binds the item's text (when not empty) and chord (when set) to its command.
void RegisterHotKeyItem(const CHotKeyItem* item);
// RegisterHotKeyItem for the item held as the data of each row, in row order.
void RegisterHotKeyList(CListCtrl* list);
// Empties both maps and the item list, freeing what they own.
void ClearHotKeys();
// Creates the nine default commands when there are none, then appends a row for each item:
// its name, the item as row data, its key text (sub-item 1) and its text (sub-item 2).
void FillHotKeyList(CListCtrl* list);

// Mode 0 writes the tables to the file (replacing it only once the new one is whole); mode 1
// empties the tables and reads the file; another mode reads it adding to the tables. A file
// that cannot be opened changes nothing; a corrupt one is removed, changes nothing (the
// tables stay empty in mode 1) and gives false.
bool LoadHotKeyTemplate(const char* path, int mode);
// The file of a template name in the Keyboard folder; empty when the name is not one plain
// file name.
CString HotKeyTemplatePath(const char* name);
// Loads, in mode 1, the hot-key template the current page style of data names; false when it
// names none or the template cannot be read.
bool LoadStyleHotKeyTemplate(CPublicData* data);
