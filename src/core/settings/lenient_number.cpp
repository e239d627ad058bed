/*
 * Tells whether a text is a number under a lenient reading, and rewrites decimal commas in
 * expressions into the engine's decimal point. isLenientNumber first filters characters, then
 * tries the regional separator alone. Otherwise it treats the last '.', ',' or regional mark as
 * the decimal separator, or as grouping when that mark also appears earlier. readDecimalCommas
 * uses only AppOptions.RegionalSettings and one shared pattern.
 */
#include "core/settings/lenient_number.h"

#include "core/settings/app_options.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

QChar regionalDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    // A locale whose decimal point is not a single character falls back to '.'.
    return point.size() == 1 ? point.at(0) : QChar('.');
}

QChar regionalGroupSeparator() {
    const QString group = QLocale::system().groupSeparator();
    return group.size() == 1 ? group.at(0) : QChar(',');
}

// Reads the text as a plain number with sep as its decimal separator and no
// grouping.
bool readsWithSeparator(QString text, QChar sep) {
    text = text.trimmed();
    if (sep != '.') {
        if (text.contains('.')) return false;
        text.replace(sep, '.');
    }
    QLocale c = QLocale::c();
    // Without this the C locale would take ',' as grouping, and with sep '.' it would read "1,234"
    // as 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    c.toDouble(text, &ok);
    return ok;
}

bool isNumberChar(QChar ch, QChar regional, QChar group) {
    return ch == ' ' || ch == '+' || ch == ',' || ch == '-' || ch == '.' || ch.isDigit() ||
           ch == 'E' || ch == 'e' || ch == regional || ch == group;
}

QString keepNumberChars(QStringView text) {
    QString kept;
    for (QChar ch : text)
        if (ch == '+' || ch == '-' || ch.isDigit() || ch == 'E' || ch == 'e') kept += ch;
    return kept;
}

// Separators before the last one must each stand exactly four positions
// before the next, so that every group between them holds three digits.
bool hasThreeDigitGroups(const QString& text, qsizetype last) {
    if (text.size() - 1 - last != 3) return false;
    qsizetype next = last;
    for (qsizetype i = last - 1; i >= 0; --i) {
        const QChar ch = text.at(i);
        if (ch == ' ' || ch == ',' || ch == '.' || ch == text.at(last)) {
            if (next - i != 4) return false;
            next = i;
        }
    }
    return true;
}

} // namespace

bool isLenientNumber(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    const QChar regional = regionalDecimalSeparator();
    const QChar group = regionalGroupSeparator();
    for (QChar ch : text)
        if (!isNumberChar(ch, regional, group)) return false;
    // In a comma locale "1,5" is accepted here as 1.5.
    if (readsWithSeparator(text, regional)) return true;
    qsizetype last = -1;
    for (qsizetype i = text.size() - 1; i >= 0 && last < 0; --i)
        if (text.at(i) == '.' || text.at(i) == ',' || text.at(i) == regional) last = i;
    // A mark that also appears earlier is grouping, as in "1,234,567". The group spacing is
    // checked, then "1234" with a zero decimal part is read.
    if (last >= 0 && text.left(last).contains(text.at(last))) {
        if (!hasThreeDigitGroups(text, last)) return false;
        return readsWithSeparator(
            keepNumberChars(QStringView(text).left(last + 1)) + regional + '0', regional);
    }
    const QString whole = last >= 0 ? text : text + regional + '0';
    const qsizetype mark = last >= 0 ? last : text.size();
    // The last mark is the decimal separator: "1 234,56" becomes "1234,56" and is read with ','. A
    // text without any mark gets a zero decimal part first.
    return readsWithSeparator(keepNumberChars(QStringView(whole).left(mark)) + whole.mid(mark),
                              whole.at(mark));
}

QString readDecimalCommas(const QString& AExpr) {
    if (AppOptions.RegionalSettings.DecimalSeparator != u',' || !AExpr.contains(u',') ||
        AExpr.contains(u'\'') || AExpr.contains(u'"'))
        return AExpr;
    // The lookarounds stop a match from starting or ending inside a word or another number, and a
    // following ",digit" rejects it. So "1,2,3" stays as it is, while "max(1,5; 2,25)" becomes
    // "max(1.5; 2.25)".
    static const QRegularExpression number(
        QStringLiteral("(?<![\\w.,])(\\d{1,3}(?:\\.\\d{3})+|\\d+),(\\d+)(?![\\w.]|,\\d)"));
    const bool dotGroups = AppOptions.RegionalSettings.ThousandSeparator == u'.';
    QString out;
    qsizetype copied = 0;
    for (auto it = number.globalMatch(AExpr); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString whole = m.captured(1);
        if (whole.contains(u'.')) {
            // A dot-grouped whole part stays unchanged when dots are not the thousands separator,
            // because copied does not move past it.
            if (!dotGroups) continue;
            whole.remove(u'.');
        }
        out += AExpr.mid(copied, m.capturedStart() - copied) + whole + u'.' + m.captured(2);
        copied = m.capturedEnd();
    }
    // When no match was rewritten, copied is still zero and the input is returned as it is.
    return copied == 0 ? AExpr : out + AExpr.mid(copied);
}
