// The market files of InitDat while a re-initialisation runs: moved aside, deleted once the
// new initialisation has been filed, put back when the connection ends before that, so a
// server that never answers leaves the previous files for the next start.
#pragma once
#include "platform/classlib/String.h"

class InitFolderAside {
public:
    // Moves the folder (no trailing backslash needed) aside and leaves an empty one; false
    // when it could not be moved (the folder then stays as it was).
    bool Begin(const CString& folder);
    // The new files are in place: the old ones go.
    void Commit();
    // The new, partial files go and the old ones come back.
    void Restore();
    bool IsPending() const { return !m_folder.IsEmpty(); }

private:
    CString m_folder;
    CString m_aside;
};

InitFolderAside& GetInitFolderAside();
