// The item lookups over the ini-style item files of the Setting folder (InfoTree.ini and
// the like): numbered entries count only keys with a value, in file order.
#pragma once
#include "platform/classlib/String.h"

// In Setting\lpszFile, section lpszSection: the value of the key named lpszWanted (case
// ignored) or, without one, of the n-th key with a value (from 0). *pOutKey gets the key
// last looked at. "" when nothing matches or the file is missing.
CString ReadSectionItem(LPCSTR lpszFile, int n, CString* pOutKey, LPCSTR lpszSection, LPCSTR lpszWanted);
// As ReadSectionItem over every section in file order, counting across sections; on a
// match *pOutSection (when given) gets the section.
CString ReadInfoItem(LPCSTR lpszFile, int n, CString* pOutKey, CString* pOutSection, LPCSTR lpszWanted);
