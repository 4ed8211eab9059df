#include "budgets/BudgetCharting.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <QStringBuilder>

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
    TTermName name;
    QString title;
};

// The items of one budget by name (the first of a name), so that a zone with
// thousands of terms is charted without searching its lists term by term.
class TItemIndex {
public:
    explicit TItemIndex(const TBudget& b) : m_budget(&b) {}
    TBudgetItem* Find(Term::Kind kind, TTermName name) const
    {
        const int side = kind == Term::In ? 0 : kind == Term::Out ? 1 : 2;
        const TBudgetItemList& items = side == 0   ? m_budget->InItems
                                       : side == 1 ? m_budget->OutItems
                                                   : m_budget->NetItems;
        if (items.size() <= 16) {
            for (const auto& item : items)
                if (item.Name == name) return const_cast<TBudgetItem*>(&item);
            return nullptr;
        }
        auto& map = m_maps[side];
        if (map.empty()) {
            map.reserve(items.size());
            for (const auto& item : items) map.emplace(&item.Name.str(), const_cast<TBudgetItem*>(&item));
        }
        auto it = map.find(&name.str());
        return it == map.end() ? nullptr : it->second;
    }
    const TBudget& Budget() const { return *m_budget; }

private:
    const TBudget* m_budget;
    // Keyed by the address of the name: names are kept once.
    mutable std::unordered_map<const std::string*, TBudgetItem*> m_maps[3];
};

bool TermValue(const TItemIndex& index, const Term& t, double& value)
{
    const TBudget& b = index.Budget();
    switch (t.kind) {
        case Term::In:
        case Term::Out:
        case Term::Net: {
            TBudgetItem* item = index.Find(t.kind, t.name);
            if (!item) return false;
            value = item->NumericValue();
            return true;
        }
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
    return false;
}

std::vector<Term> Terms(const BudgetChartRequest& r, bool timeSeries)
{
    std::vector<Term> terms;
    for (const QString& n : r.inItems)
        terms.push_back({Term::In, TTermName(n.toStdString()), InPrefix(r.dataSource, timeSeries) + n});
    if (r.outShown)
        for (const QString& n : r.outItems)
            terms.push_back({Term::Out, TTermName(n.toStdString()), OutPrefix(r.dataSource) + n});
    if (r.netShown)
        for (const QString& n : r.netItems)
            terms.push_back({Term::Net, TTermName(n.toStdString()),
                             (timeSeries ? QStringLiteral("Net: ") : QStringLiteral("Net ")) + n});
    if (r.decay) terms.push_back({Term::Decay, TTermName(), r.decayCaption});
    if (r.storedMass) terms.push_back({Term::StoredMass, TTermName(), r.storedMassCaption});
    if (r.inOut) terms.push_back({Term::InOut, {}, r.inOutCaption});
    if (r.discrepancy) terms.push_back({Term::Discrepancy, {}, r.discrepancyCaption});
    return terms;
}

// The colour of the n-th distinct term of a bar chart: the budget colour
// cycle, then further hues, so that no two terms share one.
QColor ExtraColor(int k);

QColor BarColor(int n)
{
    const int cycle = int(std::size(kCycle));
    return n < cycle ? kCycle[n] : ExtraColor(n - cycle);
}

const QString kDiscrepancyAxisTitle = QStringLiteral("PERCENT DISCREPANCY (%)");

void BuildBars(ChartModel& chart, const TBudgetList& budgets, const BudgetChartRequest& r)
{
    // Each bar is named under the axis (and in the legend).
    chart.bottomAxis().title = QStringLiteral("BUDGET TERM");
    chart.bottomAxis().labels = true;
    chart.bottomAxis().labelStyle = AxisLabelStyle::Auto;
    chart.legend().style = LegendStyle::Auto;  // one entry per bar
    ChartSeries& bars = chart.addSeries(SeriesKind::Bar);
    bars.marksVisible = false;
    bars.showInLegend = true;
    bars.multiBar = BarMultiple::None;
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
    // One colour per term: the In and Out bars of a term share it, the Out
    // bar hatched; every other bar has a colour of its own.
    std::unordered_map<std::string, QColor> byName;
    int colours = 0;
    auto colourOf = [&](const Term& t) {
        if (t.kind == Term::In || t.kind == Term::Out) {
            auto [it, fresh] = byName.emplace(t.name, QColor());
            if (fresh) it->second = BarColor(colours++);
            return it->second;
        }
        return BarColor(colours++);
    };
    int longest = 0;
    ChartSeries* percent = nullptr;
    for (const Term& t : Terms(r, false)) {
        double value;
        if (!TermValue(TItemIndex(*budget), t, value)) continue;
        const QColor color = colourOf(t);
        const int at = bars.count();
        longest = std::max(longest, int(t.title.size()));
        if (t.kind == Term::Discrepancy) {
            // A percentage, against its own axis: on the volume axis it is a flat 0.
            if (!percent) {
                percent = &chart.addSeries(SeriesKind::Bar);
                percent->title = t.title;
                percent->showInLegend = false;
                percent->marksVisible = false;
                percent->multiBar = BarMultiple::None;
                percent->verticalAxis = VerticalAxis::Right;
                chart.rightAxis().title = kDiscrepancyAxisTitle;
            }
            percent->addXY(at, value, t.title, color);
            bars.add(std::numeric_limits<double>::quiet_NaN(), t.title, color);  // its place and name
        } else {
            bars.add(value, t.title, color);
        }
        if (t.kind == Term::Out) bars.setPointPattern(at, Qt::BDiagPattern);
    }
    // Names turn upright where they would not fit side by side.
    chart.bottomAxis().labelAngle = bars.count() > 6 || longest > 16 ? 90 : 0;
}

TLineStoredProperties* FindStored(std::vector<TLineStoredProperties>& stored, const QString& title)
{
    for (TLineStoredProperties& p : stored)
        if (p.Title == title) return &p;
    return nullptr;
}

// Colours beyond the cycle, for charts of more series than it has colours:
// hues spread by the golden angle, in a few shades.
QColor ExtraColor(int k)
{
    const double hue = std::fmod(0.07 + 0.6180339887 * k, 1.0);
    const double saturation = (k / 5) % 2 ? 0.55 : 0.95;
    const double value = (k / 10) % 2 ? 0.6 : 0.85;
    return QColor::fromHsvF(float(hue), float(saturation), float(value));
}

// The colour of each series of a chart, all distinct. A colour the user chose
// for a title stays with it; a title shown before keeps its colour unless a
// series listed earlier (or a user's choice) has it; every other series takes
// the next unused colour of the cycle, continuing from the series before it.
std::vector<QColor> SeriesColors(const std::vector<Term>& terms, std::vector<TLineStoredProperties>& stored)
{
    std::unordered_map<QString, const TLineStoredProperties*> byTitle;
    byTitle.reserve(stored.size());
    for (const TLineStoredProperties& p : stored) byTitle.emplace(p.Title, &p);
    auto storedOf = [&](const QString& title) -> const TLineStoredProperties* {
        auto it = byTitle.find(title);
        return it == byTitle.end() ? nullptr : it->second;
    };
    std::vector<QColor> colors(terms.size());
    std::unordered_set<QRgb> used;
    for (std::size_t k = 0; k < terms.size(); ++k)
        if (const TLineStoredProperties* p = storedOf(terms[k].title); p && p->UserChosen) {
            colors[k] = p->Color;
            used.insert(p->Color.rgb());
        }
    const int cycleSize = int(std::size(kCycle));
    QColor running(0, 255, 255);  // so that the first series is black
    int extra = 0;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const TLineStoredProperties* p = storedOf(terms[k].title);
        if (p && p->UserChosen) {
            running = p->Color;
            continue;
        }
        QColor color;
        if (p && !used.count(p->Color.rgb())) {
            color = p->Color;
        } else {
            color = NextBudgetColor(running);
            for (int tries = 0; used.count(color.rgb()) && tries < cycleSize; ++tries) color = NextBudgetColor(color);
            while (used.count(color.rgb())) color = ExtraColor(extra++);
        }
        colors[k] = color;
        used.insert(color.rgb());
        running = color;
    }
    return colors;
}

// The values of every term at every point, gathered budget by budget: a
// term's item is found by its name's address (names are kept once), the
// first item of a name counting; 0 where a budget lacks the term.
std::vector<std::vector<double>> TermValues(const std::vector<Term>& terms,
                                            const std::vector<std::pair<TBudget*, double>>& points)
{
    std::vector<std::vector<double>> values(terms.size(), std::vector<double>(points.size(), 0.0));
    // Per side (In, Out, Net): a slot per name, and the terms of each slot.
    std::unordered_map<const std::string*, int> slotOf[3];
    std::vector<std::vector<std::size_t>> termsOf[3];
    std::vector<std::size_t> fieldTerms;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const Term::Kind kind = terms[k].kind;
        if (kind == Term::In || kind == Term::Out || kind == Term::Net) {
            const int side = kind == Term::In ? 0 : kind == Term::Out ? 1 : 2;
            auto [it, fresh] = slotOf[side].emplace(&terms[k].name.str(), int(termsOf[side].size()));
            if (fresh) termsOf[side].emplace_back();
            termsOf[side][std::size_t(it->second)].push_back(k);
        } else {
            fieldTerms.push_back(k);
        }
    }
    std::vector<char> found(terms.size());
    TItemColumns layouts[3];
    for (std::size_t i = 0; i < points.size(); ++i) {
        TBudget& b = *points[i].first;
        std::fill(found.begin(), found.end(), 0);
        TBudgetItemList* sides[] = {&b.InItems, &b.OutItems, &b.NetItems};
        for (int side = 0; side < 3; ++side) {
            if (termsOf[side].empty()) continue;
            TBudgetItemList& items = *sides[side];
            // The slot of each item, or -1.
            const std::vector<int>& where = layouts[side].Of(items, [&](const std::string* name) {
                auto it = slotOf[side].find(name);
                return it == slotOf[side].end() ? -1 : it->second;
            });
            for (std::size_t j = 0; j < items.size(); ++j) {
                if (where[j] < 0) continue;
                for (std::size_t k : termsOf[side][std::size_t(where[j])])
                    if (!found[k]) {
                        values[k][i] = items[j].NumericValue();
                        found[k] = 1;
                    }
            }
        }
        for (std::size_t k : fieldTerms) TermValue(TItemIndex(b), terms[k], values[k][i]);
    }
    return values;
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
    if (!r.fileName.isEmpty()) chart.addTitle(r.fileName);
    chart.bottomAxis().labels = true;
    // One entry per term (a lone term too), never one per time step.
    chart.legend().style = LegendStyle::Series;
    // Times (or list positions) along the axis; the point labels show as marks.
    chart.bottomAxis().labelStyle = AxisLabelStyle::Value;

    // Budgets of the zone with their x: the printed time, or the position in
    // the list counted from 1.
    std::vector<std::pair<TBudget*, double>> points;
    bool anyTime = false;
    // Whether a title is the zone's, found once per distinct title.
    std::unordered_map<std::string, bool> ofZone;
    for (size_t i = 0; i < budgets.size(); ++i) {
        TBudget& b = *budgets[i];
        auto [known, fresh] = ofZone.emplace(b.Title, false);
        if (fresh) known->second = QString::fromStdString(b.Title) == zone;
        if (!known->second) continue;
        double x = static_cast<double>(i + 1);
        if (!b.Time.empty() && TryModelStrToFloat(b.Time, x))
            anyTime = true;
        else
            x = static_cast<double>(i + 1);
        points.emplace_back(&b, x);
    }
    chart.bottomAxis().title = anyTime ? QStringLiteral("STORED TIME") : QStringLiteral("STORED TIME STEP");
    if (anyTime && !r.timeUnit.trimmed().isEmpty())
        chart.bottomAxis().title += QStringLiteral(" (%1)").arg(r.timeUnit.trimmed().toLower());

    // Every series has the same x values and labels: one list of each for all.
    auto labels = std::make_shared<std::vector<QString>>();
    auto xs = std::make_shared<std::vector<double>>();
    labels->reserve(points.size());
    xs->reserve(points.size());
    bool anyLabel = false;
    for (const auto& [b, x] : points) {
        QString label;
        if (!b->StressPeriod.empty() && !b->TimeStep.empty()) {
            // Built in one piece: a dense listing has tens of thousands of points.
            label = QStringLiteral("Stress Period: ") % QString::fromStdString(b->StressPeriod) %
                    QStringLiteral("; Time Step: ") % QString::fromStdString(b->TimeStep);
            anyLabel = true;
        }
        labels->push_back(label);
        xs->push_back(x);
    }

    const std::vector<Term> terms = Terms(r, true);
    const std::vector<QColor> colors = SeriesColors(terms, stored);
    std::vector<std::vector<double>> values = TermValues(terms, points);

    MarkerStyle style = MarkerStyle::RightTriangle;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const Term& t = terms[k];
        ChartSeries& s = chart.addSeries(SeriesKind::Line);
        NextSymbolStyle(style);
        s.title = t.title;
        if (t.kind == Term::Discrepancy) {
            // A percentage, against its own axis: on the volume axis it is a flat 0.
            s.verticalAxis = VerticalAxis::Right;
            chart.rightAxis().title = kDiscrepancyAxisTitle;
        }
        s.markerVisible = true;
        s.markerStyle = style;
        s.marksVisible = (t.kind == Term::In && t.title.startsWith(QLatin1String("In: "))) ||
                         (t.kind == Term::Out && t.title.startsWith(QLatin1String("Out: ")));
        TLineStoredProperties* p = FindStored(stored, t.title);
        if (p) {
            s.markerStyle = p->PointerStyle;
            p->Color = colors[k];
        } else {
            stored.push_back({style, t.title, colors[k]});
        }
        s.color = colors[k];
        s.penColor = colors[k];
        s.areaColor = colors[k];
        if (prepareLine) prepareLine(s);
        s.shareData(xs, std::move(values[k]), anyLabel ? labels : nullptr);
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

QString BudgetQuantityTitle(const QString& zone)
{
    const QString z = zone.toUpper();
    if (z.contains(QLatin1String("CUMULATIVE")) || z.contains(QLatin1String("VOLUME")))
        return QStringLiteral("VOLUME (L³)");
    if (z.contains(QLatin1String("RATE"))) return QStringLiteral("RATE (L³/T)");
    if (z.contains(QLatin1String("MASS"))) return QStringLiteral("MASS");
    return QStringLiteral("BUDGET VALUE");
}

bool BuildBudgetChart(ChartModel& chart, const TBudgetList& budgets, const BudgetChartRequest& request,
                      std::vector<TLineStoredProperties>& stored, const std::function<void(ChartSeries&)>& prepareLine)
{
    ChartUpdate update(chart);
    chart.clearTitle();
    chart.removeAllSeries();
    chart.leftAxis().title = request.leftTitle.isEmpty() ? BudgetQuantityTitle(request.zone) : request.leftTitle;
    chart.rightAxis().title.clear();
    bool ok = true;
    // Nothing read (or no zone chosen): an empty chart.
    if (request.zone.isEmpty() && request.plotType >= 0) {
    } else if (request.plotType == 0)
        BuildBars(chart, budgets, request);
    else if (request.plotType == 1)
        BuildSeries(chart, budgets, request, stored, prepareLine);
    else
        ok = false;
    return ok;
}

}  // namespace quillon
