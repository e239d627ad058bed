#include <gtest/gtest.h>

#include "engine/host.h"

namespace {

struct RecordingHost : HostInterface {
    QString last;
    void showStatus(const QString& text) override { last = text; }
};

TEST(Host, DefaultAnswersWithoutBlocking) {
    bool ok = true;
    EXPECT_TRUE(host().inputBox("c", "p", "v", ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(host().messageBox("t", "c", 0), 0);
    EXPECT_EQ(host().textWidth("abc"), 24);
}

TEST(Host, InstalledHostReceivesCallsUntilRemoved) {
    RecordingHost h;
    setHost(&h);
    host().showStatus("Downloading");
    EXPECT_EQ(h.last, "Downloading");
    setHost(nullptr);
    host().showStatus("ignored");
    EXPECT_EQ(h.last, "Downloading");
}

} // namespace
