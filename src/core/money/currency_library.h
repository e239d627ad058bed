#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The currency codes, sorted and compared without regard to case, each code
// once: eur and EUR are one currency. The index of a code is what the
// calculation registers it under, so it is stable until the next load.
class TCurrencyCodeList {
public:
    int count() const { return int(FCodes.size()); }
    bool isEmpty() const { return FCodes.isEmpty(); }
    const QString& operator[](int index) const { return FCodes[index]; }
    // The index of the code, compared without regard to case, or -1.
    int indexOf(const QString& code) const;
    bool contains(const QString& code) const { return indexOf(code) >= 0; }
    // Adds the code unless it is already there; true when added.
    bool add(const QString& code);
    // Replaces the list by the codes, sorted; of codes equal but for case
    // the first stays. Sorting once keeps a long file from taking quadratic
    // time, as adding its codes one by one would.
    void assign(const QStringList& codes);
    void clear() {
        FCodes.clear();
        FPacked.clear();
    }
    const QStringList& codes() const { return FCodes; }

private:
    void reindex();

    QStringList FCodes;
    QHash<quint64, int> FPacked; // packed upper-case code -> index
};

extern TCurrencyCodeList CurrencyCodes;

// Rebuilds CurrencyCodes from the "*.vxlc" files of the library's
// "__currencies" folder, one code per line. With UseCurrencies off the list
// stays empty.
void LoadCurrencies();
