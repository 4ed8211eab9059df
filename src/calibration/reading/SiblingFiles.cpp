/*
 * Lists a run's sibling files. RootEntries collects the regular files beside the root whose names
 * are the root name, a dot and more text. It compares the root name ignoring case, keeps the
 * remainder lower-cased for matching and sorts by name. FindSibling returns the first entry whose
 * remainder equals a wanted extension. FindSiblingFiles walks each row of FileClassifications,
 * puts matching entries into that row's group list, and then emits the non-empty groups in group
 * order.
 */
#include "calibration/reading/SiblingFiles.h"

#include <algorithm>

#include "calibration/reading/FileKinds.h"
#include "common/FileAccess.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

struct Entry {
    std::string path;
    std::string name;
    // Includes the dot: "._sc" for the name "run._SC" with root name "run".
    std::string rest;  // lower-case text after the root name
};

// Files of the folder whose names begin with the root name and a dot.
std::vector<Entry> RootEntries(const std::string& root)
{
    std::vector<Entry> entries;
    const std::string rootName = Utf8FromPath(PathFromUtf8(root).filename());
    for (const TFolderEntry& file : RegularFilesBeside(root)) {
        const std::string& name = file.name;
        if (name.size() <= rootName.size() + 1 || name[rootName.size()] != '.') continue;
        if (!EqualsNoCase(std::string_view(name).substr(0, rootName.size()), rootName)) continue;
        entries.push_back({file.path, name, LowerCase(name.substr(rootName.size()))});
    }
    // Plain byte order, so upper case sorts before lower case and "run._mcmc_par10" comes before
    // "run._mcmc_par2". This order decides the single file that a pattern row takes.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Keeps a file whose remainder is itself a kind's exact extension from being listed as a copy of a
// shorter one.
bool IsExactExtension(std::string_view rest)
{
    for (const TFileClassification& row : FileClassifications())
        if (!IsPatternRow(row) && rest == row.Extension) return true;
    return false;
}

}  // namespace

std::string RunRoot(const std::string& fileName)
{
    return ChangeFileExt(fileName, "");
}

std::string FindSibling(const std::string& root, const std::string& extension)
{
    const std::string wanted = LowerCase(extension);
    for (const Entry& e : RootEntries(root))
        if (e.rest == wanted) return e.path;
    return {};
}

std::vector<TSiblingGroup> FindSiblingFiles(const std::string& fileName)
{
    const std::vector<Entry> entries = RootEntries(RunRoot(fileName));
    const auto& rows = FileClassifications();
    std::vector<std::vector<TSiblingFile>> perGroup(FileGroupCount);
    for (int r = 0; r < FileClassificationCount; ++r) {
        const TFileClassification& row = rows[size_t(r)];
        std::vector<TSiblingFile>& files = perGroup[size_t(FileGroupIndex(row.Group))];
        const std::string caption(row.TreeCaption);
        // A pattern row lists only the first entry, in name order, that fits it.
        if (IsPatternRow(row)) {
            for (const Entry& e : entries)
                if (MatchesPatternRow(row, e.rest)) {
                    files.push_back({e.path, e.name, r, caption});
                    break;
                }
            continue;
        }
        for (const Entry& e : entries)
            if (e.rest == row.Extension) files.push_back({e.path, e.name, r, caption});
        // Copies: the kind's extension, then "_" or "-" and a suffix, when no
        // longer extension of the table claims the file.
        for (const Entry& e : entries) {
            // Traced for row "._svd": the remainder "._svd-id" is longer, starts with the
            // extension, has '-' next and equals no exact extension. It is kept unless a longer
            // table extension also prefixes it.
            if (e.rest.size() <= row.Extension.size() + 1 || !e.rest.starts_with(row.Extension)) continue;
            const char next = e.rest[row.Extension.size()];
            if ((next != '_' && next != '-') || IsExactExtension(e.rest)) continue;
            bool longer = false;
            for (const TFileClassification& other : rows)
                if (!IsPatternRow(other) && other.Extension.size() > row.Extension.size() &&
                    e.rest.starts_with(other.Extension))
                    longer = true;
            if (longer) continue;
            // The label drops the leading dot. The row caption, from its first ':' on, is
            // appended, so the copy shows its own extension in place of the caption text before
            // the colon.
            const std::string label = e.rest.substr(1);  // "_sc_svd_presvd"
            std::string rowCaption = caption.substr(caption.find(':'));
            files.push_back({e.path, e.name, r, label + rowCaption});
        }
    }
    std::vector<TSiblingGroup> groups;
    for (int g = 0; g < FileGroupCount; ++g)
        if (!perGroup[size_t(g)].empty())
            groups.push_back({std::string(FileGroups()[size_t(g)]), std::move(perGroup[size_t(g)])});
    return groups;
}

}  // namespace quillon
