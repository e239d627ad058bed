// A .skin file on arbitrary bytes: it loads over the built-in scheme
// without a fault, and a colour the file sets is a colour of 24 bits.
#include "core/base/colors.h"
#include "core/settings/skin.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString file = scratchPath(QStringLiteral("Fuzzed.skin"));
    writeScratch(file, data, size);
    TAppSkin skin;
    LoadSkin(skin, file);
    require(skin.Name == QStringLiteral("Fuzzed"), "the skin is named after its file");
    for (TColor color : {skin.appBackground, skin.appFont, skin.divider, skin._thinDivider,
                         skin._tabHover, skin.resValue, skin.resError}) {
        require(color <= 0xFFFFFF, "colours have three channels");
        require(webColorToColor(colorToWebColor(color), color), "colours write as web colours");
    }
    return 0;
}
