/*
 * A word counts as a link when it is a chart line, or when, lowercased and with backslashes turned
 * into slashes, it names a source in the document's cache.
 */
#include "app/link_info.h"

#include "core/base/keywords.h"
#include "core/calc/document.h"

bool TVLinkInfo::CanBeALink(const TVDocument& document, const QString& text) {
    if (IsChartLine(text)) return true;
    QString name = text.toLower();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return document.Cache().Sources().contains(name);
}
