#pragma once
// Every text the IDE shows, character for character. Texts with one "%s" are filled with
// tovin::fillPercentS; "\r\n" is the line break the boxes show.

#include <string>
#include <string_view>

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

inline constexpr std::string_view kCrossRefMenu = "Spell/Cross Reference";
inline constexpr std::string_view kCrossRefCaption = "Cross-Reference";
/// The listing's first line: head, the file name, tail.
inline constexpr std::string_view kCrossRefHeadingHead = "Cross-reference of: ";
inline constexpr std::string_view kCrossRefHeadingTail = ", with numbered code...";
inline constexpr std::string_view kCrossRefBanner = "****  Program Code    ****";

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
inline constexpr std::string_view kIndentCompleted = "Code indenting  completed.";
/// Shown instead of the completion message when strell could not be started at all.
inline constexpr std::string_view kIndentNotStarted =
    "Code indenting failed: %s could not be started. The file is unchanged.";
/// Shown instead of the completion message when strell ends with an error code.
inline constexpr std::string_view kIndentFailed =
    "Code indenting failed (strell exit code %s). The file is unchanged.";

}  // namespace msg
}  // namespace tovin
