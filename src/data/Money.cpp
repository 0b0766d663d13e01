#include "Money.h"

#include <cmath>

Money Money::fromDinars(double amount) {
    // std::llround rounds half away from zero; the product is taken in
    // double precision, as the display and the transfer text always did,
    // so an amount reads as the same para everywhere.
    return fromPara(std::isfinite(amount) ? std::llround(amount * 100.0) : 0);
}
