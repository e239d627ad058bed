/*
 * Counts how many calculated lines a rates refresh changes. The whole document is recalculated
 * into temporary editors started from each sheet's lines, once before and once after the stored
 * rates, their error and the rates cache are cleared, and the two captures are compared.
 */
#include "core/calc/rates_refresh.h"

#include "core/base/text_lines_editor.h"
#include "core/calc/document.h"
#include "core/calc/recalc_document.h"
#include "core/money/exchange_rates.h"

#include <memory>
#include <vector>

QStringList calculatedLines(TVDocument& doc) {
    std::vector<std::unique_ptr<TextLinesEditor>> editors(size_t(doc.SheetsCount()));
    RecalcEachSheet(&doc, [&](int i) {
        editors[size_t(i)] = std::make_unique<TextLinesEditor>(doc.GetSheet(i)->lines());
        return editors[size_t(i)].get();
    });
    QStringList lines;
    for (const auto& editor : editors)
        if (editor) lines += editor->lines();
    return lines;
}

int refreshStoredRates(TVDocument& doc) {
    const QStringList before = calculatedLines(doc);
    doc.Rates().clear();
    doc.SetStoredRatesError(QString());
    ClearRatesCache();
    const QStringList after = calculatedLines(doc);
    int changed = 0;
    // Lines are compared by position up to the shorter capture; extra lines in either one are not
    // counted.
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) ++changed;
    return changed;
}
