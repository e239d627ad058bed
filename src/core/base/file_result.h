#pragma once

#include <QString>
#include <cstdint>

// Why a file could not be read or written.
enum class FileFailure : std::uint8_t { None, Unreadable, Unwritable, Folder, TooLarge };

// What reading or writing a file came to. A failure carries its reason in
// the words the command line prints after the file name: the system's
// message, "it is a folder", "larger than 64 MB". The window words the
// folder and size failures in its own language from the kind. Returned
// values must be looked at: a failure is shown or passed on, never dropped.
struct [[nodiscard]] FileResult {
    FileFailure failure = FileFailure::None;
    QString error;

    bool ok() const { return failure == FileFailure::None; }
    explicit operator bool() const { return ok(); }

    static FileResult success() { return {}; }
    // An empty reason (a system that says nothing) still reads as one.
    static FileResult failed(FileFailure kind, const QString& reason) {
        return {kind, reason.isEmpty() ? QStringLiteral("unknown error") : reason};
    }
};
