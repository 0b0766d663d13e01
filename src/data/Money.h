#pragma once

#include <QtGlobal>
#include <compare>

// An amount of money in whole para (1 dinar = 100 para), so sums and totals
// are exact. The register stores amounts as floating point (REAL, a server's
// double precision), and the amount edits give them so; fromDinars() and
// dinars() are the one conversion, and nothing else turns such an amount
// into money or back (the statements read and bind amounts through
// Query::asMoney() and Query::bindMoney()).
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromPara(qint64 para) { return Money(para); }
    // The dinars rounded to the para, half away from zero, as the lists and
    // the transfer text have always rounded them: 0.125 is 0.13.
    static Money fromDinars(double amount);
    // The dinars with their para as the nearest floating-point number (what
    // is stored or bound), which reads back as the same para.
    double dinars() const { return double(para_) / 100.0; }
    // The same, named for the register's columns.
    static Money fromStored(double amount) { return fromDinars(amount); }
    double stored() const { return dinars(); }
    constexpr qint64 para() const { return para_; }

    constexpr Money& operator+=(Money m) {
        para_ += m.para_;
        return *this;
    }
    constexpr Money& operator-=(Money m) {
        para_ -= m.para_;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return Money(a.para_ + b.para_); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.para_ - b.para_); }
    friend constexpr Money operator-(Money a) { return Money(-a.para_); }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    constexpr explicit Money(qint64 para) : para_(para) {}
    qint64 para_ = 0;
};
