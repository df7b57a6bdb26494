// The display sources of the right-hand cost panes, kept per page data object: slot 0 for
// page 40008, slot 1 for page 40041. The page view reads them to reach the cost distribution.
#pragma once

class MainDataObject;

void SetRightCostSource(const MainDataObject* data, int slot, void* source);
// Null for a data object that is gone or never stored one.
void* GetRightCostSource(const MainDataObject* data, int slot);
