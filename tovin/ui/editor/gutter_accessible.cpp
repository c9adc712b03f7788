// The gutter as screen readers see it: a list whose rows are the lines with a mark, each
// named as a student would say it. The gutter paints its marks, so Qt knows nothing of them;
// this interface asks the editor.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTextBlock>
#include <mutex>
#include <vector>

#include "code_editor.h"
#include "editor_gutter.h"

namespace {

class GutterRowAccessible;

// The list itself. It gets no notice when marks change; instead each query about its children goes
// through currentRows, which compares the editor's marks with the cached rows and rebuilds them if
// they differ.
class GutterAccessible : public QAccessibleWidget {
public:
    explicit GutterAccessible(QWidget* gutter) : QAccessibleWidget(gutter, QAccessible::List) {}
    // The rows are registered with QAccessible under their ids, so they must be deleted there and
    // would otherwise outlive the list.
    ~GutterAccessible() override { dropRows(); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return QObject::tr("Line marks");
        if (t == QAccessible::Description)
            return QObject::tr("Errors, warnings, breakpoints and the stop line, by line");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(currentRows().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto& rows = currentRows();
        if (index < 0 || index >= int(rows.size()))
            return nullptr;
        return QAccessible::accessibleInterface(rows[std::size_t(index)]);
    }
    // Compares interface pointers, so a row dropped by a rebuild is no longer found and gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& rows = currentRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (QAccessible::accessibleInterface(rows[i]) == child)
                return int(i);
        return -1;
    }
    // x and y are screen coordinates, as are the rows' rectangles.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* row = child(i); row && row->rect().contains(x, y))
                return row;
        return nullptr;
    }

    // The cast holds because gutterInterface makes this object only for the class name
    // EditorGutter. The result is null once the widget is gone, and the list is then empty.
    CodeEditor* editor() const {
        auto* gutter = static_cast<EditorGutter*>(widget());
        return gutter ? gutter->editor() : nullptr;
    }

private:
    /// The rows for the marks as they are now; rows of marks gone or changed are let go.
    const std::vector<QAccessible::Id>& currentRows() const;
    // Const because currentRows calls it while answering const queries; the cache it empties is
    // mutable. Both vectors are cleared together, as entry i of one describes entry i of the
    // other.
    void dropRows() const {
        for (QAccessible::Id id : rows_)
            QAccessible::deleteAccessibleInterface(id);
        rows_.clear();
        texts_.clear();
    }

    mutable std::vector<QAccessible::Id> rows_;  // registered row interfaces, in line order
    mutable std::vector<QString> texts_;         // what each row of rows_ says
};

// One marked line. Its line number and text are fixed when it is made, and a change of the marks
// replaces the row; only its rectangle is worked out afresh at each call.
class GutterRowAccessible : public QAccessibleInterface {
public:
    GutterRowAccessible(QWidget* gutter, int line, QString text)
        : gutter_(gutter), line_(line), text_(std::move(text)) {}

    bool isValid() const override { return !gutter_.isNull(); }
    // No QObject stands behind a row, which is why rows are registered and found by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Qt hands back the gutter's interface, made through gutterInterface if there is none yet;
    // rect relies on this for its cast.
    QAccessibleInterface* parent() const override {
        return gutter_ ? QAccessible::queryAccessibleInterface(gutter_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? text_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        auto* gutterInterface = static_cast<GutterAccessible*>(parent());
        CodeEditor* editor = gutterInterface ? gutterInterface->editor() : nullptr;
        if (editor == nullptr)
            return {};
        const QTextBlock block =
            editor->document()->findBlock(editor->rangeOfFileLine(line_ - 1).first);
        QTextCursor start(block);
        const QRect row = editor->cursorRect(start);
        // cursorRect answers in the viewport's coordinates, and its top is used as a height in the
        // gutter: the two widgets must start at the same height. Left edge and width are the
        // gutter's.
        const QPoint topLeft = gutter_->mapToGlobal(QPoint(0, row.top()));
        return {topLeft, QSize(gutter_->width(), row.height())};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    // Becomes null by itself when the widget is destroyed, since a screen reader may still ask a
    // row after that.
    QPointer<QWidget> gutter_;
    int line_;
    QString text_;
};

const std::vector<QAccessible::Id>& GutterAccessible::currentRows() const {
    CodeEditor* shownIn = editor();
    std::vector<QString> texts;
    std::vector<int> lines;
    if (shownIn != nullptr)
        for (const tovin::LineMarks& marks : shownIn->markedLines()) {
            texts.push_back(QString::fromStdString(tovin::spokenLineMarks(marks)));
            lines.push_back(marks.line);
        }
    if (texts == texts_)
        return rows_;
    dropRows();
    for (std::size_t i = 0; i < texts.size(); ++i)
        rows_.push_back(QAccessible::registerAccessibleInterface(
            new GutterRowAccessible(widget(), lines[i], texts[i])));
    // Moved only now, as the loop above still reads texts.
    texts_ = std::move(texts);
    return rows_;
}

// Qt calls this with a class name and the object; null leaves other classes to other factories.
// The literal must match the name of the gutter's class.
QAccessibleInterface* gutterInterface(const QString& key, QObject* object) {
    if (key == QLatin1String("EditorGutter") && object != nullptr && object->isWidgetType())
        return new GutterAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void installGutterAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(gutterInterface); });
}
