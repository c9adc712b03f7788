#pragma once
// A main window started in a fresh temporary start folder, with scripted boxes, for the tests
// of the new-program wizards and the tools. The process's current folder comes back after
// each test, since the window makes its start folder current.

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <memory>
#include <string>

#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

class StartedMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previousFolder = QDir::currentPath();
        startDir = QDir(folder.path()).canonicalPath().toStdString();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(startDir)));
    }

    void TearDown() override {
        if (form) {
            form->document().setModified(false);  // no close question when the window goes
            form.reset();
        }
        QDir::setCurrent(previousFolder);
    }

    /// The window, created as the program's start creates it.
    TMainForm& start() {
        form = std::make_unique<TMainForm>(dialogs);
        return *form;
    }

    std::string path(const std::string& name) const { return startDir + "/" + name; }

    std::string write(const std::string& name, std::string_view bytes) {
        tovin::writeFileBytes(path(name), bytes);
        return path(name);
    }

    std::string read(const std::string& name) const { return tovin::readFileBytes(path(name)); }

    /// Copies a file of the installation's resources into the start folder.
    void install(const std::string& name) {
        write(name, tovin::readFileBytes(std::string(TOVIN_RESOURCES_DIR) + "/" + name));
    }

    /// Opens a file of the start folder through the File menu; clears the boxes it showed.
    void open(const std::string& name) {
        dialogs.files.push_back(path(name));
        form->OpenMenuItem->trigger();
        dialogs.clearShown();
    }

    /// Opens the file afresh, with what is on disk now: a tab that shows it already is closed
    /// first, its changes dropped (Open alone would only show that tab again).
    void reopen(const std::string& name) {
        const int shown = form->documents().indexOfFile(path(name));
        if (shown >= 0) {
            form->documents().at(shown).setModified(false);
            form->documents().closeTab(shown);
        }
        open(name);
    }

    std::string editorText() const { return form->document().editorText(); }

    QTemporaryDir folder;
    QString previousFolder;
    std::string startDir;
    tovin::ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};
