// The main window comes back at the size and in the state it was closed in; without a kept
// place it starts at its specified size.
#include "window_place.h"

#include <QTest>

#include "main_form_fixture.h"

namespace {

TEST_F(MainFormTest, theWindowComesBackAtItsSizeAndMaximisedAsItWasClosed) {
    TMainForm& first = startShown();
    first.resize(1010, 707);
    QTest::qWait(20);
    ASSERT_TRUE(first.close());
    TMainForm& second = start();
    EXPECT_EQ(second.size(), QSize(916, 638)) << "a window that is not restored keeps its size";
    ASSERT_TRUE(tovin::restoreWindowPlace(second));
    EXPECT_EQ(second.size(), QSize(1010, 707));

    second.show();
    second.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isMaximized(); }, 5000));
    ASSERT_TRUE(second.close());
    TMainForm& third = start();
    ASSERT_TRUE(tovin::restoreWindowPlace(third));
    third.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return third.isMaximized(); }, 5000));
    third.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return third.size() == QSize(1010, 707); }, 5000))
        << "back from maximised, it has its own size again";
}

}  // namespace
