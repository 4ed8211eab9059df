/*
 * Implements the prompts in three ways. DesktopPrompts shows real Qt dialogs, ScriptedPrompts
 * answers from text queues and records every message, and GivenFilePrompts answers the first file
 * dialog with a fixed file and passes everything else to the prompts in effect before it.
 * AppPrompts returns the override set through SetAppPrompts, or a DesktopPrompts made on first
 * use. Each desktop dialog runs inside a ModalScope, which finds the asking window and hides the
 * current read's progress box meanwhile. Filters arrive in the pipe form
 * "name|patterns|name|patterns" and are rebuilt as Qt's "name (patterns)" entries.
 */
#include "ui/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>

#include "ui/ProgressFeedback.h"
#include "ui/Settings.h"

namespace quillon {

namespace {

// Null means the desktop prompts are used. GivenFilePrompts saves this value and restores it when
// it ends.
Prompts* g_override = nullptr;

QString Caption(MessageKind kind)
{
    switch (kind) {
        case MessageKind::Information:
            return QStringLiteral("Information");
        case MessageKind::Warning:
            return QStringLiteral("Warning");
        case MessageKind::Error:
            return QStringLiteral("Error");
        case MessageKind::Confirmation:
            return QStringLiteral("Confirm");
    }
    // Reached only for a value outside the listed kinds.
    return {};
}

QMessageBox::Icon Icon(MessageKind kind)
{
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// The asking window is chosen in this order: the parent's top-level window, then the window of the
// innermost read, then the active window unless it is a progress box, then the first visible main
// window. If none of these exists, the result is null.
QWidget* AskingWindow(QWidget* parent)
{
    if (parent) return parent->window();
    if (ProgressFeedback* reading = ProgressFeedback::Current(); reading && reading->window()) return reading->window();
    if (QWidget* active = QApplication::activeWindow(); active && !ProgressFeedback::IsProgressBox(active))
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
    return nullptr;
}

ModalScope::ModalScope(QWidget* dialog, QWidget* parent) : m_dialog(dialog)
{
    // A dialog made once at start has no parent: while shown it belongs to
    // the window that asks, so that it stands in front of it.
    QWidget* owner = AskingWindow(parent);
    // Only a dialog without a parent is lent to the asking window, never to itself. Its window
    // flags are saved and passed on, so it stays a separate window and can get them back later.
    if (m_dialog && !m_dialog->parentWidget() && owner && owner != m_dialog) {
        m_flags = m_dialog->windowFlags();
        m_dialog->setParent(owner, m_flags);
        m_reparented = true;
    }
    // The progress box would cover the question.
    m_progress = ProgressFeedback::Current();
    // This is paired with showAgain in the destructor, so the box returns when the question
    // closes.
    if (m_progress) m_progress->hideForQuestion();
}

ModalScope::~ModalScope()
{
    // The dialog is given back with no parent and the same flags, ready to be lent to another
    // window next time.
    if (m_reparented && m_dialog) m_dialog->setParent(nullptr, m_flags);
    // The box is shown again only when that read is still the innermost one.
    if (m_progress && m_progress == ProgressFeedback::Current()) m_progress->showAgain();
}

QStringList FilterNamesFromPipes(const QString& filter)
{
    // For example, "Lake files|*.lak|All files|*.*" gives "Lake files (*.lak)" and "All files
    // (*.*)".
    QStringList parts = filter.split('|');
    QStringList names;
    // Entries are taken in name and pattern pairs; a trailing name with no patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        // Qt separates patterns with spaces, so "*.txt;*.csv" becomes "*.txt *.csv".
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // Qt reads the patterns from the parentheses; keep a name that already shows them.
        if (!name.contains('(' + patterns + ')'))
            name += " (" + patterns + ')';
        else {
            // Qt takes the last parenthesised group as the patterns.
            name = name.left(name.lastIndexOf('(')).trimmed() + " (" + patterns + ')';
        }
        names << name;
    }
    return names;
}

QString QtFilterFromPipes(const QString& filter)
{
    // Qt's file dialogs expect the filters separated by ";;".
    return FilterNamesFromPipes(filter).join(";;");
}

// ---------------------------------------------------------------------------

DesktopPrompts::DesktopPrompts() = default;
DesktopPrompts::~DesktopPrompts() = default;

namespace {

// Settings key of the window a file dialog belongs to ("" when unnamed).
QString WindowKey(QWidget* parent)
{
    // The window's object name becomes the settings group for its remembered folders.
    QWidget* window = AskingWindow(parent);
    return window ? window->objectName() : QString();
}

// A dialog given no folder starts where the window's last one ended.
QString StartIn(const QString& initialFile, const QString& window, const char* setting)
{
    // An initial file that already names a folder is kept as given, and so is any file when the
    // window has no name to keep a folder under. "data/a.lak" is kept, while "a.lak" (path ".")
    // may get a remembered folder.
    if (window.isEmpty() || (!initialFile.isEmpty() && !QFileInfo(initialFile).path().isEmpty() &&
                             QFileInfo(initialFile).path() != QLatin1String(".")))
        return initialFile;
    const QString folder = ReadSetting(window + QLatin1Char('/') + QLatin1String(setting)).toString();
    // If no folder is remembered, or the folder no longer exists, the initial file is used
    // unchanged.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return initialFile;
    // With folder "/models" and initial file "a.lak" this gives "/models/a.lak"; with no initial
    // file it gives just the folder.
    return initialFile.isEmpty() ? folder : QDir(folder).filePath(initialFile);
}

}  // namespace

FileChoice DesktopPrompts::openFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                                    const QString& initialFile)
{
    QStringList names = FilterNamesFromPipes(filter);
    // filterIndex counts from 1. value() gives an empty string when the index is out of range, and
    // the dialog then starts on its own default filter.
    QString selected = names.value(filterIndex - 1);
    FileChoice choice;
    const QString window = WindowKey(parent);
    // With no dialog to lend, the scope only hides the progress box while the dialog is open.
    ModalScope scope(nullptr, parent);
    choice.fileName = QFileDialog::getOpenFileName(
        AskingWindow(parent), title, StartIn(initialFile, window, "lastFolder"), names.join(";;"), &selected);
    // A filter not found gives -1 + 1 = 0, and the caller's index is kept instead.
    choice.filterIndex = names.indexOf(selected) + 1;
    if (choice.filterIndex < 1) choice.filterIndex = filterIndex;
    // A file the user opens heads the window's Recent Files once it was read.
    if (!window.isEmpty()) OfferRecentFile(window, choice.fileName);
    return choice;
}

QStringList DesktopPrompts::openFiles(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& initialFile)
{
    const QString window = WindowKey(parent);
    ModalScope scope(nullptr, parent);
    const QStringList files = QFileDialog::getOpenFileNames(
        AskingWindow(parent), title, StartIn(initialFile, window, "lastFolder"), QtFilterFromPipes(filter));
    // The folder of the first chosen file is remembered for the next dialog of this window.
    if (!files.isEmpty() && !window.isEmpty())
        WriteSetting(window + QStringLiteral("/lastFolder"), QFileInfo(files.first()).absolutePath());
    return files;
}

FileChoice DesktopPrompts::saveFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                                    const QString& initialFile, const QString& defaultExt)
{
    QStringList names = FilterNamesFromPipes(filter);
    const QString window = WindowKey(parent);
    ModalScope scope(nullptr, parent);
    const QString start = StartIn(initialFile, window, "lastSaveFolder");
    // The dialog opens in the folder of the starting file; the file itself is selected further
    // down, and only when one was given.
    QFileDialog dialog(AskingWindow(parent), title, QFileInfo(start).path(), names.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Setting this to false keeps the overwrite question, so choosing an existing file asks first.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    QString ext = defaultExt;
    // QFileDialog wants the suffix without its dot, so ".csv" becomes "csv".
    if (ext.startsWith('.')) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    // A name typed without extension takes the one of the chosen type.
    const QStringList pipes = filter.split('|');
    // With filter "Chart|*.png;*.bmp|Any|*", choosing "Chart (*.png *.bmp)" takes the first
    // pattern "*.png" and sets the suffix "png". Choosing "Any (*)" finds no "*." pattern and
    // falls back to the default extension. Both lists index the same pairs, so entry i's patterns
    // are at 2*i+1.
    auto followFilter = [&dialog, &names, &pipes, ext](const QString& chosen) {
        const int i = int(names.indexOf(chosen));
        const QString pattern = i >= 0 ? pipes.value(2 * i + 1).section(';', 0, 0) : QString();
        const QString suffix = pattern.startsWith("*.") ? pattern.mid(2) : QString();
        dialog.setDefaultSuffix(suffix.isEmpty() || suffix.contains('*') ? ext : suffix);
    };
    // The suffix follows each type the user picks in the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (filterIndex >= 1 && filterIndex <= names.size()) {
        dialog.selectNameFilter(names[filterIndex - 1]);
        // The same suffix rule is applied directly for the starting type.
        followFilter(names[filterIndex - 1]);
    }
    if (!initialFile.isEmpty()) dialog.selectFile(start);
    FileChoice choice;
    // A cancelled dialog returns an empty FileChoice, with no file name and filter index 0.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        choice.fileName = dialog.selectedFiles().first();
        // A filter name not in the list gives 0 here, because indexOf returns -1.
        choice.filterIndex = names.indexOf(dialog.selectedNameFilter()) + 1;
        if (!window.isEmpty())
            WriteSetting(window + QStringLiteral("/lastSaveFolder"), QFileInfo(choice.fileName).absolutePath());
    }
    return choice;
}

void DesktopPrompts::message(QWidget* parent, MessageKind kind, const QString& text)
{
    // A file that could not be read, or held none of the data asked for.
    if (kind == MessageKind::Error || kind == MessageKind::Warning) DropOfferedRecentFile();
    ModalScope scope(nullptr, parent);
    QMessageBox box(Icon(kind), Caption(kind), text, QMessageBox::Ok, AskingWindow(parent));
    box.exec();
}

bool DesktopPrompts::question(QWidget* parent, const QString& text, MessageKind kind)
{
    ModalScope scope(nullptr, parent);
    QMessageBox box(Icon(kind), Caption(kind), text, QMessageBox::Yes | QMessageBox::No, AskingWindow(parent));
    return box.exec() == QMessageBox::Yes;
}

int DesktopPrompts::choose(QWidget* parent, const QString& text, const QStringList& choices)
{
    ModalScope scope(nullptr, parent);
    QMessageBox box(QMessageBox::Question, Caption(MessageKind::Confirmation), text, QMessageBox::Cancel,
                    AskingWindow(parent));
    std::vector<QAbstractButton*> buttons;
    for (const QString& choice : choices) buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    // The first choice is the default button. Cancel or closing the box leaves clickedButton
    // outside the list, which gives -1; with choices "A" and "B", clicking "B" returns 1.
    if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    const auto it = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

void WidenToShowTitle(QWidget& window)
{
    // The title bar's font is the window manager's: the program's, bold and a
    // little larger, stands for it; the room beside is its icon and buttons.
    QFont font = window.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    const int title = QFontMetrics(font).horizontalAdvance(window.windowTitle());
    // The minimum width only ever grows: the title's width plus 160 pixels for the icon and
    // buttons.
    window.setMinimumWidth(std::max(window.minimumWidth(), title + 160));
}

int DesktopPrompts::execDialog(QDialog& dialog)
{
    WidenToShowTitle(dialog);
    // A dialog made without a parent is lent to the asking window for as long as it is shown.
    ModalScope scope(&dialog, nullptr);
    return dialog.exec();
}

bool DesktopPrompts::chooseColor(QWidget* parent, QColor& color)
{
    ModalScope scope(nullptr, parent);
    QColor c = QColorDialog::getColor(color, AskingWindow(parent));
    // An invalid colour means the user cancelled, and the caller's colour is left as it was.
    if (!c.isValid()) return false;
    color = c;
    return true;
}

bool DesktopPrompts::chooseFont(QWidget* parent, QFont& font)
{
    bool ok = false;
    ModalScope scope(nullptr, parent);
    QFont f = QFontDialog::getFont(&ok, font, AskingWindow(parent));
    if (ok) font = f;
    return ok;
}

bool DesktopPrompts::printSetup(QWidget* parent, QPrinter& printer)
{
    ModalScope scope(nullptr, parent);
    QPageSetupDialog dialog(&printer, AskingWindow(parent));
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopPrompts::printDialog(QWidget* parent, QPrinter& printer)
{
    // No printer installed: the dialog prints to a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty() && printer.outputFormat() != QPrinter::PdfFormat) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        printer.setOutputFileName(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath("chart.pdf"));
    }
    ModalScope scope(nullptr, parent);
    QPrintDialog dialog(&printer, AskingWindow(parent));
    dialog.setWindowTitle(QStringLiteral("Print"));
    return dialog.exec() == QDialog::Accepted;
}

void DesktopPrompts::printPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    ModalScope scope(nullptr, parent);
    QPrintPreviewDialog dialog(&printer, AskingWindow(parent));
    // The preview asks to be painted again whenever it needs to, for example when the zoom or page
    // settings change.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) { paint(p); });
    dialog.exec();
}

QPrinter& DesktopPrompts::printer()
{
    // The printer is made on first use and kept, so page setup and printer choices carry over
    // between prints.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageOrientation(kChartPageOrientation);
    }
    return *m_printer;
}

QPageLayout::Orientation DesktopPrompts::printerOrientation()
{
    // Before any printer exists, the chart's default orientation is reported without making one.
    return m_printer ? m_printer->pageLayout().orientation() : kChartPageOrientation;
}

void DesktopPrompts::beep()
{
    QApplication::beep();
}

// ---------------------------------------------------------------------------

ScriptedPrompts::ScriptedPrompts() = default;
ScriptedPrompts::~ScriptedPrompts() = default;

// Answers are taken in the order they were queued; false means the queue is empty.
bool ScriptedPrompts::takeAnswer(QString& answer)
{
    if (m_answers.empty()) return false;
    answer = m_answers.front();
    m_answers.pop_front();
    return true;
}

bool ScriptedPrompts::takeFile(QString& answer)
{
    // File dialogs use the file queue first and fall back to the general answers.
    if (m_files.empty()) return takeAnswer(answer);
    answer = m_files.front();
    m_files.pop_front();
    return true;
}

bool ScriptedPrompts::errorShown() const
{
    for (const Shown& s : m_shown)
        if (s.kind == MessageKind::Error) return true;
    return false;
}

FileChoice ScriptedPrompts::openFile(QWidget*, const QString&, const QString&, int filterIndex, const QString&)
{
    FileChoice c;
    c.filterIndex = filterIndex;
    // With no answer left, the file name stays empty, just as when a dialog is cancelled.
    takeFile(c.fileName);
    return c;
}

QStringList ScriptedPrompts::openFiles(QWidget*, const QString&, const QString&, const QString&)
{
    QString answer;
    if (!takeFile(answer) || answer.isEmpty()) return {};
    // One answer can name several files, separated by newlines; an empty answer means no files.
    return answer.split('\n');
}

FileChoice ScriptedPrompts::saveFile(QWidget*, const QString&, const QString& filter, int filterIndex, const QString&,
                                     const QString& defaultExt)
{
    FileChoice c;
    c.filterIndex = filterIndex;
    if (!takeFile(c.fileName)) return c;
    // Pick the filter whose pattern matches the extension, as a user would.
    QStringList parts = filter.split('|');
    QString ext = QFileInfo(c.fileName).suffix().toLower();
    // For example, "out" with default extension "csv" becomes "out.csv", and the extension "csv"
    // then picks the filter.
    if (ext.isEmpty() && !defaultExt.isEmpty()) {
        c.fileName += defaultExt.startsWith('.') ? defaultExt : '.' + defaultExt;
        ext = QFileInfo(c.fileName).suffix().toLower();
    }
    // The odd parts hold the patterns, and both sides are lowered before comparing. With filter
    // "Text|*.txt|CSV|*.csv;*.dat", the file "a.dat" matches at i = 3, giving filter index 2.
    for (int i = 1; i < parts.size(); i += 2)
        if (parts[i].toLower().split(';').contains("*." + ext)) {
            c.filterIndex = i / 2 + 1;
            break;
        }
    return c;
}

void ScriptedPrompts::message(QWidget*, MessageKind kind, const QString& text)
{
    m_shown.push_back({kind, text});
    // The message is recorded first, so the callback can read it as the last entry.
    if (onShown) onShown(m_shown.back());
}

bool ScriptedPrompts::question(QWidget*, const QString& text, MessageKind)
{
    m_questions << text;
    QString answer;
    // With no answer left, the question is answered No.
    if (!takeAnswer(answer)) return false;
    const QString a = answer.trimmed().toLower();
    if (a == "yes" || a == "y" || a == "true" || a == "1") return true;
    if (a == "no" || a == "n" || a == "false" || a == "0") return false;
    // An answer that fits neither reply is recorded as an error message, which makes errorShown
    // true, and counts as No.
    unfitAnswer(answer, QStringLiteral("the question \"%1\" (Yes or No)").arg(text));
    return false;
}

int ScriptedPrompts::choose(QWidget*, const QString& text, const QStringList& choices)
{
    m_questions << text;
    QString answer;
    if (!takeAnswer(answer)) return -1;
    const QString a = answer.trimmed();
    if (a.compare(QStringLiteral("cancel"), Qt::CaseInsensitive) == 0) return -1;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].compare(a, Qt::CaseInsensitive) == 0) return i;
    bool number = false;
    const int n = a.toInt(&number);
    // Names are matched before numbers. With choices A, B and C, the answer "2" gives 1, while "4"
    // or "0" is unfit and gives -1.
    if (number && n >= 1 && n <= choices.size()) return n - 1;
    unfitAnswer(answer, QStringLiteral("the question \"%1\" (%2)").arg(text, choices.join(QStringLiteral(", "))));
    return -1;
}

void ScriptedPrompts::unfitAnswer(const QString& answer, const QString& asked)
{
    message(nullptr, MessageKind::Error,
            QStringLiteral("The answer \"%1\" fits none of the choices of %2.").arg(answer, asked));
}

int ScriptedPrompts::execDialog(QDialog& dialog)
{
    QString answer;
    // The dialog is never shown; with no answer left it counts as cancelled.
    if (!takeAnswer(answer)) return QDialog::Rejected;
    if (answer.compare("cancel", Qt::CaseInsensitive) == 0) return QDialog::Rejected;
    // Only a ScriptableDialog takes the answer text. Any other dialog is accepted with the values
    // it already holds.
    if (auto* scriptable = dynamic_cast<ScriptableDialog*>(&dialog)) {
        if (!scriptable->applyScriptedAnswer(answer)) {
            unfitAnswer(answer, QStringLiteral("the dialog \"%1\"").arg(dialog.windowTitle()));
            return QDialog::Rejected;
        }
    }
    // accept() sets the dialog's result just as an OK click would, without running an event loop.
    dialog.accept();
    return QDialog::Accepted;
}

bool ScriptedPrompts::chooseColor(QWidget*, QColor& color)
{
    QString answer;
    if (!takeAnswer(answer)) return false;
    if (answer.compare("cancel", Qt::CaseInsensitive) == 0) return false;
    // The answer is read as a colour name or a "#rrggbb"-style value; anything else is unfit.
    QColor c = QColor::fromString(answer);
    if (!c.isValid()) {
        unfitAnswer(answer, QStringLiteral("the colour dialog"));
        return false;
    }
    color = c;
    return true;
}

bool ScriptedPrompts::chooseFont(QWidget*, QFont& font)
{
    QString answer;
    if (!takeAnswer(answer) || answer.compare("cancel", Qt::CaseInsensitive) == 0) return false;
    QFont f;
    // The answer must be in the format QFont::toString writes.
    if (!f.fromString(answer)) {
        unfitAnswer(answer, QStringLiteral("the font dialog"));
        return false;
    }
    font = f;
    return true;
}

bool ScriptedPrompts::printSetup(QWidget*, QPrinter&)
{
    // The page setup is always accepted, with the printer left unchanged.
    return true;
}

void ScriptedPrompts::printPreview(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    // The chart is painted straight into the printer, which is set to PDF output.
    paint(&printer);
}

void ScriptedPrompts::setPrintFile(const QString& pdfPath)
{
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(pdfPath);
}

QPrinter& ScriptedPrompts::printer()
{
    if (!m_printer) {
        // Screen resolution is used and PDF output is set at once, so scripted prints go to a
        // file.
        m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageOrientation(kChartPageOrientation);
    }
    return *m_printer;
}

QPageLayout::Orientation ScriptedPrompts::printerOrientation()
{
    return m_printer ? m_printer->pageLayout().orientation() : kChartPageOrientation;
}

GivenFilePrompts::GivenFilePrompts(const QString& fileName)
    : m_beneath(AppPrompts()), m_restore(g_override), m_fileName(fileName)
{
    SetAppPrompts(this);
}

GivenFilePrompts::~GivenFilePrompts()
{
    // The previous override is put back, so a null override means the desktop prompts again.
    // Nested GivenFilePrompts must end in reverse order.
    SetAppPrompts(m_restore);
}

FileChoice GivenFilePrompts::openFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                                      const QString& initialFile)
{
    // Only the first open dialog gets the given file; later ones reach the real prompts.
    if (m_given) return m_beneath.openFile(parent, title, filter, filterIndex, initialFile);
    m_given = true;
    FileChoice choice;
    choice.fileName = m_fileName;
    choice.filterIndex = filterIndex;
    return choice;
}

QStringList GivenFilePrompts::openFiles(QWidget* parent, const QString& title, const QString& filter,
                                        const QString& initialFile)
{
    if (m_given) return m_beneath.openFiles(parent, title, filter, initialFile);
    m_given = true;
    return {m_fileName};
}

void GivenFilePrompts::message(QWidget* parent, MessageKind kind, const QString& text)
{
    // The flag is what errorShown reports, which tells OpenDroppedFile that the file could not be
    // read.
    if (kind == MessageKind::Error) m_errorShown = true;
    m_beneath.message(parent, kind, text);
}

Prompts& AppPrompts()
{
    if (g_override) return *g_override;
    // The desktop prompts are made on first use, when no override is set.
    static DesktopPrompts desktop;
    return desktop;
}

void SetAppPrompts(Prompts* prompts)
{
    g_override = prompts;
}

}  // namespace quillon
