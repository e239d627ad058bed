/*
 * Helpers for engine tests. evaluate runs an expression and turns each caught engine exception
 * into a prefix and its message. numOp, units and int32Units build strings of 16-bit code units to
 * compare with compiled programs.
 */
#include "engine/support_engine.h"

#include "engine/engine_errors.h"

#include <cstring>

QString evaluate(TFormulaEngine& engine, const QString& expr) {
    try {
        return engine.ComputeStr(expr);
    } catch (const FormulaException& e) {
        return QStringLiteral("error: ") + e.message();
    } catch (const ConversionError& e) {
        return QStringLiteral("conversion: ") + e.message();
    } catch (const ArithmeticError& e) {
        return QStringLiteral("arithmetic: ") + e.message();
    } catch (const EMaskException& e) {
        return QStringLiteral("mask: ") + e.message();
    }
}

QString evaluate(const QString& expr) {
    TFormulaEngine engine;
    return evaluate(engine, expr);
}

QString numOp(double value) {
    char16_t u[4];
    // The double's eight bytes become four 16-bit units in host byte order, placed after the code
    // unit 254.
    std::memcpy(u, &value, sizeof value);
    QString s = QChar(char16_t(254));
    s.append(reinterpret_cast<const QChar*>(u), 4);
    return s;
}

QString units(std::initializer_list<int> codes) {
    QString s;
    for (int c : codes)
        s += QChar(char16_t(c));
    return s;
}

QString int32Units(int32_t value) {
    return units({int(uint32_t(value) & 0xFFFF), int(uint32_t(value) >> 16)});
}
