// The resident compiler's JVM handed over to a debug session on the real JDK 17: it becomes
// the debug helper, a check it was running when handed over never reaches the debugger, and
// commands sent before it said "ready" still arrive.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "debug_helper.h"
#include "resident_compiler.h"

namespace tovin {
namespace {

const QString kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

// Long enough to keep javac busy while the JVM is handed over.
std::string longSource() {
    std::string text = "public class Long {\n";
    for (int i = 0; i < 3000; ++i)
        text += "    int f" + std::to_string(i) + "(int x) { return x * " + std::to_string(i) +
                " + f" + std::to_string(i == 0 ? 0 : i - 1) + "(x); }\n";
    return text + "    int broken() { return 1 }\n}\n";
}

TEST(ResidentHandOver, theJvmBecomesTheDebugHelperAndDropsWhatItWasDoing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ResidentCompiler compiler;
    QSignalSpy up(&compiler, &ResidentCompiler::ready);
    compiler.start(kJdk, folder.path());
    ASSERT_TRUE(up.wait(60000)) << "the resident compiler did not come up";
    EXPECT_EQ(compiler.handOverForDebugging("/no/such/jdk"), nullptr) << "another JDK's";

    std::vector<CheckResult> answers;
    QObject::connect(&compiler, &SourceChecker::checked,
                     [&](quint64, const CheckResult& result) { answers.push_back(result); });
    compiler.check({folder.filePath("Long.java").toStdString(), longSource(), {}, true});
    QProcess* jvm = compiler.handOverForDebugging(kJdk);
    ASSERT_NE(jvm, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 5000));
    EXPECT_FALSE(answers.front().ran) << "the check handed over is answered as not run";
    EXPECT_FALSE(compiler.isReady());

    DebugHelper helper;
    std::vector<debug::Message> messages;
    QStringList malformed;
    QObject::connect(&helper, &DebugHelper::messageArrived,
                     [&](const debug::Message& message) { messages.push_back(message); });
    QObject::connect(&helper, &DebugHelper::malformedLine,
                     [&](const QString& line, const QString&) { malformed << line; });
    QSignalSpy ended(&helper, &DebugHelper::helperEnded);
    ASSERT_TRUE(helper.adopt(jvm));
    // Sent at once: it waits until the JVM is the helper, then ends the helper's session.
    helper.send(debug::plainCommand("stop"));
    ASSERT_TRUE(ended.wait(60000)) << "the helper never took the stop";
    EXPECT_TRUE(malformed.isEmpty()) << malformed.join('\n').toStdString();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(std::holds_alternative<debug::Ready>(messages.front()));
    EXPECT_TRUE(std::holds_alternative<debug::Ended>(messages.back()));
    EXPECT_EQ(answers.size(), 1u) << "the dropped check was answered twice";

    // A new resident compiler comes up by itself a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return compiler.isReady(); }, 60000));
}

}  // namespace
}  // namespace tovin
