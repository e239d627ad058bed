// Statistical built-ins over any number of arguments.
#include "engine/builtins.h"
#include "engine/engine_errors.h"
#include "engine/formula_engine.h"

#include <cmath>

int forEachArgument(TFormulaCalc& c, bool wantnumber,
                    const std::function<void(TCalcItem& value)>& f) {
    const int n = int(c.TopN());
    if (n <= 0) return 0;
    TFormulaEngine& e = *c.Parent();
    e.StartGetVars(n);
    int count = 0;
    TCalcItem x;
    bool more = true;
    while (more) {
        more = e.GetNextVar(x, wantnumber);
        f(x);
        ++count;
    }
    return count;
}

namespace {

TCalcItem extreme(TFormulaCalc& c, bool largest) {
    bool first = true;
    double best = 0;
    forEachArgument(c, true, [&](TCalcItem& x) {
        double v = c.readNumber(x);
        if (first || (largest ? v > best : v < best)) best = v;
        first = false;
    });
    return TCalcItem::number(best);
}

// Count, sum and sum of squares gathered in one pass over the arguments.
// The spread is gathered from the values less the first one: the variance
// does not change by the shift, and the sums stay small, so values such as
// 1E9 + 1, 1E9 + 2, 1E9 + 3 keep their variance of 1 instead of losing it to
// cancellation. Only the sums a function needs are formed, so that SUM of
// large values does not overflow in a square it never uses.
enum class Gather { Sum, Squares, Spread };

struct Moments {
    Gather what;
    int count = 0;
    double sum = 0;
    double sumOfSquares = 0;
    double shift = 0;
    double shiftedSum = 0;
    double shiftedSquares = 0;

    void add(double x) {
        if (count++ == 0) shift = x;
        if (what == Gather::Sum) {
            sum = checkFloat(sum + x, sum, x);
        } else if (what == Gather::Squares) {
            const double square = checkFloat(x * x, x);
            sumOfSquares = checkFloat(sumOfSquares + square, sumOfSquares, square);
        } else {
            const double d = checkFloat(x - shift, x, shift);
            shiftedSum = checkFloat(shiftedSum + d, shiftedSum, d);
            shiftedSquares = checkFloat(shiftedSquares + d * d, shiftedSquares, d);
        }
    }

    // count * sum of squares - sum^2, which is never negative; rounding can
    // make it a tiny negative number for equal values, which would turn the
    // standard deviation into an error.
    double spread() const {
        const double s = checkFloat(double(count) * shiftedSquares - shiftedSum * shiftedSum,
                                    shiftedSquares, shiftedSum);
        return s > 0 ? s : 0;
    }
    double variance() const { return checkedDivide(spread(), double(count) * (count - 1)); }
    double populationVariance() const { return checkedDivide(spread(), double(count) * count); }
};

Moments gather(TFormulaCalc& c, Gather what) {
    Moments m{what};
    forEachArgument(c, true, [&](TCalcItem& x) { m.add(c.readNumber(x)); });
    return m;
}

} // namespace

TCalcItem fnMax(TFormulaCalc& c) {
    return extreme(c, true);
}

TCalcItem fnMin(TFormulaCalc& c) {
    return extreme(c, false);
}

TCalcItem fnCount(TFormulaCalc& c) {
    int count = 0;
    forEachArgument(c, false, [&](TCalcItem& x) {
        if (!c.readText(x).isEmpty()) ++count;
    });
    return TCalcItem::number(count);
}

TCalcItem fnSum(TFormulaCalc& c) {
    return TCalcItem::number(gather(c, Gather::Sum).sum);
}

TCalcItem fnSumOfSquares(TFormulaCalc& c) {
    return TCalcItem::number(gather(c, Gather::Squares).sumOfSquares);
}

TCalcItem fnAvg(TFormulaCalc& c) {
    const Moments m = gather(c, Gather::Sum);
    return TCalcItem::number(checkedDivide(m.sum, m.count));
}

TCalcItem fnVariance(TFormulaCalc& c) {
    return TCalcItem::number(gather(c, Gather::Spread).variance());
}

TCalcItem fnVarianceP(TFormulaCalc& c) {
    return TCalcItem::number(gather(c, Gather::Spread).populationVariance());
}

TCalcItem fnStdDev(TFormulaCalc& c) {
    return TCalcItem::number(std::sqrt(gather(c, Gather::Spread).variance()));
}

// sqrt(count * sum of squares - sum^2) / count
TCalcItem fnStdDevP(TFormulaCalc& c) {
    const Moments m = gather(c, Gather::Spread);
    return TCalcItem::number(checkedDivide(std::sqrt(m.spread()), m.count));
}
