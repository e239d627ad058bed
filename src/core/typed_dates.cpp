/*
 * Recognises dates typed as yyyy-mm-dd in an expression and replaces each one outside quoted text
 * with an encodedate(year, month, day) call. typedDateLengthAt checks a token's shape and its
 * neighbours, isTypedDateDash tells a date's dash from a minus, and an impossible day raises
 * ConversionError.
 */
#include "core/typed_dates.h"

#include "engine/engine_errors.h"
#include "engine/text_utils.h"

#include <QDate>

namespace {

// What may not touch a typed date: it would make it part of a longer number
// or of a name. An operator may: 2024-11-05-2024-06-30 is two dates.
bool gluesToDate(QChar c) {
    return c.isLetterOrNumber() || c == u'.' || c == u'_';
}

bool digitsAt(QStringView s, qsizetype i, qsizetype count) {
    if (i < 0 || i + count > s.size()) return false;
    for (qsizetype k = i; k < i + count; ++k)
        if (!isAsciiDigit(s[k])) return false;
    return true;
}

} // namespace

qsizetype typedDateLengthAt(QStringView s, qsizetype i) {
    // The shape is checked first, with every index kept within the view.
    if (!digitsAt(s, i, 4) || i + 10 > s.size() || s[i + 4] != u'-' || !digitsAt(s, i + 5, 2) ||
        s[i + 7] != u'-' || !digitsAt(s, i + 8, 2))
        return 0;
    if (i > 0 && gluesToDate(s[i - 1])) return 0;
    if (i + 10 < s.size() && gluesToDate(s[i + 10])) return 0;
    return 10;
}

bool isTypedDateDash(QStringView s, qsizetype i) {
    // The dash at i is a date's first dash when the date starts at i − 4, and its second when it
    // starts at i − 7.
    return (i >= 4 && typedDateLengthAt(s, i - 4) > 0) ||
           (i >= 7 && typedDateLengthAt(s, i - 7) > 0);
}

QString notADateMessage(const QString& AToken) {
    return QStringLiteral("'%1' is not a date").arg(AToken);
}

QString rewriteTypedDates(const QString& AExpr) {
    // Most lines hold no date: two dashes are the least one needs.
    if (AExpr.count(u'-') < 2) return AExpr;
    QString out;
    qsizetype copied = 0;
    QChar quote;
    for (qsizetype i = 0; i < AExpr.size(); ++i) {
        const QChar c = AExpr[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (typedDateLengthAt(AExpr, i) == 0) continue;
        const QString token = AExpr.mid(i, 10);
        const QDate day = QDate::fromString(token, Qt::ISODate);
        // For example, "2023-02-29" throws.
        if (!day.isValid() || day.year() < 1) throw ConversionError(notADateMessage(token));
        out += QStringView(AExpr).mid(copied, i - copied);
        // The blanks keep "2024-11-05-1" as " encodedate(2024, 11, 5) -1".
        out += QStringLiteral(" encodedate(%1, %2, %3) ")
                   .arg(day.year())
                   .arg(day.month())
                   .arg(day.day());
        // Together with the loop's ++i, this moves i past the ten-character token.
        i += 9;
        copied = i + 1;
    }
    // With no date found, the original string is returned unchanged.
    if (copied == 0) return AExpr;
    out += QStringView(AExpr).mid(copied);
    return out;
}
