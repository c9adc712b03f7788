// The resident compiler at rest on the real JDK 17: a helper that has grown past its budget is
// replaced by a fresh one after its rest, one that is small enough, busy, or has served
// nothing is kept, and the fresh one compiles.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "compile_batches.h"
#include "helper_jvm.h"
#include "resident_compiler.h"

namespace tovin {
namespace {

using namespace tovin::testing;

constexpr int kRestMillis = 300;

class ResidentRenewal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        source = work.filePath("Hello.java");
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "public class Hello {\n    public static void main(String[] a) {\n"
            "        System.out.println(\"hi\");\n    }\n}\n");
    }
    void compileOnce(ResidentCompiler& resident) {
        const auto result = runCompileBatch(compileState(source, work.path(), false), &resident);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->exitCode, 0) << result->errors;
    }
    /// The helper's process id after its rest and a good margin, once it is up again.
    qint64 afterTheRest(ResidentCompiler& resident) {
        QTest::qWait(kRestMillis + 1500);
        return QTest::qWaitFor([&] { return resident.isReady(); }, 60000) ? resident.processId()
                                                                          : 0;
    }

    QTemporaryDir work;
    QString source;
};

TEST_F(ResidentRenewal, aHelperGrownPastItsBudgetIsReplacedAtRestAndTheNewOneCompiles) {
    const struct {
        const char* name;
        qint64 budgetBytes;
        bool compiles;
        bool renewed;
    } cases[] = {
        {"grown past its budget", 1, true, true},
        {"within its budget", qint64(1) << 40, true, false},
        {"fresh, having served nothing", 1, false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ResidentCompiler resident;
        resident.setRenewal(kRestMillis, each.budgetBytes);
        ASSERT_TRUE(residentUp(resident, work.path()));
        if (each.compiles)
            compileOnce(resident);
        const qint64 before = resident.processId();
        EXPECT_GT(residentBytesOfTree(before), 20LL << 20) << "a JVM's tree holds more";
        const qint64 after = afterTheRest(resident);
        ASSERT_TRUE(resident.isReady());
        EXPECT_EQ(after != before, each.renewed);
        compileOnce(resident);
    }
}

TEST_F(ResidentRenewal, aHelperWithARequestOutIsNotReplaced) {
    ResidentCompiler resident;
    resident.setRenewal(50, 1);
    ASSERT_TRUE(residentUp(resident, work.path()));
    const qint64 before = resident.processId();
    // A check that keeps javac busy far past the rest, sent as the first check's answer comes,
    // so the helper has served and is never idle in between.
    std::string text = "public class Long {\n";
    for (int i = 0; i < 4000; ++i)
        text += "    int f" + std::to_string(i) + "(int x) { return x * " + std::to_string(i) +
                " + f" + std::to_string(i == 0 ? 0 : i - 1) + "(x); }\n";
    text += "}\n";
    std::vector<CheckResult> results;
    qint64 answeredBy = 0;
    QObject::connect(&resident, &SourceChecker::checked, [&](quint64, const CheckResult& result) {
        results.push_back(result);
        if (results.size() == 1)
            resident.check({work.filePath("Long.java").toStdString(), text, {}, true});
        else
            answeredBy = resident.processId();
    });
    resident.check({source.toStdString(), "public class Hello {}\n", {}, true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 60000));
    EXPECT_TRUE(results[1].ran) << "the check was cut off by a renewal";
    EXPECT_EQ(answeredBy, before) << "renewed with the check out";
}

}  // namespace
}  // namespace tovin
