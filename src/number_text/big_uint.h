#pragma once
// A small fixed-capacity unsigned big integer, just enough to scale an
// extended value by a power of ten exactly. FloatToStr uses it only where
// 128-bit arithmetic cannot hold the operands (decimal exponents beyond
// about 10^-11 ... 10^45), so clarity beats speed here; only the powers of
// five come from a table, as computing them dominated the time.

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "number_text/wide.h"

namespace numtext::detail {

// a * b + addend + carryIn: one step of a schoolbook product, below 2^128.
inline U128 MulAdd(std::uint64_t a, std::uint64_t b, std::uint64_t addend, std::uint64_t carryIn)
{
    U128 r = WideProduct(a, b);
    r = U128Add(r, {0, addend});
    return U128Add(r, {0, carryIn});
}

class BigUint {
public:
    // The largest operand is 5^4969 times a 64-bit significand, about 11600
    // bits.
    static constexpr int kCapacity = 192;

    explicit BigUint(std::uint64_t v = 0) : size_(v ? 1 : 0) { limbs_[0] = v; }

    int compare(const BigUint &o) const
    {
        if (size_ != o.size_)
            return size_ < o.size_ ? -1 : 1;
        for (int i = size_ - 1; i >= 0; --i)
            if (limbs_[i] != o.limbs_[i])
                return limbs_[i] < o.limbs_[i] ? -1 : 1;
        return 0;
    }

    unsigned bitLength() const
    {
        return size_ == 0 ? 0 : 64 * (size_ - 1) + static_cast<unsigned>(std::bit_width(limbs_[size_ - 1]));
    }

    bool bit(unsigned pos) const
    {
        const unsigned limb = pos / 64;
        return limb < static_cast<unsigned>(size_) && (limbs_[limb] >> (pos % 64) & 1);
    }

    // Bits pos ... pos + 63 as an integer.
    std::uint64_t bitsAt(unsigned pos) const
    {
        const unsigned limb = pos / 64, shift = pos % 64;
        const std::uint64_t lo = limbAt(limb) >> shift;
        return shift == 0 ? lo : lo | limbAt(limb + 1) << (64 - shift);
    }

    // True when any of the bits 0 ... pos - 1 is set.
    bool anyBitBelow(unsigned pos) const
    {
        const unsigned limb = pos / 64, shift = pos % 64;
        for (unsigned i = 0; i < limb && i < static_cast<unsigned>(size_); ++i)
            if (limbs_[i])
                return true;
        return shift != 0 && (limbAt(limb) & ((std::uint64_t{1} << shift) - 1)) != 0;
    }

    void mulSmall(std::uint64_t f)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const U128 r = MulAdd(limbs_[i], f, 0, carry);
            limbs_[i] = r.lo;
            carry = r.hi;
        }
        if (carry)
            push(carry);
        trim();
    }

    friend BigUint operator*(const BigUint &a, const BigUint &b)
    {
        BigUint r;
        if (a.size_ == 0 || b.size_ == 0)
            return r;
        assert(a.size_ + b.size_ <= kCapacity);
        std::fill(r.limbs_, r.limbs_ + a.size_ + b.size_, 0);
        for (int i = 0; i < a.size_; ++i) {
            std::uint64_t carry = 0;
            for (int j = 0; j < b.size_; ++j) {
                // (2^64 - 1)^2 + 2 (2^64 - 1) < 2^128: the step never overflows.
                const U128 t = MulAdd(a.limbs_[i], b.limbs_[j], r.limbs_[i + j], carry);
                r.limbs_[i + j] = t.lo;
                carry = t.hi;
            }
            r.limbs_[i + b.size_] = carry;
        }
        r.size_ = a.size_ + b.size_;
        r.trim();
        return r;
    }

    void shiftLeft(unsigned bits)
    {
        if (size_ == 0)
            return;
        const int limbShift = static_cast<int>(bits / 64);
        const unsigned shift = bits % 64;
        assert(size_ + limbShift + 1 <= kCapacity);
        limbs_[size_ + limbShift] = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            if (shift) {
                limbs_[i + limbShift + 1] |= limbs_[i] >> (64 - shift);
                limbs_[i + limbShift] = limbs_[i] << shift;
            } else {
                limbs_[i + limbShift] = limbs_[i];
            }
        }
        std::fill(limbs_, limbs_ + limbShift, 0);
        size_ += limbShift + 1;
        trim();
    }

    // this -= o; requires this >= o.
    void sub(const BigUint &o)
    {
        std::uint64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t r = i < o.size_ ? o.limbs_[i] : 0;
            const std::uint64_t d = limbs_[i] - r - borrow;
            borrow = (limbs_[i] < r || (limbs_[i] == r && borrow)) ? 1 : 0;
            limbs_[i] = d;
        }
        assert(borrow == 0);
        trim();
    }

private:
    std::uint64_t limbAt(unsigned i) const { return i < static_cast<unsigned>(size_) ? limbs_[i] : 0; }
    void push(std::uint64_t v)
    {
        assert(size_ < kCapacity);
        limbs_[size_++] = v;
    }
    void trim()
    {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    std::uint64_t limbs_[kCapacity];
    int size_;
};

}  // namespace numtext::detail
