/*
 * Builds the About dialog from fixed texts and shows it modally through the prompts. The version
 * appears twice, both times joined in at compile time from QUILLON_VERSION. The links label sends
 * "help:" links to the help browser and any other link to the system's default handler.
 */
#include "ui/AboutBox.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QUrl>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/HelpBrowser.h"
#include "ui/Prompts.h"
#include "ui/AppWindows.h"

namespace quillon {

namespace {

// QUILLON_VERSION is a string literal, joined at compile time to the text around it.
const char* kCitation =
    "When you use Quillon in published work, please cite it as:\n"
    "Quillon, a graphing tool for the output of groundwater flow, solute transport and "
    "inverse modelling programs, version " QUILLON_VERSION ".";

const char* kDisclaimer =
    "Quillon is free software: you can redistribute it and/or modify it under the terms of the "
    "GNU General Public License as published by the Free Software Foundation, either version 3 of "
    "the License, or (at your option) any later version.\n\n"
    "Quillon is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without "
    "even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU "
    "General Public License for more details.\n\n"
    "The charts and tables Quillon draws are only as good as the model output it reads. Check "
    "important results against the listing files the models write before relying on them.";

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("<h2>Quillon</h2>A graphing tool for model analysis"), this);
    auto* version = new QLabel(VersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    // Read-only text boxes still let the user select and copy the citation.
    auto* citation = new QPlainTextEdit(QString::fromUtf8(kCitation), this);
    citation->setReadOnly(true);
    // Capped at 80 pixels so that the disclaimer below gets the rest of the height.
    citation->setMaximumHeight(80);
    auto* disclaimer = new QPlainTextEdit(QString::fromUtf8(kDisclaimer), this);
    disclaimer->setReadOnly(true);
    auto* links = new QLabel(
        QStringLiteral("<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">GNU General Public License</a>"
                       " &nbsp; <a href=\"help:index\">Quillon help contents</a>"),
        this);
    // QLabel emits linkActivated, instead of opening links itself, while openExternalLinks is off,
    // which is its default.
    connect(links, &QLabel::linkActivated, this, [this](const QString& link) {
        // "help:index" opens help topic 0. Any other link, here the license page, is passed to
        // QDesktopServices.
        if (link.startsWith(QStringLiteral("help:"))) ShowHelpTopic(this, 0);
        else QDesktopServices::openUrl(QUrl(link));
    });
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Accepting the dialog ends its modal run in execDialog.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(new QLabel(QStringLiteral("Citation:"), this));
    layout->addWidget(citation);
    layout->addWidget(new QLabel(QStringLiteral("Disclaimer:"), this));
    layout->addWidget(disclaimer);
    layout->addWidget(links);
    // The stretch pushes the Close button to the right edge.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    resize(480, 420);
}

QString TfrmAbout::VersionText() const { return QStringLiteral("Version " QUILLON_VERSION); }

void ShowAboutBox(QWidget* parent)
{
    // frmAbout is a WindowRef, so testing it makes the window through its maker. It stays null
    // when no maker is set, and then nothing is shown.
    if (!frmAbout) return;
    AppPrompts().execDialog(*frmAbout);
}

}  // namespace quillon
