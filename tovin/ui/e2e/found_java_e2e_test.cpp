// A fresh start on a machine with Debian's JDK 17: the javac on the PATH leads through its
// links to the JDK, and a program compiles and runs with it before any Configure Java.
#include "java_search_places.h"
#include "toolchain_fixture.h"

using namespace tovin;

namespace {

class FoundJavaEndToEnd : public ToolchainEndToEnd {
protected:
    void SetUp() override {
        ToolchainEndToEnd::SetUp();
        if (IsSkipped())
            return;
        if (!fileExists("/usr/bin/javac"))
            GTEST_SKIP() << "no javac in /usr/bin";
        previousPlaces_ = jdkSearchPlaces();
        setJdkSearchPlaces(JdkSearchPlaces{"/usr/bin", ""});
    }
    void TearDown() override {
        setJdkSearchPlaces(previousPlaces_);
        ToolchainEndToEnd::TearDown();
    }
    JdkSearchPlaces previousPlaces_;
};

TEST_F(FoundJavaEndToEnd, theJdkBehindThePathsJavacCompilesAndRunsAProgram) {
    start();
    // Debian's /usr/bin/javac leads through /etc/alternatives to the JDK's own folder.
    EXPECT_EQ(form->settings.javaSystemDir, kJdk);
    EXPECT_TRUE(form->settings.javaSystemFound);
    write("Hello.java", helloSource(false));
    open("Hello.java");
    compile();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
    EXPECT_TRUE(listItems().empty());

    const QString atPause = runAnsweringHello("Ann");
    EXPECT_TRUE(atPause.contains("Your name? Ann\nHello, Ann!\n")) << atPause.toStdString();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"run done"});
    EXPECT_FALSE(fileExists(path("tovin.ini"))) << "a found JDK is never written down";
}

}  // namespace
