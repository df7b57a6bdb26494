// The shut-down rewrite of ColProperty.cfg: every line the dictionary owns is collected
// first and the file is then written once, through a temporary file that replaces the old
// one only when it is whole. Sections and keys the dictionary does not write are kept as
// they were.
#pragma once
#include <windows.h>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/classlib/String.h"

class ColumnFileRewrite {
public:
    explicit ColumnFileRewrite(LPCSTR path);

    // The line "key=value" for section; a later Set of the same section and key replaces it.
    void Set(LPCSTR section, LPCSTR key, const CString& value);
    bool IsEmpty() const { return m_sections.empty(); }

    // The new file text from the old one (empty when there is none).
    CString Merge(const CString& oldText) const;
    // Reads the old file, writes the merged text aside and replaces the file; false leaves
    // the old file as it was.
    bool Commit();

private:
    struct Entry {
        CString key;
        CString value;
    };
    struct Section {
        CString name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index;  // key as the profile compares it -> entry

        // The entry of key, or -1.
        long Find(const CString& key) const;
    };
    Section* FindSection(LPCSTR name);
    const Section* FindSection(LPCSTR name) const;

    CString m_path;
    std::vector<Section> m_sections;
};
