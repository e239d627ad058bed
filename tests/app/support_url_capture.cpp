/*
 * Keeps one capture for the whole process, registered as the desktop handler of http and https
 * through its open slot. Each URL it receives is appended in order.
 */
#include "support_url_capture.h"

#include <QDesktopServices>

UrlCapture& UrlCapture::instance() {
    static UrlCapture* capture = [] {
        auto* c = new UrlCapture;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), c, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), c, "open");
        return c;
    }();
    return *capture;
}

void UrlCapture::open(const QUrl& url) {
    opened.append(url);
}
