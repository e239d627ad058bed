#pragma once

#include "engine/date_time.h"

#include <QString>

class QTimeZone;

// The date as "yyyy-mm-dd"; "" for the value 0 and for values that are no
// date.
QString DateToIsoText(TDateTime date);

// Reads an ISO 8601 date "yyyy-mm-dd" with an optional time
// "Thh:mm[:ss[.fff]]" and zone ("Z", "+hh:mm", "-hh:mm"), or a time alone.
// Zone offsets are applied only with toUTC; otherwise the time is taken as
// written. Unreadable texts give def; a year 0 or one that does not read
// gives 0; an impossible month or day falls back to the first.
TDateTime IsoTextToDateTime(const QString& text, TDateTime def = 0, bool toUTC = false);

// Reads a date-time as tolerantly as possible: the regional format, then
// with "-", "." and "/" taken as the regional date separator, then ISO 8601,
// then (allowMonthNames) "dd-Mon-yy" with English month abbreviations. With
// adjustDST a local time that a daylight-saving change makes ambiguous moves
// back an hour and one it skips moves forward an hour.
TDateTime ReadDateFlexible(const QString& text, TDateTime def = 0, bool allowMonthNames = false,
                           bool adjustDST = false);

// The daylight-saving step of ReadDateFlexible for a given zone.
TDateTime adjustForDaylightSaving(TDateTime value, const QTimeZone& zone);
