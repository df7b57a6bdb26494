// The formula engine's compile and evaluation error codes with their messages: the one table.
// Each row gives the name used in the code, the code stored in a CompileError and the text the
// editor shows (empty for a code without one).
#pragma once
#include <cstdint>

// Each row is handed to the macro passed as X, so one list can yield the enum here and, with
// another X, anything else built from name, code or text. Every row but the last needs its
// trailing backslash, and a line comment inside the table would swallow the rows after it, because
// lines are joined before comments are removed. The codes are not contiguous: -1020 has no row, so
// a code cannot be turned into a row index by subtraction.
#define ZQ_COMPILE_ERROR_TABLE(X)                                                   \
    X(kErrorNoTree, -1000, "")                                                      \
    X(kErrorDivideByZero, -1001, "被 0 除")                                         \
    X(kErrorUnknown, -1002, "未知错误")                                             \
    X(kErrorUndefinedVariable, -1003, "变量未定义")                                 \
    X(kErrorLogArgument, -1004, "log 参数错")                                       \
    X(kErrorVariableExists, -1005, "变量已经存在")                                  \
    X(kErrorFunctionExists, -1006, "函数已经存在")                                  \
    X(kErrorCopyFailed, -1007, "操作单元复制失败")                                  \
    X(kErrorInvalidVariable, -1008, "无效变量")                                     \
    X(kErrorNoFunction, -1009, "函数不存在")                                        \
    X(kErrorUnknownName, -1010, "变量不存在")                                       \
    X(kErrorOperator, -1011, "操作符错误")                                          \
    X(kErrorArguments, -1012, "函数参数错误")                                       \
    X(kErrorLeftOver, -1013, "不能识别的字符")                                      \
    X(kErrorAfterPlus, -1014, "+加号右边错误")                                      \
    X(kErrorAfterMinus, -1015, "-减号右边错误")                                     \
    X(kErrorAfterTimes, -1016, "+乘号右边错误")                                     \
    X(kErrorAfterDivide, -1017, "-除号右边错误")                                    \
    X(kErrorAfterPower, -1018, "^乘方右边错误")                                     \
    X(kErrorOpenBracket, -1019, "(左括号错误")                                      \
    X(kErrorCloseBracket, -1021, ")右括号错误")                                     \
    X(kErrorOpenBar, -1022, "| |绝对值左边错误")                                    \
    X(kErrorCloseBar, -1023, "| |绝对值右边错误")                                   \
    X(kErrorAfterComparison, -1024, "逻辑操作符右边错误(< > = == >= <= <> !=)")     \
    X(kErrorAfterComma, -1025, "逗号右边错误")                                      \
    X(kErrorAfterOr, -1026, "or || 逻辑或右边错误")                                 \
    X(kErrorAfterAnd, -1027, "and && 逻辑并且右边错误")                             \
    X(kErrorAfterDefine, -1028, ":=赋值表达式右边错误")                             \
    X(kErrorAfterOutput, -1029, ":绘图操作符右边错误")                              \
    X(kErrorAfterNot, -1030, "!取反右边错误")                                       \
    X(kErrorNameTaken, -1031, "标识符已经存在")                                     \
    X(kErrorNoName, -1032, "标识符未定义")                                          \
    X(kErrorComment, -1033, "注释错误/**/ //")                                      \
    X(kErrorNoExpression, -1034, "至少需要一个表达式")                              \
    X(kErrorNoOutput, -1035, "至少需要一个绘图表达式")                              \
    X(kErrorNoClosingQuote, -1036, "缺少引用符号")                                  \
    X(kErrorReference, -1037, "缺少引用参数")                                       \
    X(kErrorPeriod, -1038, "不能识别的周期")

// The enum is unscoped, so the row names land in the enclosing scope and must be unique there. A
// repeated name fails to compile, but a repeated code would pass unnoticed and make two errors
// indistinguishable.
enum CompileErrorCode : int32_t {
// Takes name and code and drops the text: the row for -1001 becomes kErrorDivideByZero = -1001,
// and the comma left after the last row is legal in an enum. The helper is undefined again right
// after use, so it does not leak into including files.
#define ZQ_COMPILE_ERROR_NAME(name, code, text) name = code,
    ZQ_COMPILE_ERROR_TABLE(ZQ_COMPILE_ERROR_NAME)
#undef ZQ_COMPILE_ERROR_NAME
};
