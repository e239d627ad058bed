#pragma once

#include <QByteArray>
#include <QString>

// Writes content to path, creating the folders on the way; fails the test
// when it cannot.
void writeTestFile(const QString& path, const QByteArray& content);
// The whole content of a file; empty when it cannot be read.
QByteArray readTestFile(const QString& path);
