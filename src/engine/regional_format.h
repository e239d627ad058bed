#pragma once

#include <QChar>
#include <QString>

// The process-wide number and date conventions the helpers read with: the
// user's locale by default. The expression engine switches the decimal
// separator to "." while it compiles and runs and restores it afterwards.
struct RegionalFormat {
    QChar decimalSeparator = QChar('.');
    QChar thousandSeparator = QChar(','); // null: none
    QChar dateSeparator = QChar('-');
    QChar timeSeparator = QChar(':');
    // Qt date format pattern; its order of day, month and year decides how
    // a typed date is read.
    QString shortDateFormat = QStringLiteral("yyyy-MM-dd");
};

// The user's locale; "." and ISO dates when the locale gives nothing usable
// (the C locale).
RegionalFormat systemRegionalFormat();

// The conventions in force; the system's until changed.
const RegionalFormat& regionalFormat();
void setRegionalFormat(const RegionalFormat& format);

// Puts a format in force for one scope and restores the previous one on
// every exit.
class RegionalFormatScope {
public:
    explicit RegionalFormatScope(const RegionalFormat& format);
    ~RegionalFormatScope();
    RegionalFormatScope(const RegionalFormatScope&) = delete;
    RegionalFormatScope& operator=(const RegionalFormatScope&) = delete;

private:
    RegionalFormat saved;
};
