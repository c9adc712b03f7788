#pragma once
// What the benchmarks that compile and run Java through the main window share: a start folder
// configured for Debian's JDK 17, made current, and a program compiled through Compile.

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "text_files.h"
#include "tovincode.h"

namespace bench {

inline const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64/";

/// A fresh start folder whose tovin.ini names JDK 17, current while it lives; ok() is false
/// (and says so) when the JDK is not installed.
class JdkStartFolder {
public:
    JdkStartFolder() {
        if (!tovin::fileExists(kJdk + "bin/javac")) {
            std::printf("JDK 17 not found at %s\n", kJdk.c_str());
            return;
        }
        path_ = QDir(dir_.path()).canonicalPath().toStdString();
        QDir::setCurrent(QString::fromStdString(path_));
        tovin::writeFileBytes(path_ + "/tovin.ini", kJdk + "\r\nstandalone\r\n\r\n");
    }
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    QTemporaryDir dir_;
    std::string path_;
};

/// Writes className.java into folder, opens it in form and presses Compile; false (with the
/// first message printed) when the compile left messages.
inline bool compileInMainWindow(TMainForm& form, const std::string& folder,
                                const std::string& className, const std::string& source) {
    const std::string file = folder + "/" + className + ".java";
    tovin::writeFileBytes(file, source);
    form.document().loadEditorFromFile(file);
    form.document().setCurrentFile(file);
    form.CheckTypeOfFile();
    form.document().setModified(true);
    form.CompileButton->click();
    if (form.errorListBox->count() == 0)
        return true;
    std::printf("  %s did not compile: %s\n", className.c_str(),
                form.errorListBox->item(0)->text().toUtf8().constData());
    return false;
}

}  // namespace bench
