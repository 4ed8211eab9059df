#include "budgets/BudgetCharting.h"

#include "chart/ChartStyles.h"
#include "common/NumberText.h"

namespace quillon {

namespace {

const QColor kCycle[] = {
    QColor(0, 0, 0),   QColor(0, 0, 255),   QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 0),
    QColor(0, 255, 0), QColor(128, 0, 0),   QColor(0, 0, 128),     QColor(128, 128, 0), QColor(128, 0, 128),
    QColor(255, 0, 0), QColor(0, 128, 128), QColor(255, 255, 0),   QColor(0, 255, 255),
};

// What a zone holds, for the chart title's unit line.
QString UnitLine(const QString& zone)
{
    if (zone.contains(QLatin1String("Mass"))) return QStringLiteral("Fluid Mass (Mass/s)");
    if (zone.contains(QLatin1String("Energy"))) return QStringLiteral("Energy (Energy/s)");
    return QStringLiteral("Transported Species (Mass/s)");
}

QString InPrefix(int source, bool timeSeries)
{
    if (source == dsVeldaOld || (timeSeries && source == dsKorva)) return {};
    if (source == dsVelda) return QStringLiteral("+ ");
    return QStringLiteral("In: ");
}

QString OutPrefix(int source)
{
    return source == dsVelda ? QStringLiteral("- ") : QStringLiteral("Out: ");
}

// One term of a budget, as the chart reads it.
struct Term {
    enum Kind { In, Out, Net, Decay, StoredMass, InOut, Discrepancy } kind;
    std::string name;
    QString title;
};

bool TermValue(const TBudget& b, const Term& t, double& value)
{
    TBudgetItem* item = nullptr;
    switch (t.kind) {
        case Term::In:
            item = b.FindInItem(t.name);
            break;
        case Term::Out:
            item = b.FindOutItem(t.name);
            break;
        case Term::Net:
            item = b.FindNetItem(t.name);
            break;
        case Term::Decay:
            value = b.DecayValue();
            return true;
        case Term::StoredMass:
            value = b.StoredMassValue();
            return true;
        case Term::InOut:
            value = b.InMinusOutValue();
            return true;
        case Term::Discrepancy:
            value = b.PercentDiscrepancyValue();
            return true;
    }
    if (!item) return false;
    value = item->NumericValue();
    return true;
}

std::vector<Term> Terms(const BudgetChartRequest& r, bool timeSeries)
{
    std::vector<Term> terms;
    for (const QString& n : r.inItems)
        terms.push_back({Term::In, n.toStdString(), InPrefix(r.dataSource, timeSeries) + n});
    if (r.outShown)
        for (const QString& n : r.outItems) terms.push_back({Term::Out, n.toStdString(), OutPrefix(r.dataSource) + n});
    if (r.netShown)
        for (const QString& n : r.netItems)
            terms.push_back(
                {Term::Net, n.toStdString(), (timeSeries ? QStringLiteral("Net: ") : QStringLiteral("Net ")) + n});
    if (r.decay) terms.push_back({Term::Decay, {}, r.decayCaption});
    if (r.storedMass) terms.push_back({Term::StoredMass, {}, r.storedMassCaption});
    if (r.inOut) terms.push_back({Term::InOut, {}, r.inOutCaption});
    if (r.discrepancy) terms.push_back({Term::Discrepancy, {}, r.discrepancyCaption});
    return terms;
}

void BuildBars(ChartModel& chart, const TBudgetList& budgets, const BudgetChartRequest& r)
{
    chart.bottomAxis().title.clear();
    chart.bottomAxis().labels = false;
    chart.bottomAxis().labelStyle = AxisLabelStyle::Auto;
    ChartSeries& bars = chart.addSeries(SeriesKind::Bar);
    bars.marksVisible = false;
    bars.showInLegend = true;
    const QString zone = r.zone, step = r.timeStep;
    if (step.contains(QLatin1String("Transport"))) {
        const int at = step.indexOf(QLatin1String("Transport"));
        chart.addTitle(zone + "; " + step.left(at));
        chart.addTitle(step.mid(at));
    } else if (zone.contains(QLatin1String("VELDA"))) {
        chart.addTitle(QStringLiteral("Net Rate of Change in"));
        chart.addTitle(UnitLine(zone));
        chart.addTitle(step);
    } else {
        chart.addTitle(zone + "; " + step);
    }
    const TBudget* budget = nullptr;
    for (const auto& b : budgets)
        if (QString::fromStdString(b->Title) == zone && QString::fromStdString(b->TimeStepCaption()) == step) {
            budget = b.get();
            break;
        }
    if (!budget) return;
    // The first bar takes the series' own colour, then the cycle.
    QColor color;
    for (const Term& t : Terms(r, false)) {
        double value;
        if (!TermValue(*budget, t, value)) continue;
        bars.add(value, t.title, color.isValid() ? color : bars.color);
        color = NextBudgetColor(color);
    }
}

void BuildSeries(ChartModel& chart, const TBudgetList& budgets, const BudgetChartRequest& r,
                 std::vector<TLineStoredProperties>& stored, const std::function<void(ChartSeries&)>& prepareLine)
{
    const QString zone = r.zone;
    if (zone.contains(QLatin1String("VELDA"))) {
        chart.addTitle(QStringLiteral("Time Series: Net Rate of Change in"));
        chart.addTitle(UnitLine(zone));
    } else {
        chart.addTitle("Time Series: " + zone);
    }
    chart.bottomAxis().labels = true;
    // Times (or list positions) along the axis; the point labels show as marks.
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;

    // Budgets of the zone with their x: the printed time, or the position in
    // the list counted from 1.
    std::vector<std::pair<const TBudget*, double>> points;
    bool anyTime = false;
    for (size_t i = 0; i < budgets.size(); ++i) {
        const TBudget& b = *budgets[i];
        if (QString::fromStdString(b.Title) != zone) continue;
        double x = static_cast<double>(i + 1);
        if (!b.Time.empty() && TryModelStrToFloat(b.Time, x))
            anyTime = true;
        else
            x = static_cast<double>(i + 1);
        points.emplace_back(&b, x);
    }
    chart.bottomAxis().title = anyTime ? QStringLiteral("STORED TIME") : QStringLiteral("STORED TIME STEP");

    QColor color(0, 255, 255);
    MarkerStyle style = MarkerStyle::RightTriangle;
    for (const Term& t : Terms(r, true)) {
        ChartSeries& s = chart.addSeries(SeriesKind::Line);
        color = NextBudgetColor(color);
        NextSymbolStyle(style);
        s.title = t.title;
        s.markerVisible = true;
        s.markerStyle = style;
        s.marksVisible = (t.kind == Term::In && t.title.startsWith(QLatin1String("In: "))) ||
                         (t.kind == Term::Out && t.title.startsWith(QLatin1String("Out: ")));
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const TLineStoredProperties& p) { return p.Title == t.title; });
        if (it != stored.end()) {
            s.markerStyle = it->PointerStyle;
            color = it->Color;
        } else {
            stored.push_back({style, t.title, color});
        }
        s.color = color;
        s.penColor = color;
        s.areaColor = color;
        if (prepareLine) prepareLine(s);
        for (const auto& [b, x] : points) {
            double y = 0;
            if (!TermValue(*b, t, y)) y = 0;
            QString label;
            if (!b->StressPeriod.empty() && !b->TimeStep.empty())
                label = QStringLiteral("Stress Period: %1; Time Step: %2")
                            .arg(QString::fromStdString(b->StressPeriod), QString::fromStdString(b->TimeStep));
            s.addXY(x, y, label);
        }
    }
}

}  // namespace

QColor NextBudgetColor(const QColor& color)
{
    const int n = static_cast<int>(std::size(kCycle));
    for (int i = 0; i < n; ++i)
        if (color.isValid() && kCycle[i].rgb() == color.rgb()) return kCycle[(i + 1) % n];
    return QColor(0, 255, 255);
}

bool BuildBudgetChart(ChartModel& chart, const TBudgetList& budgets, const BudgetChartRequest& request,
                      std::vector<TLineStoredProperties>& stored, const std::function<void(ChartSeries&)>& prepareLine)
{
    chart.beginUpdate();
    chart.clearTitle();
    chart.removeAllSeries();
    bool ok = true;
    // Nothing read (or no zone chosen): an empty chart.
    if (request.zone.isEmpty() && request.plotType >= 0) {
    } else if (request.plotType == 0)
        BuildBars(chart, budgets, request);
    else if (request.plotType == 1)
        BuildSeries(chart, budgets, request, stored, prepareLine);
    else
        ok = false;
    chart.endUpdate();
    return ok;
}

}  // namespace quillon
