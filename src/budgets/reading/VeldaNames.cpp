/*
 * Holds the VELDA label tables as function-local statics, built on the first call and handed out
 * by reference for the rest of the run. The 09.97 table maps the printed tail of a line to a short
 * name and is looked up through VeldaOldShortName. The three newer tables are walked in order by
 * ReadVeldaListing, which searches each label within one budget and reads the numbers printed
 * after it. An empty short name leaves the printed label as the item's name.
 */
#include "budgets/reading/VeldaNames.h"

#include "common/TextUtil.h"

namespace quillon {

// A label must match the printed text exactly apart from letter case, so the doubled spaces around
// TEMPERATURE are part of it. The specified-concentration and specified-temperature lines each
// appear in two spellings, one with an apostrophe after a sign. Both spellings map to one short
// name, so either form found in a listing gets that name.
const std::vector<TVeldaLabel>& VeldaOldNameTable()
{
    // Every label starts with a word the 09.97 reader cuts a line at: "NET", "RATE OF" or "TOTAL
    // OF". That reader looks up the text from that word to the line's end, trimmed, so an entry
    // without such a start would never be asked for.
    static const std::vector<TVeldaLabel> table = {
        {"NET RATE OF INCREASE(+)/DECREASE(-) OF SOLUTE DUE TO CONCENTRATION CHANGE",
         "Solute Change due to Concentration Change"},
        {"NET RATE OF INCREASE(+)/DECREASE(-) OF ADSORBATE", "Adsorbate Change"},
        {"NET RATE OF INCREASE(+)/DECREASE(-) OF SOLUTE DUE TO CHANGE IN MASS OF FLUID",
         "Solute Change due to Change in Fluid Mass"},
        {"NET FIRST-ORDER PRODUCTION(+)/DECAY(-) OF SOLUTE", "1'st-Order Production of Solute"},
        {"NET FIRST-ORDER PRODUCTION(+)/DECAY(-) OF ADSORBATE", "1'st-Order Production of Adsorbate"},
        {"NET ZERO-ORDER PRODUCTION(+)/DECAY(-) OF SOLUTE", "Zero-Order Production of Solute"},
        {"NET ZERO-ORDER PRODUCTION(+)/DECAY(-) OF ADSORBATE", "Zero-Order Production of Adsorbate"},
        {"NET GAIN(+)/LOSS(-) OF SOLUTE THROUGH FLUID SOURCES AND SINKS",
         "Gain of Solute through Fluid Sources and Sinks"},
        {"NET GAIN(+)/LOSS(-) OF SOLUTE THROUGH INFLOWS OR OUTFLOWS AT POINTS OF SPECIFIED PRESSURE",
         "Gain of Solute through Flows at Specified Pressure Points"},
        {"NET GAIN(+)/LOSS(-) OF SOLUTE THROUGH SOLUTE SOURCES AND SINKS", "Gain of Solute through Solute Sources"},
        {"NET GAIN(+)/LOSS(-)' OF SOLUTE AT POINTS OF SPECIFIED CONCENTRATION",
         "Gain of Solute at Specified Concentration Points"},
        {"NET GAIN(+)/LOSS(-) OF SOLUTE AT POINTS OF SPECIFIED CONCENTRATION",
         "Gain of Solute at Specified Concentration Points"},
        {"RATE OF CHANGE IN TOTAL STORED FLUID DUE TO PRESSURE CHANGE, INCREASE(+)/DECREASE(-)",
         "Change in Fluid due to Pressure Change"},
        {"RATE OF CHANGE IN TOTAL STORED FLUID DUE TO CONCENTRATION CHANGE, INCREASE(+)/DECREASE(-)",
         "Change in Fluid due to Concentration Change"},
        {"TOTAL OF FLUID SOURCES AND SINKS, NET INFLOW(+)/NET OUTFLOW(-)", "Total of Fluid Sources and Sinks"},
        {"TOTAL OF FLUID FLOWS AT POINTS OF SPECIFIED PRESSURE, NET INFLOW(+)/NET OUTFLOW(-)",
         "Total of Fluid Flows at Points of Specified Pressure"},
        {"RATE OF CHANGE IN TOTAL STORED FLUID DUE TO  TEMPERATURE  CHANGE, INCREASE(+)/DECREASE(-)",
         "Change in Fluid due to Temperature Change"},
        {"NET RATE OF INCREASE(+)/DECREASE(-) OF ENERGY IN FLUID DUE TO TEMPERATURE CHANGE",
         "Energy Change in Fluid due to Temperature Change"},
        {"NET RATE OF INCREASE(+)/DECREASE(-) OF ENERGY IN SOLID GRAINS", "Energy Change in Solid Grains"},
        {"NET RATE OF INCREASE(+)/DECREASE(-) OF ENERGY IN FLUID DUE TO CHANGE IN MASS OF FLUID",
         "Energy Change in Fluid due to Fluid Mass Change"},
        {"NET ZERO-ORDER PRODUCTION(+)/LOSS(-) OF ENERGY IN FLUID", "Zero-Order Production/Loss of Energy in Fluid"},
        {"NET ZERO-ORDER PRODUCTION(+)/LOSS(-) OF ENERGY IN SOLID GRAINS",
         "Zero-Order Production/Loss of Energy in Solid Grains"},
        {"NET GAIN(+)/LOSS(-) OF ENERGY THROUGH FLUID SOURCES AND SINKS",
         "Energy Gain/Loss through Fluid Sources and Sinks"},
        {"NET GAIN(+)/LOSS(-) OF ENERGY THROUGH INFLOWS OR OUTFLOWS AT POINTS OF SPECIFIED PRESSURE",
         "Energy Gain/Loss through flows at Specified Pressure Points"},
        {"NET GAIN(+)/LOSS(-) OF ENERGY THROUGH ENERGY SOURCES AND SINKS",
         "Energy Gain/Loss through Energy Sources and Sinks"},
        {"NET GAIN(+)'/LOSS(-) OF ENERGY THROUGH POINTS OF SPECIFIED TEMPERATURE",
         "Energy Gain/Loss through Points of Specified Temperature"},
        {"NET GAIN(+)/LOSS(-) OF ENERGY THROUGH POINTS OF SPECIFIED TEMPERATURE",
         "Energy Gain/Loss through Points of Specified Temperature"},
    };
    return table;
}

std::string_view VeldaOldShortName(std::string_view label)
{
    // A linear search in table order, so the first entry that matches wins.
    for (const auto& entry : VeldaOldNameTable())
        if (EqualsNoCase(entry.Label, label)) return entry.ShortName;
    // With no match, the returned view points into the caller's label and stays valid only while
    // that text lives. The 09.97 reader copies it into a string at once.
    return label;
}

// The labels are searched in this order, each from the line of the label found before it, so the
// entries must keep the order the listing prints them in. A label moved above its printed place is
// looked for only below the previous one, and is dropped when that search runs past the budget.
const std::vector<TVeldaLabel>& VeldaMassLabels()
{
    // The bracketed symbols belong to the labels that carry them. The text after such a label
    // therefore starts at the first number and not at the bracket, which would otherwise be read
    // as the in value. An entry with an empty short name keeps its printed capitals as the item's
    // name.
    static const std::vector<TVeldaLabel> labels = {
        {"RATE OF CHANGE IN TOTAL STORED FLUID DUE TO PRESSURE CHANGE",
         "Rate of Change in Total Stored Fluid due to Pressure Change"},
        {"RATE OF CHANGE IN TOTAL STORED FLUID DUE TO CONCENTRATION CHANGE",
         "Rate of Change in Total Stored Fluid due to Concentration Change"},
        {"RATE OF CHANGE IN TOTAL STORED FLUID DUE TO  TEMPERATURE  CHANGE",
         "Rate of Change in Total Stored Fluid due to Temperature Change"},
        {"TOTAL RATE OF CHANGE IN STORED FLUID [ S+, S-, S ]", "Total Rate of Change in Stored Fluid"},
        {"GAIN/LOSS OF FLUID THROUGH FLUID SOURCES AND SINKS", "Gain/Loss of Fluid through Fluid Sources and Sinks"},
        {"GAIN/LOSS OF FLUID THROUGH INFLOWS/OUTFLOWS AT SPECIFIED P NODES",
         "Gain/Loss of Fluid through Inflows/Outflows at Specified P Nodes"},
        {"GAIN/LOSS OF FLUID THROUGH INFLOWS/OUTFLOWS AT GEN.-FLOW NODES", ""},
        {"GAIN/LOSS OF FLUID THROUGH INFLOWS/OUTFLOWS AT LAKE NODES", ""},
        {"TOTAL RATE OF GAIN/LOSS OF FLUID THROUGH FLOWS [ F+, F-, F ]",
         "Total Rate of Gain/Loss of Fluid through Flows"},
    };
    return labels;
}

const std::vector<TVeldaLabel>& VeldaSoluteLabels()
{
    // A production-total line followed by three numbers gives the first number to the in column,
    // the second to the out column and the rest, trimmed, to the net column. All three go under
    // "Total Rate of Production/Decay of Solute and Adsorbate".
    static const std::vector<TVeldaLabel> labels = {
        {"RATE OF CHANGE IN SOLUTE DUE TO CONCENTRATION CHANGE",
         "Rate of Change in Solute due to Concentration Change"},
        {"RATE OF CHANGE OF ADSORBATE", "Rate of Change of Adsorbate"},
        {"RATE OF CHANGE IN SOLUTE DUE TO CHANGE IN MASS OF FLUID",
         "Rate of Change in Solute due to Change in Mass Of Fluid"},
        {"TOTAL RATE OF CHANGE OF SOLUTE [ S+, S-, S ]", "Total Rate of Change of Solute"},
        {"FIRST-ORDER PRODUCTION/DECAY OF SOLUTE", "First-Order Production/Decay of Solute"},
        {"FIRST-ORDER PRODUCTION/DECAY OF ADSORBATE", "First-Order Production/Decay of Adsorbate"},
        {"ZERO-ORDER PRODUCTION/DECAY OF SOLUTE", "Zero-Order Production/Decay of Solute"},
        {"ZERO-ORDER PRODUCTION/DECAY OF ADSORBATE", "Zero-Order Production/Decay of Adsorbate"},
        {"TOTAL RATE OF PRODUCTION/DECAY OF SOLUTE AND ADSORBATE [ P+, P-, P ]",
         "Total Rate of Production/Decay of Solute and Adsorbate"},
        {"GAIN/LOSS OF SOLUTE THROUGH FLUID SOURCES AND SINKS", "Gain/Loss of Solute Through Fluid Sources and Sinks"},
        {"GAIN/LOSS OF SOLUTE THROUGH INFLOWS/OUTFLOWS AT SPECIFIED P NODES",
         "Gain/Loss of Solute through Inflows/Outflows at Specified P Nodes"},
        {"GAIN/LOSS OF SOLUTE THROUGH SOLUTE SOURCES AND SINKS",
         "Gain/Loss of Solute through Solute Sources and Sinks"},
        {"GAIN/LOSS OF SOLUTE AT SPECIFIED CONCENTRATION NODES",
         "Gain/Loss of Solute at Specified Concentration Nodes"},
        {"TOTAL RATE OF GAIN/LOSS OF SOLUTE", "Total Rate of Gain/Loss of Solute through Flows and Sources/Sinks"},
    };
    return labels;
}

const std::vector<TVeldaLabel>& VeldaEnergyLabels()
{
    // The gen.-flow, lake and gen.-transport entries have no short name, so they appear under
    // their printed text.
    static const std::vector<TVeldaLabel> labels = {
        {"RATE OF CHANGE OF ENERGY IN FLUID DUE TO TEMPERATURE CHANGE",
         "Rate of Change of Energy in Fluid due to Temperature"},
        {"RATE OF CHANGE OF ENERGY IN SOLID GRAINS", "Rate of Change of Energy in Solid Grains"},
        {"RATE OF CHANGE OF ENERGY DUE TO CHANGE IN MASS OF FLUID",
         "Rate of Change of Energy due to Change in Mass Of Fluid"},
        {"TOTAL RATE OF CHANGE OF ENERGY [ S+, S-, S ]", "Total Rate of Change of Energy"},
        {"ZERO-ORDER PRODUCTION/DECAY OF ENERGY IN FLUID", "Zero-Order Production/Decay of Energy in Fluid"},
        {"ZERO-ORDER PRODUCTION/DECAY OF ENERGY IN SOLID GRAINS",
         "Zero-Order Production/Decay of Energy in Solid Grains"},
        {"TOTAL RATE OF PRODUCTION/DECAY OF ENERGY [ P+, P-, P ]", "Total Rate of Production/Decay of Energy"},
        {"GAIN/LOSS OF ENERGY THROUGH FLUID SOURCES AND SINKS", "Gain/Loss of Energy through Fluid Sources and Sinks"},
        {"GAIN/LOSS OF ENERGY THROUGH INFLOWS/OUTFLOWS AT SPECIFIED P NODES",
         "Gain/Loss of Energy through Inflows/Outflows at Specified P Nodes"},
        {"GAIN/LOSS OF ENERGY THROUGH INFLOWS/OUTFLOWS AT GEN.-FLOW NODES", ""},
        {"GAIN/LOSS OF ENERGY THROUGH INFLOWS/OUTFLOWS AT LAKE NODES", ""},
        {"GAIN/LOSS OF ENERGY THROUGH ENERGY SOURCES AND SINKS",
         "Gain/Loss of Energy through Energy Sources and Sinks"},
        {"GAIN/LOSS OF ENERGY AT SPECIFIED TEMPERATURE NODES", "Gain/Loss of Energy at Specified Temperature Nodes"},
        {"GAIN/LOSS OF ENERGY AT GEN.-TRANSPORT NODES", ""},
        {"TOTAL RATE OF GAIN/LOSS OF ENERGY", "Total Rate of Gain/Loss of Energy through Flows and Sources/Sinks"},
    };
    return labels;
}

}  // namespace quillon
