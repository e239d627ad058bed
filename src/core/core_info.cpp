#include "core/core_info.h"

QString vexalVersion() {
    return QStringLiteral(VEXAL_VERSION);
}

QString vexalCopyright() {
    return QStringLiteral(VEXAL_COPYRIGHT);
}
