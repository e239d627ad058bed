#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The compiler's working text. Constant substitution replaces identifiers at
// the scanner's position, so the text is kept as a gap buffer whose gap
// follows the scanner: each replacement costs the length of the texts
// involved, not the length of the whole expression.
class ScanText {
public:
    void assign(QStringView text);
    int size() const { return int(buf.size()) - gapLength(); }
    // The character at the 0-based index; 0 past the end.
    char16_t at(int i) const {
        if (i < gapStart) return i >= 0 ? buf[size_t(i)] : 0;
        size_t k = size_t(i) + size_t(gapLength());
        return k < buf.size() ? buf[k] : 0;
    }
    QString mid(int start, int length) const;
    void replace(int start, int length, QStringView text);

private:
    int gapLength() const { return gapEnd - gapStart; }
    void moveGap(int to);
    void ensureGap(int length);

    std::vector<char16_t> buf;
    int gapStart = 0;
    int gapEnd = 0;
};
