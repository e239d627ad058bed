#!/usr/bin/env python3
"""Writes the help pages of data/help from the library texts and files.

    tools/help_pages.py [build/bin/vexal-calc]

The texts of the built-in functions, totals, operators, commands and chart
keywords come from data/library/builtins.en.lng, with their examples
("Example: expression → result", several separated by " ; ", the lines of
one example by " ⏎ "). The pages of the library files list their
declarations; their examples are calculated here by the command-line
calculator, so run this after a build when a library file changes. The test
LibraryHelp.EveryExampleGivesTheResultItStates checks every example line of
every page against the calculator.

The most used functions and totals also get pages in German and Czech
(name.de.html, name.cs.html, totals.name.de.html ...) from builtins.de.lng and
builtins.cs.lng, with a contents page index.de.html and index.cs.html; every
other name falls back to its English page, as the context help looks for the
page of the interface language first and then for the English one.
"""
import html
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
HELP = ROOT / "data" / "help"
LIBRARY = ROOT / "data" / "library"
CALC = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "bin" / "vexal-calc")

FAMILIES = [
    ("math", "Math", "str_fnc_math", "abs round trunc int frac sign sqrt exp log ln lg factorial variations combinations sin cos tan asin acos atan cosh sinh tanh asinh acosh atanh degtorad radtodeg degtograd gradtodeg gradtorad radtograd rnd randomize"),
    ("statistical", "Statistical", "str_cat_aggreg", "count sum max min avg mean median product stddev stddevp sumofsquares variance variancep"),
    ("logical", "Logical", "str_fnc_cond", "if iff condition isnumber"),
    ("dates", "Date & time", "str_fnc_date", "refdate refdateyear now date dayofweek yearof monthof dayof hour minute second millisecond isleapyear encodedate shift"),
    ("strings", "Strings", "str_fnc_string", "chr length trim trimleft trimright uppercase lowercase midstr leftstr rightstr pos code stringofchar concat"),
    ("conversion", "Conversion", "str_fnc_conv", "inttohex hex inttobin bintoint in"),
    ("formatting", "Formatting", "str_fnc_fmt", "formatdate"),
]
OPERATORS = [
    ("arithmetic", "Arithmetic operators", "str_op_math", "+ - * / div mod ^"),
    ("comparison", "Comparison operators", "str_op_comparison", "= <> > < >= <="),
    ("logical", "Logical operators", "str_op_logical", "and or xor not"),
    ("bitwise", "Bitwise operators", "str_op_bitwise", "&& || !! << >> band bor bxor shl shr"),
]
TOTALS = "total sum count average median mean minimum maximum product subtotal subsum subcount subaverage submedian submean subminimum submaximum subproduct".split()
CHARTS = "pie doughnut bar line area radar polarArea bar-stacked area-stacked horizontalBar horizontalBar-stacked plot".split()

# One example per library file, calculated when the pages are written.
LIBRARY_EXAMPLES = {
    "dates": ["daysBetween(date(\"2024-01-01\"), date(\"2024-03-01\"))"],
    "finance": ["payment(15000, 6.5%, 5)", "withVat(100, 19%)"],
    "geometry": ["circleArea(2)", "rectangleArea(3, 4)"],
    "health": ["bmi(80, 180)"],
    "programming": ["setBit(8, 0)"],
    "math": ["phi * 2"],
    "physics": ["planck * 2"],
}


# The functions and totals with pages of their own in the other languages.
TRANSLATED_FUNCTIONS = ("abs round trunc int frac sqrt exp ln log lg sin cos tan asin acos atan "
                        "degtorad radtodeg count sum min max avg median product if refdate "
                        "date dayofweek yearof monthof dayof encodedate in formatdate").split()
TRANSLATED_TOTALS = "total sum subtotal average count minimum maximum".split()

# The words of the pages in each language; "example" starts the examples of
# a help text in that language's builtins file.
LANGUAGES = {
    "de": {
        "example": "Beispiel:",
        "help": "Vexal-Hilfe",
        "functions": "Funktionen",
        "totals": "Summenzeilen",
        "group": "Alle Funktionen der Gruppe {} (englisch)",
        "total_line": ("Schreiben Sie die Werte untereinander und das Schlüsselwort allein in "
                       "die Zeile darunter."),
        "intro": ("Drücken Sie F1 auf einem Namen im Blatt oder auf einem Eintrag der "
                  "Funktionsbibliothek (F11), um seine Seite zu öffnen. Jedes Beispiel ist eine "
                  "Zeile, wie Sie sie eingeben, gefolgt vom Ergebnis, das der Rechner zeigt. "
                  "Diese Seiten beschreiben die meistgenutzten Funktionen auf Deutsch."),
        "rest": "Alle übrigen Seiten gibt es auf Englisch: ",
        "rest_link": "Vexal-Hilfe (englisch)",
    },
    "cs": {
        "example": "Příklad:",
        "help": "Nápověda Vexal",
        "functions": "Funkce",
        "totals": "Součtové řádky",
        "group": "Všechny funkce skupiny {} (anglicky)",
        "total_line": ("Napište hodnoty pod sebe a klíčové slovo samotné na řádek pod "
                       "nimi."),
        "intro": ("Stiskněte F1 na názvu v listu nebo na položce knihovny funkcí (F11) a "
                  "otevře se jeho stránka. Každý příklad je řádek tak, jak ho napíšete, a za "
                  "ním výsledek, který kalkulačka ukáže. Tyto stránky popisují nejpoužívanější "
                  "funkce česky."),
        "rest": "Všechny ostatní stránky jsou v angličtině: ",
        "rest_link": "Nápověda Vexal (anglicky)",
    },
}


def read_texts(lang="en"):
    texts = {}
    names = ("builtins.en.lng", "library.en.lng") if lang == "en" else (f"builtins.{lang}.lng",)
    for name in names:
        for line in (LIBRARY / name).read_text(encoding="utf-8").splitlines():
            if "=" in line and not line.startswith(";"):
                key, value = line.split("=", 1)
                texts.setdefault(key.lower(), value)
    return texts


def split_descr(descr, marker="Example:"):
    """The help text and its examples: [(lines, result)]."""
    if f" {marker} " not in descr:
        return descr, []
    text, examples = descr.split(f" {marker} ", 1)
    result = []
    for example in examples.split(" ; "):
        lines, value = example.rsplit(" → ", 1)
        result.append((lines.split(" ⏎ "), value))
    return text, result


def example_html(lines, value):
    code = "".join(f"<code>{html.escape(line)}</code>" for line in lines)
    return f'<div class="ex">{code}<samp>= {html.escape(value)}</samp></div>'


def page(title, body, lead="", lang="en", help_title="Vexal help"):
    lead_html = f"<p class=\"lead\">{html.escape(lead)}</p>" if lead else ""
    return f"""<!DOCTYPE html>
<html lang="{lang}"><head><meta charset="utf-8"><title>{html.escape(title)} - {help_title}</title>
<link rel="stylesheet" href="style.css"></head>
<body><nav><a href="index.{lang}.html">{help_title}</a></nav>
<h1>{html.escape(title)}</h1>{lead_html}
{body}
</body></html>
"""


def entry(anchor, heading, descr, extra_anchor=None, marker="Example:"):
    text, examples = split_descr(descr, marker)
    more = f'<a id="{html.escape(extra_anchor)}"></a>' if extra_anchor else ""
    body = "".join(example_html(lines, value) for lines, value in examples)
    return (f'<section id="{html.escape(anchor)}">{more}<h2>{html.escape(heading)}</h2>'
            f"<p>{html.escape(text)}</p>{body}</section>\n")


def units_sections(texts):
    """A section per kind of unit and one for the currencies, with an anchor
    per name (unit-NAME, currency-CODE) for the context help."""
    sections = []
    for path in sorted((LIBRARY / "__units").glob("*.vxlc")):
        kind = path.stem.replace("_", " ").strip().capitalize()
        rows, root = [], ""
        for line in path.read_text(encoding="utf-8").splitlines():
            line = line.strip()
            if not line or line[0] in ";#":
                continue
            if line.startswith("[") and line.endswith("]"):
                root = line[1:-1].strip()
                rows.append((root, f"the base unit of {kind.lower()}"))
            elif root and "=" in line:
                name, value = (part.strip() for part in line.split("=", 1))
                try:
                    float(value)
                    rows.append((name, f"1 {name} = {value} {root}"))
                except ValueError:
                    rows.append((name, f"{name} in {root}: {value.split('|')[0]}"))
        lead = texts.get(f"units/{kind.lower()}.descr", "")
        items = "".join(f'<dt id="unit-{html.escape(name)}"><code>{html.escape(name)}</code></dt>'
                        f"<dd>{html.escape(text)}</dd>" for name, text in rows)
        sections.append(f'<section id="kind-{html.escape(path.stem)}"><h2>{html.escape(kind)}</h2>'
                        + (f"<p>{html.escape(lead)}</p>" if lead else "") + f"<dl>{items}</dl></section>")
    codes = []
    for name in ("iso4217.vxlc", "crypto.vxlc"):
        for line in (LIBRARY / "__currencies" / name).read_text(encoding="utf-8").splitlines():
            code = line.strip()
            if code and code[0] not in ";#" and code not in codes:
                codes.append(code)
    items = "".join(f'<dt id="currency-{html.escape(code)}"><code>{html.escape(code)}</code></dt>'
                    f"<dd>converted at the rates of the line's reference date: "
                    f"<code>100 {html.escape(code)} in USD</code></dd>" for code in codes)
    sections.append(f'<section id="currencies"><h2>Currencies</h2><dl>{items}</dl></section>')
    return "\n".join(sections)


def redirect(target):
    return f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta http-equiv="refresh" content="0; url={target}">
<title>Vexal help</title><link rel="stylesheet" href="style.css"></head>
<body><p><a href="{target}">{target}</a></p></body></html>
"""


def calculate(lines):
    args = [CALC, "--offline", "--set", "viewing.thousandsSep=", "--set", "viewing.decimalSep=."]
    for line in lines:
        args += ["-e", line]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    last = out.rstrip("\n").split("\n")[-1]
    return last.split("\t", 1)[1].strip().removeprefix("= ").strip() if "\t" in last else ""


DECLARATION = re.compile(r"^(?:([^=/:]+):\s*)?([A-Za-z_][\w]*(?:\([^)]*\))?)\s*=\s*(.*?)(?:\s*//\s*(.*))?$")


def library_page(path, texts, files):
    base = path.stem
    title = texts.get(base, base)
    items = []
    for line in path.read_text(encoding="utf-8-sig").splitlines():
        match = DECLARATION.match(line.strip())
        if not match or line.startswith(("[", "#", "//")) or "=" not in line:
            continue
        caption, head, expr, comment = match.groups()
        if head in ("activeSheet", "refDate", "showTotal"):
            continue
        name = head.split("(")[0]
        items.append(entry(name, f"{caption or name}: {head}", comment or f"= {expr}",
                           name + "()" if "(" in head else None))
    examples = "".join(
        example_html([f"use {base}", line], calculate([f"use {base}", line]))
        for line in LIBRARY_EXAMPLES.get(base, []))
    lead = texts.get(base + ".descr", "")
    files[f"{base}.en.html"] = page(title, examples + "".join(items), lead)
    return title


def translated_pages(lang, words, texts, files):
    """The pages of one more language: the translated functions and totals
    and a contents page that leads to the English help for the rest."""
    local = read_texts(lang)
    marker = words["example"]

    def local_page(title, body, lead=""):
        return page(title, body, lead, lang, words["help"])

    functions = []
    for slug, title, text_id, names in FAMILIES:
        family = local.get(text_id, title)
        items = []
        for n in names.split():
            if n not in TRANSLATED_FUNCTIONS:
                continue
            descr = local.get(n + ".descr")
            if not descr:
                continue
            group = (f'<p><a href="functions.{slug}.en.html#{n}">'
                     f'{html.escape(words["group"].format(family))}</a></p>')
            files[f"{n}.{lang}.html"] = local_page(
                n, entry(n, n, descr, marker=marker) + group, local.get(text_id + ".descr", ""))
            items.append(f'<a href="{n}.{lang}.html">{n}</a>')
        if items:
            functions.append(f"<li>{html.escape(family)}: " + " · ".join(items) + "</li>")

    totals = []
    for n in TRANSLATED_TOTALS:
        descr = local.get(f"totals/{n}.descr")
        if not descr:
            continue
        body = entry(n, n, descr, marker=marker) + f"<p>{html.escape(words['total_line'])}</p>"
        files[f"totals.{n}.{lang}.html"] = local_page(n, body, local.get("str_fnc_totals.descr", ""))
        totals.append(f'<a href="totals.{n}.{lang}.html">{n}</a>')

    index = [f"<h2>{html.escape(words['functions'])}</h2><ul>" + "".join(functions) + "</ul>",
             f"<h2>{html.escape(words['totals'])}</h2><p>" + " · ".join(totals) + "</p>",
             f"<p>{html.escape(words['rest'])}<a href=\"index.en.html\">"
             f"{html.escape(words['rest_link'])}</a></p>"]
    files[f"index.{lang}.html"] = local_page(words["help"],
                                             f"<p>{html.escape(words['intro'])}</p>\n"
                                             + "\n".join(index))


def main():
    texts = read_texts()
    files = {}
    index = []

    families = []
    for slug, title, text_id, names in FAMILIES:
        body = "".join(entry(n, n, texts.get(n + ".descr", "")) for n in names.split())
        files[f"functions.{slug}.en.html"] = page(title + " functions", body,
                                                   texts.get(text_id + ".descr", ""))
        for n in names.split():
            files[f"{n}.en.html"] = redirect(f"functions.{slug}.en.html#{n}")
        families.append(f'<li><a href="functions.{slug}.en.html">{html.escape(title)}</a></li>')
    index.append("<h2>Functions</h2><ul>" + "".join(families) + "</ul>")

    totals = []
    for n in TOTALS:
        files[f"totals.{n}.en.html"] = page(n, entry(n, n, texts.get(f"totals/{n}.descr", "")),
                                            texts.get("str_fnc_totals.descr", ""))
        totals.append(f'<a href="totals.{n}.en.html">{n}</a>')
    index.append("<h2>Totals</h2><p>" + " · ".join(totals) + "</p>")

    operators = []
    for slug, title, text_id, names in OPERATORS:
        body = "".join(entry(f"op{i}", n, texts.get(n.lower() + ".descr", ""))
                       for i, n in enumerate(names.split()))
        files[f"operators.{slug}.en.html"] = page(title, body, texts.get(text_id + ".descr", ""))
        operators.append(f'<li><a href="operators.{slug}.en.html">{html.escape(title)}</a></li>')
    index.append("<h2>Operators</h2><ul>" + "".join(operators) + "</ul>")

    commands = []
    for key, name, file in (("commands/use", "use <file>", "commands.use.en.html"),
                            ("configs/cfg.ref-date", "cfg.ref-date=<date>",
                             "configs.cfg.ref-date.en.html")):
        files[file] = page(name, entry(key.split("/")[1], name, texts.get(key.lower() + ".descr", "")))
        commands.append(f'<li><a href="{file}">{html.escape(name)}</a></li>')
    index.append("<h2>Commands and settings</h2><ul>" + "".join(commands) + "</ul>")

    charts = []
    chart_lead = texts.get("str_cat_charts.descr", "")
    for n in CHARTS:
        body = entry(n, n, texts.get(f"commands/{n.lower()}.descr", ""))
        body += ('<p>Write the values, each on its own line with a title, and the keyword '
                 f'on the line below them:</p><pre>Rent: 800\nFood: 350\nTravel: 120\n{n}</pre>')
        files[f"commands.{n}.en.html"] = page(f"{n} chart", body, chart_lead)
        charts.append(f'<a href="commands.{n}.en.html">{n}</a>')
    index.append("<h2>Charts</h2><p>" + " · ".join(charts) + "</p>")

    units_body = ('<p>A number followed by a unit or a currency code carries it; "in" or "to" '
                  "at the end of a line converts the result.</p>"
                  + example_html(["5 km in m"], "5000.00 m")
                  + example_html(["2 h 30 min in min"], "150.00 min")
                  + example_html(["1 kg + 500 g"], "1.50 kg")
                  + "<p>Currencies are converted at the exchange rates of the line's reference "
                  "date (cfg.ref-date, or today); the rates are downloaded when they are "
                  "missing. The function library lists every unit by its kind and every "
                  "currency code.</p>"
                  + units_sections(texts))
    files["units.en.html"] = page("Units and currencies", units_body,
                                  texts.get("str_cat_units.descr", ""))
    index.append('<h2>Units and currencies</h2><p><a href="units.en.html">Units and currencies</a></p>')

    library = []
    for path in sorted(LIBRARY.glob("*.vxlx")) + sorted((LIBRARY / "__constants").glob("*.vxlx")):
        title = library_page(path, texts, files)
        library.append(f'<li><a href="{path.stem}.en.html">{html.escape(title)}</a> '
                       f"(<code>use {path.stem}</code>)</li>")
    index.append("<h2>Library files</h2><ul>" + "".join(library) + "</ul>")

    intro = ("<p>Press F1 on a name in a sheet, or on an entry of the function library (F11), "
             "to open its page. Each example is a line as you would type it, followed by the "
             "result the calculator shows.</p>")
    files["index.en.html"] = page("Vexal help", intro + "\n".join(index))

    for lang, words in LANGUAGES.items():
        translated_pages(lang, words, texts, files)

    for old in HELP.glob("*.html"):
        old.unlink()
    for name, text in files.items():
        (HELP / name).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
