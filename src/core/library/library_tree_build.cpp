// Building the function library: library files calculated into a scratch
// document, the built-in tables, units and currencies, snippets, samples and
// the user's documents.
#include "core/calc/document.h"
#include "core/calc/formula_pool.h"
#include "core/calc/row_list.h"
#include "core/calc/sheet_calculation.h"
#include "core/calc/used_files.h"
#include "core/lang/lang_consts.h"
#include "core/library/library_tree.h"
#include "core/money/currency_library.h"
#include "core/money/unit_library.h"
#include "core/settings/app_options.h"
#include "core/settings/result_format.h"
#include "engine/file_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// An empty caption leaves it to AddLibraryNode to take the caption from the library texts under
// the id, or else the id itself.
struct BuiltIn {
    const char* id;
    const char* caption = "";
};

// A folder of built-in entries, captioned by its named text.
struct BuiltInGroup {
    const char* textId;
    std::vector<BuiltIn> items;
};

// The functions as the library lists them; what each computes is the
// engine's business.
const std::vector<BuiltInGroup>& functionGroups() {
    // The table is built once, on the first call. The captions of the statistical group are not
    // used, because addBuiltIns writes them as "<id>(x1,x2,...)".
    static const std::vector<BuiltInGroup> groups = {
        {"str_fnc_math",
         {{"abs", "abs()"},
          {"round", "round(x,[n=0])"},
          {"trunc", "trunc(x,[n=0])"},
          {"int", "int()"},
          {"frac", "frac()"},
          {"sign", "sign()"},
          {"sqrt", "sqrt()"},
          {"exp", "exp()"},
          {"log", "log()"},
          {"ln", "ln()"},
          {"lg", "lg() (log base 10)"},
          {"log10", "log10()"},
          {"log2", "log2()"},
          {"ceil", "ceil()"},
          {"ceiling", "ceiling()"},
          {"floor", "floor()"},
          {"mod", "mod(a, b)"},
          {"gcd", "gcd(a, b, ...)"},
          {"lcm", "lcm(a, b, ...)"},
          {"hypot", "hypot(a, b, ...)"},
          {"clamp", "clamp(x, low, high)"},
          {"pow", "pow(x, y)"},
          {"power", "power(x, y)"},
          {"cbrt", "cbrt()"},
          {"percent", "percent(part, [whole])"},
          {"factorial", "factorial()"},
          {"variations", "variations(n,r)"},
          {"combinations", "combinations(n,r)"},
          {"sin", "sin()"},
          {"cos", "cos()"},
          {"tan", "tan()"},
          {"asin", "asin()"},
          {"acos", "acos()"},
          {"atan", "atan()"},
          {"cosh", "cosh()"},
          {"sinh", "sinh()"},
          {"tanh", "tanh()"},
          {"asinh", "asinh()"},
          {"acosh", "acosh()"},
          {"atanh", "atanh()"},
          {"degtorad", "degtorad()"},
          {"radtodeg", "radtodeg()"},
          {"degtograd", "degtograd()"},
          {"gradtodeg", "gradtodeg()"},
          {"gradtorad", "gradtorad()"},
          {"radtograd", "radtograd()"},
          {"rnd", "rnd()"},
          {"randomize", "randomize()"}}},
        {"str_cat_aggreg",
         {{"count", ""},
          {"sum", ""},
          {"max", ""},
          {"min", ""},
          {"avg", ""},
          {"mean", ""},
          {"median", ""},
          {"product", ""},
          {"stddev", ""},
          {"stddevp", ""},
          {"sumofsquares", ""},
          {"variance", ""},
          {"variancep", ""}}},
        {"str_fnc_cond",
         {{"if", "if(cond, a, b)"},
          {"iff", "iff(cond, a, b)"},
          {"condition", "condition(cond, a, b)"},
          {"isnumber", "isnumber()"}}},
        {"str_fnc_date",
         {{"refdate", ""},
          {"refdateyear", ""},
          {"now", ""},
          {"date", "date(s)"},
          {"dayofweek", "dayofweek(d)"},
          {"yearof", "yearof(d)"},
          {"monthof", "monthof(d)"},
          {"dayof", "dayof(d)"},
          {"hour", "hour(d)"},
          {"minute", "minute(d)"},
          {"second", "second(d)"},
          {"millisecond", "millisecond(d)"},
          {"isleapyear", "isleapyear(n)"},
          {"encodedate", "encodedate(y, m, d)"},
          {"shift", "shift(sExpr, sOffset)"}}},
        {"str_fnc_string",
         {{"chr", "chr(x)"},
          {"length", "length(s)"},
          {"trim", "trim(s)"},
          {"trimleft", "trimleft(s)"},
          {"trimright", "trimright(s)"},
          {"uppercase", "uppercase(s)"},
          {"lowercase", "lowercase(s)"},
          {"midstr", "midstr(s,from,len)"},
          {"leftstr", "leftstr(s,len)"},
          {"rightstr", "rightstr(s,len)"},
          {"pos", "pos(t, s)"},
          {"code", "code(s)"},
          {"stringofchar", "stringofchar([c=\" \"], count)"},
          {"concat", "concat(s1,s2,...)"}}},
        {"str_fnc_conv",
         {{"inttohex", "inttohex()"},
          {"hex", "hex(s)"},
          {"inttobin", "inttobin()"},
          {"bintoint", "bintoint(s)"},
          {"in", "x in units"}}},
        {"str_fnc_fmt", {{"formatdate", "formatdate(s, d)"}}},
    };
    return groups;
}

// The totals are added under the namespace "totals", so their captions and help come from keys
// such as "totals/sum" and "totals/sum.descr"; they fall back to the id.
const char* const totalIds[] = {"total",      "sum",        "count",      "average",   "median",
                                "mean",       "minimum",    "maximum",    "product",   "subtotal",
                                "subsum",     "subcount",   "subaverage", "submedian", "submean",
                                "subminimum", "submaximum", "subproduct"};

// Operators have an empty namespace, so their texts are keyed by the symbol itself. That is why
// keys like ">=.descr" have to be split at ".descr=" when read.
const BuiltInGroup operatorGroups[] = {
    {"str_op_math", {{"+"}, {"-"}, {"*"}, {"/"}, {"div"}, {"mod"}, {"^"}}},
    {"str_op_comparison", {{"="}, {"<>"}, {">"}, {"<"}, {">="}, {"<="}}},
    {"str_op_logical", {{"and"}, {"or"}, {"xor"}, {"not"}}},
    {"str_op_bitwise",
     {{"&&"}, {"||"}, {"!!"}, {"<<"}, {">>"}, {"band"}, {"bor"}, {"bxor"}, {"shl"}, {"shr"}}},
};

// Charts are added under the namespace "commands", so their texts are keyed as "commands/pie".
const char* const chartIds[] = {"pie",
                                "doughnut",
                                "bar",
                                "line",
                                "area",
                                "radar",
                                "polarArea",
                                "bar-stacked",
                                "area-stacked",
                                "horizontalBar",
                                "horizontalBar-stacked",
                                "plot"};

// A category or group: its caption and help from the library texts under
// its text id, English otherwise.
// A folder captioned by its named text (the library's texts first).
TVLibInfo* addGroup(TVLibTree& tree, TVLibInfo* parent, TVLibInfoKind kind, const char* textId) {
    // The folder gets an empty id and namespace, so AddLibraryNode looks nothing up for it; its
    // caption comes from the texts under textId, else from LangConst.
    const QString key = QLatin1String(textId);
    const QString text = LibraryTexts.value(key);
    TVLibInfo* node = tree.AddLibraryNode(parent, kind, true, QString(), QString(),
                                          text.isEmpty() ? LangConst(key) : text);
    node->_descr = LibraryTexts.value(key + QStringLiteral(".descr"));
    return node;
}

bool ignored(const QString& entry) {
    // The ignore list is compared without regard to case.
    return IgnoreList.contains(entry, Qt::CaseInsensitive);
}

QStringList sortedFiles(const QString& folder, const QString& mask) {
    QStringList files;
    ListFiles(folder, files, mask);
    files.sort();
    return files;
}

// The files of a library subfolder (empty for the library itself) in the
// user's library and the shipped one, sorted by name; of two files with one
// name the user's stands.
QStringList sortedLibraryFiles(const QString& subfolder, const QString& mask) {
    // The first folder in libraryFolders that holds a file name wins; the same name in a later
    // folder is skipped.
    QStringList files;
    QSet<QString> names;
    for (const QString& library : libraryFolders())
        for (const QString& path : sortedFiles(library + subfolder, mask)) {
            const QString name = QFileInfo(path).fileName();
            if (!names.contains(name)) {
                names.insert(name);
                files.append(path);
            }
        }
    // After the merge the lists from all folders form one order by file name rather than one block
    // per folder.
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName() < QFileInfo(b).fileName();
    });
    return files;
}

QStringList sortedFolders(const QString& folder) {
    QStringList folders;
    ListFolders(folder, folders);
    folders.sort();
    return folders;
}

// A declarations file: its functions, then its variables, calculated into a
// scratch document; titles and comments become captions and help texts
// unless the library texts give them. A file that cannot be read gets no
// entry.
FileResult addLibraryFile(TVLibTree& tree, TVLibInfo* parent, const QString& path, bool constants) {
    // The scratch document exists only for this call. A load failure returns before any entry is
    // added.
    TVDocument scratch;
    if (FileResult read = scratch.LoadFromFile(path); !read) return read;
    // "finance.vxlx" gives "finance", which serves as namespace, text key and fallback caption.
    const QString base = QFileInfo(path).completeBaseName();
    const QString caption = LibraryTexts.value(base);
    TVLibInfo* file = tree.AddLibraryNode(parent, constants ? likConstant : likFormula, true, base,
                                          QString(), caption.isEmpty() ? base : caption);
    file->_descr = LibraryTexts.value(base + QStringLiteral(".descr"));

    // dropConstantUnits runs on the scratch document before calculation, only for constants files
    // and only when units are off.
    if (constants && !AppOptions.UseUnits) dropConstantUnits(scratch);
    // These are outputs of CalculateSheet that this function does not use afterwards, apart from
    // the rows.
    TVRowList rows;
    QString widest;
    int caretColumn = 0;
    int caretLine = 0;
    for (TVSheetEntry& entry : scratch.Sheets()) {
        CalculateSheet(&scratch, -1, *entry.Sheet, rows, false, true, false, widest, caretColumn,
                       caretLine);
        for (int i = 0; i < rows.count(); ++i) {
            const TVRow& row = rows.row(i);
            // Only rows that declare a variable or a function are turned into texts.
            if (row.I_Kind != viDeclaration && row.I_Kind != viFncDecl) continue;
            // A function's texts are kept under its item's id (name and
            // "()"), so that its title and comment reach the item; the
            // parameters lead its help text.
            const bool function = row.I_Kind == viFncDecl;
            // For a declaration "npv(rate, x)", the name is "npv". In a formulas file the id
            // becomes "npv()" and the key "finance/npv()"; in a constants file the id stays "npv".
            const QString name =
                function ? row.I_Variable.left(row.I_Variable.indexOf(u'(')) : row.I_Variable;
            const QString id = function && !constants ? name + QStringLiteral("()") : name;
            const QString key = base + u'/' + id;
            // A formula's title loses its last character, while a constant's title is stored whole
            // because AddLibraryNode strips a closing colon when it puts the title in parentheses.
            // Texts from the language files are never overwritten.
            if (!row.I_Title.isEmpty() && !LibraryTexts.contains(key))
                LibraryTexts.add(key, constants ? row.I_Title : row.I_Title.chopped(1));
            const QString descrKey = key + QStringLiteral(".descr");
            // The comment loses its first two characters before trimming. A function's help
            // becomes its head, followed by the comment on a new line, as in "npv(rate, x)\nNet
            // present value".
            QString descr = row.I_Comment.mid(2).trimmed();
            if (function) descr = row.I_Variable + (descr.isEmpty() ? QString() : u'\n' + descr);
            // A constant without a comment is explained by its title.
            if (descr.isEmpty() && constants) descr = row.I_Title.chopped(1);
            if (!descr.isEmpty() && !LibraryTexts.contains(descrKey))
                LibraryTexts.add(descrKey, descr);
            // Only functions are added at this point; variables come from the cache below. The
            // caption passed is the head, but it is replaced by the title when one was stored
            // under the key just above.
            if (function) tree.AddLibraryNode(file, likFormula, false, base, id, row.I_Variable);
        }
    }
    const TVCache& cache = scratch.Cache();
    for (int i = 0; i < cache.Count(); ++i) {
        const PVCacheItem item = cache.Items(i);
        // Only neighbouring items with the same ID are merged, so a variable shows once when its
        // repeats are adjacent in the cache.
        if (i > 0 && cache.Items(i - 1)->ID == item->ID) continue;
        if (constants)
            tree.AddLibraryNode(file, likConstant, false, base, item->ID,
                                item->ID + QStringLiteral(" = ") + item->Expr);
        else
            tree.AddLibraryNode(file, likFormula, false, base, item->ID, item->ID);
    }
    return FileResult::success();
}

// Adds each declarations file not on the ignore list; those that cannot be
// read are listed in unread as "file: reason".
void addLibraryFiles(TVLibTree& tree, TVLibInfo* parent, const QStringList& paths, bool constants,
                     QStringList& unread) {
    for (const QString& path : paths) {
        // Library files are matched against the ignore list by their base name.
        if (ignored(QFileInfo(path).completeBaseName())) continue;
        if (const FileResult read = addLibraryFile(tree, parent, path, constants); !read)
            unread.append(path + QStringLiteral(": ") + read.error);
    }
}

// The constants category holds the built-in pi, true and false, then the row references, then the
// files in the "__constants/" subfolder.
void addConstants(TVLibTree& tree, QStringList& unread) {
    TVLibInfo* category = addGroup(tree, nullptr, likConstant, "str_constants");
    TVLibInfo* general = addGroup(tree, category, likConstant, "str_cat_general");
    tree.AddLibraryNode(general, likConstant, false, QString(), QStringLiteral("pi"),
                        QStringLiteral("pi = ") + FormatResult(std::numbers::pi, rkNoRounding));
    tree.AddLibraryNode(general, likConstant, false, QString(), QStringLiteral("true"),
                        QStringLiteral("true"));
    tree.AddLibraryNode(general, likConstant, false, QString(), QStringLiteral("false"),
                        QStringLiteral("false"));
    // The row references are added as formulas even though they sit in the constants folder.
    const char* const references[][2] = {{"~1", "str_row_1"},
                                         {"~2", "str_row_2"},
                                         {"~~1", "str_row_rel_1"},
                                         {"~~2", "str_row_rel_2"}};
    for (const auto& reference : references) {
        const QString id = QLatin1String(reference[0]);
        TVLibInfo* node = tree.AddLibraryNode(general, likFormula, false, QString(), id,
                                              LangConst(QLatin1String(reference[1])));
        // A text under the reference itself, such as "~1", turns the caption into "~1 = <text>",
        // overriding both the LangConst caption and the caption that AddLibraryNode set from that
        // same text.
        if (LibraryTexts.contains(id))
            node->caption = id + QStringLiteral(" = ") + LibraryTexts.value(id);
    }
    addLibraryFiles(tree, category,
                    sortedLibraryFiles(QStringLiteral("__constants/"), QStringLiteral("*.vxlx")),
                    true, unread);
}

void addBuiltIns(TVLibTree& tree) {
    TVLibInfo* functions = addGroup(tree, nullptr, likFunction, "str_cat_functions");
    TVLibInfo* totals = addGroup(tree, functions, likFunction, "str_fnc_totals");
    for (const char* id : totalIds)
        tree.AddLibraryNode(totals, likFunction, false, QStringLiteral("totals"), QLatin1String(id),
                            QString());
    for (const BuiltInGroup& group : functionGroups()) {
        TVLibInfo* folder = addGroup(tree, functions, likFunction, group.textId);
        // Every item of the statistical group is captioned "<id>(x1,x2,...)", for example
        // "sum(x1,x2,...)".
        const bool statistical = qstrcmp(group.textId, "str_cat_aggreg") == 0;
        for (const BuiltIn& item : group.items) {
            const QString id = QLatin1String(item.id);
            const QString caption =
                statistical ? id + QStringLiteral("(x1,x2,...)") : QString::fromUtf8(item.caption);
            // With an empty namespace the key is the bare id, so a text under "sqrt" replaces the
            // caption "sqrt()".
            tree.AddLibraryNode(folder, likFunction, false, QString(), id, caption);
        }
    }
    TVLibInfo* operators = addGroup(tree, nullptr, likOperator, "str_operators");
    for (const BuiltInGroup& group : operatorGroups) {
        TVLibInfo* folder = addGroup(tree, operators, likOperator, group.textId);
        for (const BuiltIn& item : group.items)
            tree.AddLibraryNode(folder, likOperator, false, QString(), QLatin1String(item.id),
                                QString());
    }
}

// A text the tree makes up itself, from the library texts when they give
// it, else the English one compiled in.
QString libraryText(const char* key, const char* english) {
    const QString text = LibraryTexts.value(QLatin1String(key));
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

// A unit the library texts do not describe is described by its definition.
QString unitDescription(const TUnitInfo& unit) {
    // The description takes one of three forms. A base unit is described as the base of its kind.
    // A unit with a plain coefficient gives a form like "1 km = 1000 m". A unit defined by an
    // expression shows its conversion into the base unit.
    if (unit.id == unit.rootId)
        return libraryText("lib_unit_base", "%1: the base unit of its kind").arg(unit.id);
    if (unit.coefExpr.isEmpty())
        return libraryText("lib_unit_factor", "1 %1 = %2 %3")
            .arg(unit.id, FormatResultTrim(unit.coef, rkNoRounding), unit.rootId);
    return libraryText("lib_unit_expression", "%1 in %2: %3")
        .arg(unit.id, unit.rootId, unit.coefExprToRoot());
}

void addUnits(TVLibTree& tree) {
    // With both units and currencies off, no units category is created at all.
    if (!AppOptions.UseUnits && !AppOptions.UseCurrencies) return;
    TVLibInfo* units = addGroup(tree, nullptr, likUnit, "str_cat_units");
    if (AppOptions.UseUnits) {
        QHash<QString, TVLibInfo*> sources;
        for (int i = 0; i < UnitInfos.count(); ++i) {
            const TUnitInfo& unit = UnitInfos[i];
            TVLibInfo* parent = units;
            if (!unit.source.isEmpty()) {
                // operator[] inserts a null pointer for a new source, so each source's folder is
                // created when its first unit arrives and is reused after that.
                TVLibInfo*& folder = sources[unit.source];
                if (!folder) {
                    // The folder is created with the source as its id and no namespace, so
                    // AddLibraryNode looks it up under the bare source; the caption and help are
                    // therefore overwritten just below.
                    folder = tree.AddLibraryNode(units, likUnit, true, QString(), unit.source,
                                                 unit.source);
                    // A kind's caption and help live under "units/", apart
                    // from the built-in names: the folder "Length" must not
                    // take the texts of the function length().
                    const QString key = QStringLiteral("units/") + unit.source;
                    const QString caption = LibraryTexts.value(key);
                    folder->caption = caption.isEmpty() ? unit.source : caption;
                    const QString descr = LibraryTexts.value(key + QStringLiteral(".descr"));
                    folder->_descr =
                        descr.isEmpty()
                            ? libraryText("lib_units_of", "Units of %1").arg(folder->caption)
                            : descr;
                }
                parent = folder;
            }
            // The unit takes its source as namespace, so its texts are keyed as "<source>/<id>",
            // and a found text gives a caption like "km (kilometre)".
            TVLibInfo* node =
                tree.AddLibraryNode(parent, likUnit, false, unit.source, unit.id, unit.id);
            if (node->_descr.isEmpty()) node->_descr = unitDescription(unit);
        }
    }
    if (AppOptions.UseCurrencies) {
        // Currencies skip the text lookup in AddLibraryNode, so each one keeps its code as
        // caption, and its help is set here.
        TVLibInfo* currencies = addGroup(tree, units, likCurrency, "str_currencies");
        for (const QString& code : CurrencyCodes.codes()) {
            TVLibInfo* node =
                tree.AddLibraryNode(currencies, likCurrency, false, QString(), code, code);
            node->_descr =
                libraryText("lib_currency", "Currency %1, converted at the rates of the line's "
                                            "reference date: 100 %1 in USD")
                    .arg(code);
        }
    }
}

void addCommands(TVLibTree& tree) {
    TVLibInfo* commands = addGroup(tree, nullptr, likCommand, "str_cat_commands");
    // The texts of these entries are keyed as "commands/use" and "configs/cfg.ref-date".
    tree.AddLibraryNode(commands, likCommand, false, QStringLiteral("commands"),
                        QStringLiteral("use"), QStringLiteral("use <file>"));
    tree.AddLibraryNode(commands, likConfig, false, QStringLiteral("configs"),
                        QStringLiteral("cfg.ref-date"), QStringLiteral("cfg.ref-date=<date>"));
    TVLibInfo* charts = addGroup(tree, nullptr, likCommand, "str_cat_charts");
    for (const char* id : chartIds)
        tree.AddLibraryNode(charts, likCommand, false, QStringLiteral("commands"),
                            QLatin1String(id), QString());
}

// Snippets or samples: subfolders first (dropped when they end up empty),
// then the files, each in the variant of the interface language, else the
// English one, else the plain file; variants are never items of their own.
void walkDocuments(TVLibTree& tree, TVLibInfo* parent, const QString& folder, const QString& root,
                   const QString& word, TVLibInfoKind kind) {
    for (const QString& sub : sortedFolders(folder)) {
        // A subfolder gets its folder name as id and the kind word as namespace, so its caption
        // comes from "snippets/<name>" or falls back to the name.
        TVLibInfo* node =
            tree.AddLibraryNode(parent, kind, true, word, QFileInfo(sub).fileName(), QString());
        walkDocuments(tree, node, sub + u'/', root, word, kind);
        // A subfolder is removed again when nothing was added under it, for example when every
        // file in it is ignored.
        if (!node->hasChildren()) tree.deleteNode(node);
    }
    QStringList entries;
    for (const QString& file : sortedFiles(folder, QStringLiteral("*.vxlx")))
        entries.append(file.chopped(5));
    entries.sort();
    const QString lang = libraryLangCode();
    for (const QString& entry : std::as_const(entries)) {
        const QFileInfo info(entry);
        const QString name = info.fileName();
        // A variant file is used only through its plain file and never becomes an entry itself.
        if (name.contains(u'~')) continue;
        // A file under "<root>/math" gets "math" as its relative path and "snippets/math" as its
        // namespace. A file in the root itself gives ".", which is cleared.
        QString relative = QDir(root).relativeFilePath(info.path());
        if (relative == QLatin1String(".")) relative.clear();
        const QString nameSpace = relative.isEmpty() ? word : word + u'/' + relative;
        if (!IgnoreList.isEmpty() && (ignored(nameSpace) || ignored(nameSpace + u'/' + name)))
            continue;
        QString used = entry;
        // A variant counts only when it lies in the same folder; the interface language is
        // preferred over English.
        if (entries.contains(entry + u'~' + lang + u'~'))
            used = entry + u'~' + lang + u'~';
        else if (entries.contains(entry + QStringLiteral("~en~")))
            used = entry + QStringLiteral("~en~");
        // The key is built from the plain name, so "snippets/math/area" names the entry whichever
        // variant is shown.
        const QString key = nameSpace + u'/' + name;
        // The id is the chosen variant without its extension, for example "area~de~". When the
        // plain key has no text, AddLibraryNode still tries "<namespace>/<variant>" and then falls
        // back to the id.
        TVLibInfo* node = tree.AddLibraryNode(parent, kind, false, nameSpace,
                                              QFileInfo(used).fileName(), LibraryTexts.value(key));
        if (node->_descr.isEmpty())
            node->_descr = LibraryTexts.value(key + QStringLiteral(".descr"));
    }
}

void addDocumentFiles(TVLibTree& tree, TVLibInfo* parent, const QString& folder) {
    for (const QString& file : sortedFiles(folder, QStringLiteral("*.vxlx"))) {
        // Files whose names contain "__last.vxlx" are left out of the documents.
        if (file.contains(QLatin1String("__last.vxlx"), Qt::CaseInsensitive)) continue;
        // The id is the full path, the caption the base name, and the help the path in the
        // platform's separators; documents skip the text lookup.
        TVLibInfo* node = tree.AddLibraryNode(parent, likDocument, false, QString(), file,
                                              QFileInfo(file).completeBaseName());
        node->_descr = QDir::toNativeSeparators(file);
    }
}

// Subfolders are added before files, and a folder stays even when it is empty, unlike in
// walkDocuments.
void addDocumentFolder(TVLibTree& tree, TVLibInfo* parent, const QString& folder) {
    TVLibInfo* node = tree.AddLibraryNode(parent, likDocument, true, QString(), QString(),
                                          QDir(folder).dirName());
    node->_descr = QDir::toNativeSeparators(folder);
    for (const QString& sub : sortedFolders(folder))
        addDocumentFolder(tree, node, sub + u'/');
    addDocumentFiles(tree, node, folder);
}

void addDocuments(TVLibTree& tree) {
    TVLibInfo* documents = addGroup(tree, nullptr, likDocument, "str_cat_docs");
    const QString docs = AppOptions.FolderDocs;
    for (const QString& sub : sortedFolders(docs)) {
        const QString path = sub + u'/';
        // The path ends in "/", so a subfolder named "samples" or "snippets" matches and is
        // skipped, because those appear as categories of their own.
        if (path.contains(QLatin1String("/samples/"), Qt::CaseInsensitive) ||
            path.contains(QLatin1String("/snippets/"), Qt::CaseInsensitive))
            continue;
        addDocumentFolder(tree, documents, path);
    }
    QStringList recentFolders;
    // Each folder of a recent file outside the documents folder is added once, compared without
    // regard to case. When no documents folder is set, none is skipped.
    for (const QString& file : std::as_const(RecentFiles)) {
        const QString folder = QFileInfo(file).absolutePath() + u'/';
        if (!docs.isEmpty() && folder.startsWith(docs, Qt::CaseInsensitive)) continue;
        if (!recentFolders.contains(folder, Qt::CaseInsensitive)) recentFolders.append(folder);
    }
    recentFolders.sort();
    for (const QString& folder : std::as_const(recentFolders)) {
        // Folders that no longer exist are skipped. Recent folders list only their own files,
        // without subfolders.
        if (!QFileInfo(folder).isDir()) continue;
        TVLibInfo* node = tree.AddLibraryNode(documents, likDocument, true, QString(), QString(),
                                              QDir(folder).dirName());
        node->_descr = QDir::toNativeSeparators(folder);
        addDocumentFiles(tree, node, folder);
    }
    // The files lying directly in the documents folder come last, after every folder.
    addDocumentFiles(tree, documents, docs);
}

} // namespace

QStringList BuildLibraryTree(TVLibTree& tree) {
    // The flag is set before anything is built, even when reading fails later.
    AppOptions._SuggestionLoaded = true;
    tree.clear();
    // The texts have to be loaded before any entry is added, because AddLibraryNode copies
    // captions and help from them.
    QStringList unread = LoadLibraryTexts();
    // The declared functions of the library files are registered while they
    // are calculated; the documents must not see them without "use".
    const QStringList declaredFunctions = UserFunctions;

    // Formula files are added first, then constant files; both run inside the window in which
    // UserFunctions is saved and restored.
    TVLibInfo* formulas = addGroup(tree, nullptr, likFormula, "str_cat_formulas");
    addLibraryFiles(tree, formulas, sortedLibraryFiles(QString(), QStringLiteral("*.vxlx")), false,
                    unread);
    addConstants(tree, unread);
    // Restoring the saved list drops the functions that were registered while the library files
    // were calculated.
    UserFunctions = declaredFunctions;

    addBuiltIns(tree);
    addUnits(tree);
    addCommands(tree);
    TVLibInfo* snippets = addGroup(tree, nullptr, likSnippet, "str_cat_snippets");
    walkDocuments(tree, snippets, AppOptions.FolderSnippets, AppOptions.FolderSnippets,
                  QStringLiteral("snippets"), likSnippet);
    TVLibInfo* samples = addGroup(tree, nullptr, likSample, "str_cat_samples");
    walkDocuments(tree, samples, AppOptions.FolderSamples, AppOptions.FolderSamples,
                  QStringLiteral("samples"), likSample);
    addDocuments(tree);
    // The result lists the language files and library files that could not be read, each as "file:
    // reason".
    return unread;
}
