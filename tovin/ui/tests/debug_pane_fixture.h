/*
 * Shows a fresh main window with a DebugPane docked at its right for each test. SetUp points
 * XDG_CONFIG_HOME at a temporary folder before the pane is built, so the preferences it reads and
 * writes stay there. TearDown destroys the window first and then puts the earlier value back.
 */
#pragma once
// A Debug pane in a window of its own, with the user's preferences in a folder of the test.

#include <QByteArray>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "debug_pane.h"

class DebugPaneFixture : public ::testing::Test {
protected:
    explicit DebugPaneFixture(QSize size = {900, 600}) : size_(size) {}
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        window = std::make_unique<QMainWindow>();
        window->resize(size_);
        pane = new DebugPane(window.get());
        window->addDockWidget(Qt::RightDockWidgetArea, pane);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    QTemporaryDir config;
    QByteArray previousConfig;
    std::unique_ptr<QMainWindow> window;
    // Owned by window, so it is gone after TearDown.
    DebugPane* pane = nullptr;

private:
    QSize size_;
};
