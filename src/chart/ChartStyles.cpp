/*
 * Holds the chart's shared styling rules: a 19-entry series colour table read modulo its size,
 * in-place cycles for marker style, line style and colour index, and the text of axis values.
 * FormatFloatMask turns a value into text through a mask of '0' and '#' digit places, with
 * optional grouping, an exponent and a literal suffix. TickLabels runs every tick through that
 * mask and, when neighbouring labels match or grow too long, retries with more decimals or with
 * scientific masks; it builds these with IntegerMask and checks them with Exact and
 * NeighboursDiffer. SmallAxisLabel rewrites tiny values in short %g form, and RenderFont turns
 * point sizes into pixels at 96 per inch.
 */
#include "chart/ChartStyles.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <string>

#include "common/NumberText.h"

namespace quillon {

// Any int picks an entry: the index is reduced modulo SeriesColorCount and a negative remainder is
// folded back, so -1 gives entry 18 and 19 gives entry 0.
QColor SeriesColor(int index)
{
    static const QColor table[SeriesColorCount] = {
        QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(0, 0, 255),     QColor(128, 128, 128),
        QColor(255, 0, 255),   QColor(0, 128, 128),   QColor(0, 0, 128),     QColor(128, 0, 0),
        QColor(0, 255, 0),     QColor(128, 128, 0),   QColor(128, 0, 128),   QColor(255, 165, 0),
        QColor(0, 255, 255),   QColor(0, 0, 0),       QColor(192, 220, 192), QColor(166, 202, 240),
        QColor(221, 160, 221), QColor(160, 160, 164), QColor(65, 105, 225),
    };
    // C++ % keeps the sign of the left operand (-1 % 19 is -1), which is why the next line
    // corrects negatives.
    int i = index % SeriesColorCount;
    if (i < 0) i += SeriesColorCount;
    return table[i];
}

// Numbers count from 1: n = 1 gives entry 0, n = 20 gives entry 0 again, and n = 0 gives entry 18
// through the negative correction.
QColor PlotSymbolColor(int n)
{
    int i = (n - 1) % SeriesColorCount;
    if (i < 0) i += SeriesColorCount;
    return SeriesColor(i);
}

// Steps through the numeric enum values 0..11 and wraps after 11; landing on SmallDot or on
// Nothing moves straight to LeftTriangle, so the cycle never yields either of them.
void NextSymbolStyle(MarkerStyle& style)
{
    int s = int(style);
    s = s >= 11 ? 0 : s + 1;
    if (s == int(MarkerStyle::SmallDot)) s = int(MarkerStyle::LeftTriangle);
    if (s == int(MarkerStyle::Nothing)) s = int(MarkerStyle::LeftTriangle);
    style = MarkerStyle(s);
}

// Steps through values 0..6 and wraps after 6; Clear is replaced by InsideFrame, so a cycled line
// never ends up with the Clear style.
void NextLineStyle(LineStyle& style)
{
    int s = int(style);
    s = s >= 6 ? 0 : s + 1;
    if (s == int(LineStyle::Clear)) s = int(LineStyle::InsideFrame);
    style = LineStyle(s);
}

void NextColorIndex(int& index)
{
    // 18 is the last table entry (SeriesColorCount - 1); any value of 18 or more restarts at 0,
    // while values below 18, negative ones included, just gain 1.
    index = index < 18 ? index + 1 : 0;
}

// ---------------------------------------------------------------------------

static QString GroupThousands(const QString& digits, QChar separator)
{
    QString out;
    const int n = digits.size();
    // A separator follows each digit that still has a non-zero multiple of three digits to its
    // right: "1234567" becomes "1,234,567".
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return out;
}

QString FormatFloatMask(double value, const QString& mask)
{
    // Infinities and NaN skip the mask entirely and get QString::number's text.
    if (!std::isfinite(value)) return QString::number(value);
    QStringList sections = mask.split(';');
    QString section = sections.value(0);
    bool negative = value < 0;
    // The second section is used only for negative values when it is not empty; it formats the
    // absolute value, and clearing `negative` means no '-' is added later.
    if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        value = -value;
        negative = false;
    }
    // An empty first section, or an empty mask, means up to 15 optional decimals and no grouping.
    if (section.isEmpty()) section = QStringLiteral("0.###############");
    // Characters after the last digit place are written as they stand ("0.##%  ").
    int literalFrom = int(section.size());
    while (literalFrom > 0 && !QStringLiteral("0#.,").contains(section[literalFrom - 1])) --literalFrom;
    // When no digit place is found at all, literalFrom reaches 0 and the whole section stays as
    // the number part with no suffix.
    const QString suffix = literalFrom > 0 ? section.mid(literalFrom) : QString();
    if (literalFrom > 0) section.truncate(literalFrom);

    const QChar decimal = QChar(DecimalSeparator());
    // Grouping uses whichever of ',' and '.' is not the decimal separator.
    const QChar thousands = decimal == QChar(',') ? QChar('.') : QChar(',');
    const bool grouped = section.contains(',');
    // An 'E' counts as an exponent only with a sign after it: "0.0E+00" is scientific, "0.0E00" is
    // not.
    const int ePos = section.indexOf(QRegularExpression(QStringLiteral("[Ee][+-]")));
    const QString numberPart = ePos >= 0 ? section.left(ePos) : section;
    const int dot = numberPart.indexOf('.');
    const QString intPart = dot >= 0 ? numberPart.left(dot) : numberPart;
    const QString fracPart = dot >= 0 ? numberPart.mid(dot + 1) : QString();
    // Each '0' before the point is a required integer digit: "#,##0" gives 1, "000" pads 7 to
    // "007".
    const int minInt = int(intPart.count('0'));
    int required = 0, optional = 0;
    // A '0' makes itself and every pending '#' before it required: "0#0" gives required 3,
    // optional 0; "00##" gives required 2, optional 2.
    for (QChar c : fracPart) {
        if (c == '0')
            required = optional + required + 1, optional = 0;
        else if (c == '#')
            ++optional;
    }
    const int decimals = required + optional;

    int exponent = 0;
    if (ePos >= 0 && value != 0) {
        // The exponent leaves minInt digits before the point. For 12345 with "00.0E+00": minInt 2,
        // exponent 4 - 1 = 3, mantissa 12.345, written "12.3E+03". Zero keeps exponent 0.
        exponent = int(std::floor(std::log10(std::fabs(value)))) - std::max(0, minInt - 1);
        value /= std::pow(10.0, exponent);
    }
    // Digits first, with '.' whatever the C library's locale says; the
    // user's separators are put in below.
    char buf[400];
    // Rounding to `decimals` places happens once, here; if the buffer is too small,
    // QString::number, which also writes '.', is used instead.
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals);
    const QString text = written.ec == std::errc() ? QString::fromLatin1(buf, int(written.ptr - buf))
                                                   : QString::number(std::fabs(value), 'f', decimals);
    QString whole = text, frac;
    if (const int p = text.indexOf('.'); p >= 0) {
        whole = text.left(p);
        frac = text.mid(p + 1);
    }
    while (frac.size() > required && frac.endsWith('0')) frac.chop(1);
    // With no required integer digit, a bare leading zero is dropped: 0.5 with "#.##" gives ".5".
    if (whole == QLatin1String("0") && minInt == 0 && !frac.isEmpty()) whole.clear();
    while (whole.size() < minInt) whole.prepend('0');
    if (grouped) whole = GroupThousands(whole, thousands);
    QString result = whole;
    if (!frac.isEmpty()) result += decimal + frac;
    if (result.isEmpty()) result = QStringLiteral("0");
    if (ePos >= 0) {
        const QChar e = section[ePos];
        const bool alwaysSign = section[ePos + 1] == '+';
        // The count of '0's after the sign sets the minimum exponent width, at least 1: "E+00"
        // writes exponent 4 as "04".
        const int expDigits = std::max<int>(1, int(section.mid(ePos + 2).count('0')));
        QString digits = QString::number(std::abs(exponent)).rightJustified(expDigits, '0');
        result += e;
        if (exponent < 0)
            result += '-';
        else if (alwaysSign)
            result += '+';
        result += digits;
    }
    // No "-0" for values that round to zero.
    bool allZero = true;
    // Exponent digits are checked too, so a zero mantissa beside a non-zero exponent keeps its
    // sign.
    for (QChar c : result)
        if (c.isDigit() && c != '0') allZero = false;
    if (negative && !allZero) result.prepend('-');
    // The literal suffix goes after the sign, digits and exponent alike.
    return result + suffix;
}

namespace {

// Only adjacent pairs are compared, so "1", "2", "1" counts as differing; an empty or one-label
// list does too.
bool NeighboursDiffer(const QStringList& texts)
{
    for (int i = 1; i < texts.size(); ++i)
        if (texts[i] == texts[i - 1]) return false;
    return true;
}

// The integer part of a mask's first section ("#,##0" of "#,##0.###").
QString IntegerMask(const QString& mask)
{
    QString section = mask.split(';').value(0);
    // Scientific masks yield the grouped integer mask "#,##0" in place of their mantissa part.
    if (section.contains(QRegularExpression(QStringLiteral("[Ee][+-]")))) return QStringLiteral("#,##0");
    const int dot = section.indexOf('.');
    if (dot >= 0) section.truncate(dot);
    while (!section.isEmpty() && !QStringLiteral("0#,").contains(section.back())) section.chop(1);
    return section.isEmpty() ? QStringLiteral("0") : section;
}

QStringList Masked(const QVector<double>& ticks, const QString& mask)
{
    QStringList texts;
    // One text per tick in the same order, so texts[i] always belongs to ticks[i].
    for (double v : ticks) texts << FormatFloatMask(v, mask);
    return texts;
}

// Whether `digits` decimals (or significant digits in scientific notation)
// write every tick to within a thousandth of the step.
bool Exact(const QVector<double>& ticks, int digits, bool scientific, double step)
{
    for (double v : ticks) {
        double scale = std::pow(10.0, digits);
        // In scientific mode `digits` counts significant digits: digits 2 and v = 1.5e12 give
        // scale 1e-11, round(15) / 1e-11 = 1.5e12, so the tick is exact.
        if (scientific && v != 0) scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::fabs(v))));
        // The tolerance is a thousandth of the step: with step 0.1 a rounded tick may be off by at
        // most 1e-4.
        if (std::fabs(std::round(v * scale) / scale - v) > step * 1e-3) return false;
    }
    return true;
}

}  // namespace

double NiceStep(double raw)
{
    // NaN fails `raw > 0`, so zero, negative and non-finite input all give 1.
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    // The fraction f lies in [1, 10): 3.7 gives 5, 0.012 gives mag 0.01, f 1.2, step 0.02, and an
    // exact power of ten such as 100 stays 100.
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * mag;
}

QStringList TickLabels(const QVector<double>& ticks, const QString& mask, bool logarithmic)
{
    QStringList texts = Masked(ticks, mask);
    for (double v : ticks)
        if (!std::isfinite(v)) return texts;
    double maxAbs = 0, step = 0;
    int longest = 0;
    for (int i = 0; i < ticks.size(); ++i) {
        maxAbs = std::max(maxAbs, std::fabs(ticks[i]));
        longest = std::max(longest, int(texts[i].size()));
        if (i > 0) {
            const double d = std::fabs(ticks[i] - ticks[i - 1]);
            // The step is the smallest non-zero gap between neighbours; repeated ticks are
            // ignored.
            if (d > 0 && (step == 0 || d < step)) step = d;
        }
    }
    constexpr double kLarge = 1e10;  // from here on, scientific notation
    // Mask texts win when neighbours differ, all magnitudes stay below 1e10 and no label runs past
    // 16 characters.
    if (NeighboursDiffer(texts) && maxAbs < kLarge && longest <= 16) return texts;
    // Decades on a log axis are never distinct under a shared decimal count, so each label is
    // formatted alone: scientific at or beyond 1e10 or below 1e-5, otherwise the mask's integer
    // part with up to 15 optional decimals.
    if (logarithmic) {
        // Each decade's label in its own shortest form.
        QStringList own;
        for (double v : ticks) {
            const double a = std::fabs(v);
            own << FormatFloatMask(v, a != 0 && (a >= kLarge || a < 1e-5) ? QStringLiteral("0.##E+00")
                                                                          : IntegerMask(mask) + ".###############");
        }
        return own;
    }
    // A single tick, or ticks that are all equal, give no gap; the largest magnitude, or 1 for all
    // zeros, stands in as the step.
    if (!(step > 0)) step = maxAbs > 0 ? maxAbs : 1;
    // The start follows the step's size and then grows until Exact holds. Ticks 1.0, 1.1, 1.2
    // under mask "0" all read "1"; step 0.1 gives 1 decimal, so mask "0.0" writes "1.0", "1.1",
    // "1.2". The 1e-9 keeps a step that lands a hair off a power of ten from gaining an extra
    // place.
    int decimals = std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
    while (decimals < 15 && !Exact(ticks, decimals, false, step)) ++decimals;
    // Fixed decimals are tried only below 1e10 and for at most 6 places; the mask's integer part,
    // grouping included, is kept.
    if (maxAbs < kLarge && decimals <= 6) {
        const QString fixed = IntegerMask(mask) + (decimals > 0 ? "." + QString(decimals, '0') : QString());
        QStringList out = Masked(ticks, fixed);
        if (NeighboursDiffer(out)) return out;
    }
    // Scientific: as many significant digits as the step needs.
    int digits = 1;
    // Significant digits span from the largest magnitude down to the step: ticks 1e12, 1.5e12,
    // 2e12 with step 5e11 give 12 - 11 + 1 = 2, so mask "0.0E+00" writes "1.0E+12", "1.5E+12",
    // "2.0E+12".
    if (maxAbs > 0) digits = std::max(1, int(std::floor(std::log10(maxAbs)) - std::floor(std::log10(step))) + 1);
    while (digits < 15 && !Exact(ticks, digits, true, step)) ++digits;
    digits = std::min(digits, 15);
    QStringList out;
    // Up to three more digits are tried while neighbours still match; the last try is returned
    // even if they still do.
    for (int extra = 0; extra < 3; ++extra) {
        const int d = std::min(15, digits + extra);
        out = Masked(ticks, d > 1 ? "0." + QString(d - 1, '0') + "E+00" : QStringLiteral("0E+00"));
        if (NeighboursDiffer(out)) break;
    }
    return out;
}

QString SmallAxisLabel(const QString& text)
{
    // Thousands separators go first (',' unless the decimal separator is ',').
    QString plain = text.trimmed();
    // The thousands separator is the one of ',' and '.' that is not the decimal separator:
    // "0,0005" under a '.' decimal becomes "00005" before parsing.
    plain.remove(DecimalSeparator() == ',' ? QChar('.') : QChar(','));
    double x = 0;
    if (!TextToFloat(plain.toStdString(), x)) return text;
    // Text that does not parse, zero and |x| of 0.001 or more all come back exactly as given,
    // surrounding spaces included.
    if (x == 0 || std::fabs(x) >= 0.001) return text;
    // "%8.2g", written locale-independently, then with the user's decimal separator.
    char buf[64];
    // Precision 2 in general format is what %.2g writes: 0.00012 gives "0.00012", 0.0000123 gives
    // "1.2e-05", padded on the left to 8 characters.
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 2);
    QString small = QString::fromLatin1(buf, int(written.ptr - buf)).rightJustified(8);
    if (DecimalSeparator() != '.') small.replace(QChar('.'), QChar(DecimalSeparator()));
    return small;
}

QFont RenderFont(const QFont& font)
{
    QFont f = font;
    // Chart text is hinted as the program's own text is (batch runs on every
    // system draw it alike).
    if (f.hintingPreference() == QFont::PreferDefaultHinting)
        f.setHintingPreference(QGuiApplication::font().hintingPreference());
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        f.setPixelSize(int(std::lround(font.pointSizeF() * 96.0 / 72.0)));
    return f;
}

}  // namespace quillon
