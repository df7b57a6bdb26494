// The text a formula's source had before the last save that changed it, kept in
// FomulaDefault.cfg (section "公式管理", key the formula's map key, "\r\n" stored as "?????")
// so that 恢复缺省 can put it back.
#pragma once
#include "platform/classlib/String.h"

struct FormulaDefaultEntry {
    CString key;     // the map key: type prefix character and name
    CString source;  // the source as opened

    // write: the source goes under the key (false when nothing could be written); otherwise the
    // stored value is read into source (empty when there is none).
    bool Exchange(bool write);

    // The file in the settings folder; made empty when missing.
    static CString FilePath();
    // Whether a source can be stored and come back unchanged.
    static bool CanStore(const CString& source);
    static CString Encode(const CString& source);
    static CString Decode(const CString& stored);
};
