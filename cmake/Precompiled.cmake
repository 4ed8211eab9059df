# Headers compiled once per target instead of once per source file. Every
# source still includes what it uses; these only save the parsing.

set(QUILLON_PCH_STD
  <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <fstream> <functional>
  <map> <memory> <optional> <set> <string> <string_view> <vector>)

# The Qt classes most sources of the windows, the chart and the tests use,
# and the chart component (which brings most of Qt Gui).
set(QUILLON_PCH_QT
  <QString> <QStringList> <QObject> <QWidget> <QApplication> <QMainWindow> <QDialog>
  <QAction> <QMenu> <QMenuBar> <QToolBar> <QStatusBar> <QLabel> <QPushButton>
  <QCheckBox> <QComboBox> <QSpinBox> <QLineEdit> <QPlainTextEdit> <QTabWidget>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QPainter> <QImage> <QColor> <QFile>
  <QFileInfo> <QDir> <QTimer> <QTextStream> <qcustomplot.h>)

# quillon_precompile(TARGET HEADER...): precompiles HEADER... for TARGET's
# own sources when QUILLON_PCH is on. Cross builds (Windows) compile without:
# they are not where anyone waits, and there the headers are the target's.
function(quillon_precompile target)
  if(QUILLON_PCH AND NOT CMAKE_CROSSCOMPILING)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
