// The series element: a double and an optional owned attachment. An indicator line is an array
// of these, one per bar. The plain element operations below look at no marker: the callers test
// for the invalid value themselves (CalcValueEqualsInt, IsInvalidValue).
#pragma once
#include <cstdint>
#include <cstddef>
#include "formula/engine/FormulaMarkers.h"

struct CalcAttachment;

struct CalcValue {
    double value;
    CalcAttachment* attachment;  // owned; made and released through the host services (kind 3)

    // The invalid value with no attachment.
    CalcValue() : value(kInvalidValue), attachment(nullptr) {}
    explicit CalcValue(double x) : value(x), attachment(nullptr) {}
    // A copy carries its own copy of the attachment.
    CalcValue(const CalcValue& other) : value(other.value), attachment(nullptr) { CopyFrom(&other); }
    CalcValue(CalcValue&& other) noexcept : value(other.value), attachment(other.attachment) {
        other.attachment = nullptr;
    }
    CalcValue& operator=(const CalcValue& other) {
        if (this != &other) CopyFrom(&other);
        return *this;
    }
    CalcValue& operator=(CalcValue&& other) noexcept;
    ~CalcValue() { ReleaseAttachment(); }

    // Releases the attachment (kind 3) and clears it; answers the release service's result. The
    // test is inline: arrays of elements without attachments are destroyed without a call each.
    int ReleaseAttachment() { return attachment != nullptr ? ReleaseOwnedAttachment() : 0; }
    // Releases the current attachment, then, with an allocate service and either the force flag or
    // a source, attaches allocate(source, 3): a copy of the source, or a new empty record.
    CalcAttachment* SetAttachment(const CalcAttachment* source, bool force);
    // Nothing for null; else the double, and an own copy of other's attachment (or none).
    void CopyFrom(const CalcValue* other);

    // Element as truth: the double differs from 0.
    explicit operator bool() const { return value != 0.0; }

private:
    int ReleaseOwnedAttachment();
};

static_assert(offsetof(CalcValue, value) == 0);
static_assert(offsetof(CalcValue, attachment) == 8);
static_assert(sizeof(CalcValue) == 8 + sizeof(void*), "a double and a pointer, no padding");

// When false, no array of elements holds an attachment. With the library's own services installed
// it is true while any attachment they made is alive, whoever wrote it into an element; with other
// services, while one made through SetAttachment is.
bool AnyElementAttachmentLive();

// True when the element's double equals the integer (tests against the markers).
inline bool CalcValueEqualsInt(const CalcValue& e, int32_t n) { return e.value == static_cast<double>(n); }

// Equality.
inline bool operator==(const CalcValue& a, const CalcValue& b) { return a.value == b.value; }
inline bool operator==(const CalcValue& e, double x) { return e.value == x; }
inline bool operator==(double x, const CalcValue& e) { return x == e.value; }
inline bool operator!=(const CalcValue& e, double x) { return e.value != x; }
inline bool operator!=(double x, const CalcValue& e) { return x != e.value; }

// Order.
inline bool operator<(const CalcValue& a, const CalcValue& b) { return a.value < b.value; }
inline bool operator<(double x, const CalcValue& e) { return x < e.value; }
inline bool operator>(const CalcValue& a, const CalcValue& b) { return a.value > b.value; }
inline bool operator>(const CalcValue& e, double x) { return e.value > x; }
inline bool operator>(double x, const CalcValue& e) { return x > e.value; }
inline bool operator>(const CalcValue& e, int32_t n) { return e.value > static_cast<double>(n); }
inline bool operator<(const CalcValue& e, int32_t n) { return e.value < static_cast<double>(n); }
inline bool operator<=(const CalcValue& e, double x) { return e.value <= x; }
inline bool operator<=(double x, const CalcValue& e) { return x <= e.value; }
inline bool operator<=(const CalcValue& e, int32_t n) { return e.value <= static_cast<double>(n); }
inline bool operator>=(const CalcValue& a, const CalcValue& b) { return a.value >= b.value; }
inline bool operator>=(const CalcValue& e, double x) { return e.value >= x; }
inline bool operator>=(double x, const CalcValue& e) { return x >= e.value; }

// Arithmetic: a new value with the result double and no attachment. Division is not guarded.
inline CalcValue operator+(const CalcValue& a, const CalcValue& b) { return CalcValue(a.value + b.value); }
inline CalcValue operator+(const CalcValue& e, double x) { return CalcValue(e.value + x); }
inline CalcValue operator+(double x, const CalcValue& e) { return CalcValue(x + e.value); }
inline CalcValue operator-(const CalcValue& a, const CalcValue& b) { return CalcValue(a.value - b.value); }
inline CalcValue operator-(const CalcValue& e, double x) { return CalcValue(e.value - x); }
inline CalcValue operator-(double x, const CalcValue& e) { return CalcValue(x - e.value); }
inline CalcValue operator*(const CalcValue& a, const CalcValue& b) { return CalcValue(a.value * b.value); }
inline CalcValue operator*(const CalcValue& e, double x) { return CalcValue(e.value * x); }
inline CalcValue operator*(double x, const CalcValue& e) { return CalcValue(x * e.value); }
inline CalcValue operator*(const CalcValue& e, int32_t n) { return CalcValue(e.value * n); }
inline CalcValue operator*(int32_t n, const CalcValue& e) { return CalcValue(n * e.value); }
inline CalcValue operator/(const CalcValue& a, const CalcValue& b) { return CalcValue(a.value / b.value); }
inline CalcValue operator/(const CalcValue& e, double x) { return CalcValue(e.value / x); }
inline CalcValue operator/(double x, const CalcValue& e) { return CalcValue(x / e.value); }
inline CalcValue operator/(const CalcValue& e, int32_t n) { return CalcValue(e.value / n); }

// Logic.
inline bool operator!(const CalcValue& e) { return e.value == 0.0; }
inline bool operator||(double x, const CalcValue& e) { return x != 0.0 || e.value != 0.0; }
inline bool operator&&(double x, const CalcValue& e) { return x != 0.0 && e.value != 0.0; }
