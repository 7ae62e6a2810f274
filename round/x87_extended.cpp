// Every rounding operation of the x87 form runs between two loads of the
// control word: first the round's own (64-bit precision, round-to-nearest),
// then the caller's again. A program linked with -mpc64, or a library that
// sets 53-bit precision, would otherwise change millions of figures.
#include "round/x87_extended.h"

#if defined(HOTELSIM_HAS_X87)

#include <cmath>

namespace {

// The control word's fields: precision control in bits 8-9 (3 = 64-bit
// significand) and rounding control in bits 10-11 (0 = to nearest, ties to
// even).
constexpr std::uint16_t PrecisionControl = 0x0300;
constexpr std::uint16_t RoundingControl = 0x0C00;
constexpr std::uint16_t Precision64 = 0x0300;
constexpr std::uint16_t RoundToNearest = 0x0000;

// The compiler keeps volatile asm statements in their order but may move plain
// arithmetic across them. So the operands are passed through an empty volatile
// asm after the round's word is loaded, and the result through another before
// the caller's word comes back: the arithmetic depends on the first and feeds
// the second, and so it runs between the two loads.
//
// Only precision and rounding are the round's own; the exception masks stay
// the caller's, so a caller who unmasked one gets its trap as from its own
// arithmetic. The caller's word is most often the round's already (it is the
// system's default), and then nothing is loaded.
class ControlWordScope {
public:
    ControlWordScope()
    {
        __asm__ volatile("fnstcw %0" : "=m"(saved_));
        const std::uint16_t own =
            static_cast<std::uint16_t>((saved_ & ~(PrecisionControl | RoundingControl)) | Precision64 | RoundToNearest);
        changed_ = own != saved_;
        if (changed_)
            __asm__ volatile("fldcw %0" : : "m"(own));
    }
    ~ControlWordScope()
    {
        if (changed_)
            __asm__ volatile("fldcw %0" : : "m"(saved_));
    }
    ControlWordScope(const ControlWordScope&) = delete;
    ControlWordScope& operator=(const ControlWordScope&) = delete;

private:
    std::uint16_t saved_ = 0;
    bool changed_ = false;
};

template <typename T>
void Fence(T& value)
{
    __asm__ volatile("" : "+m"(value));
}

} // namespace

X87Extended::operator double() const
{
    ControlWordScope scope;
    long double value = value_;
    Fence(value);
    double stored = static_cast<double>(value);
    Fence(stored);
    return stored;
}

X87Extended operator*(X87Extended a, X87Extended b)
{
    ControlWordScope scope;
    Fence(a.value_);
    Fence(b.value_);
    X87Extended result;
    result.value_ = a.value_ * b.value_;
    Fence(result.value_);
    return result;
}

X87Extended operator/(X87Extended a, X87Extended b)
{
    ControlWordScope scope;
    Fence(a.value_);
    Fence(b.value_);
    X87Extended result;
    result.value_ = a.value_ / b.value_;
    Fence(result.value_);
    return result;
}

X87Extended operator+(X87Extended a, X87Extended b)
{
    ControlWordScope scope;
    Fence(a.value_);
    Fence(b.value_);
    X87Extended result;
    result.value_ = a.value_ + b.value_;
    Fence(result.value_);
    return result;
}

X87Extended Trunc(X87Extended value)
{
    // Exact in every mode; the scope only keeps the caller's word out of the
    // library's way.
    ControlWordScope scope;
    Fence(value.value_);
    X87Extended result;
    result.value_ = std::trunc(value.value_);
    Fence(result.value_);
    return result;
}

#endif
