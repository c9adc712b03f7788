// The debug helper runs under the supervisor like every program Tovin starts: what it starts
// ends with it. A stand-in JDK whose java starts a sleep of a length no other process has and
// waits plays the helper, so no real JDK is needed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "console_test_support.h"
#include "debug_helper.h"

namespace tovin {
namespace {

class DebugHelperSupervision : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(jdk_.isValid());
        if (DebugHelper::classesFolder().isEmpty())
            GTEST_SKIP() << "the debug helper's classes were not built";
        ASSERT_TRUE(QDir().mkpath(jdk_.filePath("bin")));
    }
    void TearDown() override {
        for (const qint64 pid : console_test::processesWithArgument(sleepSeconds_))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

    void writeJava(const QByteArray& script) {
        QFile java(jdk_.filePath("bin/java"));
        ASSERT_TRUE(java.open(QIODevice::WriteOnly));
        java.write(script);
        java.close();
        java.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir jdk_;
    const std::string sleepSeconds_ =
        std::to_string(600000 + QCoreApplication::applicationPid() % 100000) + ".1";
};

TEST_F(DebugHelperSupervision, whatTheHelperStartedEndsWithIt) {
    writeJava(QByteArray::fromStdString("#!/bin/sh\nsleep " + sleepSeconds_ +
                                        " &\necho started\nwait\n"));
    auto helper = std::make_unique<DebugHelper>();
    ASSERT_TRUE(helper->start(jdk_.path())) << helper->startError().toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(!console_test::processesWithArgument(sleepSeconds_).empty(), 10000);
    helper.reset();
    EXPECT_TRUE(console_test::noProcessLeftWith(sleepSeconds_, 1000));
}

TEST_F(DebugHelperSupervision, aJavaThatCannotStartIsNamedWithTheReason) {
    DebugHelper helper;
    EXPECT_FALSE(helper.start(jdk_.path()));
    EXPECT_EQ(helper.startError(),
              "Cannot start " + jdk_.filePath("bin/java") + ": execve: No such file or directory");
    EXPECT_FALSE(helper.isRunning());
}

}  // namespace
}  // namespace tovin
