#pragma once
// The screenshot tools' dialogs: Qt's own, except that the open dialog answers with the one
// file a picture shows; the quiet ones also say every box on the error output instead.

#include <cstdio>
#include <optional>
#include <string>

#include "qt_dialogs.h"

class OpenOneFile : public tovin::QtDialogs {
public:
    explicit OpenOneFile(std::string path) : path_(std::move(path)) {}

protected:
    std::optional<std::string> chooseOpenFile(const tovin::FileDialogState&) override {
        return path_;
    }

private:
    std::string path_;
};

/// The one file to show, and every box kept quiet (said on the error output instead), so that
/// nothing waits for a click.
class QuietDialogs : public OpenOneFile {
public:
    using OpenOneFile::OpenOneFile;
    void message(const std::string& text) override {
        std::fprintf(stderr, "box: %s\n", text.c_str());
    }
    void information(const std::string& text) override { message(text); }
};
