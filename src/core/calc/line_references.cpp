/*
 * Turns the "~N" and "~~N" references of an expression into the indexes and the values of earlier
 * rows. lineReferenceTargets and replaceLineReferences scan alike: each run of "~" and digits is
 * one reference, resolved by referencedIndex against the count of prior rows. A null row list
 * counts as no prior rows, so every reference then resolves to no line.
 */
#include "core/calc/line_references.h"

#include "core/calc/calc_formula.h"
#include "core/calc/row_list.h"
#include "core/lang/lang_consts.h"
#include "engine/date_arithmetic.h"
#include "engine/date_time.h"
#include "engine/text_utils.h"

#include <cmath>

namespace {

// The index into the prior rows a reference stands for, or -1.
int referencedIndex(QStringView ref, int priorCount) {
    const bool relative = ref.startsWith(u"~~");
    const QStringView digits = ref.mid(relative ? 2 : 1);
    if (digits.isEmpty()) return -1;
    for (QChar c : digits)
        if (!isAsciiDigit(c)) return -1;
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    // With priorCount 5 (the current line is index 5), "~~1" gives 4, the line right above, and
    // "~2" gives 1, while "~0" and "~~0" give -1. The bound keeps n within int range. An absolute
    // index equal to priorCount names the current line and falls to the callers' range check.
    if (!ok || n > priorCount + 1) return -1;
    if (relative) return n < 1 ? -1 : int(priorCount - n);
    return int(n - 1);
}

// A date is written back as the date it is, so the reference is a date too.
QString dateText(double value) {
    const QDate day = decodeDate(value);
    if (!day.isValid()) return u' ' + TVCalcFormula::FloatToString(value) + u' ';
    const double time = value - std::floor(value);
    QString text =
        QStringLiteral("encodedate(%1, %2, %3)").arg(day.year()).arg(day.month()).arg(day.day());
    if (time > 0) text += QStringLiteral(" + ") + TVCalcFormula::FloatToString(time);
    return QStringLiteral(" (") + text + QStringLiteral(") ");
}

QString valueText(const TVRow& row) {
    if (row.R_Unit == kDateUnit) return dateText(row.R_Value);
    const QString number = TVCalcFormula::FloatToString(row.R_Value);
    // For -3 kg, "5 - ~1" reads "5 -  (-3 kg) " instead of "5 - -3 kg".
    if (row.R_Value < 0)
        return QStringLiteral(" (") + number + u' ' + row.R_Unit + QStringLiteral(") ");
    return u' ' + number + u' ' + row.R_Unit + u' ';
}

} // namespace

std::vector<int> lineReferenceTargets(const QString& AExpr, int priorCount) {
    std::vector<int> targets;
    for (qsizetype at = AExpr.indexOf(u'~'); at >= 0; at = AExpr.indexOf(u'~', at + 1)) {
        qsizetype end = at + 1;
        // The run takes every following digit and "~", so "~~12" is one reference; "~!4" stops at
        // the "!" and leaves the bare "~", which counts as -1.
        while (end < AExpr.size() && (isAsciiDigit(AExpr[end]) || AExpr[end] == u'~'))
            ++end;
        const int index = referencedIndex(QStringView(AExpr).mid(at, end - at), priorCount);
        targets.push_back(index >= 0 && index < priorCount ? index : -1);
        // The next search starts past the run, so the second "~" of "~~N" is not read again.
        at = end - 1;
    }
    return targets;
}

QString referencedLineError(const QString& AExpr, const TVRowList* APriorRows) {
    // "~!N": the line the reference named was deleted.
    for (qsizetype at = AExpr.indexOf(QLatin1String("~!")); at >= 0;
         at = AExpr.indexOf(QLatin1String("~!"), at + 2)) {
        qsizetype end = at + 2;
        while (end < AExpr.size() && isAsciiDigit(AExpr[end]))
            ++end;
        // A "~!" with no digits after it is no deleted-line mark and is passed over.
        if (end > at + 2)
            return QStringLiteral("!ERR: ") + LangConst(QStringLiteral("err_linedeleted"))
                                                  .arg(AExpr.mid(at + 2, end - at - 2));
    }
    // Without rows the count is 0, so every target is -1 and the rows are never read.
    const int priorCount = APriorRows ? APriorRows->count() : 0;
    for (int index : lineReferenceTargets(AExpr, priorCount))
        if (index >= 0 && APriorRows->row(index).R_Kind == vrError)
            return APriorRows->row(index).R_Text;
    return {};
}

QString replaceLineReferences(const QString& AExpr, const TVRowList* APriorRows) {
    QString s = AExpr;
    const int priorCount = APriorRows ? APriorRows->count() : 0;
    qsizetype at = s.indexOf(u'~');
    while (at >= 0) {
        qsizetype end = at + 1;
        while (end < s.size() && (isAsciiDigit(s[end]) || s[end] == u'~'))
            ++end;
        const int index = referencedIndex(QStringView(s).mid(at, end - at), priorCount);
        s.remove(at, end - at);
        QString inserted;
        if (index >= 0 && index < priorCount) inserted = valueText(APriorRows->row(index));
        s.insert(at, inserted);
        // The inserted value holds no "~" of its own to be read again.
        at = s.indexOf(u'~', at + inserted.size());
    }
    return s;
}

QString trimTrailingOperator(const QString& AExpr) {
    if (AExpr.isEmpty()) return AExpr;
    const QChar last = AExpr.back();
    // Only the very last character is tested: "2 +" becomes "2 ", while "2 + " with a trailing
    // blank comes back whole.
    if (last == u'*' || last == u'+' || last == u'-' || last == u'.' || last == u'/')
        return AExpr.left(AExpr.size() - 1);
    return AExpr;
}
