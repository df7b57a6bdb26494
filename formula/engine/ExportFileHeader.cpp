/*
 * Stores and loads three fields in one fixed order; both branches must keep it the same.
 */
#include "formula/engine/ExportFileHeader.h"
#include "platform/classlib/Archive.h"

ExportFileHeader::ExportFileHeader() : m_reserved(0), m_version(kCurrentVersion), m_tag("HowAreYou!") {}

void ExportFileHeader::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_reserved << m_version << m_tag;
    } else {
        ar >> m_reserved >> m_version >> m_tag;
    }
}
