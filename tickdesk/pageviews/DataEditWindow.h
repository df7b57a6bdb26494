// The one data-edit window ("修改数据", command 28729) of the K-line panes. The page views keep
// it in this pointer; the window gets the pointer's address when it is made and clears it when
// it goes, so that a second command focuses it instead of making another. The panes reach the
// same window by its handle (chartlib/panes/DataEditWindowSlot.h), which it sets and clears.
#pragma once

class CWnd;

CWnd*& DataEditWindowPointer();
// The kept window is a live window.
bool IsDataEditWindowOpen();
