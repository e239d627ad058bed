// Loading the declarations of a used file into a document's cache.
#include "core/calc/document.h"
#include "core/calc/row_list.h"
#include "core/calc/sheet_calculation.h"
#include "core/calc/used_files.h"
#include "core/settings/app_options.h"
#include "engine/path_utils.h"

#include <QFileInfo>
#include <exception>

namespace {

// Used files may use files themselves. A file already being loaded counts as
// loaded, so a chain that leads back to it ends there; chains of distinct
// files end at a depth no real library reaches.
constexpr int maxUsedFileDepth = 32;
QStringList filesBeingLoaded;

class LoadingMark {
public:
    explicit LoadingMark(const QString& path) { filesBeingLoaded.append(path); }
    ~LoadingMark() { filesBeingLoaded.removeLast(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
};

bool isLibraryConstantsFile(const QString& path) {
    for (const QString& library : libraryFolders())
        if (IsInFolderOf(path, library + QStringLiteral("__constants/"))) return true;
    return IsInFolderOf(path, usedFileDownloadsFolder() + QStringLiteral("__constants/"));
}

FileResult declareFrom(TVDocument& scratch, const QString& path) {
    if (FileResult read = scratch.LoadFromFile(path); !read) return read;
    if (!AppOptions.UseUnits && isLibraryConstantsFile(path)) dropConstantUnits(scratch);
    TVRowList rows;
    QString widest;
    int caretColumn = 0;
    int caretLine = 0;
    for (TVSheetEntry& entry : scratch.Sheets())
        CalculateSheet(&scratch, -1, *entry.Sheet, rows, false, true, false, widest, caretColumn,
                       caretLine);
    return FileResult::success();
}

} // namespace

// Without units, a library constant written as name=value and a unit keeps
// its name and value. A line that ends in a plain number has no unit to drop:
// a pure number such as the golden ratio keeps its value.
void dropConstantUnits(TVDocument& doc) {
    for (TVSheetEntry& entry : doc.Sheets())
        for (QString& line : *entry.Sheet) {
            const qsizetype blank = line.lastIndexOf(u' ');
            if (blank < 0) continue;
            bool number = false;
            line.mid(blank + 1).toDouble(&number);
            if (!number) line.truncate(blank);
        }
}

bool TVDocument::LoadUsedFile(const QString& AName, QString* AError) {
    const QString id = UsedFileId(AName);
    if (FCache.Sources().contains(id)) return true;
    if (!usedFileNameAllowed(AName)) {
        if (AError)
            *AError =
                QStringLiteral("Only files beside the document or in the library can be used");
        return false;
    }
    try {
        const QString path = ResolveUsedFile(id);
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || !info.isReadable()) return false;
        if (info.size() > maxUsedFileSize) {
            if (AError)
                *AError = QStringLiteral("Used file too large (over %1 MB)")
                              .arg(maxUsedFileSize / (1024 * 1024));
            return false;
        }
        const QString identity = info.canonicalFilePath();
        if (filesBeingLoaded.contains(identity)) return true;
        if (filesBeingLoaded.size() >= maxUsedFileDepth) return false;
        LoadingMark mark(identity);

        TVDocument scratch;
        // Found a moment ago, the file may still be gone or locked by now.
        if (const FileResult read = declareFrom(scratch, path); !read) {
            if (AError) *AError = read.error;
            return false;
        }
        const TVCache& declared = scratch.Cache();
        for (int i = 0; i < declared.Count(); ++i) {
            const PVCacheItem item = declared.Items(i);
            FCache.Add(item->ID, item->Expr, item->PeriodStart, item->PeriodEnd)->Source = id;
        }
        FCache.Sources().add(id);
        return true;
    } catch (const std::exception& error) {
        // A used file whose declarations cannot be taken in (out of memory,
        // most likely) fails its "use" line with the reason.
        if (AError) *AError = QString::fromUtf8(error.what());
        return false;
    }
}
