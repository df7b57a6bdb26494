// Page captions as tree paths: "父::子" puts page 子 below item 父; "\::" stands for "::"
// and "\\" for "\" inside a segment.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/String.h"

class CTreeCtrl;

// Splits the first segment off path at the first "::" not preceded by an odd number of
// backslashes; without one the whole text is the segment and rest is empty.
void SplitPagePath(const CString& path, CString& segment, CString& rest);

// Finds or appends (item data -1) the item of each segment below parent; the item reached
// last, or null when an insertion failed.
HTREEITEM InsertPagePath(CTreeCtrl& tree, const CString& path, HTREEITEM parent);
