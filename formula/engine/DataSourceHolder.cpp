#include "formula/engine/DataSourceHolder.h"
#include "formula/engine/ZqDataSource.h"

DataSourceHolder::~DataSourceHolder() {
    delete m_pSource;
    m_pSource = nullptr;
}
