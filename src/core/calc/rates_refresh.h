#pragma once

#include <QStringList>

class TVDocument;

// Every line of every sheet (plain-text sheets left out) as the calculation
// shows it now, the sheets in order. The sheets themselves keep their text.
QStringList calculatedLines(TVDocument& doc);

// Replaces the exchange rates stored with the document by those the rates
// files give now (read again; a missing day downloaded when allowed). The
// number of lines whose result changed.
int refreshStoredRates(TVDocument& doc);
