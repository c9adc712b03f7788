#pragma once
// A fresh main window in a temporary start folder, with scripted dialogs. The process's
// current folder is restored after each test, because the window makes its start folder
// current.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>
#include <string>

#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = QDir::currentPath();
        startDir_ = QDir(folder_.path()).canonicalPath().toStdString();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(startDir_)));
    }

    void TearDown() override {
        if (form_) {
            // Let the window go without its close question.
            form_->document().setModified(false);
            form_.reset();
        }
        QDir::setCurrent(previousFolder_);
    }

    /// Creates the window, as the program's start does, in the start folder.
    TMainForm& start() {
        form_ = std::make_unique<TMainForm>(dialogs);
        return *form_;
    }

    /// Creates and shows the window and makes it active, for tests that send keys.
    TMainForm& startShown() {
        TMainForm& form = start();
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    /// The kinds of the boxes shown so far, in order.
    std::vector<tovin::BoxKind> kindsShown() const {
        std::vector<tovin::BoxKind> kinds;
        for (const auto& box : dialogs.shown)
            kinds.push_back(box.kind);
        return kinds;
    }

    /// Full path of name in the start folder.
    std::string path(const std::string& name) const { return startDir_ + "/" + name; }

    std::string write(const std::string& name, const std::string& bytes) {
        tovin::writeFileBytes(path(name), bytes);
        return path(name);
    }

    std::string read(const std::string& name) const { return tovin::readFileBytes(path(name)); }

    /// Opens file name of the start folder through the File menu.
    void open(const std::string& name) {
        dialogs.files.push_back(path(name));
        form_->OpenMenuItem->trigger();
    }

    /// Replaces the editor's text as typing would: the modified flag is set and the caret
    /// stays at the end of the text, with nothing selected.
    void setText(const QString& text) {
        form_->EditWin->selectAll();
        form_->EditWin->insertPlainText(text);
    }

    /// Places the caret, or selects from anchor to position.
    void select(int anchor, int position) {
        QTextCursor cursor = form_->EditWin->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        form_->EditWin->setTextCursor(cursor);
    }

    tovin::ScriptedDialogs dialogs;
    std::string startDir_;
    std::unique_ptr<TMainForm> form_;

private:
    QTemporaryDir folder_;
    QString previousFolder_;
};
