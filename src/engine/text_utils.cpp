#include "engine/text_utils.h"

#include <QStringList>
#include <algorithm>
#include <array>

QString PadText(const QString& text, int width, QChar ch) {
    width = std::clamp(width, 0, 255);
    if (text.size() >= width) return text;
    return text + QString(width - text.size(), ch);
}

int CountCharIn(const QString& text, QChar ch) {
    return int(text.count(ch));
}

namespace {

// Up to four parts, each a 16-bit number: a part that is no number counts
// as 0, one beyond the 16-bit range as the nearest number inside it, so a
// large part stays large instead of wrapping round to a negative one.
std::array<qint16, 4> versionParts(const QString& version) {
    std::array<qint16, 4> parts{0, 0, 0, 0};
    const QStringList texts = version.split(QChar('.'));
    for (int i = 0; i < int(parts.size()) && i < texts.size(); ++i) {
        bool ok = false;
        const qlonglong value = texts[i].trimmed().toLongLong(&ok);
        parts[size_t(i)] = ok ? qint16(std::clamp<qlonglong>(value, -32768, 32767)) : qint16(0);
    }
    return parts;
}

bool isUrlSafe(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return QByteArray("!$'()*-.@_").contains(char(c));
}

} // namespace

int CompareVersions(const QString& a, const QString& b) {
    const auto pa = versionParts(a);
    const auto pb = versionParts(b);
    for (size_t i = 0; i < pa.size(); ++i) {
        if (pa[i] != pb[i]) return pa[i] > pb[i] ? 1 : -1;
    }
    return 0;
}

QString UrlEncode(const QByteArray& bytes) {
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(bytes.size() * 3);
    for (char raw : bytes) {
        const auto c = static_cast<unsigned char>(raw);
        if (isUrlSafe(c)) {
            out += QChar(c);
        } else if (c == ' ') {
            out += QChar('+');
        } else {
            out += QChar('%');
            out += QChar(hex[c >> 4]);
            out += QChar(hex[c & 0x0F]);
        }
    }
    return out;
}
