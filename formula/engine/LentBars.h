// Gives back, when it goes, the bar records lent to a data source (SetBars with lent): until
// then the caller keeps them unchanged and the source reads them in place. A screening lends
// each security's records for its evaluation instead of having every bar copied before the
// condition reads a few of them.
#pragma once
#include "formula/engine/ZqDataSource.h"

class LentBars {
public:
    explicit LentBars(CZqDataSource* source) : source_(source) {}
    LentBars(const LentBars&) = delete;
    LentBars& operator=(const LentBars&) = delete;
    ~LentBars() {
        if (source_ != nullptr) source_->ReturnLentBars();
    }

private:
    CZqDataSource* source_;
};
