// Files that servers send whole (answers 0x0501 to 0x0505) and the real-time commentary items
// they push (0x0A08). Files go to the folder their kind or name selects, each with its
// download stamp recorded beside it; commentary items go into a favourites sub-folder with a
// ".fav" index of 520-byte items. Every path from an answer or from serversetting.ini must
// stay inside its destination folder; anything else stores nothing and is logged.
#pragma once
#include <cstdint>
#include <functional>
#include "platform/classlib/StringArray.h"
#include "platform/classlib/String.h"

constexpr int kFileAnswerHead = 420;
constexpr int kCommentaryItemHead = 76;
constexpr int kFavoriteItemSize = 520;

// Files one 0x0501 to 0x0505 answer of length bytes.
void FileDownloadedFile(const void* packet, int length);
// Files the items of one 0x0A08 answer; a walk that reaches past length stores nothing.
void FileCommentaryAnswer(const void* packet, int length);

// With a list: empties it and appends the first field of every value of the commentary
// sections of Setting\serversetting.ini; returns "". Without: the first field of the key's
// value in the first section that holds it, with that section's server kind (-1 and "" when
// none does).
CString LoadServerSettingItems(int key, CStringArray* list, int* serverKind);
// Stores one commentary item (its 76-byte head and text, itemLength bytes in all) into the
// folder's content file and index. 1 when stored.
int SaveCommentaryItem(const void* item, int itemLength, const char* folderName, int serverKind);

// Hands a stored 0x0505 file answer to the system block conversion (OnSystemBlockFile
// unless replaced; null sets that back).
using SystemBlockHandler = std::function<void(const void* packet, int length)>;
void SetSystemBlockHandler(SystemBlockHandler handler);
// Opens a stored help file by its full path; the shell by default. Tests replace it.
using DownloadedFileOpener = std::function<void(const char* path)>;
void SetDownloadedFileOpener(DownloadedFileOpener opener);
