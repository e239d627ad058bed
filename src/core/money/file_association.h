#pragma once

#include "vexal_version.h"

#include <QString>
#include <stdexcept>

// Why the registration of the document type failed, in words for the user.
class FileAssociationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The document type and the program as the desktop knows them; the
// installation names its desktop entry the same, so the user's entry
// stands in for the installed one rather than beside it.
inline const QString vexalMimeType = QStringLiteral("application/x-vexal");
inline const QString vexalDesktopId = QStringLiteral(VEXAL_APP_ID ".desktop");

// The Exec line's program: quoted, with the characters the desktop entry
// format reserves inside quotes escaped, so a path with blanks, quotes or
// "$" starts the program it names. A path with a line break cannot be
// written and gives "".
QString desktopExecProgram(const QString& programPath);

// Registers the program as the handler of ".vxlx" documents in an XDG data
// folder ("~/.local/share" for the current user): the desktop entry
// (applications/<vexalDesktopId>, starting programPath with the file), the
// shared-mime-info package (mime/packages/vexal.xml: *.vxlx is "Vexal
// document"), the icons of the hicolor theme, then update-mime-database,
// update-desktop-database and "xdg-mime default" where they are installed.
// The entry and the package come from the data folder's xdg/, which the
// installation uses too. Registering again writes the same files again.
// Throws FileAssociationError with the reason; what was written before a
// failure stays.
void RegisterFileType(const QString& programPath, const QString& dataHome);
