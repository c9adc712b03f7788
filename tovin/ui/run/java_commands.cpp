#include "java_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QUrl>
#include <QWidget>

#include "accessibility.h"
#include "batch_compile.h"
#include "code_editor.h"
#include "compile_messages.h"
#include "console_transcript.h"
#include "dialog_folders.h"
#include "document_controller.h"
#include "document_rules.h"
#include "editor_text.h"
#include "error_marks.h"
#include "java_config.h"
#include "java_discovery.h"
#include "message_hints.h"
#include "messages.h"
#include "paths.h"
#include "program_checker.h"
#include "program_classes.h"
#include "program_kind.h"
#include "resident_compiler.h"
#include "run_and_wait.h"
#include "run_transcript_window.h"
#include "settings.h"
#include "spoken_texts.h"
#include "text_files.h"
#include "unicode_forms.h"
#include "user_preferences.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();

}  // namespace

JavaCommands::JavaCommands(Dialogs& dialogs, Host host, QObject* parent)
    : QObject(parent), dialogs_(dialogs), host_(host) {
    ProgramChecker::Host checking;
    checking.toolchainState = [this] { return toolchainState(); };
    checking.programState = [this]() -> std::optional<ToolchainState> {
        if (const auto program = programToRun())
            return program->state;
        return std::nullopt;
    };
    checking.runRefusal = [this] { return currentRunRefusal(); };
    checking.isApplet = [this] { return host_.document().isApplet; };
    checking.compile = [this] { guarded(dialogs_, [this] { compile(); }); };
    // A trace line of a checked run leads to its file as a console's does.
    checking.errorLineClicked = [this](const QString& line) {
        guarded(dialogs_, [&] {
            consoleLineClicked(line, folderPart(host_.document().javaFileName, kFlavour));
        });
    };
    checker_ = new ProgramChecker(dialogs, std::move(checking), &host_.window);
    resident_ = new ResidentCompiler(this);
    useResidentCompiler(resident_);
    startResidentCompiler();
}

tovin::SourceChecker* JavaCommands::sourceChecker() const {
    return resident_;
}

void JavaCommands::startResidentCompiler() {
    const ToolchainSettings& settings = host_.settings;
    if (settings.javaSystemDir.empty()) {
        resident_->stop();
        return;
    }
    // Where docomp.bat runs for a standalone install; a networked compile moves it to the
    // source's folder at its first compile.
    const std::string folder =
        settings.filePlaces.workFiles.empty() ? settings.startDir : settings.filePlaces.workFiles;
    resident_->start(qs(settings.javaSystemDir), qs(folder));
}

ToolchainState JavaCommands::toolchainState() const {
    const ToolchainSettings& settings = host_.settings;
    ToolchainState state{host_.document().javaFileName,
                         settings.javaSystemDir,
                         settings.startDir,
                         settings.networked,
                         settings.xlintOn,
                         kFlavour};
    state.hasClassesArchive = javaSystemHasClassesArchive(settings.javaSystemDir, kFlavour);
    state.workFilesDir = settings.filePlaces.workFiles;
    return state;
}

void JavaCommands::compile() {
    if (const auto refusal = compileRefusal(toolchainState()); !refusal.empty()) {
        dialogs_.message(std::string(refusal));
        return;
    }
    if (isUntitledDocument(host_.document().javaFileName))
        host_.document().saveCurrentFile();
    saveChangedSiblings();
    compileApplic();
}

std::vector<DocumentController*> JavaCommands::siblingsOf(
    const DocumentController& document) const {
    std::vector<DocumentController*> siblings;
    const std::string& file = document.javaFileName;
    if (file.empty() || isUntitledDocument(file))
        return siblings;
    const std::string folder = folderPart(file, kFlavour);
    for (DocumentController* open : host_.documents())
        if (open != &document && !open->javaFileName.empty() &&
            !isUntitledDocument(open->javaFileName) &&
            folderPart(open->javaFileName, kFlavour) == folder)
            siblings.push_back(open);
    return siblings;
}

void JavaCommands::saveChangedSiblings() {
    // javac reads the program's other files from disk, so their changes go there first; a file
    // that cannot be written stops the compile with its error.
    for (DocumentController* sibling : siblingsOf(host_.document()))
        if (sibling->hasUnsavedEdits())
            sibling->saveCurrentFile();
}

void JavaCommands::compileApplic() {
    DocumentController& document = host_.document();
    // A path that would break the batch line is refused before anything is written.
    const auto plan = planCompile(toolchainState());
    if (!plan.ok()) {
        dialogs_.message(plan.refusal());
        return;
    }
    // A compile that stops half way leaves no class that Run may trust.
    compiledSource_.reset();
    // The marks of the last compile go from every tab of the program's folder.
    const std::string folder = folderPart(document.javaFileName, kFlavour);
    for (DocumentController* open : host_.documents())
        if (folderPart(open->javaFileName, kFlavour) == folder)
            open->editor().clearErrorMarks();
    document.editor().clearErrorMarks();
    std::pair<std::string, std::string> compiling{document.javaFileName, document.editorText()};
    compiledSiblings_.clear();
    for (const DocumentController* sibling : siblingsOf(document))
        compiledSiblings_[sibling->javaFileName] = std::hash<std::string>{}(sibling->editorText());
    compileCount_.before(siblingsOf(document));
    document.writeEditorToFile(document.javaFileName);
    document.setModified(false);
    makeFolderCurrent(plan->workingDir);
    writeCompileWorkFiles(plan.value(), kFlavour);
    makeFolderCurrent(plan->workingDir);
    runAndWait(plan->batchPath, {}, dialogs_, &host_.window, plan->consoleTitle);
    makeFolderCurrent(plan->workingDir);
    compileCount_.after(host_.documents());
    // The tab that was compiled, even when the student looked at another meanwhile.
    loadCompileErrorsOf(std::string(kCompileErrorsName), document);
    compiledSource_ = std::move(compiling);
    if (const auto note = utf16CompileNote(document.editorEncoding, document.javaFileName,
                                           host_.messages.count() > 0, kFlavour))
        host_.messages.addItem(qs(*note));
    // Said as the compile ends; a reader says the box after it (a new window's words do not
    // cut the words before them short).
    announceCompileResult();
    dialogs_.message(std::string(msg::kCompilationFinished));
    if (host_.messages.count() == 0)
        emit compiledCleanly();
}

bool JavaCommands::compiledSinceChange() const {
    if (!compiledSource_)
        return false;
    // A tab whose class the compile of another tab wrote from its text is compiled too.
    if ((compiledSource_->first != host_.document().javaFileName ||
         compiledSource_->second != host_.document().editorText()) &&
        !compileCount_.countsFor(host_.document()))
        return false;
    // The program's other open files count too: javac compiled what they held then.
    for (const DocumentController* sibling : siblingsOf(host_.document())) {
        if (sibling->javaFileName == compiledSource_->first) {
            if (sibling->editorText() != compiledSource_->second)
                return false;
            continue;
        }
        const auto compiled = compiledSiblings_.find(sibling->javaFileName);
        if (compiled == compiledSiblings_.end()
                ? sibling->hasUnsavedEdits()
                : compiled->second != std::hash<std::string>{}(sibling->editorText()))
            return false;
    }
    return true;
}

std::string JavaCommands::currentRunRefusal() const {
    return std::string(runRefusal(toolchainState(), host_.document().isModified(),
                                  compiledSinceChange(), host_.messages.count()));
}

void JavaCommands::run() {
    const auto refusal = currentRunRefusal();
    if (!refusal.empty()) {
        dialogs_.message(refusal);
        return;
    }
    if (host_.document().isApplet) {
        runApplet();
        return;
    }
    const auto program = programToRun();
    if (!program)
        return;
    runPlanned(planRun(program->state, false, program->windowed));
    if (program->mainIsMissing)
        tellWhichClassesHaveMain(program->classesWithMain);
}

namespace {

std::u16string utf16(const std::string& utf8) {
    return QString::fromStdString(utf8).toStdU16String();
}

/// The key of a folder's chosen main class in the user's preferences.
QString mainClassKey(const std::string& folder) {
    return QStringLiteral("mainClass/") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(folder)));
}

/// The text of the source at path as the editor would load it; nothing when it cannot be read.
std::optional<std::string> textOnDisk(const std::string& path) {
    try {
        return editorTextFromFile(readFileBytes(path)).utf8;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

/// Whether the class file of the source at path is missing or older than the source.
bool classFileIsStale(const std::string& path) {
    const QFileInfo source(QString::fromStdString(path));
    const QFileInfo classFile(QString::fromStdString(classFileName(path)));
    return !classFile.exists() || classFile.lastModified() < source.lastModified();
}

}  // namespace

std::vector<std::string> JavaCommands::classesWithMain(const std::string& folder) const {
    std::vector<std::string> names;
    const QStringList sources = QDir(QString::fromStdString(folder))
                                    .entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name);
    // Reading every file of a huge folder would stall Run: such a folder gets today's rule.
    constexpr qsizetype kMostRead = 200;
    if (sources.size() > kMostRead)
        return names;
    for (const QString& name : sources) {
        const std::string path = pathInFolder(folder, name.toStdString(), kFlavour);
        // An open tab's text counts as it is now, saved or not.
        std::optional<std::string> text;
        for (const DocumentController* document : host_.documents())
            if (document->javaFileName == path)
                text = document->editorText();
        if (!text)
            text = textOnDisk(path);
        if (text && declaresMainMethod(utf16(*text)))
            names.push_back(javaClassName(path, kFlavour));
    }
    return names;
}

std::optional<JavaCommands::ProgramToRun> JavaCommands::programToRun() {
    const DocumentController& document = host_.document();
    ProgramToRun program{toolchainState(), document.isGUIApplic, false, {}};
    const std::string& file = document.javaFileName;
    if (file.empty() || isUntitledDocument(file) ||
        declaresMainMethod(utf16(document.editorText())))
        return program;
    const std::string folder = folderPart(file, kFlavour);
    program.classesWithMain = classesWithMain(folder);
    const std::string chosen = readPreferenceText(mainClassKey(folder)).toStdString();
    ClassToRun choice =
        classToRun(javaClassName(file, kFlavour), false, program.classesWithMain, chosen);
    if (choice.reason == ClassToRun::Reason::MustChoose) {
        // Asked before anything starts: Java would only say that this class has no main.
        const auto picked = askMainClass(folder, program.classesWithMain,
                                         mainClassToRunPromptText(javaClassName(file, kFlavour)));
        if (!picked)
            return std::nullopt;
        choice = {*picked, ClassToRun::Reason::ChosenClass};
    }
    if (choice.reason == ClassToRun::Reason::CurrentClass) {
        program.mainIsMissing = true;
        return program;
    }
    const std::string path = pathInFolder(folder, choice.className + ".java", kFlavour);
    // Editing Dog.java, compiling it and pressing Run runs Main with the new Dog; a Main that
    // was never compiled is compiled first, as Compile would.
    if (classFileIsStale(path) && !compileSourceOnDisk(path))
        return std::nullopt;
    program.state.javaFileName = path;
    program.windowed = classifyProgram(textOnDisk(path).value_or(""), false).isGUIApplic;
    return program;
}

bool JavaCommands::compileSourceOnDisk(const std::string& path) {
    ToolchainState state = toolchainState();
    state.javaFileName = path;
    const auto plan = planCompile(state);
    if (!plan.ok()) {
        dialogs_.message(plan.refusal());
        return false;
    }
    makeFolderCurrent(plan->workingDir);
    writeCompileWorkFiles(plan.value(), kFlavour);
    makeFolderCurrent(plan->workingDir);
    runAndWait(plan->batchPath, {}, dialogs_, &host_.window, plan->consoleTitle);
    makeFolderCurrent(plan->workingDir);
    const std::vector<std::string> items =
        tovin::LoadCompileErrors(std::string(kCompileErrorsName), path, kFlavour);
    showListItems(items);
    messagesFolder_ = folderPart(path, kFlavour);
    for (DocumentController* open : host_.documents())
        markMessagesIn(*open);
    host_.hints.addCompileHints(path);
    // The status line says how this compile went, not an older one.
    announceCompileResult();
    // The student pressed Run: a clean compile goes straight on to the program.
    if (host_.messages.count() == 0)
        return true;
    dialogs_.message(std::string(msg::kNotCompiledCorrectly));
    return false;
}

void JavaCommands::tellWhichClassesHaveMain(const std::vector<std::string>& withMain) {
    dialogs_.message(
        noMainHereText(javaClassName(host_.document().javaFileName, kFlavour), withMain));
}

void JavaCommands::chooseMainClass() {
    const std::string& file = host_.document().javaFileName;
    if (file.empty() || isUntitledDocument(file)) {
        dialogs_.message(std::string(msg::kNewClassNeedsFolder));
        return;
    }
    const std::string folder = folderPart(file, kFlavour);
    const std::vector<std::string> withMain = classesWithMain(folder);
    if (withMain.empty()) {
        dialogs_.message(std::string(msg::kNoClassHasMain));
        return;
    }
    askMainClass(folder, withMain, mainClassPromptText());
}

std::optional<std::string> JavaCommands::askMainClass(const std::string& folder,
                                                      const std::vector<std::string>& withMain,
                                                      const std::string& prompt) {
    const QString key = mainClassKey(folder);
    const InputAnswer answer = dialogs_.chooseFromList(
        std::string(msg::kMainClassCaption), prompt, withMain,
        readPreferenceText(key, QString::fromStdString(withMain.front())).toStdString());
    if (!answer.accepted)
        return std::nullopt;
    if (std::find(withMain.begin(), withMain.end(), answer.text) == withMain.end()) {
        dialogs_.message(mainClassRefusedText(answer.text));
        return std::nullopt;
    }
    writePreferenceText(key, QString::fromStdString(answer.text));
    return answer.text;
}

void JavaCommands::runApplic(bool windowed) {
    runPlanned(planRun(toolchainState(), false, windowed));
}

void JavaCommands::runApplet() {
    runPlanned(planRun(toolchainState(), true, host_.document().isGUIApplic));
}

void JavaCommands::runPlanned(const Checked<RunPlan>& plan) {
    if (!plan.ok()) {
        dialogs_.message(plan.refusal());
        return;
    }
    makeFolderCurrent(plan->workingDir);
    writeRunBatch(plan.value(), kFlavour);
    makeFolderCurrent(plan->workingDir);
    runAndWait(std::string(kRunBatchName), std::string(plan->waitMessage), dialogs_, &host_.window,
               plan->consoleTitle,
               [this, folder = folderPart(host_.document().javaFileName, kFlavour)](
                   const QString& line) { consoleLineClicked(line, folder); });
    makeFolderCurrent(plan->workingDir);
    if (plan->showRunErrors)
        showRunErrors(std::string(kRunErrorsName));
    if (!plan->doneMessage.empty())
        dialogs_.message(std::string(plan->doneMessage));
}

void JavaCommands::configureJava() {
    ToolchainSettings& settings = host_.settings;
    FileDialogState& launcher = host_.javaLauncherDialog;
    if (dialogs_.confirmYesNo(std::string(msg::configureJavaQuestion(kFlavour))) != Answer::Yes)
        return;
    launcher.fileName.clear();
    launcher.title = msg::javaLauncherDialogTitle(kFlavour);
    launcher.filter = msg::javaLauncherFilter(kFlavour);
    launcher.initialFolder = javaLauncherStartFolder(settings.javaSystemDir, kFlavour);
    launcher.fileName = javaLauncherStartName(settings.javaSystemFound, kFlavour);
    if (!dialogs_.executeOpen(launcher))
        return;
    const JavaConfiguration chosen = configureJavaFromLauncher(launcher.fileName, kFlavour);
    if (!chosen.accepted) {
        dialogs_.message(chosen.message);
        return;
    }
    settings.javaSystemDir = chosen.javaSystemDir;
    settings.javaSystemFound = false;
    startResidentCompiler();
    dialogs_.message(chosen.message);
    makeFolderCurrent(settings.startDir);
    writeSettingsFile(settings.filePlaces.settingsToWrite,
                      {settings.javaSystemDir, settings.networked, settings.userDir}, kFlavour);
}

void JavaCommands::showCurrentJavaSystem() {
    const ToolchainSettings& settings = host_.settings;
    dialogs_.message(
        currentJavaSystemText(JavaSystemAtStart{settings.javaSystemDir, settings.javaSystemFound}));
}

void JavaCommands::compileBatch() {
    if (dialogs_.confirmYesNo(std::string(msg::batchIntroQuestion(kFlavour))) == Answer::Yes)
        compileAll();
}

void JavaCommands::compileAll() {
    FileDialogState& listDialog = host_.batchListDialog;
    listDialog.fileName.clear();
    listDialog.title = msg::kBatchListDialogTitle;
    if (!dialogs_.executeOpen(listDialog))
        return;
    const std::string listPath = listDialog.fileName;
    // A list that is a named pipe or a device is named for what it is, and never waited on.
    if (const FileKind kind = fileKindOf(listPath); kind != FileKind::PlainFile) {
        dialogs_.information(kind == FileKind::Missing ? batchListMissingText(listPath, kFlavour)
                                                       : openRefusalText(listPath, kind, kFlavour));
        return;
    }
    bool first = true;
    for (const std::string& path :
         batchListEntries(readPlainFileBytes(listPath, "list file"), kFlavour)) {
        if (dialogs_.confirmYesNo(batchQuestionText(path)) != Answer::Yes)
            break;
        // The first file replaces the document in the editor: its changes are offered for
        // saving once, and keeping them stops the batch.
        if (first && !host_.document().okToDiscard())
            break;
        first = false;
        compileOneFromBatch(path);
    }
    dialogs_.message(std::string(msg::kBatchCompleted));
}

void JavaCommands::compileOneFromBatch(const std::string& path) {
    host_.document().loadAsCurrent(path);
    compileApplic();
}

void JavaCommands::runWithInput() {
    checker_->chooseAndCheck();
}

void JavaCommands::showHtml() {
    if (const auto shown =
            showHtmlMessage(host_.document().isApplet, host_.document().javaFileName))
        dialogs_.message(*shown);
}

void JavaCommands::showLastRunOutput() {
    const QTextDocument* transcript = lastTranscript();
    if (transcript == nullptr) {
        dialogs_.message("No program has run in the console yet.");
        return;
    }
    // Each call opens another window, so several can be open at once.
    auto* window = new RunTranscriptWindow(dialogs_, *transcript, &host_.window);
    window->show();
}
