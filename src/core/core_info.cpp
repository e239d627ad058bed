#include "core/core_info.h"

#include "vexal_version.h"

QString vexalVersion() {
    return QStringLiteral(VEXAL_VERSION);
}

QString vexalCopyright() {
    return QStringLiteral(VEXAL_COPYRIGHT);
}

QString applicationTitle() {
    return QStringLiteral("Vexal");
}
