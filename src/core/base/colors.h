#pragma once

#include <QString>
#include <cstdint>

// A colour as 0x00BBGGRR: red in the low byte.
using TColor = std::uint32_t;

TColor rgbColor(int red, int green, int blue);
int redOf(TColor color);
int greenOf(TColor color);
int blueOf(TColor color);

// The average of two colours: each channel is the sum of the two channels
// halved and rounded down, so two odd channels lose one.
TColor MixColors(TColor a, TColor b);
// Each channel darker, or lighter, by round(percent x 2.55) (halves to
// even), kept within 0..255. A negative percent works the other way.
TColor DarkenColor(TColor color, int percent);
TColor LightenColor(TColor color, int percent);

// A web colour "RRGGBB" or "#RRGGBB", digits in either case; false for any
// other text.
bool webColorToColor(const QString& text, TColor& color);
// "#RRGGBB" with upper-case digits.
QString colorToWebColor(TColor color);
