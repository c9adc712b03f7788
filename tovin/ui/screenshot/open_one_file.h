#pragma once
// The screenshot tools' dialogs: Qt's own, except that the open dialog answers with the one
// file a picture shows.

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
