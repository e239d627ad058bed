/*
 * Packs and unpacks 0x00BBGGRR colours, averages two of them, moves all three channels up or down
 * by a rounded percentage step, and converts to and from #RRGGBB text.
 */
#include "core/base/colors.h"

#include <algorithm>

namespace {

constexpr TColor channelMask = 0xFFFFFF;

// round(percent * 2.55) with halves to even, in integers so 10 % is exactly
// 25.5 and gives 26.
int channelStep(int percent) {
    // For 10 %: 2550 / 100 gives step 25, rest 50; 25 is odd, so it becomes 26. For 30 %: 7650
    // gives 76, rest 50; 76 is even and stays. 1000 % gives 2550, capped at 255.
    const long long scaled = static_cast<long long>(percent) * 255;
    long long step = scaled / 100;
    const long long rest = scaled % 100;
    if (rest > 50 || (rest == 50 && step % 2 != 0)) ++step;
    return int(std::min<long long>(step, 255));
}

TColor shifted(TColor color, int delta) {
    const auto move = [delta](int channel) { return std::clamp(channel + delta, 0, 255); };
    return rgbColor(move(redOf(color)), move(greenOf(color)), move(blueOf(color)));
}

int hexValue(QChar c) {
    if (c >= QChar('0') && c <= QChar('9')) return c.unicode() - '0';
    const QChar lower = c.toLower();
    if (lower >= QChar('a') && lower <= QChar('f')) return lower.unicode() - 'a' + 10;
    return -1;
}

} // namespace

TColor rgbColor(int red, int green, int blue) {
    // Each argument is masked to one byte, so 256 becomes 0 instead of spilling into the next
    // channel.
    return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}

int redOf(TColor color) {
    return int(color & 0xFF);
}
int greenOf(TColor color) {
    return int(color >> 8 & 0xFF);
}
int blueOf(TColor color) {
    return int(color >> 16 & 0xFF);
}

TColor MixColors(TColor a, TColor b) {
    // Clearing each channel's lowest bit first keeps the shifted bits from
    // spilling into the neighbouring channel.
    return ((a & 0xFEFEFE) >> 1) + ((b & 0xFEFEFE) >> 1);
}

TColor DarkenColor(TColor color, int percent) {
    percent = std::clamp(percent, -1000, 1000);
    // The negated percent is positive, so LightenColor takes its own branch and never calls back
    // here.
    if (percent < 0) return LightenColor(color, -percent);
    // The top byte is masked off before shifting, and each channel is clamped separately, so
    // darkening black leaves it black.
    return shifted(color & channelMask, -channelStep(percent));
}

TColor LightenColor(TColor color, int percent) {
    percent = std::clamp(percent, -1000, 1000);
    if (percent < 0) return DarkenColor(color, -percent);
    return shifted(color & channelMask, channelStep(percent));
}

bool webColorToColor(const QString& text, TColor& color) {
    const QString digits = text.startsWith(QChar('#')) ? text.mid(1) : text;
    if (digits.size() != 6) return false;
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const int v = hexValue(digits[i]);
        if (v < 0) return false;
        // Each pair of digits fills one channel, red first: i / 2 picks the channel, and "1A"
        // gives 1 * 16 + 10 = 26.
        rgb[i / 2] = rgb[i / 2] * 16 + v;
    }
    color = rgbColor(rgb[0], rgb[1], rgb[2]);
    return true;
}

QString colorToWebColor(TColor color) {
    const auto hex = [](int v) { return QString::number(v, 16).rightJustified(2, QChar('0')); };
    return (QChar('#') + hex(redOf(color)) + hex(greenOf(color)) + hex(blueOf(color))).toUpper();
}
