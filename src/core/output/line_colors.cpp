/*
 * Works out the colour, bold and italic of each character of a sheet's lines and returns them as
 * runs. SheetLineColors fills a LineColorContext with word lookups through useDocumentWords,
 * updates the previous-row flags for each line and hands the line and its row to LineColors.
 * LineColors picks a painter by the row's kind. Each painter writes looks into a LinePainter range
 * by range, and a later paint overwrites an earlier one, so the order of the calls decides what
 * shows. spans() then merges neighbouring characters of equal look into LineSpan runs.
 */
#include "core/output/line_colors.h"

#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/money/currency_library.h"
#include "core/money/unit_library.h"
#include "engine/text_utils.h"

#include <vector>

namespace {

// A fresh painter starts every character as plain text, neither bold nor italic.
struct CharLook {
    SyntaxColor color = SyntaxColor::PlainText;
    bool bold = false;
    bool italic = false;
};

// Per-character looks of a line, painted range by range.
class LinePainter {
public:
    explicit LinePainter(int length) : FLooks(size_t(length)) {}
    int length() const { return int(FLooks.size()); }

    // [from, to) in a colour, normal style.
    void paint(int from, int to, SyntaxColor color, bool bold = false, bool italic = false) {
        // Ranges are clamped to the line, so callers may pass a negative start, or an end past the
        // line such as a comment length longer than what is left of it.
        from = std::max(from, 0);
        to = std::min(to, length());
        for (int i = from; i < to; ++i)
            FLooks[size_t(i)] = {color, bold, italic};
    }
    void paintChar(int at, SyntaxColor color) { paint(at, at + 1, color); }

    // Walks the characters once and grows the last span while the look repeats. Looks P P V V V
    // give {0, 2, P} and {2, 3, V}, and an empty line gives no spans.
    QVector<LineSpan> spans() const {
        QVector<LineSpan> result;
        for (int i = 0; i < length(); ++i) {
            const CharLook& look = FLooks[size_t(i)];
            if (!result.isEmpty()) {
                LineSpan& last = result.last();
                if (last.color == look.color && last.bold == look.bold &&
                    last.italic == look.italic) {
                    ++last.length;
                    continue;
                }
            }
            result.append({i, 1, look.color, look.bold, look.italic});
        }
        return result;
    }

private:
    std::vector<CharLook> FLooks;
};

bool isAsciiLetter(QChar ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}
bool isIdentChar(QChar ch) {
    return isAsciiLetter(ch) || isAsciiDigit(ch) || ch == u'_';
}

bool isOperator(QChar ch) {
    // These are the characters the tokenizer paints as operators. Any other non-identifier
    // character only ends a token and keeps the colour painted before it.
    static const QString operators = QStringLiteral("!%()*+,-/:<=>?^");
    return operators.contains(ch);
}

// A token with a leading digit fails here: a name must start with an ASCII letter or an
// underscore.
bool isIdentifier(QStringView text) {
    if (text.isEmpty() || !(isAsciiLetter(text[0]) || text[0] == u'_')) return false;
    for (QChar ch : text)
        if (!isIdentChar(ch)) return false;
    return true;
}

// The words of a code part: references, units, variables and other names;
// operators apart; quoted texts whole; plain numbers left as they are.
class CodeTokenizer {
public:
    // Keeps references to the line, the painter and the context, so all three must outlive the
    // tokenizer. commentStart is -1 when no "//" comment was found.
    CodeTokenizer(const QString& line, LinePainter& painter, const LineColorContext& context,
                  int commentStart)
        : L(line), FPainter(painter), FContext(context), FCommentStart(commentStart) {}

    void run(int codeStart, int codeEnd) {
        int s = codeStart;
        int p = s;
        bool inString = false;
        // The loop also visits codeEnd itself, where ch is that character or a null QChar past the
        // line's end, so it can close the last token. s marks the token start; p moves one for
        // each digit, or for an x after a 0. For "12km" p ends at 2, which splits off "km".
        for (int i = codeStart; i <= codeEnd; ++i) {
            const QChar ch = i < L.size() ? L[i] : QChar();
            // A quote toggles string mode. The closing quote paints from the token start through
            // itself in String colour, and nothing inside the quotes is tokenized.
            if (ch == u'\'') {
                inString = !inString;
                if (!inString) {
                    FPainter.paint(s, i + 1, SyntaxColor::String);
                    s = p = i + 1;
                }
                continue;
            }
            if (inString) continue;
            if (isIdentChar(ch)) {
                if (isAsciiDigit(ch) || (ch == u'x' && i > 0 && L[i - 1] == u'0')) ++p;
                continue;
            }
            if (i > s) colorToken(s, p, i, ch);
            // At FCommentStart the character is the comment's first slash, which must keep its
            // comment colour.
            if (isOperator(ch) && i != FCommentStart) FPainter.paintChar(i, SyntaxColor::NormalOp);
            s = p = i + 1;
        }
    }

private:
    void colorToken(int s, int p, int end, QChar next) {
        const QStringView token = QStringView(L).mid(s, end - s);
        if (token.startsWith(u"0x")) return;
        int wordStart = -1;
        // The word is the whole token when the token is a name. Otherwise, after a tilde, it is
        // the token with its one or two tildes; otherwise it is the part after the digits, as "km"
        // in "12km". A token of digits alone gets no colour.
        if (isIdentifier(token)) {
            wordStart = s;
        } else if (s > 0 && L[s - 1] == u'~') {
            wordStart = s - 1;
            if (wordStart > 0 && L[wordStart - 1] == u'~') --wordStart;
        } else if (p > s && p < end) {
            wordStart = p;
        }
        if (wordStart < 0) return;
        const QString word = L.mid(wordStart, end - wordStart);
        FPainter.paint(wordStart, end, wordColor(word, next));
    }

    // A word followed by "(" is a call, so it is never taken as a unit. Units and currencies are
    // checked before variables, so a word that is both shows as a unit. A lookup left unset is
    // skipped, and unknown words get SmartOp.
    SyntaxColor wordColor(const QString& word, QChar next) const {
        if (word.startsWith(u'~')) return SyntaxColor::Variable;
        if (next != u'(' && FContext.isUnitOrCurrency && FContext.isUnitOrCurrency(word))
            return SyntaxColor::ExprUnit;
        if (FContext.isVariable && FContext.isVariable(word)) return SyntaxColor::Variable;
        return SyntaxColor::SmartOp;
    }

    const QString& L;
    LinePainter& FPainter;
    const LineColorContext& FContext;
    int FCommentStart;
};

// The keyword of a command or chart line: up to and including the keyword
// found with its blank in the lower-cased line.
int keywordEnd(const QString& line, const QString& keyword) {
    // The keyword must be followed by a blank and is searched for in the lower-cased line. When it
    // is not found, at becomes 0, so the first keyword-length characters are taken.
    const int at = int(line.toLower().indexOf(keyword + QLatin1Char(' ')));
    return std::max(at, 0) + int(keyword.size());
}

void colorCommand(const QString& line, const TVRow& row, const LineColorContext& context,
                  LinePainter& painter) {
    // The keyword is painted in command colour and the rest as operators. An error result after
    // the result character is then repainted in error colour.
    const int end = keywordEnd(line, row.I_Variable);
    painter.paint(0, end, SyntaxColor::Command);
    painter.paint(end, painter.length(), SyntaxColor::NormalOp);
    const int tab = int(line.indexOf(context.resultChar));
    if (row.R_Kind == vrError && tab >= 0)
        painter.paint(tab + 1, painter.length(), SyntaxColor::ResError);
}

void colorChart(const QString& line, const TVRow& row, LinePainter& painter) {
    // A chart line with no expression is taken as its keyword alone, without searching for it.
    const int end =
        row.I_Expr.isEmpty() ? int(row.I_Variable.size()) : keywordEnd(line, row.I_Variable);
    painter.paint(0, end, SyntaxColor::Command);
    painter.paint(end, painter.length(), SyntaxColor::NormalOp);
}

void colorConfig(const QString& line, LinePainter& painter) {
    // Everything before the first '=' is the setting, and from '=' on the line takes operator
    // colour. Without an '=', the whole line is the setting.
    int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq < 0) eq = painter.length();
    painter.paint(0, eq, SyntaxColor::Config);
    painter.paint(eq, painter.length(), SyntaxColor::NormalOp);
}

void colorTitle(const QString& line, const TVRow& row, LinePainter& painter) {
    painter.paint(0, painter.length(), SyntaxColor::Title);
    // The comment starts at the first "//" and covers I_Comment's length, in italic over the title
    // colour.
    const int comment = int(line.indexOf(QLatin1String("//")));
    if (!row.I_Comment.isEmpty() && comment >= 0)
        painter.paint(comment, comment + int(row.I_Comment.size()), SyntaxColor::Comment, false,
                      true);
}

// Declarations, function declarations and expressions: title, comment, the
// declared head, the result and the tokens of the code between.
void colorCalculation(const QString& line, const TVRow& row, const LineColorContext& context,
                      LinePainter& painter) {
    // Paints in a fixed order: title, comment, declared head, result, then code. codeEnd shrinks
    // to the comment and the result character, so the final code paint does not overwrite them.
    const int t = int(row.I_Title.size());
    const int length = painter.length();
    if (t > 0) painter.paint(0, t, SyntaxColor::Title);
    int codeEnd = length;
    int commentStart = -1;
    if (!row.I_Comment.isEmpty()) {
        commentStart = int(line.indexOf(QLatin1String("//")));
        if (commentStart >= 0) {
            painter.paint(commentStart, commentStart + int(row.I_Comment.size()),
                          SyntaxColor::Comment, false, true);
            codeEnd = commentStart;
        }
    }
    int codeStart = t;
    // The '=' is searched for after the title, so an '=' inside the title does not end the head.
    const int eq = int(line.indexOf(QLatin1Char('='), t));
    if (row.I_Kind == viDeclaration && eq >= 0) {
        painter.paint(t, eq, SyntaxColor::Variable);
        // For a declaration with an empty result, the characters from the title through the first
        // '&' after it are repainted as operator.
        if (row.R_Kind == vrEmpty) {
            const int amp = int(line.indexOf(QLatin1Char('&'), t));
            if (amp >= 0) painter.paint(t, amp + 1, SyntaxColor::NormalOp);
        }
        painter.paintChar(eq, SyntaxColor::NormalOp);
        codeStart = eq + 1;
    } else if (row.I_Kind == viFncDecl && eq >= 0) {
        const int paren = int(line.indexOf(QLatin1Char('('), t));
        painter.paint(t, paren >= 0 ? paren : eq, SyntaxColor::Variable);
        if (paren >= 0) painter.paint(paren, eq, SyntaxColor::NormalOp);
        painter.paintChar(eq, SyntaxColor::NormalOp);
        codeStart = eq + 1;
    }
    const int tab = int(line.indexOf(context.resultChar));
    // With totalsBold set, every total shows bold, and so does a plain value right after a
    // separator row. An error whose text starts with '!' takes error colour instead.
    if ((row.R_Kind != vrEmpty || !row.R_Text.isEmpty()) && tab >= 0) {
        if (row.R_Kind == vrError && row.R_Text.startsWith(QLatin1Char('!'))) {
            painter.paint(tab + 1, length, SyntaxColor::ResError);
        } else {
            const bool bold =
                context.totalsBold && (row.R_Kind == vrTotalValue || context.previousIsSeparator);
            painter.paint(tab + 1, length, SyntaxColor::ResValue, bold);
        }
        codeEnd = std::min(codeEnd, tab);
    }
    if (codeStart >= codeEnd) return;
    if (row.R_Kind == vrTotalValue) {
        painter.paint(codeStart, codeEnd, SyntaxColor::FuncId, context.totalsBold);
        return;
    }
    // Plain goes first, so characters the tokenizer leaves alone, such as digits, blanks and hex,
    // stay plain; its own paints then overwrite the tokens.
    painter.paint(codeStart, codeEnd, SyntaxColor::PlainText);
    CodeTokenizer(line, painter, context, commentStart).run(codeStart, codeEnd);
}

} // namespace

TColor skinColor(const TAppSkin& skin, SyntaxColor color) {
    switch (color) {
    case SyntaxColor::PlainText:
        return skin.plainText;
    case SyntaxColor::Sheet:
        return skin.sheet;
    case SyntaxColor::Group:
        return skin.group;
    case SyntaxColor::Comment:
        return skin.comment;
    case SyntaxColor::Command:
        return skin.command;
    case SyntaxColor::Config:
        return skin.config;
    case SyntaxColor::Title:
        return skin.title;
    case SyntaxColor::Variable:
        return skin.variable;
    case SyntaxColor::FuncId:
        return skin.funcId;
    case SyntaxColor::ExprUnit:
        return skin.exprUnit;
    case SyntaxColor::NormalOp:
        return skin.normalOp;
    case SyntaxColor::SmartOp:
        return skin.smartOp;
    case SyntaxColor::ResValue:
        return skin.resValue;
    case SyntaxColor::ResError:
        return skin.resError;
    case SyntaxColor::String:
        return skin.appFont;
    }
    return skin.plainText;
}

QVector<LineSpan> LineColors(const QString& line, const TVRow& row,
                             const LineColorContext& context) {
    LinePainter painter(int(line.size()));
    switch (row.I_Kind) {
    case viEmpty:
        // An empty row gets no spans. A kind not listed here leaves the whole line in one
        // plain-text span.
        return {};
    case viSheet:
        painter.paint(0, painter.length(), SyntaxColor::Sheet);
        break;
    case viGroup:
        // Only the first of consecutive group lines is bold.
        painter.paint(0, painter.length(), SyntaxColor::Group, !context.previousIsGroup);
        break;
    case viComment:
        if (isSeparatorRow(row))
            painter.paint(0, painter.length(), SyntaxColor::Group);
        else
            painter.paint(0, painter.length(), SyntaxColor::Comment, false, true);
        break;
    case viCommand:
        colorCommand(line, row, context, painter);
        break;
    case viConfig:
        colorConfig(line, painter);
        break;
    case viTitle:
        colorTitle(line, row, painter);
        break;
    case viChart:
        colorChart(line, row, painter);
        break;
    case viDeclaration:
    case viExpression:
    case viFncDecl:
        colorCalculation(line, row, context, painter);
        break;
    }
    return painter.spans();
}

void useDocumentWords(LineColorContext& context, const TVDocument* document) {
    // The lookups are lambdas stored in the context. The second one holds the document pointer, so
    // the document must outlive the context's use. With a null document, only user functions count
    // as variables.
    context.isUnitOrCurrency = [](const QString& word) {
        return UnitInfos.contains(word) || CurrencyCodes.contains(word);
    };
    context.isVariable = [document](const QString& word) {
        if (document && document->FindVariable(word)) return true;
        return findUserFunction(word) >= 0;
    };
}

QVector<QVector<LineSpan>> SheetLineColors(const TVDocument* document, const QStringList& lines,
                                           const std::vector<TVRow>& rows, bool totalsBold,
                                           QChar resultChar) {
    LineColorContext context;
    context.resultChar = resultChar;
    context.totalsBold = totalsBold;
    useDocumentWords(context, document);
    QVector<QVector<LineSpan>> result(lines.size());
    for (int i = 0; i < int(lines.size()) && i < int(rows.size()); ++i) {
        if (i > 0) {
            context.previousIsGroup = rows[size_t(i - 1)].I_Kind == viGroup;
            context.previousIsSeparator = isSeparatorRow(rows[size_t(i - 1)]);
        }
        result[i] = LineColors(lines[i], rows[size_t(i)], context);
    }
    return result;
}
