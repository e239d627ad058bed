/*
 * Keeps one process-wide host pointer that falls back to a static default.
 */
#include "engine/host.h"

namespace {
HostInterface defaultHost;
HostInterface* currentHost = &defaultHost;
} // namespace

HostInterface& host() {
    return *currentHost;
}

void setHost(HostInterface* h) {
    currentHost = h ? h : &defaultHost;
}
