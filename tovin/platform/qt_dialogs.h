#pragma once
// The boxes and dialogs of the IDE as Qt widgets, modal over the main window.

#include <QPointer>
#include <QWidget>

#include "dialogs.h"

namespace tovin {

class QtDialogs : public Dialogs {
public:
    /// Boxes open over parent; it may be set later, once the main window exists.
    explicit QtDialogs(QWidget* parent = nullptr);
    void setParentWindow(QWidget* parent);

    void message(const std::string& text) override;
    void information(const std::string& text) override;
    void error(const std::string& text) override;
    Answer confirmYesNo(const std::string& text) override;
    Answer confirmYesNoCancel(const std::string& text) override;
    InputAnswer input(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override;
    InputAnswer chooseFromList(const std::string& caption, const std::string& prompt,
                               const std::vector<std::string>& items,
                               const std::string& current) override;
    void beep() override;
    bool print(QPrinter& printer) override;

protected:
    std::optional<std::string> chooseOpenFile(const FileDialogState& state) override;
    std::optional<std::string> chooseSaveFile(const FileDialogState& state) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace tovin
