#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

#include "app/Batch.h"
#include "app/BundledFonts.h"
#include "app/CommandLine.h"
#include "app/StartPage.h"
#include "app/Windows.h"
#include "budgets/reading/ListingFilter.h"
#include "calibration/CalibrationWindow.h"
#include "common/FileAccess.h"
#include "common/NumberText.h"
#include "ui/MyForm.h"
#include "ui/Settings.h"

namespace {

// The platform of runs without a display: offscreen, which draws text with
// FreeType from the fonts it is given. On Linux it finds the system's fonts
// through fontconfig; on Windows it has only the fonts shipped beside the
// program (registered at start), so that charts made there look as on Linux.
const char* const kHeadlessPlatform = "offscreen";

}  // namespace

int main(int argc, char** argv)
{
    quillon::AttachParentConsole();
    bool batch = false, convert = false, help = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (i == 1 && a == "--batch") batch = true;
        if (i == 1 && a.toLower() == "-convert") convert = true;
        if (a == "--help" || a == "-h") help = true;
    }
    if (help) {
        QTextStream(stdout) << quillon::UsageText();
        return 0;
    }
    // Batch runs and unattended conversions need no display (servers, job
    // scripts): the platform is chosen before the application connects to one.
    const bool unattended = batch || convert;
    if (unattended && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", kHeadlessPlatform);
    // Keep standard error for the program's own messages: the offscreen
    // platform's remarks about windows it cannot raise are not news.
    if (unattended) {
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.startsWith(QLatin1String("This plugin does not support")) ||
                text.startsWith(QLatin1String("QStandardPaths:")) ||
                text.startsWith(QLatin1String("QFontDatabase: Cannot find font directory")))
                return;
            if (previous) previous(type, context, text);
        });
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    // Charts drawn without a display use the fonts shipped beside the program,
    // where it has them: the same text on every system.
    if (unattended) quillon::UseBundledFonts(QApplication::applicationDirPath() + QStringLiteral("/fonts"));
    const QString point = QLocale::system().decimalPoint();
    quillon::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // Runs that must be reproducible keep away from the remembered settings.
    const bool noSettings = arguments.removeAll(QStringLiteral("--no-settings")) > 0;
    QApplication::setOrganizationName(QStringLiteral("Quillon"));
    quillon::SetSettingsEnabled(!batch && !noSettings);
    // Files the program makes for itself go to the user's cache folder; the
    // ones a crashed run left there go now.
    quillon::SetCacheFolder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString());
    quillon::RemoveStaleFilteredCopies(quillon::CacheFolder());

    if (batch) {
        arguments.removeFirst();
        const quillon::BatchPlan plan = quillon::ParseBatchArguments(arguments);
        QTextStream err(stderr);
        if (!plan.error.isEmpty()) {
            err << plan.error << "\n\n" << quillon::UsageText();
            return 2;
        }
        quillon::CreateWindows();
        const int code = quillon::RunBatch(plan, err);
        quillon::DestroyWindows();
        return code;
    }

    quillon::CreateWindows();
    // Nothing is open yet: the calibration window shows the start page.
    quillon::ShowStartPage();
    int result = quillon::RunStartupCommand(quillon::ParseCommandLine(arguments));
    if (!quillon::ProgramEnding()) {
        // A file given on the command line shows the window that opened it.
        const auto windows = quillon::MadeWindows();
        if (std::none_of(windows.begin(), windows.end(),
                         [](QWidget* w) { return w->isVisible() && qobject_cast<quillon::TMyForm*>(w); }))
            quillon::frmModChart->show();
        result = QApplication::exec();
    }
    quillon::DestroyWindows();
    return result;
}
