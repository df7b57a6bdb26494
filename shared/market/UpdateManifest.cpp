/*
 * Turns the manifest's bytes into entries, all or nothing: the text is cut into lines, each line
 * into fields at tabs, and one line that fails a check empties the list and ends the parse. The
 * parse looks each name up among the entries taken so far, without regard to case, and so refuses
 * a name listed twice.
 */
#include "shared/market/UpdateManifest.h"
#include "shared/market/UpdatePaths.h"

namespace {

bool IsHexDigest(CString& s)
{
    if (s.GetLength() != 64)
        return false;
    // Lowers the caller's string in place, so the digest that Parse stores afterwards is already
    // in lower case.
    s.MakeLower();
    for (int i = 0; i < 64; ++i) {
        char c = s[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// The fields of one line split at tabs (a tab is never a trail byte in GBK).
std::vector<CString> Fields(const CString& line)
{
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        int tab = line.Find('\t', start);
        if (tab < 0) {
            fields.push_back(line.Mid(start));
            return fields;
        }
        fields.push_back(line.Mid(start, tab - start));
        start = tab + 1;
    }
}

} // namespace

bool UpdateManifest::Parse(const ByteVector& text, CString& why)
{
    m_entries.clear();
    CString all(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size()));
    if (all.GetLength() != static_cast<int>(text.size())) {
        why = "更新清单含有非法字符";
        return false;
    }
    int start = 0, lineNo = 0;
    // A text ending in '\n' gives one last empty line, which is skipped; start then moves to
    // length + 1 and the loop ends.
    while (start <= all.GetLength()) {
        int end = all.Find('\n', start);
        CString line = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
        start = end < 0 ? all.GetLength() + 1 : end + 1;
        ++lineNo;
        line.TrimRight("\r");
        if (line.IsEmpty() || line[0] == '#')
            continue;
        std::vector<CString> f = Fields(line);
        ManifestEntry e;
        if (f.size() == 3) {
            e.name = f[0];
            e.target = f[1];
            e.sha256 = f[2];
        }
        bool nameOk = f.size() == 3 && IsSafeRelativeTarget(e.name) && e.name.FindOneOf("\\/") < 0;
        // With other than three fields e stays empty and nameOk is false, so the later tests are
        // not reached.
        if (!nameOk || !IsSafeRelativeTarget(e.target) || !IsHexDigest(e.sha256) || Find(e.name)) {
            why.Format("更新清单第%d行格式不正确", lineNo);
            m_entries.clear();
            return false;
        }
        m_entries.push_back(e);
    }
    return true;
}

const ManifestEntry* UpdateManifest::Find(const CString& name) const
{
    // The pointer returned leads into m_entries and is good only until the next Parse.
    for (const ManifestEntry& e : m_entries) {
        if (e.name.CompareNoCase(name) == 0)
            return &e;
    }
    return nullptr;
}
