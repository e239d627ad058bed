#include "core/calc/line_classifier.h"

#include "core/base/keywords.h"
#include "core/settings/app_options.h"

namespace {

void makeSeparator(TVRow& row) {
    row.I_Kind = viComment;
    row.R_Value = 1;
}

bool isAsciiLetterOrDigit(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// "--" alone, or followed by anything but a blank, a letter or a digit, is a
// separator; "-- note" and "--x" stay lines to evaluate.
bool isTypedSingleSeparator(const QString& s) {
    return s.startsWith(QLatin1String("--")) &&
           (s.size() == 2 || !(s[2] == u' ' || isAsciiLetterOrDigit(s[2])));
}

void classifyCommand(const QString& s, TVRow& row) {
    row.I_Kind = viCommand;
    row.I_Variable = QStringLiteral("use");
    row.I_Expr = s.mid(s.indexOf(u' ') + 1).trimmed();
}

void classifyConfig(const QString& s, TVRow& row) {
    row.I_Kind = viConfig;
    const qsizetype eq = s.indexOf(u'=');
    if (eq < 0) return;
    row.I_Variable = s.left(eq).trimmed().mid(4);
    row.I_Expr = s.mid(eq + 1).trimmed();
}

void classifyChart(const QString& s, TVRow& row) {
    row.I_Kind = viChart;
    const qsizetype blank = s.indexOf(u' ');
    if (blank < 0) {
        row.I_Variable = s.toLower();
        return;
    }
    row.I_Variable = s.left(blank).toLower();
    row.I_Expr = s.mid(blank + 1).trimmed();
}

// Rules for lines recognised by how they begin. False when none applies;
// line may be replaced by a widened separator.
bool classifyByPrefix(const QString& s, bool caretAfterFirst, TVRow& row, QString& line) {
    if (s.startsWith(u'[') && s.endsWith(u']')) {
        row.I_Kind = viSheet;
    } else if (s.startsWith(u'\'') || s.startsWith(u';') || s.startsWith(QLatin1String("//")) ||
               s.startsWith(QLatin1String("/*"))) {
        row.I_Kind = viComment;
    } else if (s.startsWith(singleSeparatorChar) || s.startsWith(doubleSeparatorChar)) {
        makeSeparator(row);
    } else if (s.startsWith(u'=') && caretAfterFirst) {
        makeSeparator(row);
        line = QString(s.size(), doubleSeparatorChar);
    } else if (isTypedSingleSeparator(s)) {
        makeSeparator(row);
        line = QString(s.size(), singleSeparatorChar);
    } else if (s.startsWith(u'#')) {
        row.I_Kind = viGroup;
    } else if (s.size() >= 5 && s.startsWith(QLatin1String("use "), Qt::CaseInsensitive)) {
        classifyCommand(s, row);
    } else if (s.size() > 4 && s[3] == u'.' &&
               s.startsWith(QLatin1String("cfg"), Qt::CaseInsensitive)) {
        classifyConfig(s, row);
    } else if (s.size() > 2 && IsChartLine(s)) {
        classifyChart(s, row);
    } else {
        return false;
    }
    return true;
}

// A ":" marks a title unless it belongs to an argument: a quoted text that
// follows "('" or a "," and an apostrophe before it, as in
// format(x, 'hh:mm').
qsizetype titleEnd(const QString& raw) {
    // A colon between digits is a clock time (8:45), not a title's end.
    qsizetype colon = raw.indexOf(u':');
    while (colon > 0 && colon + 1 < raw.size() && raw[colon - 1].isDigit() &&
           raw[colon + 1].isDigit())
        colon = raw.indexOf(u':', colon + 1);
    if (colon < 0) return -1;
    const qsizetype quotedArgument = raw.indexOf(QLatin1String("('"));
    if (quotedArgument >= 0 && quotedArgument < colon) return -1;
    const qsizetype comma = raw.indexOf(u',');
    const qsizetype n = raw.size();
    if (comma >= 0 && comma < colon && comma < n - 2 &&
        (raw[comma + 1] == u'\'' || raw[comma + 2] == u'\''))
        return -1;
    return colon;
}

// The head before "=": a variable, a silent "&" variable or a function head.
// False when the "=" does not declare anything (it is then a comparison).
bool readHead(const QString& head, const QString& rest, TVRow& row) {
    QString name = head.trimmed();
    if (name.contains(u'(')) {
        if (!IsFunctionHead(name)) return false;
        row.I_Kind = viFncDecl;
        row.I_Variable = name;
        row.I_Expr = rest.trimmed();
        return true;
    }
    const bool silent = name.startsWith(u'&');
    if (silent) name = name.mid(1).trimmed();
    if (!isValidIdentifier(name)) {
        const bool oneCharacter =
            name.size() == 1 ||
            (name.size() == 2 && name[0].isHighSurrogate() && name[1].isLowSurrogate());
        if (!AppOptions.UseEmoticons || !oneCharacter) return false;
        name = symbolsToIdentifiers(name);
    }
    row.I_Kind = viDeclaration;
    row.I_Variable = name;
    row.I_Expr = rest.trimmed();
    row.R_Kind = silent ? vrEmpty : vrValue;
    return true;
}

void analyseExpressionLine(const QString& raw, TVRow& row) {
    QString work = raw;
    const qsizetype colon = titleEnd(raw);
    if (colon >= 0) {
        row.I_Title = raw.left(colon + 1);
        work = raw.mid(colon + 1);
    }
    const qsizetype comment = work.indexOf(QLatin1String("//"));
    if (comment >= 0) {
        row.I_Comment = work.mid(comment);
        work.truncate(comment);
    }
    const qsizetype eq = work.indexOf(u'=');
    if (eq < 0 || !readHead(work.left(eq), work.mid(eq + 1), row)) {
        row.I_Expr = work.trimmed();
        if (row.I_Expr.isEmpty()) {
            row.I_Kind = viTitle;
        } else {
            row.I_Kind = viExpression;
            row.R_Kind = IsTotalExpr(row.I_Expr) ? vrTotalValue : vrValue;
        }
    }
    if (AppOptions.UseEmoticons) row.I_Expr = symbolsToIdentifiers(row.I_Expr);
}

} // namespace

QString symbolsToIdentifiers(const QString& expr) {
    QString out;
    out.reserve(expr.size());
    for (qsizetype i = 0; i < expr.size(); ++i) {
        char32_t code = expr[i].unicode();
        // A character outside the basic plane is one symbol, not two halves.
        if (expr[i].isHighSurrogate() && i + 1 < expr.size() && expr[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(expr[i], expr[i + 1]);
            ++i;
        }
        if (code > 255)
            out += QStringLiteral("SYM_") + QString::number(quint32(code));
        else
            out += expr[i];
    }
    return out;
}

QString classifyLine(const QString& raw, bool caretAfterFirst, TVRow& row) {
    row = TVRow();
    QString line = raw;
    const QString s = raw.trimmed();
    if (s.isEmpty()) {
        row.I_Kind = viEmpty;
    } else if (!classifyByPrefix(s, caretAfterFirst, row, line)) {
        analyseExpressionLine(raw, row);
    }
    return line;
}
