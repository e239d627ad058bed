// A toolbar file on arbitrary bytes: it reads and lays out without a fault,
// every key lies inside the panel's width, below the title row, with a
// positive size and a caption, and a key's command splits into tokens that
// give the command back.
#include "core/settings/toolbar_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString file = scratchPath(QStringLiteral("fuzzed.vxlb"));
    writeScratch(file, data, size);
    constexpr int fontHeight = 18;
    constexpr int padding = 32;
    const QStringList lines = readToolbarFile(file);
    const TToolbarLayout layout = layoutToolbar(lines, fontHeight, padding, 0);
    for (const TToolbarKey& key : layout.keys) {
        require(!key.caption.isEmpty(), "a key has a caption");
        require(key.width > 0 && key.height > 0, "a key has a size");
        require(key.left >= padding && key.left + key.width <= layout.widest,
                "a key lies within the widest row");
        require(key.top >= 2 * fontHeight - fontHeight, "a key lies below the title");
        require(splitToolbarCommand(key.command).join(QString()) == key.command,
                "the tokens give the command back");
    }
    return 0;
}
