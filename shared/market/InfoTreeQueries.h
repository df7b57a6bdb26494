// Two queries on the information tree settings (InfoTree.ini of the Setting folder): which of
// its sections list online stock information, and the entries of sections.
#pragma once
#include "platform/classlib/String.h"

class CStringArray;

// The names of the sections holding "网上个股资料" (in file order); their count. A null file
// means InfoTree.ini of the Setting folder.
int GetOnlineStockInfoSections(CStringArray& out, const char* file = nullptr);
// The key names of every section of the list, in list order; their count.
int GetInfoTreeSectionKeys(const CStringArray& sections, CStringArray& out, const char* file = nullptr);
// 1 when there are such sections and they have entries.
int HasOnlineStockInfo(const char* file = nullptr);
