#pragma once
// Everything a window asks of the user goes through Prompts: file choices,
// messages, questions and modal dialogs. The desktop build shows real
// dialogs; tests and the batch command line answer from a queue and record
// what would have been shown.

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QWidget;
class QPrinter;

namespace quillon {

enum class MessageKind { Information, Warning, Error, Confirmation };

// Filter strings are written as the program has them, "Text|*.txt|All|*.*";
// the filter index is 1-based, as the program counts.
struct FileChoice {
    QString fileName;  // empty when the user cancelled
    int filterIndex = 1;
};

// A modal dialog that the scripted prompts can answer: the answer text is
// applied to the dialog's controls as if the user had chosen it.
class ScriptableDialog {
public:
    virtual ~ScriptableDialog() = default;
    // Returns false when the answer makes no sense for this dialog.
    virtual bool applyScriptedAnswer(const QString& answer) = 0;
};

// At least as wide as a title bar showing the window's whole title.
void WidenToShowTitle(QWidget& window);

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual FileChoice openFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                                const QString& initialFile) = 0;
    virtual QStringList openFiles(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& initialFile) = 0;
    // Asks before overwriting an existing file.
    virtual FileChoice saveFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                                const QString& initialFile, const QString& defaultExt) = 0;
    virtual void message(QWidget* parent, MessageKind kind, const QString& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(QWidget* parent, const QString& text, MessageKind kind = MessageKind::Confirmation) = 0;
    // A question answered by one of `choices` (a button each, and Cancel);
    // the index of the choice, -1 when cancelled.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& choices) = 0;
    // Runs a modal dialog; returns QDialog::Accepted or QDialog::Rejected.
    virtual int execDialog(QDialog& dialog) = 0;
    // Colour and font choices; false when cancelled.
    virtual bool chooseColor(QWidget* parent, QColor& color) = 0;
    virtual bool chooseFont(QWidget* parent, QFont& font) = 0;
    // Print setup / print dialog for a printer; false when cancelled.
    virtual bool printSetup(QWidget* parent, QPrinter& printer) = 0;
    // The print dialog before printing; false when cancelled. With no
    // printer installed it offers printing to a PDF file.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
    // Print preview: calls paint for each page.
    virtual void printPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) = 0;
    // The printer used by Print. Desktop: the default printer.
    virtual QPrinter& printer() = 0;
    // Its page orientation, without setting a printer up for it (which takes
    // the system's print support) when there is none yet.
    virtual QPageLayout::Orientation printerOrientation() = 0;
    // Plain beep for refused input.
    virtual void beep() = 0;
};

// Charts print across the page unless the user turns it.
constexpr QPageLayout::Orientation kChartPageOrientation = QPageLayout::Landscape;

// Real dialogs.
class DesktopPrompts : public Prompts {
public:
    DesktopPrompts();
    ~DesktopPrompts() override;
    FileChoice openFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                        const QString& initialFile) override;
    QStringList openFiles(QWidget* parent, const QString& title, const QString& filter,
                          const QString& initialFile) override;
    FileChoice saveFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                        const QString& initialFile, const QString& defaultExt) override;
    void message(QWidget* parent, MessageKind kind, const QString& text) override;
    bool question(QWidget* parent, const QString& text, MessageKind kind) override;
    int choose(QWidget* parent, const QString& text, const QStringList& choices) override;
    int execDialog(QDialog& dialog) override;
    bool chooseColor(QWidget* parent, QColor& color) override;
    bool chooseFont(QWidget* parent, QFont& font) override;
    bool printSetup(QWidget* parent, QPrinter& printer) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    void printPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override;
    QPrinter& printer() override;
    QPageLayout::Orientation printerOrientation() override;
    void beep() override;

private:
    std::unique_ptr<QPrinter> m_printer;
};

// Answers from a queue and records what was shown; for tests and batch runs.
// An empty queue answers "cancel" to file choices, No to questions and
// Rejected to dialogs.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        MessageKind kind;
        QString text;
    };
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Answers to questions and modal dialogs, in order.
    void queueAnswer(const QString& answer) { m_answers.push_back(answer); }
    // Answers to file dialogs, kept apart so that a file chosen for Open is
    // not taken by a question the command asks afterwards. When this queue
    // is empty, file dialogs take from the general queue.
    void queueFile(const QString& fileName) { m_files.push_back(fileName); }
    const std::vector<Shown>& shown() const { return m_shown; }
    void clearShown() { m_shown.clear(); }
    // An error message was shown (warnings and information do not count).
    bool errorShown() const;
    int beeps() const { return m_beeps; }
    // Where Print sends its pages: a PDF file.
    void setPrintFile(const QString& pdfPath);
    // Called with each message as it is shown (batch mode prints them).
    std::function<void(const Shown&)> onShown;

    FileChoice openFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                        const QString& initialFile) override;
    QStringList openFiles(QWidget* parent, const QString& title, const QString& filter,
                          const QString& initialFile) override;
    FileChoice saveFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                        const QString& initialFile, const QString& defaultExt) override;
    void message(QWidget* parent, MessageKind kind, const QString& text) override;
    bool question(QWidget* parent, const QString& text, MessageKind kind) override;
    // Answered by a choice's text (any case) or its number (1 is the first).
    int choose(QWidget* parent, const QString& text, const QStringList& choices) override;
    int execDialog(QDialog& dialog) override;
    bool chooseColor(QWidget* parent, QColor& color) override;
    bool chooseFont(QWidget* parent, QFont& font) override;
    bool printSetup(QWidget* parent, QPrinter& printer) override;
    bool printDialog(QWidget*, QPrinter&) override { return true; }
    void printPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override;
    QPrinter& printer() override;
    QPageLayout::Orientation printerOrientation() override;
    void beep() override { ++m_beeps; }

    // Questions asked so far (for tests).
    const QStringList& questions() const { return m_questions; }

private:
    bool takeAnswer(QString& answer);
    bool takeFile(QString& answer);
    // An answer that fits none of the choices is an error, never a silent default.
    void unfitAnswer(const QString& answer, const QString& asked);
    std::deque<QString> m_answers;
    std::deque<QString> m_files;
    std::vector<Shown> m_shown;
    QStringList m_questions;
    int m_beeps = 0;
    std::unique_ptr<QPrinter> m_printer;
};

// Answers the next open-file dialog with a file given beforehand (a file
// dropped on a window, a Recent Files entry) and passes everything else to
// the prompts that were in use; put back when it goes out of scope.
class GivenFilePrompts : public Prompts {
public:
    explicit GivenFilePrompts(const QString& fileName);
    ~GivenFilePrompts() override;
    GivenFilePrompts(const GivenFilePrompts&) = delete;
    GivenFilePrompts& operator=(const GivenFilePrompts&) = delete;
    // An error message was shown while it was in use.
    bool errorShown() const { return m_errorShown; }

    FileChoice openFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                        const QString& initialFile) override;
    QStringList openFiles(QWidget* parent, const QString& title, const QString& filter,
                          const QString& initialFile) override;
    FileChoice saveFile(QWidget* parent, const QString& title, const QString& filter, int filterIndex,
                        const QString& initialFile, const QString& defaultExt) override
    {
        return m_beneath.saveFile(parent, title, filter, filterIndex, initialFile, defaultExt);
    }
    void message(QWidget* parent, MessageKind kind, const QString& text) override;
    bool question(QWidget* parent, const QString& text, MessageKind kind) override
    {
        return m_beneath.question(parent, text, kind);
    }
    int choose(QWidget* parent, const QString& text, const QStringList& choices) override
    {
        return m_beneath.choose(parent, text, choices);
    }
    int execDialog(QDialog& dialog) override { return m_beneath.execDialog(dialog); }
    bool chooseColor(QWidget* parent, QColor& color) override { return m_beneath.chooseColor(parent, color); }
    bool chooseFont(QWidget* parent, QFont& font) override { return m_beneath.chooseFont(parent, font); }
    bool printSetup(QWidget* parent, QPrinter& printer) override { return m_beneath.printSetup(parent, printer); }
    bool printDialog(QWidget* parent, QPrinter& printer) override { return m_beneath.printDialog(parent, printer); }
    void printPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override
    {
        m_beneath.printPreview(parent, printer, paint);
    }
    QPrinter& printer() override { return m_beneath.printer(); }
    QPageLayout::Orientation printerOrientation() override { return m_beneath.printerOrientation(); }
    void beep() override { m_beneath.beep(); }

private:
    Prompts& m_beneath;
    Prompts* m_restore;
    QString m_fileName;
    bool m_given = false;
    bool m_errorShown = false;
};

// The prompts every window uses. Desktop prompts unless replaced (tests and
// batch mode install scripted ones).
Prompts& AppPrompts();
void SetAppPrompts(Prompts* prompts);  // nullptr restores the desktop prompts

// The window a dialog or message belongs to: the one that asked, else the
// one reading a file, else the active one, else the visible chart window.
QWidget* AskingWindow(QWidget* parent);

// While a dialog or question is shown: a dialog made without parent belongs
// to the asking window (it stands in front of it), and the progress box of
// a read going on is hidden, to come back afterwards.
class ModalScope {
public:
    ModalScope(QWidget* dialog, QWidget* parent);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    QWidget* m_dialog;
    Qt::WindowFlags m_flags;
    bool m_reparented = false;
    class ProgressFeedback* m_progress = nullptr;
};

// "Text|*.txt|All|*.*" -> "Text (*.txt);;All (*.*)", and the pieces.
QString QtFilterFromPipes(const QString& filter);
QStringList FilterNamesFromPipes(const QString& filter);

}  // namespace quillon
