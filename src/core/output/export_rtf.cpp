// The RTF export: a rich-text document of the lines in their colours.
#include "core/base/core_info.h"
#include "core/output/sheet_export.h"

#include <QHash>

namespace {

// Text of a line in RTF: its control characters escaped, a tab as \tab and
// every character beyond ASCII as a Unicode escape, so the document is
// plain ASCII.
void appendRtfText(QString& rtf, QStringView text) {
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += QLatin1Char('\\');
            rtf += ch;
        } else if (c == u'\t') {
            rtf += QLatin1String("\\tab ");
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            rtf += ch;
        } else {
            rtf += QStringLiteral("\\u%1?").arg(int(qint16(c)));
        }
    }
}

QString rtfColor(TColor color) {
    return QStringLiteral("\\red%1\\green%2\\blue%3;")
        .arg(redOf(color))
        .arg(greenOf(color))
        .arg(blueOf(color));
}

} // namespace

QString sheetRtf(const TVOutputSheet& sheet, const TVOutputSettings& settings) {
    // One colour table of every colour the lines can take, the same for
    // every sheet, so that the sheets of "Export all" can share it.
    QHash<TColor, int> colorIndex;
    QString colorTable;
    for (int role = int(SyntaxColor::PlainText); role <= int(SyntaxColor::String); ++role) {
        const TColor color = skinColor(settings.skin, SyntaxColor(role));
        if (colorIndex.contains(color)) continue;
        colorIndex.insert(color, int(colorIndex.size()) + 1);
        colorTable += rtfColor(color);
    }
    QString body;
    TVCharFormat current{settings.skin.plainText, false, false};
    auto indexOf = [&](TColor color) { return colorIndex.value(color, 1); };
    body += QStringLiteral("\\cf%1 ").arg(indexOf(current.color));
    for (int line = 0; line < int(sheet.lines.size()); ++line) {
        const QString& text = sheet.lines[line];
        int start = 0;
        while (start < int(text.size())) {
            const TVCharFormat format = ReadCharFormat(sheet, line, start, settings.skin);
            int next = start + 1;
            while (next < int(text.size()) &&
                   ReadCharFormat(sheet, line, next, settings.skin) == format)
                ++next;
            if (format.color != current.color)
                body += QStringLiteral("\\cf%1 ").arg(indexOf(format.color));
            if (format.bold != current.bold) body += format.bold ? "\\b " : "\\b0 ";
            if (format.italic != current.italic) body += format.italic ? "\\i " : "\\i0 ";
            current = format;
            appendRtfText(body, QStringView(text).mid(start, next - start));
            start = next;
        }
        body += QStringLiteral("\\par\n");
    }
    const int halfPoints = std::max(2, settings.fontSize * 2);
    // One tab stop past the widest input, so the results after the tab line
    // up: a character of the monospace face is about 0.6 of its size wide,
    // at 20 twips a point.
    qsizetype widest = 0;
    for (const QString& text : sheet.lines) {
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) widest = std::max(widest, tab);
    }
    const int tabStop = int((widest + 2) * std::max(1, settings.fontSize) * 12);
    QString fontName = settings.fontName;
    fontName.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('\\'));
    fontName.remove(QLatin1Char(';'));
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern "
                                 "\\fcharset0 ");
    appendRtfText(rtf, fontName);
    rtf +=
        QStringLiteral(";}}\n{\\colortbl ;") + colorTable + QStringLiteral("}\n") +
        QStringLiteral("{\\*\\generator Vexal %1;}").arg(vexalVersion()) +
        QStringLiteral("\\viewkind4\\pard\\fi120\\tx%1\\f0\\fs%2 ").arg(tabStop).arg(halfPoints) +
        body + QStringLiteral("}\n");
    return rtf;
}

QString joinRtfDocuments(const QStringList& documents) {
    QString joined;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        QString piece = documents[i];
        piece.truncate(std::max<qsizetype>(piece.lastIndexOf(QLatin1Char('}')), 0));
        if (i > 0) {
            const qsizetype generator = piece.indexOf(QLatin1String("{\\*\\generator"));
            const qsizetype close = generator < 0 ? -1 : piece.indexOf(QLatin1Char('}'), generator);
            if (close >= 0) piece.remove(0, close + 1);
        }
        joined += piece;
    }
    return joined + QLatin1Char('}');
}

QByteArray ExportRtf(const TVExportJob& job, const TVOutputSettings& settings) {
    QStringList documents;
    for (const TVOutputSheet* sheet : job.sheets)
        documents << sheetRtf(*sheet, settings);
    const QString rtf = job.allSheets ? joinRtfDocuments(documents) : documents.value(0);
    return rtf.toLatin1();
}
