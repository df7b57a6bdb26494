// Turning an information key (pattern, section, key, ini file) into the path or URL of a
// security's text or of a list item's file, and into the local folder of the key.
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/InfoItem.h"
#include "shared/market/StockKey.h"

// The default value of a key for items without an ini file: the item's own path, html.
extern const char kDefaultInfoItemValue[];

// 1 when resolved. section empty: the current provider; key empty: the pattern with the
// security's source name. The value is read from the ini file (of the Setting folder; a
// missing or empty key is written empty for the administrator and answers 0); its field 0 is
// the text's pattern, with the first "%s" the trimmed code. path, folder and fileType may be
// null. 0 also when section or key is no plain folder name, the ini file no plain file name,
// or the resolved path neither an http(s) address nor inside the program or information folder.
int ResolveInfoTextPath(const StockKey* stock, const char* pattern, CString* path, CString* folder,
                        const char* section, const char* key, const char* iniFile, CString* fileType);
// As ResolveInfoTextPath for a list item: field 1 of the value (kDefaultInfoItemValue without an
// ini file), its "%s" the item's path: whole without an ini file, else its file-name part.
int ResolveInfoItemPath(const StockKey* stock, const InfoItem* item, const char* pattern, CString* path,
                        CString* folder, const char* section, const char* key, const char* iniFile,
                        CString* fileType);
