/*
 * Renders a date-time value as text by walking a pattern once. DateRenderer holds the decoded
 * date-time, the locale and the regional format, and run() sends each position to a quoted
 * literal, a letter handler or a separator. Letters are read in runs, and the length of a run
 * picks the form. lastLetter carries one letter of context, so an m after an h means minutes.
 * Whether hours use the 12-hour clock is decided once for the whole pattern.
 */
#include "engine/date_pattern.h"

namespace {

// The locale's long time without the time zone, which a day count cannot
// carry.
QString longTimeFormat(const QLocale& locale) {
    QString f = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    // A quote toggles quoting and is itself copied, so a t inside quoted text survives while every
    // unquoted t, the time-zone letter of Qt's time formats, is dropped.
    for (QChar ch : f) {
        if (ch == QChar('\'')) quoted = !quoted;
        if (quoted || ch != QChar('t')) out += ch;
    }
    return out.trimmed();
}

QString twoDigits(int v) {
    return QString::number(v).rightJustified(2, QChar('0'));
}

class DateRenderer {
public:
    DateRenderer(const QString& pattern, TDateTime value, const QLocale& locale,
                 const RegionalFormat& format)
        : p(pattern.isEmpty() ? QStringLiteral("c") : pattern), value(value),
          dt(decodeDateTime(value)), locale(locale), format(format),
          twelveHours(usesTwelveHours(p)) {}

    // Only ASCII letters go to letter(); other letters and characters are copied as they are,
    // except that / and : become the regional separators.
    QString run() {
        while (i < p.size()) {
            const QChar ch = p[i];
            if (ch == QChar('\'') || ch == QChar('"'))
                literal(ch);
            else if (ch.isLetter() && ch.unicode() < 128)
                letter(ch.toLower().toLatin1());
            else {
                out += ch == QChar('/')   ? format.dateSeparator
                       : ch == QChar(':') ? format.timeSeparator
                                          : ch;
                ++i;
            }
        }
        return out;
    }

private:
    // Decided once from the whole pattern, so an am/pm anywhere makes every h in it a 12-hour
    // hour, even an h written before the marker.
    static bool usesTwelveHours(const QString& p) {
        const QString lower = p.toLower();
        return lower.contains(QStringLiteral("am/pm")) || lower.contains(QStringLiteral("a/p")) ||
               lower.contains(QStringLiteral("ampm"));
    }
    bool at(const char* word) const {
        return p.mid(i, qsizetype(qstrlen(word)))
                   .compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // Counts a run of one letter in any case and moves past it: "DdDd" gives 4.
    int run(char letter) {
        int n = 0;
        while (i < p.size() && p[i].toLower() == QChar(letter)) {
            ++n;
            ++i;
        }
        return n;
    }
    // An unclosed quote takes the rest of the pattern as literal text; two quotes in a row add
    // nothing.
    void literal(QChar quote) {
        const qsizetype close = p.indexOf(quote, i + 1);
        const qsizetype end = close < 0 ? p.size() : close;
        out += p.mid(i + 1, end - i - 1);
        i = close < 0 ? p.size() : close + 1;
    }
    QString shortDate() const { return locale.toString(dt.date(), format.shortDateFormat); }
    QString longTime() const { return locale.toString(dt.time(), longTimeFormat(locale)); }
    int hour() const {
        const int h = dt.time().hour();
        // On the 12-hour clock, 0 and 12 both give 12 and 13 gives 1.
        return twelveHours ? (h % 12 == 0 ? 12 : h % 12) : h;
    }
    void meridiem();
    void letter(char c);

    const QString p;
    const TDateTime value;
    const QDateTime dt;
    const QLocale& locale;
    const RegionalFormat& format;
    const bool twelveHours;
    qsizetype i = 0;
    char lastLetter = 0; // "m" right after an hour means minutes
    QString out;
};

// "am/pm" and "a/p" as written in the pattern; "ampm" the locale's texts.
void DateRenderer::meridiem() {
    const bool pm = dt.time().hour() >= 12;
    if (at("am/pm")) {
        // The text is copied from the pattern itself, so its case is kept: "AM/PM" writes "PM" at
        // 14:00 and "AM" at 09:00.
        out += p.mid(pm ? i + 3 : i, 2);
        i += 5;
    } else if (at("a/p")) {
        out += p.mid(pm ? i + 2 : i, 1);
        i += 3;
    } else if (at("ampm")) {
        out += pm ? locale.pmText() : locale.amText();
        i += 4;
    } else {
        // An a that starts none of the three markers is copied as it stands.
        out += p[i++];
    }
}

void DateRenderer::letter(char c) {
    // previous is the letter handled before this one, even across separators, so in "h:mm" the m
    // still follows the h.
    const char previous = lastLetter;
    lastLetter = c;
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (c == 'a') return meridiem();
    if (c == 'c') {
        // c consumes one character at a time, so "cc" renders the date twice.
        ++i;
        out += shortDate();
        if (hasTimeOfDay(value)) out += QChar(' ') + longTime();
        return;
    }
    // Other letters get no run counted and fall to the default branch, which copies one character.
    const int n = QStringLiteral("dmyhnszt").contains(QChar(c)) ? run(c) : 0;
    switch (c) {
    case 'd':
        // Six or more d give the long date.
        out += n == 1   ? QString::number(d.day())
               : n == 2 ? twoDigits(d.day())
               : n == 3 ? locale.dayName(d.dayOfWeek(), QLocale::ShortFormat)
               : n == 4 ? locale.dayName(d.dayOfWeek(), QLocale::LongFormat)
               : n == 5 ? shortDate()
                        : locale.toString(d, QLocale::LongFormat);
        return;
    case 'm':
        // Only one or two m become minutes. lastLetter is then set to n, so a further m reads as a
        // month again.
        if (previous == 'h' && n <= 2) {
            lastLetter = 'n';
            out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
        } else {
            out += n == 1   ? QString::number(d.month())
                   : n == 2 ? twoDigits(d.month())
                            : locale.monthName(d.month(),
                                               n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        }
        return;
    case 'y':
        // One or two y give the last two digits and three or more give the year padded to four:
        // 2024 with "y" is "24".
        out += n <= 2 ? twoDigits(d.year() % 100)
                      : QString::number(d.year()).rightJustified(4, QChar('0'));
        return;
    case 'h':
        out += n == 1 ? QString::number(hour()) : twoDigits(hour());
        return;
    case 'n':
        out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
        return;
    case 's':
        out += n == 1 ? QString::number(t.second()) : twoDigits(t.second());
        return;
    case 'z':
        // z and zz give the milliseconds unpadded, while zzz and longer runs pad them to three
        // digits: 7 ms is "7" or "007".
        out += n < 3 ? QString::number(t.msec())
                     : QString::number(t.msec()).rightJustified(3, QChar('0'));
        return;
    case 't':
        out += n == 1 ? locale.toString(t, QLocale::ShortFormat) : longTime();
        return;
    default:
        out += p[i++];
    }
}

} // namespace

QString formatDatePattern(const QString& pattern, TDateTime value, const QLocale& locale,
                          const RegionalFormat& format) {
    return DateRenderer(pattern, value, locale, format).run();
}
