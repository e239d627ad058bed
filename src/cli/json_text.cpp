#include "cli/json_text.h"

#include <cmath>

QString jsonString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const bool pairedSurrogate =
            (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ||
            (ch.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate());
        if (ch == u'"' || ch == u'\\')
            out += u'\\' + QString(ch);
        else if (ch == u'\n')
            out += QLatin1String("\\n");
        else if (ch == u'\r')
            out += QLatin1String("\\r");
        else if (ch == u'\t')
            out += QLatin1String("\\t");
        else if (ch.unicode() < 0x20 || (ch.isSurrogate() && !pairedSurrogate))
            out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QChar('0'));
        else
            out += ch;
    }
    return out + u'"';
}

QString jsonBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString jsonNumber(double value) {
    if (!std::isfinite(value)) return QStringLiteral("null");
    // The shortest of the usual forms that reads back as the same number.
    const QString shortForm = QString::number(value, 'g', 15);
    return shortForm.toDouble() == value ? shortForm : QString::number(value, 'g', 17);
}
