/*
 * Finds dates in an expression's text and rewrites them. rewriteDatesInWords turns written dates,
 * such as "14 Feb 2025", into yyyy-mm-dd tokens. rewriteTypedDates replaces each such token
 * outside quotes with an encodedate(year, month, day) call and throws ConversionError for a day
 * the calendar lacks. Month names depend on AppOptions.LangCode, and the all-numeric form depends
 * on the short date format.
 */
#include "core/settings/typed_dates.h"

#include "core/settings/app_options.h"
#include "engine/engine_errors.h"
#include "engine/text_utils.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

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
    // The shape "dddd-dd-dd" is checked first. digitsAt and the i + 10 test keep every index in
    // range.
    if (!digitsAt(s, i, 4) || i + 10 > s.size() || s[i + 4] != u'-' || !digitsAt(s, i + 5, 2) ||
        s[i + 7] != u'-' || !digitsAt(s, i + 8, 2))
        return 0;
    // "12024-11-05" and "2024-11-05x" are rejected, while "-2024-11-05" passes.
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
        // Text after a quote is skipped up to the same quote character; an unclosed quote skips
        // the rest.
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
        // For example "2023-02-29" throws, and year 0000 fails the year < 1 test.
        if (!day.isValid() || day.year() < 1) throw ConversionError(notADateMessage(token));
        out += QStringView(AExpr).mid(copied, i - copied);
        // The surrounding blanks keep the call apart from its neighbours: "2024-11-05-1" becomes "
        // encodedate(2024, 11, 5) -1".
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

namespace {

// The month of a name, 0 for none: English names and their usual
// abbreviations, and those of the interface language.
int monthOfName(const QString& name) {
    // Holds each full English name and its first three letters, plus "sept".
    static const QHash<QString, int> english = [] {
        QHash<QString, int> months;
        const char* const names[] = {"january",   "february", "march",    "april",
                                     "may",       "june",     "july",     "august",
                                     "september", "october",  "november", "december"};
        for (int m = 0; m < 12; ++m) {
            const QString full = QLatin1String(names[m]);
            months.insert(full, m + 1);
            months.insert(full.left(3), m + 1);
        }
        months.insert(QStringLiteral("sept"), 9);
        return months;
    }();
    static const QHash<QString, int> german = {
        {"januar", 1},   {"jän", 1},  {"jänner", 1},    {"februar", 2}, {"märz", 3},
        {"mär", 3},      {"mrz", 3},  {"mai", 5},       {"juni", 6},    {"juli", 7},
        {"oktober", 10}, {"okt", 10}, {"dezember", 12}, {"dez", 12}};
    static const QHash<QString, int> czech = {
        {"leden", 1},      {"ledna", 1},     {"únor", 2},     {"února", 2},    {"březen", 3},
        {"března", 3},     {"duben", 4},     {"dubna", 4},    {"květen", 5},   {"května", 5},
        {"červen", 6},     {"června", 6},    {"červenec", 7}, {"července", 7}, {"srpen", 8},
        {"srpna", 8},      {"září", 9},      {"říjen", 10},   {"října", 10},   {"listopad", 11},
        {"listopadu", 11}, {"prosinec", 12}, {"prosince", 12}};
    const QString key = name.toLower();
    // English names are tried first in every language; a miss yields 0.
    if (const int month = english.value(key)) return month;
    const QString lang = AppOptions.LangCode.left(2).toLower();
    if (lang == u"de") return german.value(key);
    if (lang == u"cs") return czech.value(key);
    return 0;
}

// A year of four digits somewhere: what every written date has.
bool holdsYear(const QString& text) {
    // Counts a run of consecutive ASCII digits: "2025" passes, "20.25" does not.
    int run = 0;
    for (const QChar c : text) {
        run = isAsciiDigit(c) ? run + 1 : 0;
        if (run == 4) return true;
    }
    return false;
}

QString isoDate(int year, int month, int day) {
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'));
}

bool dayFirstWithDots() {
    // A format such as "d.m.yyyy" passes, while "m/d/yyyy" or "yyyy-mm-dd" does not.
    const QString format = AppOptions.RegionalSettings.ShortDateFormat.trimmed().toLower();
    return format.startsWith(u'd') && format.contains(u'.');
}

} // namespace

QString rewriteDatesInWords(const QString& AExpr) {
    // A quote anywhere leaves the whole expression as written.
    if (!holdsYear(AExpr) || AExpr.contains(u'\'') || AExpr.contains(u'"')) return AExpr;
    static const QRegularExpression dayMonth(
        QStringLiteral("(?<![\\w.])(\\d{1,2})\\.?\\s+(\\p{L}{3,10})\\.?,?\\s+(\\d{4})(?![\\w.])"));
    static const QRegularExpression monthDay(QStringLiteral(
        "(?<![\\w.])(\\p{L}{3,10})\\.?\\s+(\\d{1,2})(?:st|nd|rd|th)?,?\\s+(\\d{4})(?![\\w.])"));
    static const QRegularExpression numeric(
        QStringLiteral("(?<![\\w.])(\\d{1,2})\\.\\s?(\\d{1,2})\\.\\s?(\\d{4})(?![\\w.])"));
    QString text = AExpr;
    const auto replaceAll = [&text](const QRegularExpression& pattern, int dayGroup, int monthGroup,
                                    bool monthByName) {
        QString out;
        qsizetype copied = 0;
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int month =
                monthByName ? monthOfName(m.captured(monthGroup)) : m.captured(monthGroup).toInt();
            // An unknown name or a month outside 1..12 leaves that match as written. The day is
            // not range-checked: "31 Feb 2025" becomes 2025-02-31, which rewriteTypedDates
            // rejects.
            if (month < 1 || month > 12) continue;
            out += text.mid(copied, m.capturedStart() - copied) +
                   isoDate(m.captured(3).toInt(), month, m.captured(dayGroup).toInt());
            copied = m.capturedEnd();
        }
        // Text changes only when something was rewritten, and each pass sees the previous pass's
        // output.
        if (copied > 0) text = out + text.mid(copied);
    };
    // "Feb 14, 2025" becomes "2025-02-14" in the second pass. A rewritten date has no letters
    // left, so a later pass cannot match it again.
    replaceAll(dayMonth, 1, 2, true);
    replaceAll(monthDay, 2, 1, true);
    if (dayFirstWithDots()) replaceAll(numeric, 1, 2, false);
    return text;
}
