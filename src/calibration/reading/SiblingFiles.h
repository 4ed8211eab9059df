#pragma once
// The sibling files of a run: every file in the run's folder that shares the
// opened file's root name, grouped as the kind table groups them. Extensions
// are matched without regard to case (the inverse-modelling programs write
// some in upper case), and paths are kept whole, so nothing depends on the
// process's current directory.

#include <string>
#include <vector>

namespace quillon {

struct TSiblingFile {
    std::string Path;     // full path, as found on disk
    std::string Name;     // file name without folder (the tree node's text)
    int Row = -1;         // row of the kind table that lists it
    std::string Caption;  // the row's tree caption (copies name their own extension)
};

struct TSiblingGroup {
    std::string Group;
    std::vector<TSiblingFile> Files;
};

// The root of a run: the file name without its extension (folder kept).
std::string RunRoot(const std::string& fileName);

// Groups in table order, each with its files in row order; groups without
// files are left out. A file whose extension stands in two rows is listed in
// both groups. Chain files: only the first name (in name order) whose chain
// number fits the pattern. Copies whose extension adds a suffix to a kind's
// ("._sc_svd_presvd", "._svd-id") are listed after the files of that kind.
std::vector<TSiblingGroup> FindSiblingFiles(const std::string& fileName);

// root + extension if such a file exists, matching the extension without
// regard to case; empty when there is none.
std::string FindSibling(const std::string& root, const std::string& extension);

}  // namespace quillon
