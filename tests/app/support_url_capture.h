#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the web pages the window opens in place of the browser, so no test
// ever starts one or reaches the network: the window's QDesktopServices
// calls for http and https end here.
class UrlCapture : public QObject {
    Q_OBJECT

public:
    // The one capture, installed for both schemes on first use.
    static UrlCapture& instance();
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);
};
