// A property of the whole calculation with units: for random expressions of
// amounts, converting the result "in U" gives what computing directly in U
// gives, and a result is never shown as 0.00 only because of the unit it is
// shown in.
#include "core/money/unit_library.h"
#include "engine/unit_algebra.h"
#include "qt_print.h"
#include "support_binding.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

// Units of one kind that people write after amounts.
struct UnitKind {
    std::vector<const char*> written;
};

const UnitKind kLengths{{"m", "cm", "mm", "km", "ft", "in", "yd", "mi"}};
const UnitKind kTimes{{"s", "min", "h", "day"}};
const UnitKind kMasses{{"kg", "g", "lb", "oz", "tonne"}};

// A result's kind and the units it may be converted into.
struct Shape {
    const char* name;
    const UnitKind* left;
    char op; // 0: a sum alone; '*' or '/': the left sum by the right one
    const UnitKind* right;
    std::vector<const char*> targets;
};

const Shape kShapes[] = {
    {"length", &kLengths, 0, nullptr, {"m", "cm", "km", "ft", "inch", "mi"}},
    {"time", &kTimes, 0, nullptr, {"s", "min", "h", "day"}},
    {"mass", &kMasses, 0, nullptr, {"kg", "g", "lb"}},
    {"area", &kLengths, '*', &kLengths, {"m2", "cm2", "km2", "ha", "ft2"}},
    {"speed", &kLengths, '/', &kTimes, {"mps", "kmph", "mph"}},
    {"force", &kMasses, '*', nullptr, {"N", "kN"}},
};

// How many root units one of this unit is: "in" typed after an amount is
// the inch.
double rootCoef(const QString& unit) {
    const QString id = unit == u"in" ? QStringLiteral("inch") : unit;
    const int index = UnitInfos.indexOf(id);
    return index < 0 ? std::nan("") : UnitInfos[index].coef;
}

// The coefficient of a shown unit text such as "km2" or "l/km".
double shownCoef(const QString& unit) {
    double coef = 1;
    for (const auto& [name, exp] : unitPowersOf(unit).Items)
        coef *= std::pow(rootCoef(name), exp);
    return coef;
}

// A sum of one to three amounts of a kind, its value in root units, and the
// largest unit written in it.
struct Sum {
    QString text;
    double root = 0;
    double largest = 0;
};

Sum randomSum(const UnitKind& kind, std::mt19937& rng) {
    std::uniform_int_distribution<int> terms(1, 3), amount(1, 999);
    std::uniform_int_distribution<size_t> pick(0, kind.written.size() - 1);
    Sum sum;
    const int n = terms(rng);
    for (int i = 0; i < n; ++i) {
        const QString unit = QString::fromLatin1(kind.written[pick(rng)]);
        const int a = amount(rng);
        sum.text += (i ? QStringLiteral(" + ") : QString()) + QString::number(a) + u' ' + unit;
        sum.root += a * rootCoef(unit);
        sum.largest = std::max(sum.largest, rootCoef(unit));
    }
    return sum;
}

class UnitProperty : public BindingTest {};

TEST_F(UnitProperty, ConvertingTheResultEqualsComputingInTheTarget) {
    std::mt19937 rng(20241105); // fixed: a failure can be run again
    for (int round = 0; round < 600; ++round) {
        const Shape& shape = kShapes[size_t(round) % std::size(kShapes)];
        const Sum left = randomSum(*shape.left, rng);
        QString expr = u'(' + left.text + u')';
        double root = left.root;
        double natural = root / left.largest;  // in the units written
        if (shape.op == '*' && !shape.right) { // a mass times an acceleration
            expr += QStringLiteral(" * 9.80665 mps2");
            root *= 9.80665;
            natural *= 9.80665;
        } else if (shape.op) {
            const Sum right = randomSum(*shape.right, rng);
            expr += QStringLiteral(" %1 (%2)").arg(QChar::fromLatin1(shape.op)).arg(right.text);
            root = shape.op == '*' ? root * right.root : root / right.root;
            natural = shape.op == '*' ? natural * right.root / right.largest
                                      : natural / (right.root / right.largest);
        }
        SCOPED_TRACE(expr.toStdString());
        QString unit, text;
        const double value = eval(expr, &unit, &text);
        ASSERT_EQ(text, "") << shape.name;
        EXPECT_NEAR(value * shownCoef(unit), root, 1e-9 * root)
            << "shown as " << unit.toStdString();
        if (std::fabs(natural) >= 0.01) {
            EXPECT_GE(std::fabs(value), 0.005) << "shown as zero in " << unit.toStdString();
        }

        std::uniform_int_distribution<size_t> pick(0, shape.targets.size() - 1);
        const QString target = QString::fromLatin1(shape.targets[pick(rng)]);
        QString convertedUnit;
        const double converted =
            eval(expr + QStringLiteral(" in ") + target, &convertedUnit, &text);
        ASSERT_EQ(text, "") << "in " << target.toStdString();
        EXPECT_EQ(convertedUnit, target);
        EXPECT_NEAR(converted, root / shownCoef(target),
                    1e-9 * std::fabs(root / shownCoef(target)));
    }
}

} // namespace
