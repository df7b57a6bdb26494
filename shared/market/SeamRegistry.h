// Seams: hooks a lower folder declares and the start-up installs. Every seam declares itself
// here when its file is linked (ZQ_SEAM) and its setter records what it was given
// (ZQ_SEAM_SET), so the program can tell which seams still give their neutral answer.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

struct SeamState {
    std::string name;
    bool installed;
};

// The seam's slot; the name is kept, not copied, so it must be a literal.
int DeclareSeam(const char* name);
void MarkSeamInstalled(int slot, bool installed);
// Every declared seam, in the order of declaration.
std::vector<SeamState> GetSeamStates();

// Whether a setter's argument is a real form: a non-null hook, pointer or service object;
// a value with no null state always is.
template <class T>
bool IsSeamArgument(const T& value)
{
    if constexpr (std::is_constructible_v<bool, const T&>)
        return static_cast<bool>(value);
    else
        return true;
}

#define ZQ_SEAM(name) static const int kZqSeam_##name = DeclareSeam(#name)
#define ZQ_SEAM_SET(name, argument) MarkSeamInstalled(kZqSeam_##name, IsSeamArgument(argument))
