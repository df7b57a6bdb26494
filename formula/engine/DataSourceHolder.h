// The payload of a data-source switch node: the data source its subtree is evaluated over.
#pragma once

class CZqDataSource;

class DataSourceHolder {
public:
    explicit DataSourceHolder(CZqDataSource* source = nullptr) : m_pSource(source) {}
    DataSourceHolder(const DataSourceHolder&) = delete;
    DataSourceHolder& operator=(const DataSourceHolder&) = delete;
    // The holder owns its source.
    virtual ~DataSourceHolder();

    CZqDataSource* m_pSource;
};
