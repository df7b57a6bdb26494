// One node of a compiled formula tree. The parser builds the tree; evaluation walks it.
#pragma once
#include <cstddef>
#include <cstdint>

enum ExprNodeFlags : uint8_t {
    kNodeOwnsName = 0x1,          // name holds an owned name text
    kNodeDefineNow = 0x2,         // an assignment evaluated once by the compiler
    kNodeOwnsCallRecord = 0x4,    // payload: FunctionCallRecord (operation 170)
    kNodeOwnsReference = 0x8,     // payload: reference record (operation 171)
    kNodeOwnsDataSource = 0x10,   // payload: data-source holder (operation 172)
    kNodeStringLiteral = 0x20,
    kNodeBlockMembers = 0x40,     // payload: BlockMemberList of a block argument, not owned
};

struct ExprNode {
    ExprNode* left = nullptr;    // owned: first operand, argument tree, name node of an assignment
    ExprNode* right = nullptr;   // owned: second operand
    uint8_t operation = 0;       // FormulaOpCode
    uint8_t flags = 0;           // ExprNodeFlags
    uint16_t height = 0;         // of the subtree, kept by the compiler to bound the recursion
    void* payload = nullptr;     // call record, reference record or data-source holder
    union {
        double number;           // operation 64
        char* name;              // named nodes (kNodeOwnsName)
    };
    ExprNode() : number(0.0) {}

    // Trees are made and freed node by node: freed nodes are kept for the next ones.
    static void* operator new(size_t size);
    static void operator delete(void* node, size_t size) noexcept;
};
