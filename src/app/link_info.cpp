#include "app/link_info.h"

#include "core/document.h"
#include "core/keywords.h"

bool TVLinkInfo::CanBeALink(const TVDocument& document, const QString& text) {
    if (IsChartLine(text)) return true;
    QString name = text.toLower();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return document.Cache().Sources().contains(name);
}
