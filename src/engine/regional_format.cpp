/*
 * Keeps the process-wide RegionalFormat in a static optional that is filled from the system
 * QLocale on the first read. setRegionalFormat replaces it, and RegionalFormatScope installs a
 * format for one scope and puts the previous one back when the scope ends.
 */
#include "engine/regional_format.h"

#include <QLocale>
#include <optional>

namespace {

std::optional<RegionalFormat>& current() {
    static std::optional<RegionalFormat> format;
    return format;
}

// The first character of a date or time pattern that is no pattern letter.
QChar separatorIn(const QString& pattern, QChar fallback) {
    for (QChar c : pattern) {
        // The first character that is not a letter, blank or quote: "dd.MM.yyyy" gives ".".
        if (!c.isLetter() && !c.isSpace() && c != QChar('\'')) return c;
    }
    return fallback;
}

QChar singleChar(const QString& text) {
    // Separators must be a single character; longer or empty locale texts give null.
    return text.size() == 1 ? text.at(0) : QChar();
}

} // namespace

RegionalFormat systemRegionalFormat() {
    RegionalFormat format;
    const QLocale locale = QLocale::system();
    // The C locale keeps every default.
    if (locale.language() == QLocale::C) return format;
    const QChar decimal = singleChar(locale.decimalPoint());
    if (!decimal.isNull()) format.decimalSeparator = decimal;
    format.thousandSeparator = singleChar(locale.groupSeparator());
    // A group separator equal to the decimal one would make numbers ambiguous, so it is dropped.
    if (format.thousandSeparator == format.decimalSeparator) format.thousandSeparator = QChar();
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    // A short date pattern lacking any of d, M and y leaves the ISO pattern and "-" in place.
    if (date.contains(QChar('d')) && date.contains(QChar('M')) && date.contains(QChar('y'))) {
        format.shortDateFormat = date;
        format.dateSeparator = separatorIn(date, format.dateSeparator);
    }
    format.timeSeparator = separatorIn(locale.timeFormat(QLocale::ShortFormat), QChar(':'));
    return format;
}

const RegionalFormat& regionalFormat() {
    // Only the first call reads the locale, and a value set later is kept from then on.
    if (!current()) current() = systemRegionalFormat();
    return *current();
}

void setRegionalFormat(const RegionalFormat& format) {
    current() = format;
}

// The copy is taken before the new format goes in, so nested scopes unwind in reverse order.
RegionalFormatScope::RegionalFormatScope(const RegionalFormat& format) : saved(regionalFormat()) {
    setRegionalFormat(format);
}

RegionalFormatScope::~RegionalFormatScope() {
    setRegionalFormat(saved);
}
