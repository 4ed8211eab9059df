/*
 * Reads and writes the list of data values drawn as gaps. ParseValuesToIgnore turns text into a
 * ValuesToIgnore, and ValuesToIgnoreText gives back the "; "-joined form. Disabled settings thus
 * write empty text, which reads back without values. The dialog shows a check box and one value
 * per line, and both result and applyScriptedAnswer go through ParseValuesToIgnore.
 */
#include "chart/ValuesToIgnoreList.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/NumberText.h"

namespace quillon {

ValuesToIgnore DefaultValuesToIgnore()
{
    ValuesToIgnore v;
    v.enabled = true;
    // The default is enabled, with five values.
    v.values = {1e30, -1e30, -999, -999.99, -888};
    return v;
}

namespace {

QStringList Texts(const std::vector<double>& values)
{
    QStringList texts;
    // Each value is written by FloatToStrShortest, the same form for the saved text and the
    // dialog.
    for (double d : values) texts << QString::fromStdString(FloatToStrShortest(d));
    return texts;
}

}  // namespace

QString ValuesToIgnoreText(const ValuesToIgnore& values)
{
    // Disabled settings give empty text even when they keep values.
    return values.enabled ? Texts(values.values).join(QStringLiteral("; ")) : QString();
}

QString ParseValuesToIgnore(const QString& text, ValuesToIgnore& values)
{
    const QString trimmed = text.trimmed();
    ValuesToIgnore read;
    // Empty text or "none" in any letter case yields a default-constructed ValuesToIgnore and no
    // error.
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        values = read;
        return {};
    }
    // A comma separates values unless it is the decimal separator.
    const QString separators = DecimalSeparator() == ',' ? QStringLiteral("[;\\s]+") : QStringLiteral("[;,\\s]+");
    for (const QString& part : trimmed.split(QRegularExpression(separators), Qt::SkipEmptyParts)) {
        double v = 0;
        try {
            // The first part that does not read stops parsing and returns the error; `values` is
            // left untouched.
            v = InternationalStrToFloat(part.toStdString());
        } catch (const std::exception&) {
            return QStringLiteral("\"%1\" is not a number: values to ignore are numbers separated by \";\".").arg(part);
        }
        read.values.push_back(v);
    }
    // Text made only of separators, such as ";;", ends up enabled with no values.
    read.enabled = true;
    values = read;
    return {};
}

TfrmValuesToIgnore::TfrmValuesToIgnore(QWidget* parent, const ValuesToIgnore& values) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Values to Ignore"));
    auto* layout = new QVBoxLayout(this);
    cbIgnore = new QCheckBox(QStringLiteral("Ignore these values (drawn as gaps; saved data keep them)"), this);
    cbIgnore->setChecked(values.enabled);
    layout->addWidget(cbIgnore);
    layout->addWidget(new QLabel(QStringLiteral("One value per line. Values of 1E30 and more (or -1E30 and less) "
                                                "are always ignored."),
                                 this));
    memoValues = new QPlainTextEdit(this);
    // An empty list shows the defaults, so ticking the box has values to start from.
    memoValues->setPlainText(Texts(values.values.empty() ? DefaultValuesToIgnore().values : values.values).join('\n'));
    memoValues->setEnabled(values.enabled);
    layout->addWidget(memoValues);
    // The value list can be edited only while the box is ticked.
    connect(cbIgnore, &QCheckBox::toggled, memoValues, &QWidget::setEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 300);
}

QString TfrmValuesToIgnore::result(ValuesToIgnore& values) const
{
    // With the box unticked, the old values are kept but disabled, and the text in the list is not
    // read.
    if (!cbIgnore->isChecked()) {
        ValuesToIgnore off;
        off.values = values.values;
        values = off;
        return {};
    }
    const QString error = ParseValuesToIgnore(memoValues->toPlainText(), values);
    // Text left empty or set to "none" while the box is ticked still yields enabled settings, with
    // no values.
    if (error.isEmpty()) values.enabled = true;
    return error;
}

bool TfrmValuesToIgnore::applyScriptedAnswer(const QString& answer)
{
    ValuesToIgnore read;
    // The answer uses the same separators as typed text. An answer that does not read returns
    // false and leaves both widgets unchanged.
    if (!ParseValuesToIgnore(answer, read).isEmpty()) return false;
    // For an empty or "none" answer, the box takes the default-constructed flag and the list is
    // emptied.
    cbIgnore->setChecked(read.enabled);
    memoValues->setPlainText(Texts(read.values).join('\n'));
    return true;
}

}  // namespace quillon
