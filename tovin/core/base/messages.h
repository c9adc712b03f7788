#pragma once
// Every text the IDE shows, character for character. Texts with one "%s" are filled with
// tovin::fillPercentS; "\r\n" is the line break the boxes show.

#include <string>
#include <string_view>

#include "paths.h"

namespace tovin {

/// format with its first "%s" replaced by value (the rest of format unchanged).
std::string fillPercentS(std::string_view format, std::string_view value);

namespace msg {

// ---- Start-up, document, find and replace, editor services ----

/// Program name, first half of the window caption.
inline constexpr std::string_view kProgramName = "Tovin";
/// Window caption: program name, then the current file's name part.
inline constexpr std::string_view kCaptionFormat = "%s : [%s]";
/// Settings file in the start folder.
inline constexpr std::string_view kSettingsFileName = "tovin.ini";

inline constexpr std::string_view kOpenFilter = "Java  Files ( *.java )|*.java";
inline constexpr std::string_view kSaveFilter = "Java files ( *.java )|*.java";

inline constexpr std::string_view kSaveChangesQuestion = "Save changes to %s?";
inline constexpr std::string_view kOverwriteQuestion = "%s already exists. OK to overwrite?";
/// Asked before writing over a current file that another program changed; filled with its name.
inline constexpr std::string_view kChangedOnDiskQuestion =
    "%s has been changed on disk by another program since Tovin loaded or saved it.\r\n\r\n"
    "Yes: keep my text and write it over the file\r\n"
    "No: reload the file from disk (my changes are dropped)\r\n"
    "Cancel: do nothing";
/// Added under the compiler's messages for a source kept in UTF-16.
inline constexpr std::string_view kUtf16CompileNote =
    "Note: %s is stored as UTF-16, which javac does not read unless told to; the messages above "
    "may come from that.";
inline constexpr std::string_view kCannotOpenNotFound = "Cannot open! %s not found.";
/// Save As warning, joined as head + file name part + tail.
inline constexpr std::string_view kSaveAsWarningHead =
    "                                        WARNING\r\n\r\nIf you choose a new file name for "
    "this program:  ( ";
inline constexpr std::string_view kSaveAsWarningTail =
    " )\r\nyou will have to modify each reference to the class name within the file. \r\n\r\n";
/// A current file with this name part is saved through the Save As dialog.
inline constexpr std::string_view kUntitledName = "Untitled";

inline constexpr std::string_view kNoMatchFound = "No match found";
/// Follows the count in decimal after Replace All.
inline constexpr std::string_view kReplacementsMade = " replacements made.";

inline constexpr std::string_view kCaretPositionFormat = "Line: %d  Char: %d";
inline constexpr std::string_view kInvalidFontSize = "Invalid Font size: %s.";
/// Shown at every caret move while no program is open.
inline constexpr std::string_view kOpenOrNewReminder =
    "You must either open an existing java file, or use New...\r\nto create a program of the "
    "required type.";

inline constexpr std::string_view kCompileCaption = "Compile";
inline constexpr std::string_view kCompileHint = "Compile before running";
inline constexpr std::string_view kRunCaption = "Run";
inline constexpr std::string_view kRunHint = "Run program ot applet";
inline constexpr std::string_view kLineLabelText = "               Line / Char pos'n:  ";
inline constexpr std::string_view kFontSizeLabelText = "                Font size:  ";
inline constexpr std::string_view kErrorListHint =
    "Errors:  click on a line of the form  . . . \\    to go to the line";

// ---- Compile, run, Java system, batch compile, program kind ----

/// Compile and Run refuse before anything is written when no Java system is chosen.
inline constexpr std::string_view kJavaUnconfigured =
    "Java system is unconfigured - use Tools menu.";
inline constexpr std::string_view kNoJavaProgram = "No Java program !";
inline constexpr std::string_view kCompilationFinished = "compilation finished";
/// Shown when the shell cannot start a batch; the batch's path follows with no space.
inline constexpr std::string_view kErrorRunning = "Error running:";
/// Added to the message list after a compiler line about a class to be declared abstract.
inline constexpr std::string_view kListenerHint =
    "   Hint:  check spelling/capitalisation of listener methods.";
inline constexpr std::string_view kMustCompile = "You  must compile your program. ";
inline constexpr std::string_view kNotCompiledCorrectly = "Program has not compiled correctly!";
inline constexpr std::string_view kRunDone = "run done";
inline constexpr std::string_view kAppletDone = "Applet done.";
/// Refusal of a path that could change a generated batch command; %s is the path.
inline constexpr std::string_view kUnsafeBatchPath =
    "This path cannot be written into a batch file safely, because it holds a double quote "
    "or a line break:\r\n%s";
/// Refusal of a source whose name Java would read as an option; %s is the path.
inline constexpr std::string_view kDashFileName =
    "This file's name starts with \"-\", so Java would take it for an option. Rename the file "
    "(and its class) to start with a letter:\r\n%s";

inline constexpr std::string_view kConfigureJavaQuestion =
    "Here you can set up the Java system that will be used\r\nto run your programs.\r\n"
    "Typically, the main Java folder is named J2SDKxx, or JDKxx.\r\n"
    "Within this folder is a \"bin\" folder, containing a file  java.exe\r\n\r\n"
    "When the following window appears, you must browse to the file:"
    "\r\n\r\n"
    "    j2sdk or jdk \\bin\\java.exe    and click \"open\".  "
    "\r\n\r\n"
    "Do you wish to continue?";
inline constexpr std::string_view kJavaExeFilter = "exe files (.exe)|*.exe";
inline constexpr std::string_view kJavaExeDialogTitle = "Selecting the file:   java.exe ";
inline constexpr std::string_view kNotJavaExe = "Error - you did not choose the file  java.exe  ";
/// Configuration report: head + the launcher's folder + tail.
inline constexpr std::string_view kJavaConfiguredHead =
    "This program will now make use of the Java system in the folder:\r\n\r\n";
inline constexpr std::string_view kJavaConfiguredTail =
    "\r\n\r\n   -  configuration completed.\r\nRe-run tovin for the change to take effect.";
inline constexpr std::string_view kNoJavaSystem =
    "This program has not been informed about a Java System.";
/// Followed directly by the Java system folder.
inline constexpr std::string_view kCurrentJavaSystem =
    "This program will use the Java system in the folder:\r\n";
/// Follows the folder in "Current Java System" when Tovin found the JDK itself.
inline constexpr std::string_view kFoundJavaSystemNote =
    "\r\n\r\nTovin found this JDK on the computer by itself.\r\n"
    "To use another one, choose Configure Java.";

inline constexpr std::string_view kBatchIntroQuestion =
    "This command compiles a batch of files. \r\n\r\n"
    "A batch is a file containing a list of Java file names.  Example:\r\n"
    "      c:\\Test.java\r\n"
    "      c:\\javastuff\\Game.java\r\n"
    "Note that the full paths must be provided\r\n\r\n"
    "You can use Dos to prepare such a file:  run a command window\r\n"
    "and use the cd command to move into the appropriate folder.\r\n\r\n"
    "        cd ..   takes you up  a level\r\n"
    "        cd fred takes you down to the folder fred\r\n"
    "        d: moves you to  d drive\r\n"
    "The command:\r\n\r\n"
    "        dir  /b  /s  *.java  >  myfiles.txt\r\n\r\n"
    " puts a list of every java file name in current folder, and every subdirectory\r\n"
    "    into the file    myfiles.txt. \r\n"
    "On the following page, you can select the name of your prepared txt file.\r\n\r\n"
    "Do you wish to continue?";
inline constexpr std::string_view kBatchListFilter = "(txt)|*.txt";
inline constexpr std::string_view kBatchListDialogTitle = "Select file containing a list of files ";
/// Question before each listed file: head + path + tail.
inline constexpr std::string_view kAboutToCompileHead = "About to compile ";
inline constexpr std::string_view kAboutToCompileTail =
    "\r\n\r\n           Continue ?  (or   No   to stop the whole batch)";
inline constexpr std::string_view kBatchCompleted =
    "*******     Batch of files completed.      ********";

inline constexpr std::string_view kAppletPageWillBeCreated =
    "If you dont have an html file to run your applet, one will be created.";
inline constexpr std::string_view kNotAnApplet = "  No html - the program is not an applet.";
/// Show Html for Applet: head + page path + middle + the page's lines.
inline constexpr std::string_view kHtmlFileHead = "The Html file:\r\n   ";
inline constexpr std::string_view kHtmlFileMiddle = "  contains:\r\n\r\n";

// ---- The same texts in Linux words ----
// The texts above name what a Windows user sees (java.exe, dir, drive letters); the POSIX
// flavour, which the Linux build uses, says what is true on Linux instead. The functions below
// pick a flavour's text.

inline constexpr std::string_view kConfigureJavaQuestionPosix =
    "Here you can set up the Java system that will be used\r\nto run your programs.\r\n"
    "A Java system (JDK) is a folder such as  /usr/lib/jvm/java-17-openjdk-amd64\r\n"
    "Within this folder is a \"bin\" folder, containing the program  java\r\n\r\n"
    "When the following window appears, you must browse to the file:"
    "\r\n\r\n"
    "    /usr/lib/jvm/java-17-openjdk-amd64/bin/java    and click \"Open\"."
    "\r\n\r\n"
    "Do you wish to continue?";
inline constexpr std::string_view kJavaLauncherFilterPosix = "Java launcher (java)|java";
inline constexpr std::string_view kJavaLauncherDialogTitlePosix =
    "Selecting the file:   java   in the bin folder of a JDK";
inline constexpr std::string_view kNotJavaLauncherPosix =
    "Error - you did not choose the file  java  in the bin folder of a JDK.";
/// The new Java system is used from the next compile on: no restart to ask for.
inline constexpr std::string_view kJavaConfiguredTailPosix =
    "\r\n\r\n   -  configuration completed.";
inline constexpr std::string_view kBatchIntroQuestionPosix =
    "This command compiles a batch of files. \r\n\r\n"
    "A batch is a file containing a list of Java file names.  Example:\r\n"
    "      /home/ann/javawork/Test.java\r\n"
    "      /home/ann/javawork/game/Game.java\r\n"
    "Note that the full paths must be provided\r\n\r\n"
    "You can make such a file in a terminal.  The command:\r\n\r\n"
    "        find ~/javawork -name '*.java'  >  list.txt\r\n\r\n"
    " puts a list of every java file in the folder javawork, and in every folder\r\n"
    "    inside it, into the file    list.txt   (one full path a line).\r\n"
    "On the following page, you can select the name of your prepared txt file.\r\n\r\n"
    "Do you wish to continue?";

std::string_view configureJavaQuestion(PathFlavour flavour);
std::string_view javaLauncherDialogTitle(PathFlavour flavour);
/// The launcher dialog's filter: the Windows one shows ".exe" files and the launcher's name.
std::string javaLauncherFilter(PathFlavour flavour);
std::string_view notJavaLauncher(PathFlavour flavour);
std::string_view javaConfiguredTail(PathFlavour flavour);
std::string_view batchIntroQuestion(PathFlavour flavour);

// ---- Wizards, text tools, help and about, Indent Code ----

/// The placeholder of every program template; replaced by the class name wherever it stands.
inline constexpr std::string_view kTemplatePlaceholder = "CLASS";
/// First question of both new-program wizards (Yes/No).
inline constexpr std::string_view kClassWizardIntro =
    "There are 2 steps to creating a new program:\r\n 1.  Choosing a class name .\r\n 2.  "
    "Choosing where to store your .java file\r\n\r\nThe class name fixes the name of your  .java "
    "file.  The\r\n rules for class names are:\r\n"
    "They must start with a Capital letter.  This can only be\r\n"
    "followed by letters and digits (no spaces or dots or punctuation)\r\n"
    "Here is an example class name:\r\n\r\n"
    "   BankAccount\r\n\r\n"
    "Do you wish to continue choosing a class name?";
inline constexpr std::string_view kClassNameCaption = "Enter Class name";
inline constexpr std::string_view kClassNamePrompt =
    "a Capital, then letters or digits. No spaces or .java";
inline constexpr std::string_view kClassNameInitial = "Demo";
/// Refused class name, filled with the name.
inline constexpr std::string_view kClassNameError = "Error in class name:  %s\r\nTry again...";
inline constexpr std::string_view kSelectPlaceToStore = "Now select a place to store your file.";
inline constexpr std::string_view kAppletPageCreated =
    "An HTML file has been created for your applet.";

inline constexpr std::string_view kNewSwingDrawCaption = "New Swing Drawing Applic...";
inline constexpr std::string_view kNewSwingTextCaption = "New Swing TextField Applic...";
inline constexpr std::string_view kNewAwtApplicCaption = "New AWT Applic...";
inline constexpr std::string_view kNewConsoleCaption = "New Console Application...";
inline constexpr std::string_view kNewClassCaption = "New Class...";
inline constexpr std::string_view kNewAppletCaption = "New AWT Applet...";
inline constexpr std::string_view kSwingDrawTemplate = "SwingTemplateDraw.jjj";
inline constexpr std::string_view kSwingTextTemplate = "SwingTemplateText.jjj";
inline constexpr std::string_view kAwtApplicTemplate = "ApplicGUITemplate.jjj";
inline constexpr std::string_view kConsoleTemplate = "ConsoleTemplate.jjj";
inline constexpr std::string_view kClassOnlyTemplate = "ClassOnly.jjj";
inline constexpr std::string_view kAppletTemplate = "AppletTemplate.jjj";

inline constexpr std::string_view kLinesContainingMenu = "Lines Containing...";
inline constexpr std::string_view kLinesContainingCaption = "Lines Containing";
inline constexpr std::string_view kShowLinesLabel = "Show Lines";
inline constexpr std::string_view kContainingButton = "Containing";
inline constexpr std::string_view kNotContainingButton = "Not Containing";
inline constexpr std::string_view kCopySelectionButton = "Copy Selection";
inline constexpr std::string_view kPrintButton = "Print";
inline constexpr std::string_view kCloseButton = "Close";
/// The error box text when the searched file has gone.
inline constexpr std::string_view kSearchFileNotFound = "File not found";

inline constexpr std::string_view kCrossRefMenu = "Spell/Cross Reference";
inline constexpr std::string_view kCrossRefCaption = "Cross-Reference";
/// The listing's first line: head, the file name, tail.
inline constexpr std::string_view kCrossRefHeadingHead = "Cross-reference of: ";
inline constexpr std::string_view kCrossRefHeadingTail = ", with numbered code...";
inline constexpr std::string_view kCrossRefBanner = "****  Program Code    ****";

/// The line a text tool shows while it works on a large file, and after its Cancel.
inline constexpr std::string_view kCrossRefWorking = "Making the cross-reference...";
inline constexpr std::string_view kCrossRefCancelled = "Cancelled. No cross-reference was made.";
inline constexpr std::string_view kLinesWorking = "Looking through the lines...";
inline constexpr std::string_view kLinesCancelled =
    "Cancelled. The lines shown are from the search before.";
inline constexpr std::string_view kCancelWorkButton = "Cancel";
/// Shown by the caret when a key is pressed while a large file is still going in.
inline constexpr std::string_view kStillOpening =
    "The file is still opening. You can type when all of it is in.";
/// Shown above the editor, and by the caret when a key would change the text, while a file with
/// a line too long to edit is shown in pieces.
inline constexpr std::string_view kShownInPieces =
    "This file has a line longer than 10,000 characters. It is shown in pieces and cannot be "
    "edited here.";
/// Shown by the caret when a key would change the text while a debugged program is paused.
inline constexpr std::string_view kPausedForDebugging =
    "Debugging: the program is paused. Press Shift+F5 or Stop to end debugging and edit.";

/// "New Class in This Folder" without a folder: an untitled program, or none open.
inline constexpr std::string_view kNewClassNeedsFolder =
    "Save your program first: a new class goes into the folder of the program you have open.";
/// "New Class in This Folder" with a name already taken; the file name follows, then the end.
inline constexpr std::string_view kNewClassExistsLead = "There is already a file ";
inline constexpr std::string_view kNewClassExistsEnd =
    " in this folder. Choose another class name, or open that file.";

/// Tools > Main Class... and the box after a run of a class without main.
inline constexpr std::string_view kMainClassCaption = "Main Class";
inline constexpr std::string_view kNoClassHasMain =
    "No class of this folder has a main method yet, so there is nothing for Run to start.";

/// Closing a tab while a compile, a run or a debug session still works on the open files.
inline constexpr std::string_view kTabWaitsForProgram =
    "Tovin is waiting for a program to end. Close the tab after it has ended.";

inline constexpr std::string_view kChangeCaseCaption = "Change Case";
inline constexpr std::string_view kChangeCaseGroupCaption = " Change Case ";
/// The six choices, in the order of their codes 0 to 5.
inline constexpr std::string_view kChangeCaseItems[] = {
    "&Sentence Case", "&lowercase", "&UPPERCASE", "&Title Case", "&Inital Caps", "tO&GGLE cASE"};
inline constexpr std::string_view kDialogOkButton = "&OK";
inline constexpr std::string_view kDialogCancelButton = "&Cancel";
inline constexpr std::string_view kUnknownFormatting = "Error: Unknown formatting selected!";

inline constexpr std::string_view kHelpMenu = "Help on Tovin...";
inline constexpr std::string_view kHelpCaption = "Tovin Help";
inline constexpr std::string_view kHelpFileName = "helpfile.rtf";
inline constexpr std::string_view kAboutMenu = "About...";
inline constexpr std::string_view kAboutCaption = "About Tovin";
inline constexpr std::string_view kAboutFileName = "aboutfile.rtf";
inline constexpr std::string_view kAboutOkButton = "OK";
inline constexpr std::string_view kCodeTemplatesMenu = "Code Templates...";
inline constexpr std::string_view kCodeTemplatesCaption = "Code Templates To Copy and Paste";
/// The snippets a new code templates window starts with, one entry per line.
inline constexpr std::string_view kCodeTemplateLines[] = {
    "// option pane   -  display a message:",
    "JOptionPane.showMessageDialog(null, \"whatever...\");",
    "",
    "//  option pane  -  input a string:",
    "String s;",
    "s = JOptionPane.showInputDialog(\"prompt...\");",
    "",
    "// option pane  -  input an integer:",
    "s = JOptionPane.showInputDialog(\"prompt...\");",
    "int n;",
    "n = Integer.parseInt(s);",
};

inline constexpr std::string_view kIndentCodeMenu = "Indent Code";
inline constexpr std::string_view kSafeOriginalName = "safeOriginal.java";
inline constexpr std::string_view kStrellProgram = "strell";
inline constexpr std::string_view kSafeCopyFailed = "copy is false";
/// Indent Code refuses before saving: filled with the line number, then the file's name.
inline constexpr std::string_view kIndentRefusedCtrlZ =
    "Indent Code did not run: line %s of %s holds a Ctrl-Z character (byte 26). strell stops "
    "reading there, so the text after it would be lost.\r\nRemove it and try again.";
/// Filled with the file's name.
inline constexpr std::string_view kIndentRefusedUtf16 =
    "Indent Code did not run: %s is stored as UTF-16, which strell would damage.";
inline constexpr std::string_view kIndentCompleted = "Code indenting  completed.";
/// Shown instead of the completion message when strell did not indent; filled with the reason.
inline constexpr std::string_view kIndentFailed =
    "Code indenting failed: %s\r\nThe file is unchanged.";
inline constexpr std::string_view kIndentNotStarted = "strell could not be started.";
inline constexpr std::string_view kIndentBakInput = "strell does not indent a file named .bak.";
inline constexpr std::string_view kIndentNotFound = "strell could not open the file.";
inline constexpr std::string_view kIndentNoTempFile =
    "strell could not create its work file KD.$$$ in the file's folder.";
inline constexpr std::string_view kIndentLiteralTooLong =
    "a string or character literal is longer than 256 characters.";
/// Any other failure, filled with strell's exit code.
inline constexpr std::string_view kIndentExitCode = "strell ended with exit code %s.";

}  // namespace msg
}  // namespace tovin
