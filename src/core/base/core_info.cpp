#include "core/base/core_info.h"

#include "vexal_version.h"

QString vexalVersion() {
    return QStringLiteral(VEXAL_VERSION);
}

QString vexalCopyright() {
    return QStringLiteral(VEXAL_COPYRIGHT);
}

QString vexalLicense() {
    return QStringLiteral(VEXAL_LICENSE);
}

QString chartLibraryVersion() {
    return QStringLiteral(VEXAL_CHARTJS_VERSION);
}

QString applicationTitle() {
    return QStringLiteral("Vexal");
}
