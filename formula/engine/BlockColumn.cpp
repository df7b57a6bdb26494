#include "formula/engine/BlockColumn.h"

BlockColumn::~BlockColumn() { delete arguments; }

void BlockColumn::CopyFrom(const BlockColumn* source) {
    if (source == nullptr || source == this) return;
    id = source->id;
    name = source->name;
    routine = source->routine;
    delete arguments;
    arguments = nullptr;
    if (source->arguments != nullptr) {
        arguments = new CPtrArray;
        arguments->Append(*source->arguments);
    }
}
