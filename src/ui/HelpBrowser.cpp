/*
 * Maps context numbers to help pages built into the program's resources and shows them. A handler
 * set through SetHelpHandler takes every request when present; otherwise one browser dialog is
 * made on the first request and reused for the rest of the run. HelpTopicPath registers the
 * resources on its first call, before the first lookup.
 */
#include "ui/HelpBrowser.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <map>

// The topics live in a static library; make sure the linker keeps them.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace quillon {

namespace {

// When set, ShowHelpTopic passes the context number here and opens no window.
std::function<void(int)> g_handler;

class HelpBrowserWindow : public QDialog {
public:
    HelpBrowserWindow()
    {
        setWindowTitle(QStringLiteral("Quillon Help"));
        resize(720, 640);
        auto* layout = new QVBoxLayout(this);
        auto* buttons = new QHBoxLayout;
        auto* back = new QPushButton(QStringLiteral("&Back"), this);
        auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
        auto* close = new QPushButton(QStringLiteral("&Close"), this);
        buttons->addWidget(back);
        buttons->addWidget(contents);
        buttons->addStretch();
        buttons->addWidget(close);
        m_browser = new QTextBrowser(this);
        m_browser->setOpenExternalLinks(true);
        m_browser->setSearchPaths({QStringLiteral(":/help")});
        layout->addLayout(buttons);
        layout->addWidget(m_browser);
        connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
        // Context 0 is not in the table, so this opens ":/help/index.html", the contents page.
        connect(contents, &QPushButton::clicked, this, [this] { show(HelpTopicPath(0)); });
        connect(close, &QPushButton::clicked, this, &QDialog::close);
    }
    void show(const QString& path)
    {
        // ":/help/lakes.html" becomes "qrc:/help/lakes.html", a URL the text browser reads from
        // the compiled resources.
        m_browser->setSource(QUrl(QStringLiteral("qrc") + path));
        QDialog::show();
        raise();
        activateWindow();
    }

private:
    QTextBrowser* m_browser;
};

}  // namespace

QString HelpTopicPath(int context)
{
    // The comma expression runs InitHelpResources once, on the first call, because a
    // function-local static is initialised only once.
    static const bool resourcesReady = (InitHelpResources(), true);
    (void)resourcesReady;
    static const std::map<int, QString> topics = {
        {100, "calibration.html"}, {350, "budgets.html"},       {400, "hydrographs.html"},
        {500, "lakes.html"},       {600, "piper.html"},         {610, "piper_data.html"},
        {620, "piper_plot.html"},  {630, "piper_format.html"},  {635, "cellflows.html"},
        {640, "convert.html"},     {645, "farm.html"},          {20, "format_chart.html"},
        {21, "chart_editor.html"},
    };
    auto it = topics.find(context);
    // For example, 610 gives ":/help/piper_data.html", and 999, which is not in the table, gives
    // ":/help/index.html".
    return QStringLiteral(":/help/") + (it == topics.end() ? QStringLiteral("index.html") : it->second);
}

void SetHelpHandler(std::function<void(int)> handler) { g_handler = std::move(handler); }

void ShowHelpTopic(QWidget*, int context)
{
    if (g_handler) {
        g_handler(context);
        return;
    }
    // The browser has no parent and is never deleted, so later calls reuse it and bring it to the
    // front with the new topic.
    static HelpBrowserWindow* browser = nullptr;
    if (!browser) browser = new HelpBrowserWindow;
    browser->show(HelpTopicPath(context));
}

}  // namespace quillon
