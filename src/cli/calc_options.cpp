/*
 * Turns the calculator's arguments into a CalcOptions and checks that the chosen options fit
 * together. parseCalcOptions walks the arguments once. takesValue decides whether a name needs a
 * value, which comes either joined as "--name=value" or from the next argument, and
 * applyValueOption stores it. The three plain flags and the file names are handled in the loop
 * itself. The checks between options run only after every argument is read, so the order of
 * options on the command line does not change the outcome.
 */
#include "cli/calc_options.h"

namespace {

// Only these three exact lowercase words are accepted; with any other word the format is left as
// it was and the caller reports the value.
bool readFormat(const QString& value, CalcOutputFormat& format) {
    if (value == u"text")
        format = CalcOutputFormat::Text;
    else if (value == u"json")
        format = CalcOutputFormat::Json;
    else if (value == u"csv")
        format = CalcOutputFormat::Csv;
    else
        return false;
    return true;
}

// "section.key=value"; the value may be empty.
bool readSetting(const QString& value, IniFile& overrides) {
    // The section is everything before the first dot and the key runs from there to the first '=',
    // so "a.b.c=d" gives section "a", key "b.c" and value "d".
    const qsizetype eq = value.indexOf(u'=');
    const qsizetype dot = value.indexOf(u'.');
    // Refused are a missing '=', an empty section or key, and a first dot that comes after the
    // '=', as in "a=b.c".
    if (eq < 0 || dot <= 0 || dot + 1 >= eq) return false;
    overrides.setValue(value.left(dot), value.mid(dot + 1, eq - dot - 1), value.mid(eq + 1));
    return true;
}

// Only the form yyyy-MM-dd is read; any other form, or a day that does not exist, gives an invalid
// date and false.
bool readToday(const QString& value, QDate& today) {
    today = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    return today.isValid();
}

// One option that takes a value; false with a reason when the value is bad.
bool applyValueOption(const QString& name, const QString& value, CalcOptions& options,
                      QString& error) {
    // Options that only store their value keep ok true; a name that reaches here without a branch
    // is silently ignored, so every name listed in takesValue needs a branch here.
    bool ok = true;
    if (name == u"-e")
        options.lines << value;
    else if (name == u"--format")
        ok = readFormat(value, options.format);
    else if (name == u"--set")
        ok = readSetting(value, options.overrides);
    else if (name == u"--ini")
        options.settingsFile = value;
    else if (name == u"--data")
        options.dataFolder = value;
    else if (name == u"--today")
        ok = readToday(value, options.today);
    else if (name == u"--allow-host")
        options.allowedHosts << value;
    else if (name == u"--export")
        options.exportFile = value;
    else if (name == u"--print")
        options.printFile = value;
    else if (name == u"--sheet")
        options.sheetName = value;
    else if (name == u"--explain")
        ok = (options.explainLine = value.toInt()) > 0;
    // Every bad value gives the same message, e.g. "bad value for --format: xml"; --explain fails
    // this way too, because toInt gives 0 for text that is not a whole number and only numbers
    // from 1 pass.
    if (!ok) error = QStringLiteral("bad value for %1: %2").arg(name, value);
    return ok;
}

// Must list exactly the names that applyValueOption handles, or a value would be taken from the
// next argument and then dropped.
bool takesValue(const QString& name) {
    for (const char* option : {"-e", "--format", "--set", "--ini", "--data", "--today",
                               "--allow-host", "--export", "--print", "--sheet", "--explain"})
        if (name == QLatin1String(option)) return true;
    return false;
}

} // namespace

bool parseCalcOptions(const QStringList& args, CalcOptions& options, QString& error) {
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i];
        QString value;
        // Only names starting with "--" are split at '=': "--format=json" gives name "--format"
        // and value "json", while "-e=x" stays whole and ends as an unknown option.
        const qsizetype eq = name.indexOf(u'=');
        const bool joined = name.startsWith(QLatin1String("--")) && eq > 0;
        if (joined) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        if (takesValue(name)) {
            if (!joined) {
                // The next argument is taken as the value even when it looks like an option, so
                // "-e --strict" calculates the line "--strict".
                if (++i >= args.size()) {
                    error = QStringLiteral("%1 needs a value").arg(name);
                    return false;
                }
                value = args[i];
            }
            if (!applyValueOption(name, value, options, error)) return false;
        } else if (name == u"--offline" && !joined) {
            options.offline = true;
        } else if (name == u"--strict" && !joined) {
            options.strict = true;
        } else if (name == u"--update-rates" && !joined) {
            options.updateRates = true;
        } else if (name == u"-" || !name.startsWith(u'-')) {
            files << args[i];
        } else {
            error = QStringLiteral("unknown option %1").arg(args[i]);
            return false;
        }
    }
    // The conflicts are checked in this order, so the first one found is the one reported.
    if (options.updateRates && options.offline) {
        error = QStringLiteral("--update-rates cannot work --offline");
        return false;
    }
    const bool nothingToCalculate = files.isEmpty() && options.lines.isEmpty();
    // Exactly one document file or at least one -e line is needed, never both; only --update-rates
    // may run with neither.
    if (files.size() > 1 || (!files.isEmpty() && !options.lines.isEmpty()) ||
        (nothingToCalculate && !options.updateRates)) {
        error = QStringLiteral("give one document file, or lines with -e");
        return false;
    }
    if (!files.isEmpty()) options.inputFile = files.first();
    if (!options.exportFile.isEmpty() && !options.printFile.isEmpty()) {
        error = QStringLiteral("give --export or --print, not both");
        return false;
    }
    // --sheet is refused unless export, print or explain output uses it.
    if (!options.sheetName.isEmpty() && options.exportFile.isEmpty() &&
        options.printFile.isEmpty() && options.explainLine == 0) {
        error = QStringLiteral("--sheet goes with --export, --print or --explain");
        return false;
    }
    // --explain writes plain text, so it excludes file output and any --format other than text;
    // "--format text" still passes.
    if (options.explainLine > 0 && (!options.exportFile.isEmpty() || !options.printFile.isEmpty() ||
                                    options.format != CalcOutputFormat::Text)) {
        error = QStringLiteral("--explain writes text, without --export, --print or --format");
        return false;
    }
    return true;
}

// These lines have to be kept in step with the names in takesValue and the flags handled in
// parseCalcOptions.
QString calcOptionsUsage() {
    return QStringLiteral(
        "       vexal-calc [options] FILE     calculate a document (\"-\" reads standard input)\n"
        "       vexal-calc [options] -e LINE [-e LINE ...]\n"
        "Options: --format text|json|csv   --set section.key=value   --ini FILE\n"
        "         --data DIR   --today yyyy-mm-dd   --offline   --strict\n"
        "         --allow-host HOST   (\"use\" lines may download from HOST)\n"
        "         --export OUT.txt|csv|rtf|html|pdf|xlsx   write every sheet (or --sheet NAME)\n"
        "         --print OUT.html|pdf   write the printed page of the visible sheets (or "
        "--sheet)\n"
        "         --update-rates   fetch the latest exchange rates first (a file is optional)\n"
        "         --explain N   line N of the first sheet (or --sheet NAME), the lines whose\n"
        "                       values it uses and the lines that use it\n");
}
