#include "console_transcript.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextDocument>

namespace tovin {
namespace {

// Owned by the application object, so it goes with the application, not after it.
QPointer<QTextDocument>& kept() {
    static QPointer<QTextDocument> transcript;
    return transcript;
}

}  // namespace

void keepTranscript(const QTextDocument& document) {
    delete kept().data();
    kept() = document.clone(QCoreApplication::instance());
}

const QTextDocument* lastTranscript() {
    return kept().data();
}

}  // namespace tovin
