#pragma once

#include "core/output/sheet_output.h"

#include <QString>
#include <vector>

// The printed page: every piece of text gets a class naming its role, the
// print template's style sheet decides how each role looks. settings.skin
// is the skin the looks were drawn in.

// The class of a character of a line's text part, from its look.
QString printClassOf(const TVCharFormat& format, const QString& line,
                     const TVOutputSettings& settings);

// The table rows of the sheets (hidden ones are the caller's to leave out),
// with sheet name rows when multiSheet; each line's row ends with CR LF.
QString PrintRows(const std::vector<const TVOutputSheet*>& sheets, bool multiSheet,
                  const TVOutputSettings& settings);

// The colours of a skin's page as CSS custom properties, "--paper: #FFFFFF;
// --text: ...", for the template's root rule.
QString pageColorProperties(const TPrintColors& colors);

// The template with {lang}, {title}, {colors} (pageColorProperties) and then
// {content} replaced; just the rows when the template is empty.
QString PrintPage(const QString& pageTemplate, const QString& title, const QString& rows,
                  const TVOutputSettings& settings, const TPrintColors& colors);

// The text of the print template of a skin in the skins folder, else that of
// "Light.html", the template every shipped skin prints with (its colours
// come from the skin), else empty.
QString ReadPrintTemplate(const QString& skinsFolder, const QString& printSkin);
