#pragma once

#include <QString>

class TVDocument;

// Applies a configuration line "cfg.key=value" to the document. Only
// "ref-date" has an effect: it sets the reference date in force, "today" or
// "now" to today, an empty value back to the document's reference date (else
// the first day of this year), any other value read as "yyyy-mm-dd"; an
// unreadable date leaves it unchanged. Values of used files are then
// evaluated again under the new date. Always true.
bool ApplyConfig(TVDocument* ADoc, const QString& AKey, const QString& AValue);
