#include "core/calc/line_dependencies.h"

#include "core/base/expression_tokens.h"
#include "core/base/keywords.h"
#include "core/calc/block_totals.h"
#include "core/calc/line_references.h"
#include "core/calc/row_list.h"
#include "core/calc/totals.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

bool readsValues(const TVRow& row) {
    return row.I_Kind == viDeclaration || row.I_Kind == viExpression || row.I_Kind == viFncDecl ||
           row.I_Kind == viTitle;
}

// The name a declaration line declares: the variable, or the function's
// name before its parameters.
QString declaredName(const TVRow& row) {
    if (row.I_Kind == viDeclaration) return row.I_Variable;
    if (row.I_Kind != viFncDecl) return {};
    const qsizetype open = row.I_Variable.indexOf(u'(');
    return (open < 0 ? row.I_Variable : row.I_Variable.left(open)).trimmed();
}

// The parameters of a function declaration, which its body names without
// reading any line.
QSet<QString> parametersOf(const TVRow& row) {
    QSet<QString> names;
    if (row.I_Kind != viFncDecl) return names;
    const qsizetype open = row.I_Variable.indexOf(u'(');
    const qsizetype close = row.I_Variable.lastIndexOf(u')');
    if (open < 0 || close < open) return names;
    for (const QString& parameter : row.I_Variable.mid(open + 1, close - open - 1).split(u','))
        names.insert(parameter.trimmed());
    return names;
}

// The lines of the block a total on line index adds up, as the total walks
// them: up to the nearest empty line (for a subtotal without group lines in
// the sheet) or group line (for any subtotal); every line above for a
// grand total.
void addBlockLines(const QString& keyword, int index, bool sheetHasGroups,
                   const std::function<const TVRow&(int)>& rowAt, std::vector<int>& inputs) {
    const bool sub = IsSubTotalExpr(keyword);
    const bool grouped = sub && sheetHasGroups;
    for (int i = index - 1; i >= 0; --i) {
        const TVRow& row = rowAt(i);
        if (row.I_Kind == viEmpty && sub && !grouped) break;
        if (row.I_Kind == viGroup && sub) break;
        if (isValueRow(row) || isFailedRow(row)) inputs.push_back(i);
    }
}

} // namespace

LineDependencies::LineDependencies(int count, const std::function<const TVRow&(int)>& rowAt)
    : FInputs(size_t(std::max(count, 0))), FDependents(size_t(std::max(count, 0))) {
    QHash<QString, int> latestDeclaration;
    // A total's block reaches across empty lines once a group line is above
    // it; the walk of ComputeTotal sees the rows above the total only.
    bool groupAbove = false;
    for (int j = 0; j < count; ++j) {
        const TVRow& row = rowAt(j);
        std::vector<int>& inputs = FInputs[size_t(j)];
        if (readsValues(row)) {
            QString expr = row.I_Expr;
            const qsizetype blank = expr.indexOf(u' ');
            const QString keyword = blank < 0 ? expr : expr.left(blank);
            if (row.I_Kind == viExpression && StrToTotalIdent(keyword) != tiNone) {
                addBlockLines(keyword, j, groupAbove, rowAt, inputs);
                expr = blank < 0 ? QString() : expr.mid(blank + 1);
            }
            const QSet<QString> parameters = parametersOf(row);
            for (const Token& token : tokenizeExpression(expr)) {
                if (token.Kind != TokenKind::Name) continue;
                const QString name = expr.mid(token.Start, token.End - token.Start);
                if (parameters.contains(name)) continue;
                const auto declared = latestDeclaration.constFind(name);
                if (declared != latestDeclaration.constEnd()) inputs.push_back(*declared);
            }
            for (int target : lineReferenceTargets(expr, j))
                if (target >= 0 && target < j) inputs.push_back(target);
        }
        std::sort(inputs.begin(), inputs.end());
        inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
        for (int input : inputs)
            FDependents[size_t(input)].push_back(j);
        if (const QString name = declaredName(row); !name.isEmpty()) latestDeclaration[name] = j;
        if (row.I_Kind == viGroup) groupAbove = true;
    }
}

LineDependencies::LineDependencies(const TVRowList& rows)
    : LineDependencies(rows.count(), [&rows](int i) -> const TVRow& { return rows.row(i); }) {
}

LineDependencies::LineDependencies(const std::vector<TVRow>& rows)
    : LineDependencies(int(rows.size()),
                       [&rows](int i) -> const TVRow& { return rows[size_t(i)]; }) {
}

const std::vector<int>& LineDependencies::inputsOf(int line) const {
    static const std::vector<int> none;
    return line >= 0 && line < count() ? FInputs[size_t(line)] : none;
}

const std::vector<int>& LineDependencies::dependentsOf(int line) const {
    static const std::vector<int> none;
    return line >= 0 && line < count() ? FDependents[size_t(line)] : none;
}
