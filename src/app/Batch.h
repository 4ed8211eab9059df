#pragma once
// The batch command line: runs a window's own commands (the same handlers as
// its menus) with scripted prompts, printing what a message box would show.
//
//   quillon --batch [--window NAME] [--set CONTROL=VALUE]... [--answer TEXT]...
//                   [--open FILE] [--save FILE] [--image FILE] [--size WxH]
//                   [--chart-data FILE] [--chart-layout FILE]

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QTextStream;

namespace quillon {

struct BatchStep {
    enum Kind { Window, Set, Answer, Open, Save, Image, Size, ChartData, ChartLayout, EmfPlain } kind;
    QString value;
};

struct BatchPlan {
    std::vector<BatchStep> steps;
    QString error;  // set when the command line cannot be understood
};

// `arguments` are those after "--batch".
BatchPlan ParseBatchArguments(const QStringList& arguments);

// Runs the plan on the windows (which must exist); messages go to `err`.
// Returns the exit code: 0 only when no error was shown.
int RunBatch(const BatchPlan& plan, QTextStream& err);

// The usage text of `quillon --help`.
QString UsageText();

}  // namespace quillon
