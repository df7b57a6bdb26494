/*
 * Rebuilds the table with empty values; no earlier content survives a Resize.
 */
#include "tickdesk/infoservice/TextRowArray.h"

void CTextRowArray::Resize(int rows, int columns)
{
    m_rows.clear();
    if (rows < 1)
        return;
    m_rows.assign(static_cast<size_t>(rows), std::vector<std::string>(columns > 0 ? static_cast<size_t>(columns) : 0));
}
