#include "platform/Metafile.h"

#include "common/Errors.h"

namespace quillon {

// Placeholder until the metafile paint devices land: refuses rather than
// pretending to have written a file.
void WriteMetafile(const QString& path, MetafileKind, QSize, const std::function<void(QPainter&)>&,
                   const MetafileDescription&)
{
    throw EInOutError("Metafile export is not available yet; \"" + path.toStdString() + "\" was not written.");
}

}  // namespace quillon
