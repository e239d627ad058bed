/*
 * Keeps the program's named texts as a static table of ids with English defaults, beside a
 * process-wide map of current-language texts that SetLangConst fills and ResetLangConsts empties.
 * LangConst looks an id up in that map first, then in the table, and only then returns the
 * caller's fallback, so an id no language has set still reads in English. The error helpers sit on
 * top of it. LangErrorText maps fixed English engine errors to ids, and LangErrorExplanation maps
 * a line's error result to a sentence. Both go through LangConst, so they follow whatever language
 * was loaded last.
 */
#include "core/lang/lang_consts.h"

#include "engine/engine_messages.h"

#include <QHash>

namespace {

// One row of a table, made of two static C strings. errorTexts reuses it the other way round: the
// English error is in id and the named-text id is in english.
struct NamedText {
    const char* id;
    const char* english;
};

// The named texts in the order a language reloads them.
const NamedText namedTexts[] = {
    {"donate_web_page", ""},
    {"err_code_def", "\"%1\" is not defined"},
    {"err_code_expclose", "A closing bracket \")\" is missing"},
    {"err_code_expopen", "An opening bracket \"(\" is expected, as after a function name"},
    {"err_code_fnd", "The used file was not found or could not be read"},
    {"err_code_ilg", "The line holds a character the calculator does not know"},
    {"err_code_nan", "The result is not a number"},
    {"err_code_prm", "A function or an operator is missing a value"},
    {"err_divisionbyzero", "Division by zero"},
    {"err_floatoverflow", "Floating-point overflow"},
    {"err_integeroverflow", "Integer overflow"},
    {"err_invalidoperation", "Invalid floating-point operation"},
    {"err_lineerror", "Line %1 has an error"},
    {"err_linedeleted", "Line %1 was deleted"},
    {"err_notanumber", "'%1' is not a valid number"},
    {"err_unitsmismatch", "Units mismatch"},
    // File-dialog filters: a description with its patterns, ";;" between.
    {"ff_documents", "Vexal files (*.vxlx);;All files (*)"},
    {"ff_export", "HTML files (*.html);;RTF files (*.rtf);;PDF files (*.pdf);;TXT files (*.txt);;"
                  "Excel CSV (*.csv);;Excel workbook (*.xlsx);;All files (*)"},
    {"ff_pdf", "PDF files (*.pdf);;All files (*)"},
    {"msg_alreadyused", "File is already used."},
    {"msg_cannotcreatefolder", "Cannot create a folder!"},
    {"msg_cannotdeletetoolbar", "This system defined panel cannot be deleted"},
    {"msg_deletetoolbar", "Do you really want to delete the toolbar \"%1\"?"},
    {"msg_downloadupdates", "Do you want to update now?"},
    {"msg_nonewver", "You are using the current product version (%1)."},
    {"msg_notfound", "No other occurrence of \"%1\" found."},
    {"msg_replacetext", "Replace found text?\n\n\"%1\" -> \"%2\""},
    {"msg_resetzoom", "Current zoom: %1 %\n\nReset to default?"},
    {"msg_savechanges", "Do you want to save changes in \"%1\"?"},
    {"msg_savepageasDefUSEs", "Do you want to save the current sheet as the default used files?"},
    {"msg_savepageasIgnores",
     "Do you want to save the current sheet as the list of ignored declaration files?"},
    {"msg_savepageasToolbar", "Do you want to save the current sheet as a toolbar?"},
    {"pg_downloadingexrates", "Downloading exchange rates ..."},
    {"pg_downloadingupdates", "Downloading updates ..."},
    {"pg_exporting", "Exporting to a file ..."},
    {"pg_loadinglibrary", "Loading library ..."},
    {"pg_printing", "Printing ..."},
    {"str_acopy", "copy"},
    {"str_assocfinished", "Files association has been finished."},
    {"str_cat_aggreg", "Statistical"},
    {"str_cat_commands", "Commands & settings"},
    {"str_cat_docs", "Documents"},
    {"str_cat_formulas", "Formulas"},
    {"str_cat_functions", "Functions"},
    {"str_cat_general", "General"},
    {"str_cat_charts", "Charts"},
    {"str_cat_samples", "Samples"},
    {"str_cat_snippets", "Snippets"},
    {"str_cat_units", "Units"},
    {"str_cfg_refdate", "cfg.ref-date=<date>"},
    {"str_cmd_use", "use <file>"},
    {"str_constants", "Constants"},
    {"str_currencies", "Currencies"},
    {"str_find", "Find"},
    {"str_find_text", "Find text"},
    {"str_fnc_cond", "Logical"},
    {"str_fnc_conv", "Conversion"},
    {"str_fnc_date", "Date & time"},
    {"str_fnc_fmt", "Formatting"},
    {"str_fnc_math", "Math"},
    {"str_fnc_string", "Strings"},
    {"str_fnc_totals", "Totals"},
    {"str_chart_others", "Others"},
    {"str_mixedunits", "mixed units"},
    {"str_mixedunits_hint", "The lines mix units that cannot be added up (%1)."},
    {"str_moreinfo", "More info ..."},
    {"str_new_ver", "A new version %1 is available!"},
    {"str_op_bitwise", "Bitwise"},
    {"str_op_comparison", "Conditional"},
    {"str_op_logical", "Logical"},
    {"str_op_math", "Arithmetic"},
    {"str_op_other", "Miscellaneous"},
    {"str_operators", "Operators"},
    {"str_replace", "Replace"},
    {"str_replace_text", "Replace text"},
    {"str_row_1", "~1 = Value of the row no. 1"},
    {"str_row_2", "~2 = Value of the row no. 2"},
    {"str_row_rel_1", "~~1 = Value of the previous line"},
    {"str_row_rel_2", "~~2 = Value two lines earlier"},
    {"str_selection", "Selection"},
    {"str_sheet", "Sheet"},
    {"str_sheet_first_hidden", "Preferences"},
    {"str_toolbar_0", "Standard"},
    {"str_toolbar_1", "Scientific"},
    {"str_toolbar_2", "Programming"},
    {"str_toolbar_3", "Exchange rates"},
    {"str_toolbar_select", "Toolbar menu ..."},
    {"str_totals_1", "TOTAL"},
    {"str_totals_2", "SUM"},
    {"str_totals_3", "COUNT"},
    {"str_totals_4", "AVERAGE"},
    {"str_totals_5", "MEDIAN"},
    {"str_totals_6", "MEAN"},
    {"str_totals_7", "MINIMUM"},
    {"str_totals_8", "MAXIMUM"},
    {"str_totals_9", "PRODUCT"},
    {"str_totals_10", "Subtotal"},
    {"str_totals_11", "Group sum"},
    {"str_totals_12", "Group count"},
    {"str_totals_13", "Group average"},
    {"str_totals_14", "Group median"},
    {"str_totals_15", "Group mean"},
    {"str_totals_16", "Group minimum"},
    {"str_totals_17", "Group maximum"},
    {"str_totals_18", "Group product"},
    {"str_untitled", "Untitled"},
    {"str_use_file_select", "Use file ..."},
    {"str_verchanges", "Latest changes:"},
    {"str_version", "Version"},
};

// Error texts the engine and the core raise in English, and the named text
// that translates each.
const NamedText errorTexts[] = {
    {"Units mismatch", "err_unitsmismatch"},
    {"Division by zero", "err_divisionbyzero"},
    {"Floating-point overflow", "err_floatoverflow"},
    {"Integer overflow", "err_integeroverflow"},
    {"Invalid floating-point operation", "err_invalidoperation"},
};

// A function-local static is built on first use, so it cannot depend on the start-up order of
// other files' globals. It starts empty, so until a language is loaded every lookup falls through
// to the English table.
QHash<QString, QString>& currentTexts() {
    static QHash<QString, QString> texts;
    return texts;
}

} // namespace

// A linear scan in which the first row with a matching id wins. Ids are compared as Latin-1, and
// an unknown id gives an empty string.
QString LangConstDefault(const QString& id) {
    for (const NamedText& t : namedTexts)
        if (id == QLatin1String(t.id)) return QString::fromUtf8(t.english);
    return {};
}

// Presence decides, not content. An id set to an empty text through SetLangConst returns that
// empty text rather than the English one.
QString LangConst(const QString& id, const QString& fallback) {
    const auto found = currentTexts().constFind(id);
    if (found != currentTexts().constEnd()) return *found;
    for (const NamedText& t : namedTexts)
        if (id == QLatin1String(t.id)) return QString::fromUtf8(t.english);
    return fallback;
}

// Inserting replaces any earlier text for the id. Nothing checks the id against the table, so
// LangConst will also serve ids that are not listed in it.
void SetLangConst(const QString& id, const QString& text) {
    currentTexts().insert(id, text);
}

// The order follows namedTexts, and LoadLangConsts walks this list to pull each id from the
// language.
QStringList LangConstIds() {
    QStringList ids;
    for (const NamedText& t : namedTexts)
        ids.append(QString::fromLatin1(t.id));
    return ids;
}

// Only the language's texts are cleared; the English table is static. Afterwards every LangConst
// call returns the default again.
void ResetLangConsts() {
    currentTexts().clear();
    resetEngineMessages();
}

// The id is built from the number: kind 3 gives str_totals_3, which is COUNT in English. A kind
// outside 1..18 has no row, so the empty default fallback comes back.
QString LangTotalText(int kind) {
    return LangConst(QStringLiteral("str_totals_%1").arg(kind));
}

// Exact English matches come first. "Division by zero" becomes the current text of
// err_divisionbyzero, with the English text as the fallback.
QString LangErrorText(const QString& english) {
    for (const NamedText& t : errorTexts)
        if (english == QLatin1String(t.id))
            return LangConst(QString::fromLatin1(t.english), english);
    // A text that is no number: "'abc' is not a valid number".
    static const QString notANumber = QStringLiteral("' is not a valid number");
    // The size check keeps the opening quote and the suffix from overlapping. For "'abc' is not a
    // valid number" (27 characters, suffix 23), mid(1, 27 - 23 - 1) gives "abc", which fills %1 of
    // err_notanumber.
    if (english.size() > notANumber.size() && english.startsWith(u'\'') &&
        english.endsWith(notANumber)) {
        const QString text = english.mid(1, english.size() - notANumber.size() - 1);
        return LangConst(QStringLiteral("err_notanumber"), english).arg(text);
    }
    // Any other text passes through untranslated.
    return english;
}

QString LangErrorExplanation(const QString& resultText) {
    static const std::pair<const char*, const char*> codes[] = {
        {"!EXP )", "err_code_expclose"}, {"!EXP (", "err_code_expopen"}, {"!ILG", "err_code_ilg"},
        {"!PRM", "err_code_prm"},        {"!NAN", "err_code_nan"},       {"!FND", "err_code_fnd"},
    };
    // Trimmed so that blanks around the result do not spoil the exact comparison with the codes.
    const QString text = resultText.trimmed();
    // Codes are compared exactly and with case, including the blank inside "!EXP )" and "!EXP (".
    for (const auto& [code, id] : codes)
        if (text == QLatin1String(code)) return LangConst(QString::fromLatin1(id));
    static const QString undefined = QStringLiteral("!DEF:");
    // For "!DEF: x", the text after the prefix, trimmed, is "x", and it fills %1 in "\"%1\" is not
    // defined".
    if (text.startsWith(undefined))
        return LangConst(QStringLiteral("err_code_def")).arg(text.mid(undefined.size()).trimmed());
    static const QString error = QStringLiteral("!ERR:");
    // An !ERR: result already carries its own message, which is returned untranslated without the
    // prefix.
    if (text.startsWith(error)) return text.mid(error.size()).trimmed();
    // An empty result tells the caller the text is no error result.
    return {};
}
